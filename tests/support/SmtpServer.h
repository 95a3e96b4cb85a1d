#pragma once
// A small mail server on loopback for the tests, scripted per test: its
// greeting, whether it knows EHLO and offers STARTTLS, which recipients it
// refuses, where it falls silent, and whether it sends its multi-line
// replies in pieces. It runs on the test's thread; the mail client's waits
// keep the event loop turning, so the dialogue happens while the client
// waits. It records every command line and every message it accepted.

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QSslConfiguration>
#include <QStringList>
#include <QTcpServer>

class QSslSocket;

class SmtpServer : public QTcpServer {
    Q_OBJECT
public:
    struct Script {
        QByteArray greeting = "220 localhost ESMTP test\r\n";
        bool knowsEhlo = true;           // false: EHLO gets 500
        bool refuseHelo = false;         // true: HELO gets 500
        bool offerStartTls = false;      // needs tls with a certificate
        QSslConfiguration tls;
        QSet<QString> refusedRecipients; // RCPT for these gets 550
        bool splitReplies = false;       // multi-line replies come in two pieces
        // Stays silent instead of answering this command ("EHLO", "RCPT",
        // "DATA", "." for the end of the data) or "GREETING".
        QString silentAt;
        bool closeAfterData = false;     // drops the connection instead of answering the end of data
    };

    SmtpServer();
    explicit SmtpServer(Script script);
    ~SmtpServer() override;

    quint16 Port() const { return serverPort(); }

    QStringList commands;          // command lines as received, without CRLF
    QList<QByteArray> messages;    // the data of each accepted message, dots unstuffed, CRLF kept
    bool encrypted = false;        // the dialogue switched to TLS

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void OnReadyRead();
    void HandleLine(const QByteArray& line);
    void Reply(const QByteArray& reply);
    QByteArray EhloReply() const;

    Script m_script;
    QSslSocket* m_pSocket = nullptr;
    QByteArray m_buffer;
    bool m_bInData = false;
    QByteArray m_data;
};

// A self-signed certificate for "localhost" and its key, made with the
// openssl tool in dir; a null configuration when that fails. The client
// trusts it through the returned CA list.
struct TestCertificate {
    QSslConfiguration server;
    QList<QSslCertificate> authorities;
};
TestCertificate MakeTestCertificate(const QString& dir);
