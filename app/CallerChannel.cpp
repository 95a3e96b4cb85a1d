/*
 * Passes one-line JSON messages over a local socket between two processes that run the same
 * program file. The listening side keeps a hand-over under a random token; a "handover" request
 * trades that token for the stored values and a new session, and later "saved" requests quote the
 * session and raise DocumentSaved. Each request has a connection of its own: connect, check the
 * peer, one line out, one line back, close. Listen must succeed before IssueToken, because the
 * issued field contains the server's name.
 */
#include "app/CallerChannel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QRandomGenerator>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace {
constexpr int kTokenBytes = 24;
constexpr qint64 kMaxMessageBytes = 64 * 1024;

// Gives two hex digits per byte, so kTokenBytes (24) makes 48 characters. Hex contains neither '#'
// nor ',', which separate the fields on the command line.
QString randomHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator* rng = QRandomGenerator::system();
    for (char& c : raw)
        c = char(rng->bounded(256));
    return QString::fromLatin1(raw.toHex());
}

QString exeOf(const QString& pid)
{
    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath();
}

// One JSON object per line.
void sendMessage(QLocalSocket& socket, const QJsonObject& message)
{
    // Compact JSON escapes line breaks inside strings, so the only raw newline is the one that
    // ends the message.
    socket.write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
    socket.flush();
}

std::optional<QJsonObject> readMessage(QLocalSocket& socket, int timeoutMs)
{
    while (!socket.canReadLine()) {
        // The timeout covers each wait separately, so a line arriving in pieces may take longer
        // than timeoutMs in all.
        if (socket.bytesAvailable() > kMaxMessageBytes || !socket.waitForReadyRead(timeoutMs))
            return std::nullopt;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(socket.readLine(kMaxMessageBytes));
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

std::optional<QJsonObject> exchange(const QString& serverName, const QJsonObject& request, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs))
        return std::nullopt;
    // Checked before anything is written, so the token or session never reaches a different
    // program.
    if (!PeerIsSameProgram(socket.socketDescriptor()))
        return std::nullopt;
    sendMessage(socket, request);
    return readMessage(socket, timeoutMs);
}
} // namespace

bool PeerIsSameProgram(qintptr socketDescriptor)
{
    ucred cred{};
    socklen_t len = sizeof(cred);
    if (getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    if (cred.uid != getuid())
        return false;
    const QString peer = exeOf(QString::number(cred.pid));
    // An unresolvable path comes back empty; without the first test, two failed lookups would
    // count as equal.
    return !peer.isEmpty() && peer == exeOf(QStringLiteral("self"));
}

CCallerChannelServer::CCallerChannelServer(QObject* parent) : QObject(parent)
{
    // Must be set before listen(), which creates the socket with these access rights.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &CCallerChannelServer::OnNewConnection);
}

CCallerChannelServer::~CCallerChannelServer() = default;

bool CCallerChannelServer::Listen()
{
    // A repeated call keeps the current name, so fields already issued still lead here.
    if (m_server.isListening())
        return true;
    const QString name = QStringLiteral("vellix-caller-%1-%2").arg(QCoreApplication::applicationPid()).arg(randomHex(8));
    return m_server.listen(name);
}

QString CCallerChannelServer::ServerName() const { return m_server.serverName(); }

QString CCallerChannelServer::IssueToken(const CallerHandOver& handOver)
{
    const QString token = randomHex(kTokenBytes);
    m_pending.insert(token, handOver);
    return m_server.serverName() + '#' + token;
}

void CCallerChannelServer::OnNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is drained.
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsSameProgram(socket->socketDescriptor())) {
            socket->disconnectFromServer();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() > kMaxMessageBytes) {
                socket->disconnectFromServer();
                return;
            }
            // Part of a line stays buffered until a later readyRead completes it.
            if (!socket->canReadLine())
                return;
            const QJsonObject request = QJsonDocument::fromJson(socket->readLine(kMaxMessageBytes)).object();
            QJsonObject answer;
            const QString type = request.value("type").toString();
            if (type == QLatin1String("handover")) {
                // Each token serves one start only.
                const auto it = m_pending.constFind(request.value("token").toString());
                if (it == m_pending.constEnd()) {
                    answer.insert("error", QStringLiteral("refused"));
                } else {
                    // Copied before the erase, which invalidates the iterator. The session stays
                    // in m_sessions, so one started copy can report many saves.
                    CallerHandOver h = it.value();
                    m_pending.erase(it);
                    h.m_strSession = randomHex(kTokenBytes);
                    m_sessions.insert(h.m_strSession, true);
                    answer = {{"user", h.m_strUser}, {"rights", h.m_strRights}, {"accountSet", h.m_strAccountSet},
                              {"file", h.m_strFile}, {"session", h.m_strSession}};
                }
            } else if (type == QLatin1String("saved") && m_sessions.contains(request.value("session").toString())) {
                answer.insert("ok", true);
                Q_EMIT DocumentSaved(request.value("newTemplate").toBool());
            } else {
                answer.insert("error", QStringLiteral("refused"));
            }
            sendMessage(*socket, answer);
            // Closes only after the pending answer has been written.
            socket->disconnectFromServer();
        });
    }
}

bool SplitCallerField(const QString& field, QString& serverName, QString& token)
{
    // Both halves must be non-empty: "name#ab" splits into "name" and "ab", while "#ab" (hash 0)
    // and "name#" (4 + 1 >= 5) are refused.
    const qsizetype hash = field.indexOf('#');
    if (hash <= 0 || hash + 1 >= field.size())
        return false;
    serverName = field.left(hash);
    token = field.mid(hash + 1);
    return true;
}

std::optional<CallerHandOver> RequestCallerHandOver(const QString& field, int timeoutMs)
{
    QString serverName, token;
    if (!SplitCallerField(field, serverName, token))
        return std::nullopt;
    const auto answer = exchange(serverName, {{"type", "handover"}, {"token", token}}, timeoutMs);
    if (!answer || answer->contains("error") || !answer->contains("session"))
        return std::nullopt;
    CallerHandOver h;
    h.m_strUser = answer->value("user").toString();
    h.m_strRights = answer->value("rights").toString();
    h.m_strAccountSet = answer->value("accountSet").toString();
    h.m_strFile = answer->value("file").toString();
    h.m_strSession = answer->value("session").toString();
    return h;
}

bool NotifyCallerSaved(const QString& serverName, const QString& session, bool newTemplate, int timeoutMs)
{
    // serverName is used as it stands, so it must be the part before '#'.
    const auto answer = exchange(serverName, {{"type", "saved"}, {"session", session}, {"newTemplate", newTemplate}},
                                 timeoutMs);
    return answer && answer->value("ok").toBool();
}
