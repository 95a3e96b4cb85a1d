#include "core/OutsideLink.h"

#include "core/CSqlServerConnection.h"
#include "core/ConnectionSettings.h"
#include "core/Paths.h"
#include "core/SafeNames.h"
#include "platform/Messages.h"
#include "platform/Folders.h"
#include "platform/Profile.h"

namespace {
const QString kKisLinkSection = QStringLiteral("KisLink");
// The outside product's folder was read into a buffer of 256 bytes.
constexpr int kKisValueChars = 255;
const QString kWorkgroupFile = QStringLiteral("System.mda");
} // namespace

QString KisLinkIniPath() { return JoinPath({ProgramFolder(), kKisLinkIniFile}); }

KisLinkSettings ReadKisLinkSettings()
{
    const QString file = KisLinkIniPath();
    const KisLinkSettings defaults;
    KisLinkSettings s;
    s.DataFolder = Profile::GetString(file, kKisLinkSection, QStringLiteral("DataFolder"), QString(), kKisValueChars);
    s.Driver = Profile::GetString(file, kKisLinkSection, QStringLiteral("Driver"), defaults.Driver, kKisValueChars);
    s.WorkgroupUser = Profile::GetString(file, kKisLinkSection, QStringLiteral("WorkgroupUser"),
                                         defaults.WorkgroupUser, kKisValueChars);
    if (Profile::HasKey(file, kKisLinkSection, QStringLiteral("WorkgroupPassword")))
        s.WorkgroupPassword = ReadStoredPassword(file, kKisLinkSection, QStringLiteral("WorkgroupPassword"), kKisValueChars);
    return s;
}

QString KisConnectionString(const KisLinkSettings& settings, const QString& accountFile)
{
    // The folder and the file are joined as given: with no folder set the
    // path is wrong and the open fails with the driver's own message.
    const QString folder = settings.DataFolder;
    const QString file = folder + QLatin1Char('/') + accountFile;
    const QString workgroup = folder + QLatin1Char('/') + kWorkgroupFile;
    // The MDB driver takes its values bare, without ODBC's braces: a path
    // that would end its value early or carries braces cannot be given.
    const auto bare = [](const QString& v) {
        return !v.contains(QLatin1Char(';')) && !v.contains(QLatin1Char('{')) && !v.contains(QLatin1Char('}')) &&
               v.trimmed() == v;
    };
    if (!bare(file) || !bare(workgroup))
        return QString();
    return QStringLiteral("DRIVER=%1;DBQ=%2;SystemDB=%3;").arg(QuoteOdbcValue(settings.Driver), file, workgroup);
}

void ConnectKisDatabase(CSqlServerConnection& link, const QString& accountFile)
{
    // The name comes from UpLink.ini or the user: it must name a file of the
    // data folder and nothing beyond it.
    if (!IsSafeName(accountFile)) {
        link.Close();
        ShowMessage(QStringLiteral("打开数据库失败\n账套文件名“%1”不合法").arg(accountFile));
        return;
    }
    const KisLinkSettings settings = ReadKisLinkSettings();
    const QString text = KisConnectionString(settings, accountFile);
    if (text.isEmpty()) {
        link.Close();
        ShowMessage(QStringLiteral("打开数据库失败\n账套文件夹“%1”中含有不能用于连接的字符（; { }）").arg(settings.DataFolder));
        return;
    }
    link.OpenWith(text, settings.WorkgroupUser, settings.WorkgroupPassword);
}

bool ConnectExternalDatabase(CSqlServerConnection& link)
{
    const UpLinkSettings s = ReadUpLinkSettings(GetAccountSetPath());
    if (s.SysName.isEmpty() || s.SysName == kNoLinkSystem)
        return true;
    if (s.SysName == kKisSystem) {
        ConnectKisDatabase(link, s.ZhangTao);
        return true;
    }
    link.SetDriver(s.Driver);
    return link.Open(s.DBServer, s.DBName, s.DBUser, s.DBPW);
}
