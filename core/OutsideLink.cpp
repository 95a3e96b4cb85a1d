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
    return BuildOdbcConnectionString({
        {QStringLiteral("DRIVER"), settings.Driver},
        {QStringLiteral("DBQ"), folder + QLatin1Char('/') + accountFile},
        {QStringLiteral("SystemDB"), folder + QLatin1Char('/') + kWorkgroupFile},
    });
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
    link.OpenWith(KisConnectionString(settings, accountFile), settings.WorkgroupUser, settings.WorkgroupPassword);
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
