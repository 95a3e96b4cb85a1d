#pragma once
// The private channel between a running copy of the program (the caller) and
// a second copy it starts for template design.
//
// The caller listens on a local socket that only its own user can open and
// names it on the second copy's command line together with a one-time token
// ("name#token"). The second copy connects, checks that the listener is a copy
// of this same program file, presents the token and receives the hand-over:
// user, rights, account set and bill file. Nothing of that is taken from the
// command line, so no one can start a copy with rights of their choosing.
// Afterwards the second copy reports each save on the same channel.

#include <QHash>
#include <QLocalServer>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

struct CallerHandOver {
    QString m_strUser;
    QString m_strRights;   // decimal text
    QString m_strAccountSet;
    QString m_strFile;
    QString m_strSession;  // authenticates the save notices that follow
};

class CCallerChannelServer : public QObject {
    Q_OBJECT
public:
    explicit CCallerChannelServer(QObject* parent = nullptr);
    ~CCallerChannelServer() override;

    // Starts listening on a fresh private name. False when that fails.
    bool Listen();
    QString ServerName() const;

    // Registers a hand-over and returns the command-line field that lets one
    // started copy collect it, once.
    QString IssueToken(const CallerHandOver& handOver);

Q_SIGNALS:
    // A started copy saved its bill; newTemplate is true when the save created
    // a new bill or cheque template.
    void DocumentSaved(bool newTemplate);

private:
    void OnNewConnection();

    QLocalServer m_server;
    QHash<QString, CallerHandOver> m_pending;   // token -> hand-over
    QHash<QString, bool> m_sessions;            // sessions handed out
};

// Started copy: splits "name#token".
bool SplitCallerField(const QString& field, QString& serverName, QString& token);

// Started copy: asks the caller for the hand-over. None when the field is
// malformed, nobody answers within timeoutMs, the listener is not this same
// program or the token is refused.
std::optional<CallerHandOver> RequestCallerHandOver(const QString& field, int timeoutMs = 5000);

// Started copy: reports a save to the caller (the field of the command line
// and the session of the hand-over). False when the caller is gone.
bool NotifyCallerSaved(const QString& serverName, const QString& session, bool newTemplate, int timeoutMs = 2000);

// True when the process at the other end of the connected local socket runs
// the same program file as this process.
bool PeerIsSameProgram(qintptr socketDescriptor);
