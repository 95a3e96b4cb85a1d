// The feedback send and the survey page: the model against a scripted mail
// server, the mail read back by Python's standard MIME parser, the dialogs'
// wiring and the survey command.

#include "Interceptors.h"
#include "SmtpServer.h"
#include "TempProgram.h"
#include "UrlCatcher.h"

#include "mail/CAttachmentAgent.h"
#include "mail/CFeedbackDlg.h"
#include "mail/CFeedbackModel.h"
#include "mail/CMimeMail.h"
#include "mail/CSmtpConnection.h"
#include "mail/CSurveyDlg.h"
#include "mail/MailCommands.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "view/CommandIds.h"
#include "view/CommandRouter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Runs the feedback send end to end against a scripted SMTP server on the loopback address, then
// checks the survey page's address, dialog and command. A send test starts the server, puts its
// port into the settings, drives the model, the dialog or the bare connection, and then reads what
// the server recorded in its commands and messages. Recorded mail is decoded by Python, so the
// program's encoder is not judged by a decoder of its own. Message boxes and modal dialogs are
// collected by log objects that are created before the call that raises them. Settings tests write
// to a store outside the test, so they remove their values again.
FeedbackSettings LoopbackSettings(quint16 port)
{
    FeedbackSettings settings;
    settings.server = QStringLiteral("127.0.0.1");
    settings.port = port;
    settings.mailbox = QStringLiteral("support@example.com");
    settings.sender = QStringLiteral("feedback@example.com");
    return settings;
}

// Parses a message with Python's email package (policy default) and answers
// its headers and its non-multipart parts: content type, charset, file name
// and the decoded bytes in hex.
QJsonObject ParseWithPython(const QByteArray& message)
{
    // The script reads raw bytes, so Python does no text decoding of its own before the parser
    // sees the mail. Containers are skipped in the walk, which leaves the leaf parts in message
    // order. Contents travel as hex because JSON cannot hold arbitrary bytes, and json.dumps
    // escapes non-ASCII text, so the console encoding does not matter.
    static const char* const script = R"PY(
import email, email.policy, json, sys
msg = email.message_from_bytes(sys.stdin.buffer.read(), policy=email.policy.default)
parts = []
for part in msg.walk():
    if part.is_multipart():
        continue
    parts.append({"type": part.get_content_type(), "charset": part.get_content_charset() or "",
                  "filename": part.get_filename() or "", "hex": (part.get_payload(decode=True) or b"").hex()})
print(json.dumps({"subject": str(msg["subject"]), "from": str(msg["from"]), "to": str(msg["to"]),
                  "type": msg.get_content_type(), "defects": len(msg.defects),
                  "date": str(msg["date"].datetime.year) if msg["date"] else "", "parts": parts}))
)PY";
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(script)});
    // Any failure, be it no python3, a timeout or a script that ends with an error, gives an empty
    // object.
    if (!python.waitForStarted(30000))
        return {};
    python.write(message);
    // The script reads up to the end of its input; without this close it would wait for more until
    // the timeout below.
    python.closeWriteChannel();
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}


// Follows one good send through its traces: the result, the message box, the status texts, the
// SMTP commands and the decoded mail.
TEST(Feedback, MailsTheTextToTheSupportMailbox)
{
    SmtpServer server;
    CFeedbackModel model(LoopbackSettings(server.Port()));
    QStringList statuses;
    QObject::connect(&model, &CFeedbackModel::StatusChanged, [&](const QString& s) { statuses.append(s); });
    // The text mixes what a mail path can easily change: non-ASCII characters, bare LF line ends
    // and a line that starts with a dot.
    const QString text = QStringLiteral("你好，\n报表打印不出来。\n.以点开头的一行\nplain words");
    model.SetText(text);
    MessageLog messages;

    EXPECT_EQ(model.OnSend(), CFeedbackModel::Result::Sent);
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].text, QStringLiteral("发送邮件完毕！"));
    EXPECT_EQ(messages.Messages()[0].flags, unsigned(MB_OK | MB_ICONWARNING));
    // The order counts as much as the texts: connect, send, disconnect, and at last an empty
    // string that clears the status line.
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("正在连接到服务器，请稍等......"), QStringLiteral("正在发送邮件，请稍等......"),
                                     QStringLiteral("正在断开与服务器的连接，请稍等......"), QString()}));
    EXPECT_EQ(model.Text(), text);   // kept for another send
    EXPECT_FALSE(model.IsSending());

    // An ASSERT, since the code below takes element 0 of the list.
    ASSERT_EQ(server.messages.size(), 1);
    EXPECT_TRUE(server.commands.contains(QStringLiteral("RCPT TO:<support@example.com>")));
    const QJsonObject parsed = ParseWithPython(server.messages[0]);
    ASSERT_FALSE(parsed.isEmpty()) << "python3 could not parse the message";
    EXPECT_EQ(parsed["subject"].toString(), QStringLiteral("Quillam问题反馈"));
    EXPECT_EQ(parsed["from"].toString(), QStringLiteral("feedback@example.com"));
    EXPECT_EQ(parsed["to"].toString(), QStringLiteral("support@example.com"));
    EXPECT_EQ(parsed["type"].toString(), QStringLiteral("multipart/mixed"));
    // Comparing the year alone keeps the seconds between sending and checking out of the test, and
    // still shows that Python could read the date header.
    EXPECT_EQ(parsed["date"].toString(), QString::number(QDate::currentDate().year()));
    const QJsonArray parts = parsed["parts"].toArray();
    ASSERT_EQ(parts.size(), 1);
    const QJsonObject part = parts[0].toObject();
    EXPECT_EQ(part["type"].toString(), QStringLiteral("text/plain"));
    EXPECT_EQ(part["charset"].toString(), QStringLiteral("utf-8"));
    // The text as typed, with CRLF line ends, the leading dot unchanged.
    QString sent = text;
    sent.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    // Both sides write lower-case hex, so the strings can be compared directly.
    EXPECT_EQ(part["hex"].toString().toLatin1(), sent.toUtf8().toHex());
}

