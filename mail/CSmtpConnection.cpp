/*
 * Carries messages to an SMTP server as commands and checked replies over one socket. Connect
 * opens it, waits for the greeting and introduces the client, moving to TLS when offered; Send
 * needs that done, has the message prepared and runs one transaction; Disconnect ends the session.
 * Waiting goes through WaitUntil, which gathers bytes in m_received. TakeReply cuts whole replies
 * from there into m_reply, and ReadReply compares the code with the expected one and leaves the
 * reason for a failure in m_strLastError.
 */
#include "mail/CSmtpConnection.h"

#include "mail/CFeedbackMail.h"
#include "mail/MailText.h"

#include <QEventLoop>
#include <QHostInfo>
#include <QSslSocket>
#include <QTimer>

#include <array>

namespace {
struct ExpectedReply {
    int code;
    const char16_t* text;
};
// The order must match ReplyIndex, because ReadReply uses it as the index: kReplyStartData is 2
// and picks 354.
constexpr std::array<ExpectedReply, 4> kExpected{{
    {250, u"SMTP 服务器错误！"},
    {220, u"不能连接SMTP服务器。"},
    {354, u"SMTP 服务器没有准备好数据。"},
    {221, u"SMTP 服务器没有终止会话。"},
}};

const QString kCannotConnect = QStringLiteral("不能连接邮件服务器。");
const QString kNoResponse = QStringLiteral("服务器没有响应。");
const QString kSocketError = QStringLiteral("Socket 错误！");
const QString kSendUnconnected = QStringLiteral("无法连接邮件服务器。");
const QString kNoRecipients = QStringLiteral("无法发送邮件。\n必须为邮件指定收件人。");
const QString kTransactUnconnected = QStringLiteral("无法连接服务器。");
const QString kTimedOut = QStringLiteral("等待邮件服务器响应超时。");
const QString kTlsFailed = QStringLiteral("不能与邮件服务器建立加密连接。");
// Ahead of the multipart preamble, after the header block.
QString MakerLine()
{
    return QStringLiteral("X-Mailer: ") + MailText::EncodeHeaderValue(QStringLiteral("Quorvel软件技术有限公司出品"));
}

// The number in the first three characters, as "%d" reads it; 0 when there is none.
int ReplyCode(const QByteArray& reply)
{
    // "250-SIZE" gives 250; an empty reply gives 0, which matches no expected code.
    const QByteArray head = reply.left(3);
    qsizetype i = 0;
    while (i < head.size() && (head[i] == ' ' || head[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < head.size() && (head[i] == '-' || head[i] == '+'))
        negative = head[i++] == '-';
    int code = 0;
    while (i < head.size() && head[i] >= '0' && head[i] <= '9')
        code = code * 10 + (head[i++] - '0');
    return negative ? -code : code;
}

bool OffersStartTls(const QByteArray& reply)
{
    for (const QByteArray& line : reply.split('\n')) {
        // Skips the code and its separator and trims the carriage return, so "250-STARTTLS\r"
        // compares as "STARTTLS".
        if (line.mid(4).trimmed().toUpper() == "STARTTLS")
            return true;
    }
    return false;
}

// "MAIL FROM:<address>" and the like; a line break in the address cannot start another command.
QByteArray PathCommand(const char* verb, const QString& address)
{
    return verb + MailText::StripLineBreaks(address).toUtf8() + ">\r\n";
}
} // namespace

CSmtpConnection::CSmtpConnection(const QString& serverName, int port)
    : m_nPort(port), m_strServerName(serverName), m_sslConfiguration(QSslConfiguration::defaultConfiguration())
{
}

CSmtpConnection::~CSmtpConnection()
{
    // Disconnect waits for the answer to QUIT, so destroying a connected object can take up to the
    // time-out and runs the event loop.
    if (m_bConnected)
        Disconnect();
}

void CSmtpConnection::SetSslConfiguration(const QSslConfiguration& configuration)
{
    m_sslConfiguration = configuration;
}

bool CSmtpConnection::IsEncrypted() const { return m_pSocket && m_pSocket->isEncrypted(); }

QByteArray CSmtpConnection::HostName() const
{
    QString name = m_strHostName.isEmpty() ? QHostInfo::localHostName() : m_strHostName;
    name = MailText::StripLineBreaks(name).left(kMaxHostName);
    if (name.isEmpty())
        name = QStringLiteral("localhost");
    return name.toUtf8();
}

CSmtpConnection::Wait CSmtpConnection::WaitUntil(const std::function<bool()>& done)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    bool failed = false;
    QSslSocket* socket = m_pSocket.get();
    const auto quit = [&loop] { loop.quit(); };
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    QObject::connect(socket, &QIODevice::readyRead, &loop, quit);
    QObject::connect(socket, &QAbstractSocket::connected, &loop, quit);
    QObject::connect(socket, &QSslSocket::encrypted, &loop, quit);
    QObject::connect(socket, &QAbstractSocket::disconnected, &loop, quit);
    QObject::connect(socket, &QAbstractSocket::errorOccurred, &loop, [&](QAbstractSocket::SocketError error) {
        // A close by the server is no failure: the loop below sees the unconnected state and
        // answers Closed, so ReadReply can still use what arrived before.
        if (error != QAbstractSocket::RemoteHostClosedError)
            failed = true;
        loop.quit();
    });
    // Started once for the whole wait; data that trickles in does not extend it.
    timer.start(m_nTimeoutMs);
    for (;;) {
        // Bytes are collected and done() is asked before the failure, close and time-out checks,
        // so a reply that arrives together with the close still counts.
        m_received += socket->readAll();
        if (done())
            return Wait::Done;
        if (failed)
            return Wait::Failed;
        if (socket->state() == QAbstractSocket::UnconnectedState)
            return Wait::Closed;
        if (timedOut)
            return Wait::TimedOut;
        // Returns after any of the signals above, and the checks run again. Other events of the
        // program are handled meanwhile, so callers can be re-entered; CFeedbackModel::OnSend
        // guards itself with m_bSending.
        loop.exec();
    }
}

bool CSmtpConnection::SendCommand(const QByteArray& command)
{
    // m_bConnected stays true when the server hangs up, so the state of the socket itself decides
    // here.
    if (!m_pSocket || m_pSocket->state() != QAbstractSocket::ConnectedState)
        return false;
    return m_pSocket->write(command) == command.size();
}

bool CSmtpConnection::TakeReply()
{
    qsizetype start = 0;
    for (;;) {
        // With "250-a\r\n250 b\r\n" the first line continues and the second ends the reply, so
        // both go to m_reply. Without a final line nothing is removed, and the next call scans
        // again from the start.
        const qsizetype end = m_received.indexOf('\n', start);
        if (end < 0)
            break;
        const QByteArray line = m_received.mid(start, end - start);
        start = end + 1;
        // "250-..." continues the reply; "250 ..." or a bare code ends it.
        if (line.size() < 4 || line[3] != '-') {
            m_reply = m_received.left(start).trimmed();
            m_received.remove(0, start);
            return true;
        }
    }
    // Keeps a server that never ends its reply from filling memory; the cut piece is then judged
    // by its first three characters.
    if (m_received.size() > kMaxReplyBytes) {
        m_reply = m_received.left(kMaxReplyBytes);
        m_received.clear();
        return true;
    }
    return false;
}

bool CSmtpConnection::ReadReply(int index)
{
    // Emptied first, so that after a false answer an empty m_reply tells Transact and Greet that
    // the server said nothing.
    m_reply.clear();
    if (!m_pSocket) {
        m_strLastError = kSocketError;
        return false;
    }
    switch (WaitUntil([this] { return TakeReply(); })) {
    case Wait::Done:
        break;
    case Wait::TimedOut:
        m_strLastError = kTimedOut;
        return false;
    case Wait::Failed:
        m_strLastError = kSocketError;
        return false;
    case Wait::Closed:
        // What arrived before the close is the reply; nothing at all reads as code 0.
        m_reply = m_received;
        m_received.clear();
        break;
    }
    const ExpectedReply& expected = kExpected[std::size_t(index)];
    const int code = ReplyCode(m_reply);
    if (code == expected.code)
        return true;
    // A recipient refused with 550 gives "550:" followed by the text for 250, the code that was
    // expected.
    m_strLastError = QStringLiteral("%1:%2").arg(code).arg(QString::fromUtf16(expected.text));
    return false;
}

void CSmtpConnection::CloseSocket()
{
    if (m_pSocket) {
        m_pSocket->abort();
        m_pSocket.reset();
    }
    // Left-over bytes would otherwise be taken for the first reply of the next connection.
    m_received.clear();
}

bool CSmtpConnection::StartTls()
{
    if (!SendCommand("STARTTLS\r\n") || !ReadReply(kReplyReady)) {
        m_strLastError = kTlsFailed;
        return false;
    }
    m_pSocket->startClientEncryption();
    // A failed handshake makes Greet and Connect fail too; the session does not go on in plain
    // text.
    if (WaitUntil([this] { return m_pSocket->isEncrypted(); }) != Wait::Done) {
        m_strLastError = kTlsFailed;
        return false;
    }
    // What the server said before the handshake counts no more (RFC 3207, 4.2).
    m_received.clear();
    return true;
}

bool CSmtpConnection::Greet()
{
    const QByteArray host = HostName();
    if (!SendCommand("EHLO " + host + "\r\n"))
        return false;
    if (ReadReply(kReplyOk)) {
        if (!OffersStartTls(m_reply) || !QSslSocket::supportsSsl())
            return true;
        if (!StartTls())
            return false;
        // The session starts anew under TLS, so the client must introduce itself again.
        return SendCommand("EHLO " + host + "\r\n") && ReadReply(kReplyOk);
    }
    // A server without the extensions refuses EHLO; it still knows HELO.
    const int code = ReplyCode(m_reply);
    // Only a 5xx answer leads to HELO. A 421, or code 0 after silence, ends the attempt.
    if (code < 500 || code > 599)
        return false;
    return SendCommand("HELO " + host + "\r\n") && ReadReply(kReplyOk);
}

bool CSmtpConnection::Connect()
{
    if (m_bConnected)
        return true;
    m_received.clear();
    m_pSocket = std::make_unique<QSslSocket>();
    m_pSocket->setSslConfiguration(m_sslConfiguration);
    // The name the server's certificate is checked against in the handshake.
    m_pSocket->setPeerVerifyName(m_strServerName);
    m_pSocket->connectToHost(m_strServerName, quint16(m_nPort));
    if (WaitUntil([this] { return m_pSocket->state() == QAbstractSocket::ConnectedState; }) != Wait::Done) {
        m_strLastError = kCannotConnect;
        CloseSocket();
        return false;
    }
    if (!ReadReply(kReplyReady)) {
        // Replaces the reason set by ReadReply, so a wrong greeting code and a time-out read the
        // same to the user.
        m_strLastError = kNoResponse;
        CloseSocket();
        return false;
    }
    if (!Greet()) {
        CloseSocket();
        return false;
    }
    // Set only after the greeting has succeeded; Send and Transact rely on it.
    m_bConnected = true;
    return true;
}

bool CSmtpConnection::Send(CFeedbackMail& message)
{
    if (!m_bConnected) {
        m_strLastError = kSendUnconnected;
        return false;
    }
    return CheckRecipients(message) && Transact(message);
}

bool CSmtpConnection::CheckRecipients(CFeedbackMail& message)
{
    // Only To recipients count: a message with just Cc or Bcc is turned down before anything is
    // sent.
    if (message.GetRecipientCount(CFeedbackMail::kTo) == 0) {
        m_strLastError = kNoRecipients;
        return false;
    }
    // Must come before Transact, which reads the header and body that Prepare builds.
    message.Prepare();
    return true;
}

bool CSmtpConnection::Transact(CFeedbackMail& message)
{
    m_refused.clear();
    if (!m_bConnected) {
        m_strLastError = kTransactUnconnected;
        return false;
    }
    if (!SendCommand(PathCommand("MAIL FROM:<", message.m_strSender))
        || !ReadReply(kReplyOk))
        return false;
    int accepted = 0;
    for (const int kind : {CFeedbackMail::kTo, CFeedbackMail::kCc, CFeedbackMail::kBcc}) {
        for (int i = 0; i < message.GetRecipientCount(kind); ++i) {
            QString address, name;
            message.GetRecipient(address, name, i, kind);
            if (!SendCommand(PathCommand("RCPT TO:<", address)))
                return false;
            if (ReadReply(kReplyOk)) {
                ++accepted;
                continue;
            }
            // A server that went silent or away ends the transaction; a refusal does not.
            if (m_reply.isEmpty())
                return false;
            // With three recipients and one refused, accepted is 2 and the mail still goes out.
            // Send can thus answer true while RefusedRecipients is not empty.
            m_refused.append(address);
        }
    }
    // With every recipient refused there is nobody to send to; the refusal
    // stays the last error.
    if (accepted == 0)
        return false;
    if (!SendCommand("DATA\r\n") || !ReadReply(kReplyStartData))
        return false;
    QByteArray data = message.GetHeader().toUtf8();
    data += (MakerLine() + QStringLiteral("\r\n\r\n")).toUtf8();
    data += message.m_strBody.toUtf8();
    // A line with a single dot ends the data. Prepare has dot-stuffed the body, so such a line in
    // the text does not end it early.
    data += "\r\n.\r\n";
    if (!SendCommand(data))
        return false;
    // This 250 is the server's word that it has taken the whole message; until then nothing counts
    // as sent.
    return ReadReply(kReplyOk);
}

bool CSmtpConnection::Disconnect()
{
    if (!m_bConnected)
        return true;
    const bool sent = SendCommand("QUIT\r\n");
    const bool ok = sent && ReadReply(kReplyClosing);
    // Runs whatever the answer to QUIT was, so a later Connect starts with a new socket.
    CloseSocket();
    m_bConnected = false;
    return ok;
}
