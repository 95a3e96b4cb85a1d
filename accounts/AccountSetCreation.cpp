#include "accounts/AccountSetCreation.h"

#include "accounts/AccountSetDatabase.h"
#include "core/FileTree.h"
#include "core/Paths.h"
#include "platform/Folders.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kRecentFileValue = QStringLiteral("RecentFile");

QString InitDataFolder() { return JoinPath({GetAppFolder(), kInitDataFolder}); }

bool MakeFolder(const QString& path, QString* error)
{
    if (QDir().mkpath(path) && QFileInfo(path).isDir())
        return true;
    if (error)
        *error = QStringLiteral("账套文件夹“%1”无法建立。").arg(path);
    return false;
}
} // namespace

const QStringList& ProvinceNames()
{
    static const QStringList names = {
        QStringLiteral("安徽省"), QStringLiteral("北京市"), QStringLiteral("福建省"), QStringLiteral("甘肃省"),
        QStringLiteral("广东省"), QStringLiteral("广西省"), QStringLiteral("贵州省"), QStringLiteral("海南省"),
        QStringLiteral("河北省"), QStringLiteral("河南省"), QStringLiteral("黑龙江省"), QStringLiteral("湖北省"),
        QStringLiteral("湖南省"), QStringLiteral("吉林省"), QStringLiteral("江苏省"), QStringLiteral("江西省"),
        QStringLiteral("辽宁省"), QStringLiteral("内蒙古"), QStringLiteral("宁夏"), QStringLiteral("青海省"),
        QStringLiteral("山东省"), QStringLiteral("山西省"), QStringLiteral("陕西省"), QStringLiteral("上海市"),
        QStringLiteral("四川省"), QStringLiteral("天津市"), QStringLiteral("西藏"), QStringLiteral("新疆"),
        QStringLiteral("云南省"), QStringLiteral("浙江省"), QStringLiteral("重庆市"),
    };
    return names;
}

QString NewAccountSetRefusal(const QString& name)
{
    if (name.isEmpty())
        return kIncompleteInput;
    const QString problem = AccountSetNameProblem(name);
    if (!problem.isEmpty())
        return problem;
    if (CAccountSetInfo().AccountSetExists(name))
        return kAccountSetNameConflict;
    return {};
}

bool CreateAccountSetFolders(const QString& name, QString* error)
{
    const QString problem = AccountSetNameProblem(name);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    const QString set = CAccountSetInfo::GetAccountSetFolder(name);
    if (!MakeFolder(set, error))
        return false;
    for (const QString& sub : {kBillFolder, kChequeFolder, kRecordsFolder, kCustomerDataFolder, kPrePrintFolder,
                               kChequeBookFolder}) {
        if (!MakeFolder(set + '/' + sub, error))
            return false;
    }
    return true;
}

void CopyProvinceCheques(const QString& setFolder, const QStringList& provinces)
{
    const QString source = JoinPath({InitDataFolder(), kChequeFolder});
    const QString target = setFolder + '/' + kChequeFolder;
    QDir().mkpath(target);
    // An installation may lack a province's templates: that copy is skipped.
    CopyFolderFiles(source, target);
    for (const QString& province : provinces) {
        // Only the known names, so that a caller's list stays inside 支票.
        if (!ProvinceNames().contains(province))
            continue;
        const QString to = target + '/' + province;
        QDir().mkpath(to);
        CopyFolderTree(source + '/' + province, to);
    }
}

bool CompleteAccountSet(const QString& name, QString* error)
{
    const QString problem = AccountSetNameProblem(name);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    const QString set = CAccountSetInfo::GetAccountSetFolder(name);
    const QString initData = InitDataFolder();
    // Seed copies: a part the installation lacks is left out, as a copy failure is.
    if (!MakeFolder(set + '/' + kRecordsFolder, error))
        return false;
    CopyFolderTree(initData + '/' + kRecordsFolder, set + '/' + kRecordsFolder);
    if (!MakeFolder(set + '/' + kCustomerDataFolder, error))
        return false;
    CopyFolderTree(initData + '/' + kCustomerDataFolder, set + '/' + kCustomerDataFolder);
    if (!MakeFolder(set + '/' + kChequeBookFolder, error))
        return false;
    CopyFolderFiles(initData, set);
    if (!CreateAccountSetFolders(name, error))
        return false;
    if (!MakeAccountSetDatabase(set, error))
        return false;

    const auto registry = OpenRegistry();
    registry->beginGroup(RegistryGroup(kAccountSetRootFolder + '/' + name));
    registry->setValue(kRecentFileValue, set + '/' + kChequeFolder + '/' + kSampleTemplateFile);
    registry->endGroup();
    registry->sync();
    return true;
}

bool CreateAccountSet(const CAccountSetFields& fields, const QStringList& provinces, QString* error)
{
    const QString refusal = NewAccountSetRefusal(fields.Name);
    if (!refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return false;
    }
    for (const QString& province : provinces) {
        if (!ProvinceNames().contains(province)) {
            if (error)
                *error = QStringLiteral("没有名为“%1”的省份。").arg(province);
            return false;
        }
    }
    CAccountSetInfo info;
    if (!info.WriteInfo(fields)) {
        if (error)
            *error = kAccountSetSaveFailed;
        return false;
    }
    const QString set = CAccountSetInfo::GetAccountSetFolder(fields.Name);
    if (!MakeFolder(set, error))
        return false;
    CopyProvinceCheques(set, provinces);
    return CompleteAccountSet(fields.Name, error);
}
