// vellix-demo-set: on a program folder without any account set, creates the
// demo account set "演示账套" the way the new-account-set dialog does, so that a
// first start shows the login with a set to choose. Does nothing when a set
// exists. The program folder is $VELLIX_HOME, as for the program.
#include "accounts/AccountSetCreation.h"
#include "accounts/CAccountSetInfo.h"
#include "core/CAdoDatabase.h"
#include "core/CAppState.h"
#include "core/Paths.h"
#include "journal/DemoAccounts.h"
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDate>

#include <cstdio>

namespace {
constexpr int kExitFailed = 1;
const QString kDemoAccountSet = QStringLiteral("演示账套");
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vellix"));
    if (!SeedProgramFolder()) {
        std::fprintf(stderr, "vellix-demo-set: 无法建立程序文件夹 %s\n", qPrintable(ProgramFolder()));
        return kExitFailed;
    }
    CAccountSetInfo info;
    QStringList sets;
    info.ListAccountSets(sets);
    if (!sets.isEmpty())
        return 0;
    CAccountSetFields fields;
    fields.Name = kDemoAccountSet;
    fields.Unitname = QStringLiteral("演示有限公司");
    fields.Builder = QStringLiteral("管理员");
    fields.Buildtime = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    QString error;
    if (!CreateAccountSet(fields, {QStringLiteral("北京市"), QStringLiteral("上海市")}, &error)) {
        std::fprintf(stderr, "vellix-demo-set: %s\n", qPrintable(error));
        return kExitFailed;
    }
    // One bank and one cash account, enabled, so that the cheque book and the
    // journal can be used at once.
    AppState().m_strAccountSet = kDemoAccountSet;
    theDatabase.SetDatabasePath(GetDatabasePath());
    if (const std::optional<QString> failed = AddDemoAccounts(QDate::currentDate(), fields.Unitname)) {
        std::fprintf(stderr, "vellix-demo-set: %s\n", qPrintable(*failed));
        return kExitFailed;
    }
    theDatabase.Close();
    std::fprintf(stderr, "vellix-demo-set: 已建立演示账套“%s”（%s）\n", qPrintable(kDemoAccountSet),
                 qPrintable(CAccountSetInfo::GetAccountSetFolder(kDemoAccountSet)));
    return 0;
}
