#include "SmtpServer.h"

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSslKey>
#include <QSslSocket>
#include <QTimer>

SmtpServer::SmtpServer() : SmtpServer(Script{}) {}

SmtpServer::SmtpServer(Script script) : m_script(std::move(script))
{
    listen(QHostAddress::LocalHost, 0);
}

SmtpServer::~SmtpServer()
{
    if (m_pSocket)
        m_pSocket->abort();
}

void SmtpServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QSslSocket(this);
    socket->setSocketDescriptor(descriptor);
    if (m_script.offerStartTls)
        socket->setSslConfiguration(m_script.tls);
    m_pSocket = socket;
    m_buffer.clear();
    m_bInData = false;
    connect(socket, &QIODevice::readyRead, this, &SmtpServer::OnReadyRead);
    connect(socket, &QSslSocket::encrypted, this, [this] { encrypted = true; });
    if (m_script.silentAt != QLatin1String("GREETING"))
        Reply(m_script.greeting);
}

void SmtpServer::Reply(const QByteArray& reply)
{
    if (!m_pSocket)
        return;
    const qsizetype firstEnd = reply.indexOf("\r\n");
    if (m_script.splitReplies && firstEnd >= 0 && firstEnd + 2 < reply.size()) {
        // The first line now, the rest a little later: the client must wait
        // for the final line.
        m_pSocket->write(reply.left(firstEnd + 2));
        m_pSocket->flush();
        const QByteArray rest = reply.mid(firstEnd + 2);
        QTimer::singleShot(30, this, [this, rest] {
            if (m_pSocket)
                m_pSocket->write(rest);
        });
        return;
    }
    m_pSocket->write(reply);
}

QByteArray SmtpServer::EhloReply() const
{
    QByteArray reply = "250-localhost greets you\r\n250-8BITMIME\r\n";
    if (m_script.offerStartTls && !encrypted)
        reply += "250-STARTTLS\r\n";
    return reply + "250 HELP\r\n";
}

void SmtpServer::OnReadyRead()
{
    m_buffer += m_pSocket->readAll();
    for (;;) {
        const qsizetype end = m_buffer.indexOf("\r\n");
        if (end < 0 || !m_pSocket)
            return;
        const QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 2);
        HandleLine(line);
    }
}

void SmtpServer::HandleLine(const QByteArray& line)
{
    if (m_bInData) {
        if (line != ".") {
            m_data += (line.startsWith('.') ? line.mid(1) : line) + "\r\n";
            return;
        }
        m_bInData = false;
        commands.append(QStringLiteral("."));
        if (m_script.silentAt == QLatin1String("."))
            return;
        if (m_script.closeAfterData) {
            m_pSocket->disconnectFromHost();
            return;
        }
        messages.append(m_data);
        Reply("250 2.0.0 Ok: queued\r\n");
        return;
    }
    const QString text = QString::fromUtf8(line);
    commands.append(text);
    const QString verb = text.section(' ', 0, 0).section(':', 0, 0).toUpper();
    if (verb == m_script.silentAt)
        return;
    if (verb == QLatin1String("EHLO")) {
        Reply(m_script.knowsEhlo ? EhloReply() : QByteArray("500 5.5.2 Error: command not recognized\r\n"));
    } else if (verb == QLatin1String("HELO")) {
        Reply(m_script.refuseHelo ? QByteArray("500 5.5.2 Error: bad syntax\r\n") : QByteArray("250 localhost\r\n"));
    } else if (verb == QLatin1String("STARTTLS")) {
        Reply("220 2.0.0 Ready to start TLS\r\n");
        m_pSocket->startServerEncryption();
    } else if (verb == QLatin1String("MAIL")) {
        m_data.clear();
        Reply("250 2.1.0 Ok\r\n");
    } else if (verb == QLatin1String("RCPT")) {
        const qsizetype open = text.indexOf('<');
        const qsizetype close = text.indexOf('>');
        const QString address = open >= 0 && close > open ? text.mid(open + 1, close - open - 1) : QString();
        Reply(m_script.refusedRecipients.contains(address) ? QByteArray("550 5.1.1 Recipient address rejected\r\n")
                                                           : QByteArray("250 2.1.5 Ok\r\n"));
    } else if (verb == QLatin1String("DATA")) {
        m_bInData = true;
        m_data.clear();
        Reply("354 End data with <CR><LF>.<CR><LF>\r\n");
    } else if (verb == QLatin1String("QUIT")) {
        Reply("221 2.0.0 Bye\r\n");
        m_pSocket->disconnectFromHost();
    } else {
        Reply("502 5.5.2 Error: command not recognized\r\n");
    }
}

TestCertificate MakeTestCertificate(const QString& dir)
{
    TestCertificate result;
    const QString keyPath = dir + QStringLiteral("/key.pem");
    const QString certPath = dir + QStringLiteral("/cert.pem");
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-keyout"), keyPath, QStringLiteral("-out"), certPath,
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:localhost")});
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        return result;
    QFile keyFile(keyPath);
    QFile certFile(certPath);
    if (!keyFile.open(QIODevice::ReadOnly) || !certFile.open(QIODevice::ReadOnly))
        return result;
    const QSslKey key(&keyFile, QSsl::Rsa);
    const QSslCertificate certificate(&certFile);
    if (key.isNull() || certificate.isNull())
        return result;
    result.server = QSslConfiguration::defaultConfiguration();
    result.server.setLocalCertificate(certificate);
    result.server.setPrivateKey(key);
    result.server.setPeerVerifyMode(QSslSocket::VerifyNone);
    result.authorities = {certificate};
    return result;
}
