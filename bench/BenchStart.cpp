#include "BenchStart.h"

#include "accounts/AccountSetCreation.h"
#include "accounts/CLoginDlg.h"
#include "accounts/UserStore.h"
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

void AnswerLoginAsAdministrator()
{
    SetModalInterceptor([](QDialog& dialog) {
        auto* login = qobject_cast<CLoginDlg*>(&dialog);
        if (!login)
            return int(IDCANCEL);
        login->m_strUserName = kAdministratorName;
        login->m_strAccountSet = kBenchAccountSet;
        login->m_nRights = std::int16_t(kAdministratorRights);
        return int(IDOK);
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
