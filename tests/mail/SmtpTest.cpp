// The SMTP dialogue against a scripted mail server on loopback.

#include "SmtpServer.h"

#include "mail/CMimeMail.h"
#include "mail/CSmtpConnection.h"
#include "mail/MailText.h"

#include <QSslSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Ends the errors that carry a reply code; the tests put the code and a colon in front, as in
// "550:" for a refused recipient.
const QString kServerError = QStringLiteral("SMTP 服务器错误！");
// Short enough for a quick test, long enough for a loaded machine's loopback.
constexpr int kTestTimeoutMs = 400;

// Builds a mail with a fixed sender and subject and adds the addresses as To recipients. An empty
// list gives a mail without any To recipient, which the test for missing recipients relies on.
std::unique_ptr<CMimeMail> MakeMail(const QStringList& to, const QString& text = QStringLiteral("hello"))
{
    auto mail = std::make_unique<CMimeMail>();
    mail->m_strSender = QStringLiteral("feedback@example.com");
    mail->m_strSubject = QStringLiteral("Test");
    mail->m_strBody = text;
    for (const QString& address : to)
        mail->AddRecipient(address, QString(), CFeedbackMail::kTo);
    return mail;
}

// Starts from a default script and lets the callable change the fields that matter, so a table row
// can hold a whole script in one expression. The callable must take the script by reference, or
// its changes are lost with the copy.
template <typename F>
SmtpServer::Script Scripted(F change)
{
    SmtpServer::Script script;
    change(script);
    return script;
}

QStringList Verbs(const QStringList& commands)
{
    QStringList verbs;
    for (const QString& c : commands)
        verbs.append(c.section(' ', 0, 0).section(':', 0, 0).toUpper());
    return verbs;
}

TEST(Smtp, SendsOneMessageThroughTheWholeDialogue)
{
    SmtpServer server;
    CSmtpConnection smtp(QStringLiteral("127.0.0.1"), server.Port());
    // Must come before Connect, which sends the EHLO carrying this name.
    smtp.SetHostName(QStringLiteral("client.example"));
    EXPECT_EQ(smtp.GetLastError(), QStringLiteral("没有错误。"));
    ASSERT_TRUE(smtp.Connect()) << smtp.GetLastError().toStdString();
    // The second line begins with a dot, which SMTP requires the sender to double so that it
    // cannot be taken for the end of the data.
    auto mail = MakeMail({QStringLiteral("support@example.com")}, QStringLiteral("line one\r\n.hidden\r\nlast"));
    ASSERT_TRUE(smtp.Send(*mail)) << smtp.GetLastError().toStdString();
    EXPECT_TRUE(smtp.Disconnect());
    EXPECT_FALSE(smtp.IsConnected());

    EXPECT_EQ(server.commands,
              (QStringList{QStringLiteral("EHLO client.example"), QStringLiteral("MAIL FROM:<feedback@example.com>"),
                           QStringLiteral("RCPT TO:<support@example.com>"), QStringLiteral("DATA"), QStringLiteral("."),
                           QStringLiteral("QUIT")}));
    ASSERT_EQ(server.messages.size(), 1);
    // The header block, the maker's line as an encoded-word, an empty line,
    // the body with its dots as the user wrote them, and the empty line
    // before the end of data.
    QString body = mail->m_strBody;
    // Turns doubled dots back into single ones, so the comparison holds whether or not Send left
    // them doubled in the mail.
    body.replace(QStringLiteral("\r\n.."), QStringLiteral("\r\n."));
    const QByteArray expected = mail->GetHeader().toUtf8() + "X-Mailer: =?UTF-8?B?"
        + QStringLiteral("Quorvel软件技术有限公司出品").toUtf8().toBase64() + "?=\r\n\r\n" + body.toUtf8() + "\r\n";
    EXPECT_EQ(server.messages[0], expected);
    // Checked apart from the expected text, which is itself built from the mail: a dot left
    // doubled would read "\r\n..hidden" and not match here.
    EXPECT_TRUE(server.messages[0].contains("\r\n.hidden\r\n"));
}