TEST(Feedback, AttachmentsArriveByteForByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("报表 1.bin"));
    QByteArray bytes;
    // Because 7 is odd, 256 steps in a row visit each byte value once: 0, 7, 14 up to 252, then
    // 259 & 0xFF = 3 and so on. The 7000 bytes hold 27 full rounds and a rest.
    for (int i = 0; i < 7000; ++i)   // more than one read block, every byte value
        bytes.append(char((i * 7) & 0xFF));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the buffered bytes; the mail is given the path and not this object, so an
    // open file could be read short.
    file.close();

    SmtpServer server;
    // Drives the connection directly, so this test has to keep the order itself: connect, send,
    // disconnect.
    CSmtpConnection smtp(QStringLiteral("127.0.0.1"), server.Port());
    ASSERT_TRUE(smtp.Connect());
    CMimeMail mail;
    mail.m_strSender = QStringLiteral("feedback@example.com");
    mail.m_strSubject = QStringLiteral("附件");
    mail.m_strBody = QStringLiteral("see the file");
    mail.AddRecipient(QStringLiteral("support@example.com"), QStringLiteral("支持"), CFeedbackMail::kTo);
    mail.AddPart(path, CAttachmentAgent::kKind);
    ASSERT_TRUE(smtp.Send(mail)) << smtp.GetLastError().toStdString();
    smtp.Disconnect();

    ASSERT_EQ(server.messages.size(), 1);
    const QJsonObject parsed = ParseWithPython(server.messages[0]);
    ASSERT_FALSE(parsed.isEmpty());
    EXPECT_EQ(parsed["subject"].toString(), QStringLiteral("附件"));
    EXPECT_EQ(parsed["to"].toString(), QStringLiteral("支持 <support@example.com>"));
    const QJsonArray parts = parsed["parts"].toArray();
    // The text comes first and the attachment second, which is the order the indexes below rely
    // on.
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].toObject()["hex"].toString().toLatin1(), QByteArray("see the file").toHex());
    const QJsonObject attachment = parts[1].toObject();
    EXPECT_EQ(attachment["type"].toString(), QStringLiteral("application/octet-stream"));
    EXPECT_EQ(attachment["filename"].toString(), QStringLiteral("报表 1.bin"));
    EXPECT_EQ(attachment["hex"].toString().toLatin1(), bytes.toHex());
}

// SetText is never called, so the model still holds the empty text it starts with. The send must
// stop before it connects, tell the user and ask once for the focus.
TEST(Feedback, AnEmptyTextIsNotSent)
{
    SmtpServer server;
    CFeedbackModel model(LoopbackSettings(server.Port()));
    int focus = 0;
    QObject::connect(&model, &CFeedbackModel::FocusText, [&] { ++focus; });
    MessageLog messages;
    EXPECT_EQ(model.OnSend(), CFeedbackModel::Result::Empty);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("邮件内容不能为空！")});
    EXPECT_EQ(focus, 1);
    // Delivers events still queued on this thread first, so the empty command list does not merely
    // mean that a connection was waiting to be handled.
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.commands.isEmpty());
}

