#include "accounts/CNetConfigModel.h"

#include "core/CSqlServerConnection.h"
#include "core/ConnectionSettings.h"
#include "core/StoredSecret.h"

void CNetConfigModel::Load()
{
    m_strSiteName = GetLocalHostName();
    m_nSynMode = ReadHostSettings().SynMode;
    const ServerSettings server = ReadServerSettings();
    m_strServer = server.dbserver;
    m_strLogin = server.dbuser;
    m_strPassword = server.dbpw;
}

const QString CNetConfigModel::kConnected = QStringLiteral("数据库连接成功.");

bool CNetConfigModel::TestConnection() const
{
    CSqlServerConnection connection;
    connection.SetDriver(ReadServerSettings().driver);
    if (!connection.Open(m_strServer, kNoteServerDatabase, m_strLogin, m_strPassword))
        return false;
    connection.Close();
    return true;
}

std::optional<QString> CNetConfigModel::Save() const
{
    // The password is protected before anything is written, so a missing key
    // leaves both files as they were.
    if (!ProtectSecret(m_strPassword))
        return QStringLiteral("网络配置保存失败：登录密码无法加密保存，请检查密钥文件 %1 能否创建和读取。")
            .arg(StoredSecretKeyPath());
    HostSettings host;
    host.HostName = m_strSiteName;
    host.SynMode = m_nSynMode;
    if (!WriteHostSettings(host))
        return QStringLiteral("网络配置保存失败：无法写入文件 %1。").arg(HostIniPath());
    if (!WriteNoteServerSettings(m_strServer, m_strLogin, m_strPassword))
        return QStringLiteral("网络配置保存失败：无法写入文件 %1。").arg(ServerIniPath());
    return std::nullopt;
}