TEST(Smtp, ReadsMultiLineRepliesWholeEvenWhenTheyArriveInPieces)
{
    SmtpServer::Script script;
    script.splitReplies = true;
    // A hyphen after the code means that more lines follow, a blank marks the last one. A client
    // that stopped at the first line would take the second for the answer to its EHLO.
    script.greeting = "220-localhost first line\r\n220 second line\r\n";
    SmtpServer server(script);
    CSmtpConnection smtp(QStringLiteral("127.0.0.1"), server.Port());
    ASSERT_TRUE(smtp.Connect()) << smtp.GetLastError().toStdString();
    // The reply kept after Connect is the one to EHLO, with its lines joined by line breaks and
    // none at the end.
    EXPECT_EQ(smtp.LastReply(), QByteArray("250-localhost greets you\r\n250-8BITMIME\r\n250 HELP"));
    auto mail = MakeMail({QStringLiteral("a@example.com")});
    EXPECT_TRUE(smtp.Send(*mail)) << smtp.GetLastError().toStdString();
    EXPECT_TRUE(smtp.Disconnect());
    EXPECT_EQ(server.messages.size(), 1);
}

TEST(Smtp, ConnectFailuresSayWhatWentWrong)
{
    // Without a 220 greeting the client sends nothing, so those rows expect no verbs. HELO follows
    // a refused EHLO but not an unanswered one, which ends in the timeout error.
    const struct {
        const char* name;
        SmtpServer::Script script;
        QString error;
        QStringList verbs;   // commands the server saw
    } rows[] = {
        {"a greeting other than 220", Scripted([](auto& s) { s.greeting = "554 go away\r\n"; }), QStringLiteral("服务器没有响应。"), {}},
        {"no greeting at all", Scripted([](auto& s) { s.silentAt = QStringLiteral("GREETING"); }), QStringLiteral("服务器没有响应。"), {}},
        {"EHLO and HELO refused with 500", Scripted([](auto& s) { s.knowsEhlo = false; s.refuseHelo = true; }),
         QStringLiteral("500:") + kServerError, {QStringLiteral("EHLO"), QStringLiteral("HELO")}},
        {"no answer to EHLO", Scripted([](auto& s) { s.silentAt = QStringLiteral("EHLO"); }), QStringLiteral("等待邮件服务器响应超时。"),
         {QStringLiteral("EHLO")}},
    };
    for (const auto& row : rows) {
        // A new server for each row starts with an empty command log, so the verbs belong to that
        // row alone.
        SmtpServer server(row.script);
        CSmtpConnection smtp(QStringLiteral("127.0.0.1"), server.Port());
        smtp.SetTimeout(kTestTimeoutMs);
        EXPECT_FALSE(smtp.Connect()) << row.name;
        EXPECT_EQ(smtp.GetLastError(), row.error) << row.name;
        EXPECT_FALSE(smtp.IsConnected()) << row.name;
        EXPECT_EQ(Verbs(server.commands), row.verbs) << row.name;
    }
}

TEST(Smtp, FallsBackToHeloForAServerWithoutExtensions)
{
    SmtpServer::Script script;
    script.knowsEhlo = false;
    SmtpServer server(script);
    CSmtpConnection smtp(QStringLiteral("127.0.0.1"), server.Port());
    ASSERT_TRUE(smtp.Connect()) << smtp.GetLastError().toStdString();
    auto mail = MakeMail({QStringLiteral("a@example.com")});
    EXPECT_TRUE(smtp.Send(*mail));
    // Just the opening is compared: the refused EHLO, the HELO that replaces it, then the mail on
    // the same connection.
    EXPECT_EQ(Verbs(server.commands).mid(0, 3), (QStringList{"EHLO", "HELO", "MAIL"}));
}

TEST(Smtp, AnUnreachableServerCannotBeConnected)
{
    quint16 port = 0;
    {
        // The server is gone when this block ends, before Connect is tried; the port number alone
        // outlives it.
        SmtpServer closed;   // a port that was free a moment ago
        port = closed.Port();
    }
    CSmtpConnection smtp(QStringLiteral("127.0.0.1"), port);
    smtp.SetTimeout(kTestTimeoutMs);
    EXPECT_FALSE(smtp.Connect());
    EXPECT_EQ(smtp.GetLastError(), QStringLiteral("不能连接邮件服务器。"));
    auto mail = MakeMail({QStringLiteral("a@example.com")});
    EXPECT_FALSE(smtp.Send(*mail));
    // Send without a connection has its own error text, which replaces the one left by Connect.
    EXPECT_EQ(smtp.GetLastError(), QStringLiteral("无法连接邮件服务器。"));
    EXPECT_TRUE(smtp.Disconnect());
}