// The check for an empty text looks at the text as typed: blanks and line ends pass it. They are
// trimmed later, when the mail is built, so the mail goes out with one text part of zero bytes.
TEST(Feedback, BlanksAloneAreSentAsAnEmptyText)
{
    SmtpServer server;
    CFeedbackModel model(LoopbackSettings(server.Port()));
    model.SetText(QStringLiteral("  \n\n "));
    MessageLog messages;
    EXPECT_EQ(model.OnSend(), CFeedbackModel::Result::Sent);
    ASSERT_EQ(server.messages.size(), 1);
    const QJsonObject parsed = ParseWithPython(server.messages[0]);
    const QJsonArray parts = parsed["parts"].toArray();
    ASSERT_EQ(parts.size(), 1);
    EXPECT_EQ(parts[0].toObject()["hex"].toString(), QString());
}

// Covers two failures at different depths: no server to connect to, and a server that answers but
// refuses the recipient.
TEST(Feedback, FailuresShowTheReason)
{
    quint16 port = 0;
    {
        // This server exists just long enough to be given a port. When the block ends it is gone,
        // and the number kept in port leads to no listener.
        SmtpServer closed;
        port = closed.Port();
    }
    CFeedbackModel model(LoopbackSettings(port));
    // Keeps the wait for the dead port short.
    model.SetTimeout(400);
    model.SetText(QStringLiteral("help"));
    MessageLog messages;
    EXPECT_EQ(model.OnSend(), CFeedbackModel::Result::Failed);
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].text, QStringLiteral("发生错误！\n错误原因：无法连接邮件服务器。"));
    EXPECT_EQ(messages.Messages()[0].flags, unsigned(MB_OK | MB_ICONERROR));
    // The status line is cleared after a failure too, not just after a good send.
    EXPECT_EQ(model.Status(), QString());

    SmtpServer::Script refusing;
    refusing.refusedRecipients = {QStringLiteral("support@example.com")};
    SmtpServer server(refusing);
    CFeedbackModel refused(LoopbackSettings(server.Port()));
    refused.SetText(QStringLiteral("help"));
    // Drops the first failure's box, so the list compared below holds the second one alone.
    messages.Clear();
    EXPECT_EQ(refused.OnSend(), CFeedbackModel::Result::Failed);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("发生错误！\n错误原因：550:SMTP 服务器错误！")});
    // The refusal ended the exchange before a message was handed over.
    EXPECT_TRUE(server.messages.isEmpty());
}

TEST(Feedback, SettingsComeFromTheStoreWithDefaults)
{
    auto registry = OpenRegistry();
    registry->remove(FeedbackSettings::kServerSetting);
    registry->remove(FeedbackSettings::kMailboxSetting);
    // A value of blanks must count as unset, just like the two keys removed above.
    registry->setValue(FeedbackSettings::kSenderSetting, QStringLiteral("  "));
    // Load takes no argument and so knows nothing of this object; the changes have to be in the
    // store before it reads.
    registry->sync();
    FeedbackSettings settings = FeedbackSettings::Load();
    EXPECT_EQ(settings.server, FeedbackSettings::kDefaultServer);
    EXPECT_EQ(settings.mailbox, FeedbackSettings::kDefaultMailbox);
    EXPECT_EQ(settings.sender, FeedbackSettings::kDefaultSender);
    EXPECT_EQ(settings.port, 25);
    EXPECT_EQ(settings.subject, QStringLiteral("Quillam问题反馈"));

    registry->setValue(FeedbackSettings::kServerSetting, QStringLiteral("smtp.example.com"));
    registry->setValue(FeedbackSettings::kMailboxSetting, QStringLiteral("help@example.com"));
    registry->sync();
    settings = FeedbackSettings::Load();
    EXPECT_EQ(settings.server, QStringLiteral("smtp.example.com"));
    EXPECT_EQ(settings.mailbox, QStringLiteral("help@example.com"));
    // Takes the test values out again, so that later readers of the store find the defaults.
    registry->remove(FeedbackSettings::kServerSetting);
    registry->remove(FeedbackSettings::kMailboxSetting);
    registry->remove(FeedbackSettings::kSenderSetting);
}

TEST(FeedbackDlg, TheSendButtonSendsTheEditsText)
{
    SmtpServer server;
    CFeedbackDlg dialog(nullptr, LoopbackSettings(server.Port()));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("意见反馈"));
    MessageLog messages;
    // The click runs the handler before it returns, so the box can be checked at once. The edit is
    // still empty, which takes the same path as the model's empty text.
    QTest::mouseClick(dialog.SendButton(), Qt::LeftButton);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("邮件内容不能为空！")});

    messages.Clear();
    dialog.TextEdit()->setPlainText(QStringLiteral("打印偏移了"));
    QTest::mouseClick(dialog.SendButton(), Qt::LeftButton);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("发送邮件完毕！")});
    ASSERT_EQ(server.messages.size(), 1);
    // A sent text stays in the edit, the status is blank again and the button can be used for
    // another send.
    EXPECT_EQ(dialog.TextEdit()->toPlainText(), QStringLiteral("打印偏移了"));
    EXPECT_EQ(dialog.StatusLabel()->text(), QString());
    EXPECT_TRUE(dialog.SendButton()->isEnabled());
}

