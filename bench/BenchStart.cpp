#include "BenchStart.h"

#include "accounts/AccountSetCreation.h"
#include "accounts/CLoginDlg.h"
#include "accounts/UserStore.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtEdit.h"
#include "platform/Folders.h"
#include "platform/Messages.h"

#include <QDate>
#include <QFile>

#include <cstdio>

bool PrepareBenchAccountSet()
{
    if (!SeedProgramFolder()) {
        std::fprintf(stderr, "bench: cannot create the program folder %s\n", qPrintable(ProgramFolder()));
        return false;
    }
    if (!WriteAdministratorPassword(kBenchAdministratorPassword)) {
        std::fprintf(stderr, "bench: cannot store the administrator's password\n");
        return false;
    }
    CAccountSetFields fields;
    fields.Name = kBenchAccountSet;
    fields.Unitname = QStringLiteral("演示有限公司");
    fields.Builder = kAdministratorName;
    fields.Buildtime = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    QString error;
    if (!CreateAccountSet(fields, {QStringLiteral("北京市")}, &error)) {
        std::fprintf(stderr, "bench: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

QString BenchAdministratorVerifier() { return ReadAdministratorPassword(); }

void AnswerLoginAsAdministrator(std::function<void()> answered)
{
    SetModalInterceptor([answered = std::move(answered)](QDialog& dialog) {
        auto* login = qobject_cast<CLoginDlg*>(&dialog);
        if (!login)
            return int(IDCANCEL);
        const int set = login->AccountSetCombo()->findText(kBenchAccountSet);
        if (set < 0)
            return int(IDCANCEL);
        login->AccountSetCombo()->setCurrentIndex(set);
        login->OnSelChangeAccountSet();
        login->UserCombo()->setCurrentIndex(login->UserCombo()->findText(kAdministratorName));
        login->PasswordEdit()->setText(kBenchAdministratorPassword);
        login->OnOK();
        if (answered)
            answered();
        return login->result() == QDialog::Accepted ? int(IDOK) : int(IDCANCEL);
    });
}

QByteArray OffscreenPlatformWithScreen(const QString& folder)
{
    const QString path = folder + QStringLiteral("/offscreen.json");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QStringLiteral(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": %1, "height": %2,)"
                                  R"( "logicalDpi": 96, "dpr": 1}]})")
                       .arg(kBenchScreenWidth)
                       .arg(kBenchScreenHeight)
                       .toUtf8());
    }
    return "offscreen:configfile=" + path.toUtf8();
}