TEST(Smtp, DisconnectWithoutConnectionSendsNothing)
{
    SmtpServer server;
    CSmtpConnection smtp(QStringLiteral("127.0.0.1"), server.Port());
    EXPECT_TRUE(smtp.Disconnect());
    // Not even a QUIT may reach the server, and the error text below stays at its initial value.
    EXPECT_TRUE(server.commands.isEmpty());
    EXPECT_EQ(smtp.GetLastError(), QStringLiteral("没有错误。"));
}

TEST(Smtp, RefusedRecipientsAreReported)
{
    SmtpServer::Script script;
    script.refusedRecipients = {QStringLiteral("nobody@example.com")};
    SmtpServer server(script);
    CSmtpConnection smtp(QStringLiteral("127.0.0.1"), server.Port());
    ASSERT_TRUE(smtp.Connect());

    // Among accepted ones: the message still goes, the refusal is kept.
    auto some = MakeMail({QStringLiteral("a@example.com"), QStringLiteral("nobody@example.com")});
    // Success has to be read from the return value: Send returns true here although GetLastError
    // holds the 550 of the refused address.
    EXPECT_TRUE(smtp.Send(*some));
    EXPECT_EQ(smtp.RefusedRecipients(), QStringList{QStringLiteral("nobody@example.com")});
    EXPECT_EQ(smtp.GetLastError(), QStringLiteral("550:") + kServerError);
    EXPECT_EQ(server.messages.size(), 1);

    // Alone: nothing to send to, and no DATA goes out.
    server.commands.clear();
    // The log was emptied because the first message left a DATA in it, which would defeat the
    // check below.
    auto none = MakeMail({QStringLiteral("nobody@example.com")});
    EXPECT_FALSE(smtp.Send(*none));
    EXPECT_EQ(smtp.GetLastError(), QStringLiteral("550:") + kServerError);
    // One entry, not two: the list describes the latest Send and does not add up over the
    // connection.
    EXPECT_EQ(smtp.RefusedRecipients(), QStringList{QStringLiteral("nobody@example.com")});
    EXPECT_FALSE(Verbs(server.commands).contains(QStringLiteral("DATA")));
    EXPECT_EQ(server.messages.size(), 1);
    EXPECT_TRUE(smtp.Disconnect());
}

TEST(Smtp, AMessageWithoutToRecipientsIsNotSent)
{
    SmtpServer server;
    CSmtpConnection smtp(QStringLiteral("127.0.0.1"), server.Port());
    ASSERT_TRUE(smtp.Connect());
    auto mail = MakeMail({});
    // A Cc address does not stand in for a To address. The refusal comes before MAIL, so the
    // server sees no part of a transaction.
    mail->AddRecipient(QStringLiteral("cc@example.com"), QString(), CFeedbackMail::kCc);
    EXPECT_FALSE(smtp.Send(*mail));
    EXPECT_EQ(smtp.GetLastError(), QStringLiteral("无法发送邮件。\n必须为邮件指定收件人。"));
    EXPECT_FALSE(Verbs(server.commands).contains(QStringLiteral("MAIL")));
}

