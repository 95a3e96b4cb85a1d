#pragma once
// What the network configuration dialog shows and does, without a window:
// the site name and synchronisation mode of Host.ini, and the template
// server, login and password of server.ini.

#include <QString>

#include <optional>

class CNetConfigModel {
public:
    static constexpr int kSynModeRealTime = 0;   // "实时"
    static constexpr int kSynModeDeferred = 1;   // "异步"

    // Reads the files: the site name is GetLocalHostName, the server values
    // default to "(local)", "sa" and an empty password.
    void Load();

    // What the dialog tells when the test connection opened.
    static const QString kConnected;  // "数据库连接成功."

    // Opens a connection of its own to the edited server (database "vellix5")
    // and closes it again: true when it opened (the connection tells its own
    // failure).
    bool TestConnection() const;

    // Writes Host.ini and server.ini (the password protected): nullopt. A
    // failed write gives why, in Chinese, and the dialog stays open.
    std::optional<QString> Save() const;

    QString m_strSiteName;
    // The stored mode; a value other than 0 and 1 checks neither radio button
    // and is written back unchanged unless the user picks one.
    int m_nSynMode = kSynModeRealTime;
    QString m_strServer;
    QString m_strLogin;
    QString m_strPassword;
};
