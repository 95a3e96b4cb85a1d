#include "core/ConnectionSettings.h"

#include "core/CSqlServerConnection.h"
#include "core/StoredSecret.h"
#include "platform/Folders.h"
#include "platform/Profile.h"

#include <QHostInfo>

namespace {
const QString kServerSection = QStringLiteral("Server");
const QString kUpLinkSection = QStringLiteral("UpLink");
const QString kHostSection = QStringLiteral("Host");

// Values were read into fixed buffers of 255 and 128 characters, the last
// one holding the terminating zero.
constexpr int kServerValueChars = 254;
constexpr int kUpLinkValueChars = 127;
constexpr int kHostValueChars = 254;
} // namespace

QString ServerIniPath() { return JoinPath({ProgramFolder(), kServerIniFile}); }
QString HostIniPath() { return JoinPath({ProgramFolder(), kHostIniFile}); }
QString UpLinkIniPath(const QString& accountSetFolder) { return JoinPath({accountSetFolder, kUpLinkIniFile}); }

QString ReadStoredPassword(const QString& file, const QString& section, const QString& key, int maxChars)
{
    const QString stored = Profile::GetString(file, section, key);
    const QString plain = UnprotectSecret(stored).value_or(QString());
    return maxChars >= 0 ? plain.left(maxChars) : plain;
}

bool WriteStoredPassword(const QString& file, const QString& section, const QString& key, const QString& password)
{
    const std::optional<QString> stored = ProtectSecret(password);
    return stored && Profile::WriteString(file, section, key, *stored);
}

ServerSettings ReadServerSettings()
{
    const QString file = ServerIniPath();
    const ServerSettings defaults;
    ServerSettings s;
    s.dbserver = Profile::GetString(file, kServerSection, QStringLiteral("dbserver"), defaults.dbserver, kServerValueChars);
    s.dbname = Profile::GetString(file, kServerSection, QStringLiteral("dbname"), defaults.dbname, kServerValueChars);
    s.dbuser = Profile::GetString(file, kServerSection, QStringLiteral("dbuser"), defaults.dbuser, kServerValueChars);
    s.dbpw = ReadStoredPassword(file, kServerSection, QStringLiteral("dbpw"), kServerValueChars);
    s.driver = Profile::GetString(file, kServerSection, QStringLiteral("driver"), defaults.driver, kServerValueChars);
    return s;
}

bool WriteNoteServerSettings(const QString& server, const QString& login, const QString& password)
{
    // The password first: when it cannot be protected nothing is written.
    const std::optional<QString> storedPassword = ProtectSecret(password);
    if (!storedPassword)
        return false;
    const QString file = ServerIniPath();
    return Profile::WriteString(file, kServerSection, QStringLiteral("dbserver"), server) &&
           Profile::WriteString(file, kServerSection, QStringLiteral("dbuser"), login) &&
           Profile::WriteString(file, kServerSection, QStringLiteral("dbpw"), *storedPassword) &&
           Profile::WriteString(file, kServerSection, QStringLiteral("dbname"), kNoteServerDatabase);
}

UpLinkSettings ReadUpLinkSettings(const QString& accountSetFolder)
{
    const QString file = UpLinkIniPath(accountSetFolder);
    const auto read = [&](const char* key) {
        return Profile::GetString(file, kUpLinkSection, QString::fromLatin1(key), QString(), kUpLinkValueChars);
    };
    UpLinkSettings s;
    s.SysName = read("SysName");
    s.DBServer = read("DBServer");
    s.DBName = read("DBName");
    s.DBUser = read("DBUser");
    s.DBPW = ReadStoredPassword(file, kUpLinkSection, QStringLiteral("DBPW"), kUpLinkValueChars);
    s.ZhangTao = read("ZhangTao");
    const QString driver = read("Driver").trimmed();
    if (!driver.isEmpty())
        s.Driver = driver;
    return s;
}

bool WriteUpLinkSettings(const QString& accountSetFolder, const UpLinkSettings& settings)
{
    const std::optional<QString> storedPassword = ProtectSecret(settings.DBPW);
    if (!storedPassword)
        return false;
    // One replacement of the file: a failed write never leaves half a link.
    return Profile::WriteStrings(UpLinkIniPath(accountSetFolder), kUpLinkSection,
                                 {{QStringLiteral("SysName"), settings.SysName},
                                  {QStringLiteral("ZhangTao"), settings.ZhangTao},
                                  {QStringLiteral("DBServer"), settings.DBServer},
                                  {QStringLiteral("DBName"), settings.DBName},
                                  {QStringLiteral("DBUser"), settings.DBUser},
                                  {QStringLiteral("DBPW"), *storedPassword}});
}

HostSettings ReadHostSettings()
{
    const QString file = HostIniPath();
    HostSettings s;
    s.HostName = Profile::GetString(file, kHostSection, QStringLiteral("HostName"), QString(), kHostValueChars);
    s.SynMode = Profile::GetInt(file, kHostSection, QStringLiteral("SynMode"), 0);
    return s;
}

bool WriteHostSettings(const HostSettings& settings)
{
    const QString file = HostIniPath();
    return Profile::WriteString(file, kHostSection, QStringLiteral("HostName"), settings.HostName) &&
           Profile::WriteInt(file, kHostSection, QStringLiteral("SynMode"), settings.SynMode);
}

QString GetLocalHostName()
{
    const QString name = Profile::GetString(HostIniPath(), QStringLiteral("host"), QStringLiteral("hostname"),
                                            QString(), kHostValueChars);
    if (!name.isEmpty())
        return name;
    return QHostInfo::localHostName();
}

bool OpenNoteServer(CSqlServerConnection& connection)
{
    const ServerSettings s = ReadServerSettings();
    connection.SetDriver(s.driver);
    return connection.Open(s.dbserver, s.dbname, s.dbuser, s.dbpw);
}