TEST(Smtp, ASilentOrVanishingServerEndsTheSend)
{
    // A server that stays silent gives the timeout error, while a closed connection gives code 0,
    // there being no reply to take a code from.
    const struct {
        const char* name;
        SmtpServer::Script script;
        QString error;
    } rows[] = {
        {"no answer to RCPT", Scripted([](auto& s) { s.silentAt = QStringLiteral("RCPT"); }), QStringLiteral("等待邮件服务器响应超时。")},
        {"no answer to the end of data", Scripted([](auto& s) { s.silentAt = QStringLiteral("."); }), QStringLiteral("等待邮件服务器响应超时。")},
        {"closed at the end of data", Scripted([](auto& s) { s.closeAfterData = true; }), QStringLiteral("0:") + kServerError},
    };
    for (const auto& row : rows) {
        SmtpServer server(row.script);
        CSmtpConnection smtp(QStringLiteral("127.0.0.1"), server.Port());
        smtp.SetTimeout(kTestTimeoutMs);
        ASSERT_TRUE(smtp.Connect()) << row.name;
        auto mail = MakeMail({QStringLiteral("a@example.com")});
        EXPECT_FALSE(smtp.Send(*mail)) << row.name;
        EXPECT_EQ(smtp.GetLastError(), row.error) << row.name;
        EXPECT_TRUE(server.messages.isEmpty()) << row.name;
        // The result is left unchecked, since the server may be silent or gone by now; what counts
        // is that the connection is given up.
        smtp.Disconnect();
        EXPECT_FALSE(smtp.IsConnected()) << row.name;
    }
}

TEST(Smtp, LineBreaksInAddressesCannotAddCommands)
{
    SmtpServer server;
    CSmtpConnection smtp(QStringLiteral("127.0.0.1"), server.Port());
    ASSERT_TRUE(smtp.Connect());
    // Sent as it stands, this address would close its own bracket and start a second RCPT line.
    auto mail = MakeMail({QStringLiteral("a@example.com>\r\nRCPT TO:<evil@example.com")});
    mail->m_strSender = QStringLiteral("me@example.com>\r\nRSET");
    // Whether the mail is accepted does not matter here, just which command lines reach the
    // server.
    smtp.Send(*mail);
    const QStringList verbs = Verbs(server.commands);
    EXPECT_EQ(verbs.count(QStringLiteral("RCPT")), 1);
    EXPECT_FALSE(verbs.contains(QStringLiteral("RSET")));
    // The line break is dropped and the rest kept, so the would-be RSET ends up inside the address
    // of a single MAIL line.
    EXPECT_TRUE(server.commands.contains(QStringLiteral("MAIL FROM:<me@example.com>RSET>")));
}

TEST(Smtp, SwitchesToTlsWhenTheServerOffersIt)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    // Holds the certificate files and deletes them when it goes out of scope, so it has to outlive
    // both servers below.
    QTemporaryDir dir;
    const TestCertificate certificate = MakeTestCertificate(dir.path());
    ASSERT_FALSE(certificate.authorities.isEmpty()) << "the openssl tool made no certificate";
    SmtpServer::Script script;
    script.offerStartTls = true;
    script.tls = certificate.server;

    {
        SmtpServer server(script);
        CSmtpConnection smtp(QStringLiteral("localhost"), server.Port());
        QSslConfiguration trusted = QSslConfiguration::defaultConfiguration();
        // Replaces the default authorities with the test's own. It must be set before Connect,
        // because the handshake takes place inside it.
        trusted.setCaCertificates(certificate.authorities);
        smtp.SetSslConfiguration(trusted);
        ASSERT_TRUE(smtp.Connect()) << smtp.GetLastError().toStdString();
        EXPECT_TRUE(smtp.IsEncrypted());
        auto mail = MakeMail({QStringLiteral("a@example.com")});
        EXPECT_TRUE(smtp.Send(*mail)) << smtp.GetLastError().toStdString();
        EXPECT_TRUE(smtp.Disconnect());
        EXPECT_TRUE(server.encrypted);
        // EHLO appears twice because what a server announced before STARTTLS no longer counts once
        // the connection is encrypted.
        EXPECT_EQ(Verbs(server.commands).mid(0, 4), (QStringList{"EHLO", "STARTTLS", "EHLO", "MAIL"}));
        EXPECT_EQ(server.messages.size(), 1);
    }
    {
        // A certificate nobody vouches for: nothing goes out in the clear instead.
        SmtpServer server(script);
        CSmtpConnection smtp(QStringLiteral("localhost"), server.Port());
        // Longer than kTestTimeoutMs, so that the handshake has time to fail on the certificate
        // and not on the clock.
        smtp.SetTimeout(5000);
        EXPECT_FALSE(smtp.Connect());
        EXPECT_EQ(smtp.GetLastError(), QStringLiteral("不能与邮件服务器建立加密连接。"));
        EXPECT_FALSE(Verbs(server.commands).contains(QStringLiteral("MAIL")));
    }
}

} // namespace
