#pragma once
// Sends mail messages to a mail server over one TCP connection: greeting,
// EHLO (HELO when the server does not know it), STARTTLS when the server
// offers it, MAIL, RCPT, DATA, QUIT. No authentication.
//
// Each wait for the server runs a local event loop, so the window stays
// painted while a send waits, and ends after a time-out. Failures are kept
// as the last error text; the operations answer true or false.

#include <QByteArray>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CFeedbackMail;
class QSslSocket;

class CSmtpConnection {
public:
    // Expected reply codes, by index.
    enum ReplyIndex { kReplyOk = 0, kReplyReady = 1, kReplyStartData = 2, kReplyClosing = 3 };
    // How long one step may wait for the server.
    static constexpr int kDefaultTimeoutMs = 60000;
    // Host names longer than this are cut.
    static constexpr int kMaxHostName = 80;
    // A reply longer than this is not a mail server's.
    static constexpr int kMaxReplyBytes = 65536;

    inline static const QString kNoError = QStringLiteral("没有错误。");

    CSmtpConnection(const QString& serverName, int port);
    virtual ~CSmtpConnection();
    CSmtpConnection(const CSmtpConnection&) = delete;
    CSmtpConnection& operator=(const CSmtpConnection&) = delete;

    bool Connect();
    // Checks the recipients and runs the mail transaction.
    bool Send(CFeedbackMail& message);
    // QUIT; answers whether the server said goodbye. Always ends the connection.
    bool Disconnect();

    QString GetLastError() const { return m_strLastError; }
    QString GetServerName() const { return m_strServerName; }
    int GetPort() const { return m_nPort; }
    bool IsConnected() const { return m_bConnected; }
    // True when the connection runs under TLS.
    bool IsEncrypted() const;

    // Reads one whole reply (every continuation line) and checks its code.
    bool ReadReply(int index);
    // The last reply read, lines joined by CRLF.
    const QByteArray& LastReply() const { return m_reply; }

    // Recipients the server refused during the last Send.
    const QStringList& RefusedRecipients() const { return m_refused; }

    void SetTimeout(int milliseconds) { m_nTimeoutMs = milliseconds; }
    // The TLS settings used after STARTTLS (certificate authorities); the
    // server's certificate is always verified against the server name.
    void SetSslConfiguration(const QSslConfiguration& configuration);
    // The name sent with EHLO/HELO; this machine's host name when empty.
    void SetHostName(const QString& name) { m_strHostName = name; }

protected:
    virtual bool CheckRecipients(CFeedbackMail& message);
    virtual bool Transact(CFeedbackMail& message);

private:
    enum class Wait { Done, TimedOut, Closed, Failed };

    // Runs the event loop until done() or the time-out, the peer's close or an error.
    Wait WaitUntil(const std::function<bool()>& done);
    bool SendCommand(const QByteArray& command);
    // Takes one whole reply out of the received bytes; false when incomplete.
    bool TakeReply();
    bool Greet();
    bool StartTls();
    void CloseSocket();
    QByteArray HostName() const;

    QString m_strLastError = kNoError;
    bool m_bConnected = false;
    int m_nPort;
    QString m_strServerName;
    QString m_strHostName;
    std::unique_ptr<QSslSocket> m_pSocket;
    QSslConfiguration m_sslConfiguration;
    QByteArray m_received;
    QByteArray m_reply;
    QStringList m_refused;
    int m_nTimeoutMs = kDefaultTimeoutMs;
};