TEST(Survey, ThePageComesFromTheSettingsFileOrTheDefault)
{
    TempProgram program;
    // Despite its extension this is a plain settings file with sections and keys, written below
    // through Profile.
    const QString settings = program.Home() + QStringLiteral("/Vellix.DLL");
    EXPECT_EQ(CSurveyDlg::SurveyPageUrl(), QStringLiteral("https://www.hollentarsel.com//jh//diaocha.aspx"));

    // Now the file and its section exist but the key does not: the default depends on the key, not
    // on the file.
    ASSERT_TRUE(Profile::WriteString(settings, QStringLiteral("HelpMenu"), QStringLiteral("Other"), QStringLiteral("x")));
    EXPECT_EQ(CSurveyDlg::SurveyPageUrl(), QStringLiteral("https://www.hollentarsel.com//jh//diaocha.aspx"));

    ASSERT_TRUE(Profile::WriteString(settings, QStringLiteral("HelpMenu"), QStringLiteral("URLShowFile"),
                                     QStringLiteral("https://survey.example.com/q")));
    EXPECT_EQ(CSurveyDlg::SurveyPageUrl(), QStringLiteral("https://survey.example.com/q"));

    // The address is 27 + 100 = 127 characters long; the reader keeps the first 99, which are the
    // 27 and 72 of the letters.
    const QString longUrl = QStringLiteral("https://survey.example.com/") + QString(100, 'a');
    ASSERT_TRUE(Profile::WriteString(settings, QStringLiteral("HelpMenu"), QStringLiteral("URLShowFile"), longUrl));
    EXPECT_EQ(CSurveyDlg::SurveyPageUrl(), longUrl.left(99));

    // Has to be in place before OnInitDialog, which opens the page; the catcher records the
    // address.
    UrlCatcher catcher;
    ASSERT_TRUE(Profile::WriteString(settings, QStringLiteral("HelpMenu"), QStringLiteral("URLShowFile"),
                                     QStringLiteral("https://survey.example.com/q")));
    CSurveyDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("在线调查"));
    EXPECT_TRUE(dialog.OnInitDialog());
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl(QStringLiteral("https://survey.example.com/q"))});
}

TEST(Survey, TheCommandRunsTheDialogWithoutParent)
{
    TempProgram program;
    // The router gets no target from its callback, so whether the command is enabled depends on
    // the registered handlers.
    const CCommandRouter router([]() -> ICommandTarget* { return nullptr; }, nullptr);
    EXPECT_FALSE(router.Query(Cmd::ID_ONLINE_SURVEY).enabled);
    RegisterMailCommands();
    // The second call must not add a second handler: the single unregister below has to be enough
    // to disable the command again.
    RegisterMailCommands();   // once only
    EXPECT_TRUE(router.Query(Cmd::ID_ONLINE_SURVEY).enabled);
    {
        // Lives in its own block, so that its interception has ended before the second log further
        // down is set up.
        ModalLog routed;
        EXPECT_TRUE(router.Route(Cmd::ID_ONLINE_SURVEY));
        EXPECT_EQ(routed.Dialogs(), QStringList{QStringLiteral("CSurveyDlg")});
    }
    UnregisterMailCommands();
    EXPECT_FALSE(router.Query(Cmd::ID_ONLINE_SURVEY).enabled);

    CMailCommands commands;
    CommandState state;
    EXPECT_TRUE(commands.QueryCommand(Cmd::ID_ONLINE_SURVEY, state));
    EXPECT_TRUE(state.enabled);
    // An id that is not its own is answered with false, in the query here and in OnCommand below.
    EXPECT_FALSE(commands.QueryCommand(Cmd::ID_ONLINE_UPDATE, state));

    // A marker that is never dereferenced. Starting from a non-null value, the nullptr found below
    // proves that the callback ran and saw a dialog without parent.
    QWidget* parent = reinterpret_cast<QWidget*>(1);
    ModalLog modals([&](QDialog& dialog) {
        parent = dialog.parentWidget();
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(commands.OnCommand(Cmd::ID_ONLINE_SURVEY));
    EXPECT_EQ(modals.Dialogs(), QStringList{QStringLiteral("CSurveyDlg")});
    EXPECT_EQ(parent, nullptr);
    EXPECT_FALSE(commands.OnCommand(Cmd::ID_ONLINE_UPDATE));
}

} // namespace
