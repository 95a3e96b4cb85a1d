// The mail message: Base64, wrapping, dot-stuffing, header values and the
// whole message as text. Expectations follow RFC 2045, 2047, 4648, 5321 and
// 5322; Qt's own Base64 serves as the independent coder where bytes vary.

#include "mail/CAttachmentAgent.h"
#include "mail/CBase64.h"
#include "mail/CMimeAgentRegistry.h"
#include "mail/CMimeMail.h"
#include "mail/MailText.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Checks how a mail is turned into text, from the smallest step up to the whole message: Base64,
// line wrapping, dot-stuffing, header values, then header block, multipart body and attachments.
// Most tests walk a table of named rows and print the row's name on a mismatch. The mail tests
// fill in the fields and recipients, call Prepare, and only then read the header and the body,
// since Prepare replaces the body text with the finished multipart text. The agents that write the
// parts sit in one registry shared by the mails, which the last test examines.
QString Word(const QString& text)
{
    return QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(text.toUtf8().toBase64()) + QStringLiteral("?=");
}

// A fixed boundary lets whole messages be compared as strings. In the body a delimiter is this
// text after "--", and the closing one has "--" behind it as well.
const QString kBoundary = QStringLiteral("===Palomir_MAIL_0315_BoUnDaRy_20001024===");

// Encode leaves out the "=" signs and the end of an unfinished line; EncodePadded adds both.
// Worked through for "f", 0x66 or 01100110: the first six bits give 25, "Z", and the last two,
// filled up with zeros, give 32, "g". Empty input gives nothing at all, not even a line end.
TEST(Base64, EncodesTheRfc4648VectorsWithoutPadding)
{
    const struct {
        const char* input;
        const char* unpadded;
        const char* padded;
    } rows[] = {
        {"", "", ""},
        {"f", "Zg", "Zg==\r\n"},
        {"fo", "Zm8", "Zm8=\r\n"},
        {"foo", "Zm9v", "Zm9v\r\n"},
        {"foob", "Zm9vYg", "Zm9vYg==\r\n"},
        {"fooba", "Zm9vYmE", "Zm9vYmE=\r\n"},
        {"foobar", "Zm9vYmFy", "Zm9vYmFy\r\n"},
    };
    for (const auto& row : rows) {
        // A new coder for each row, so that no row can depend on what an earlier one left behind.
        CBase64 coder;
        EXPECT_EQ(coder.Encode(QByteArray(row.input)), QByteArray(row.unpadded)) << row.input;
        EXPECT_EQ(coder.EncodePadded(QByteArray(row.input)), QByteArray(row.padded)) << row.input;
    }
}

TEST(Base64, BreaksLinesAfterEvery76thCharacter)
{
    CBase64 coder;
    const QByteArray bytes(57, 'x');   // 57 bytes are exactly 76 characters
    const QByteArray line = coder.Encode(bytes);
    // Three bytes make four characters, so 57 bytes fill the line. The break follows as soon as
    // the line is full, even with no more data to come and without padding.
    EXPECT_EQ(line, bytes.toBase64() + "\r\n");

    const QByteArray longer(58, 'x');
    const QByteArray reference = longer.toBase64();   // 80 characters with "=="
    // The 58th byte starts a second line of two characters and two "=" signs: 76 + 4 = 80.
    EXPECT_EQ(coder.EncodePadded(longer), reference.left(76) + "\r\n" + reference.mid(76) + "\r\n");
}

TEST(Base64, RoundTripsEveryLengthAndByte)
{
    CBase64 coder;
    // The lengths 0 to 199 take in each remainder of a division by three and outputs of up to four
    // lines. The byte pattern shifts with the length, so over the whole loop each of the 256
    // values occurs.
    for (int length = 0; length < 200; ++length) {
        QByteArray bytes;
        for (int i = 0; i < length; ++i)
            bytes.append(char((i * 37 + length) & 0xFF));
        QByteArray encoded = coder.EncodePadded(bytes);
        // The replace works on a copy, because it changes its object in place and the encoded text
        // is needed again below.
        EXPECT_EQ(QByteArray(encoded).replace("\r\n", ""), bytes.toBase64()) << length;
        QByteArray decoded;
        // The line breaks have to go before decoding, since Decode rejects them. Its result is the
        // number of bytes decoded.
        EXPECT_EQ(coder.Decode(QByteArray(encoded).replace("\r\n", ""), decoded), length);
        EXPECT_EQ(decoded, bytes) << length;
    }
}

// Padding is passed over wherever it stands, while one foreign byte rejects the whole text. The
// high bytes are chosen to catch a decoder that drops the top bit: 0xC1 would turn into 0x41, "A",
// and 0xB0 into 0x30, "0".
TEST(Base64, DecodeSkipsPaddingAndRejectsForeignBytes)
{
    const struct {
        const char* name;
        QByteArray text;
        QByteArray expected;   // empty: rejected, result 0
    } rows[] = {
        {"padding at the end", "Zg==", "f"},
        {"padding anywhere", "=Z=g=", "f"},
        {"a line break", "Zm9v\r\nYmFy", ""},
        {"a space", "Zm9v YmFy", ""},
        {"a byte above 0x7F whose low bits are a letter", QByteArray("Zm9v\xC1\xC2\xC3\xC4"), ""},
        {"a byte above 0x7F whose low bits are a digit", QByteArray("\xB0\xB0\xB0\xB0"), ""},
        {"nothing", "", ""},
    };
    for (const auto& row : rows) {
        CBase64 coder;
        // Starts with content, so the comparison shows that Decode clears the output for rejected
        // and for empty input as well.
        QByteArray out("junk");
        EXPECT_EQ(coder.Decode(row.text, out), row.expected.size()) << row.name;
        EXPECT_EQ(out, row.expected) << row.name;
    }
}

// With a limit of 76 a line of 77 characters still stays whole and one of 78 is broken: 60 + 1 +
// 17 is the shortest broken row. The break replaces the white space around it. In the row with "aa
// bb " the last space within reach is at index 66, so the two earlier ones stay.
TEST(WrapText, BreaksLongLinesAtTheirLastSpace)
{
    const QString a77(77, 'a');
    const QString a60(60, 'a');
    const QString b30(30, 'b');
    const QString x100(100, 'x');
    const struct {
        const char* name;
        QString input;
        QString expected;
    } rows[] = {
        {"a short line stays", QStringLiteral("abc def"), QStringLiteral("abc def")},
        {"77 characters stay", a77, a77},
        {"78 characters with a space break there", a60 + ' ' + QString(17, 'c'), a60 + "\r\n" + QString(17, 'c')},
        {"the break takes the last space within the first 78", QStringLiteral("aa bb ") + a60 + ' ' + b30,
         QStringLiteral("aa bb ") + a60 + "\r\n" + b30},
        {"the white space at the break goes", a60 + "   " + b30, a60 + "\r\n" + b30},
        {"a line without spaces stays whole", x100, x100},
        {"without a space early the first later one breaks", x100 + ' ' + QStringLiteral("tail"),
         x100 + "\r\n" + QStringLiteral("tail")},
        {"a space on an earlier line is not used", QStringLiteral("a b\r\n") + x100,
         QStringLiteral("a b\r\n") + x100},
        {"each line is measured from its own start", QStringLiteral("x y\r\n") + a60 + ' ' + QString(17, 'c'),
         QStringLiteral("x y\r\n") + a60 + "\r\n" + QString(17, 'c')},
        {"a long line breaks more than once", a60 + ' ' + a60 + ' ' + a60,
         a60 + "\r\n" + a60 + "\r\n" + a60},
    };
    for (const auto& row : rows) {
        QString text = row.input;
        // Works in place, hence the copy of the row's input above.
        MailText::WrapText(text, 76);
        EXPECT_EQ(text, row.expected) << row.name;
    }
}

// The order matters: a dot after a bare LF or CR starts a line only once that line end has become
// CRLF. Without the doubling, a line with a lone dot would end the message in SMTP.
TEST(DotStuffing, DoublesLeadingDotsAfterMakingLineEndsCrlf)
{
    const struct {
        const char* name;
        QString input;
        QString expected;
    } rows[] = {
        {"a lone dot", QStringLiteral(".\r\n"), QStringLiteral("..\r\n")},
        {"the first line", QStringLiteral(".abc\r\nx\r\n"), QStringLiteral("..abc\r\nx\r\n")},
        {"a later line", QStringLiteral("x\r\n.y\r\n"), QStringLiteral("x\r\n..y\r\n")},
        {"a dot inside a line stays", QStringLiteral("a.b\r\n"), QStringLiteral("a.b\r\n")},
        {"after a bare LF", QStringLiteral("a\n.\nb"), QStringLiteral("a\r\n..\r\nb")},
        {"after a bare CR", QStringLiteral("a\r.b"), QStringLiteral("a\r\n..b")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(MailText::StuffDots(row.input), row.expected) << row.name;
}

TEST(HeaderValues, EncodesNonAsciiAsUtf8EncodedWords)
{
    EXPECT_EQ(MailText::EncodeHeaderValue(QStringLiteral("Plain subject")), QStringLiteral("Plain subject"));
    EXPECT_EQ(MailText::EncodeHeaderValue(QStringLiteral("Quillam问题反馈")), Word(QStringLiteral("Quillam问题反馈")));
    // Line ends are removed rather than encoded, so the value stays on one header line.
    EXPECT_EQ(MailText::EncodeHeaderValue(QStringLiteral("a\r\nBcc: x")), QStringLiteral("aBcc: x"));

    // A long text: several words of at most 75 characters, whole characters
    // each, folded with CRLF and a space; together they give the text back.
    const QString text = QString(40, QChar(0x6C49));   // 40 x "汉", 3 UTF-8 bytes each
    // The frame of a word takes 12 of the 75 characters. The 63 left hold 15 full Base64 groups,
    // which is 45 bytes or 15 of these characters, so 40 characters need at least three words.
    const QString encoded = MailText::EncodeHeaderValue(text);
    const QStringList words = encoded.split(QStringLiteral("\r\n "));
    ASSERT_GT(words.size(), 1);
    QByteArray joined;
    for (const QString& word : words) {
        EXPECT_LE(word.size(), 75) << word.toStdString();
        ASSERT_TRUE(word.startsWith(QStringLiteral("=?UTF-8?B?")) && word.endsWith(QStringLiteral("?=")));
        // Cuts off the 10 characters of the opening and the 2 of the closing mark.
        const QByteArray bytes = QByteArray::fromBase64(word.mid(10, word.size() - 12).toLatin1());
        // Each character has 3 bytes, so a count that 3 does not divide would mean a character
        // split between two words, which a reader decoding word by word could not restore.
        EXPECT_EQ(bytes.size() % 3, 0) << "a word splits a character";
        joined += bytes;
    }
    EXPECT_EQ(QString::fromUtf8(joined), text);
}

TEST(HeaderValues, DatesAreRfc5322InEnglishWhateverTheLocale)
{
    // Keeps the default locale, which is shared by the whole process, for the restore at the end.
    // The checks in between are EXPECTs, so a mismatch does not skip that restore.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // The rows cover an offset to the east, one to the west with half an hour, and UTC. For -(5 *
    // 3600 + 30 * 60) seconds the sign is written once, before 0530. Days and times below ten keep
    // their leading zero.
    const struct {
        QDateTime moment;
        QString expected;
    } rows[] = {
        {QDateTime(QDate(2026, 12, 17), QTime(15, 37, 12), QTimeZone(8 * 3600)),
         QStringLiteral("Thu, 17 Dec 2026 15:37:12 +0800")},
        {QDateTime(QDate(2027, 3, 1), QTime(0, 5, 9), QTimeZone(-(5 * 3600 + 30 * 60))),
         QStringLiteral("Mon, 01 Mar 2027 00:05:09 -0530")},
        {QDateTime(QDate(2026, 7, 4), QTime(23, 59, 59), QTimeZone::utc()), QStringLiteral("Sat, 04 Jul 2026 23:59:59 +0000")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(MailText::FormatDate(row.moment), row.expected);
    QLocale::setDefault(before);
}

TEST(MimeMail, BuildsTheHeaderBlockAndMultipartBody)
{
    CMimeMail mail;
    mail.m_strSender = QStringLiteral("feedback@example.com");
    mail.m_strSubject = QStringLiteral("Test");
    mail.m_strBody = QStringLiteral("abc");
    ASSERT_TRUE(mail.AddRecipients(QStringLiteral("support@example.com"), CFeedbackMail::kTo));
    // Sets the date and builds the text parts; the header and the body below are meaningful only
    // after it.
    mail.Prepare();

    // The date is taken from the mail itself, so the clock plays no part in the comparison. A
    // recipient without a name appears in angle brackets alone, and the Cc line is written even
    // when it is empty.
    EXPECT_EQ(mail.GetHeader(), QStringLiteral("From: feedback@example.com\r\n"
                                               "To: <support@example.com>\r\n"
                                               "Cc: \r\n"
                                               "Date: ")
                                    + MailText::FormatDate(mail.GetDate())
                                    + QStringLiteral("\r\nSubject: Test\r\n"
                                                     "X-Mailer: Palomir EMail Version1.00\r\n"
                                                     "MIME-Version: 1.0\r\n"
                                                     "Content-Type: multipart/mixed; boundary=\"")
                                    + kBoundary + QStringLiteral("\"\r\n\r\n"));
    EXPECT_EQ(mail.m_strBody, QStringLiteral("This is a multi-part message in MIME format.\r\n\r\n--") + kBoundary
                                  + QStringLiteral("\r\nContent-Type: text/plain; charset=UTF-8\r\n"
                                                   "Content-Transfer-Encoding: 7Bit\r\n\r\n"
                                                   "abc\r\n--")
                                  + kBoundary + QStringLiteral("--\r\n"));
}

// The text is trimmed at both ends first, then ASCII goes out as it is and anything else as
// Base64. Line ends become CRLF before the encoding, as the Chinese row shows. When nothing is
// left after trimming, no line end is added either, so the closing delimiter follows the part's
// empty line directly.
TEST(MimeMail, TrimsTheTextAndSendsNonAsciiTextAsUtf8Base64)
{
    const struct {
        const char* name;
        QString body;
        QString part;   // after the part header line Content-Type
    } rows[] = {
        {"blank lines and spaces around", QStringLiteral("\r\n\n  abc  \r\n\r\n"),
         QStringLiteral("Content-Transfer-Encoding: 7Bit\r\n\r\nabc\r\n")},
        {"only blanks", QStringLiteral(" \r\n "), QStringLiteral("Content-Transfer-Encoding: 7Bit\r\n\r\n")},
        {"Chinese text", QStringLiteral("你好\n再见"),
         QStringLiteral("Content-Transfer-Encoding: base64\r\n\r\n")
             + QString::fromLatin1(QStringLiteral("你好\r\n再见").toUtf8().toBase64()) + QStringLiteral("\r\n")},
    };
    for (const auto& row : rows) {
        CMimeMail mail;
        mail.m_strBody = row.body;
        mail.AddRecipient(QStringLiteral("a@example.com"), QString(), CFeedbackMail::kTo);
        mail.Prepare();
        const QString expected = QStringLiteral("--") + kBoundary
            + QStringLiteral("\r\nContent-Type: text/plain; charset=UTF-8\r\n") + row.part + QStringLiteral("--")
            + kBoundary + QStringLiteral("--\r\n");
        // Compares the end alone, which leaves out the introduction that the test above covers.
        EXPECT_TRUE(mail.m_strBody.endsWith(expected)) << row.name << "\n" << mail.m_strBody.toStdString();
    }
}

// Puts line ends into the sender, the subject, and a recipient's address and name. Each must lose
// them, so that the header keeps its fixed number of lines.
TEST(MimeMail, HeaderValuesCannotStartHeaderLinesOfTheirOwn)
{
    CMimeMail mail;
    mail.m_strSender = QStringLiteral("a@example.com\r\nBcc: victim@example.com");
    mail.m_strSubject = QStringLiteral("Hi\nX-Evil: 1");
    mail.AddRecipient(QStringLiteral("b@example.com\r\nX-Evil: 2"), QStringLiteral("B\r\n"), CFeedbackMail::kTo);
    mail.m_strBody = QStringLiteral("x");
    mail.Prepare();
    const QStringList lines = mail.GetHeader().split(QStringLiteral("\r\n"));
    // From, To, Cc, Date, Subject, X-Mailer, MIME-Version, Content-Type, the empty line and after it nothing.
    ASSERT_EQ(lines.size(), 10);
    for (const QString& line : lines) {
        EXPECT_FALSE(line.startsWith(QStringLiteral("Bcc"))) << line.toStdString();
        EXPECT_FALSE(line.startsWith(QStringLiteral("X-Evil"))) << line.toStdString();
        // The split above cuts at CRLF pairs, so a single CR or LF left in a value would show up
        // here.
        EXPECT_FALSE(line.contains('\r') || line.contains('\n'));
    }
    // With the line end gone the two halves close up, and the second is plain subject text.
    EXPECT_EQ(lines[4], QStringLiteral("Subject: HiX-Evil: 1"));
}

TEST(MimeMail, RecipientListsSplitIntoNamesAndAddresses)
{
    CFeedbackMail mail;
    EXPECT_TRUE(mail.AddRecipients(QStringLiteral("张三<zhang@example.com>;li@example.com"), CFeedbackMail::kTo));
    // The same two variables serve each call, so the empty name of the second recipient also shows
    // that GetRecipient clears the name left from the first.
    QString address, name;
    ASSERT_EQ(mail.GetRecipientCount(CFeedbackMail::kTo), 2);
    ASSERT_TRUE(mail.GetRecipient(address, name, 0, CFeedbackMail::kTo));
    EXPECT_EQ(address, QStringLiteral("zhang@example.com"));
    EXPECT_EQ(name, QStringLiteral("张三"));
    ASSERT_TRUE(mail.GetRecipient(address, name, 1, CFeedbackMail::kTo));
    EXPECT_EQ(address, QStringLiteral("li@example.com"));
    EXPECT_EQ(name, QString());
    EXPECT_FALSE(mail.GetRecipient(address, name, 2, CFeedbackMail::kTo));

    // A ">" with no "<" before it is not read as a bracket: the whole item becomes the address.
    // Each kind has its own numbering, so this Cc is number 0 although two To recipients exist.
    EXPECT_TRUE(mail.AddRecipients(QStringLiteral("x>y"), CFeedbackMail::kCc));
    ASSERT_TRUE(mail.GetRecipient(address, name, 0, CFeedbackMail::kCc));
    EXPECT_EQ(address, QStringLiteral("x>y"));

    EXPECT_TRUE(mail.AddRecipients(QStringLiteral("a@example.com;"), CFeedbackMail::kBcc));
    EXPECT_EQ(mail.GetRecipientCount(CFeedbackMail::kBcc), 2);   // the empty item after ";"

    CFeedbackMail broken;
    // The list is worked through from the left and stops at the first broken item. What came
    // before it stays added and what follows is not looked at, which leaves a count of 1.
    EXPECT_FALSE(broken.AddRecipients(QStringLiteral("ok@example.com;Name<no-close;later@example.com"), CFeedbackMail::kTo));
    EXPECT_EQ(broken.GetRecipientCount(CFeedbackMail::kTo), 1);
    // Here a "<" does exist, but the ">" stands before it, so the item is refused.
    EXPECT_FALSE(broken.AddRecipients(QStringLiteral("a>b<c"), CFeedbackMail::kTo));
    // A kind that does not exist counts as empty.
    EXPECT_EQ(broken.GetRecipientCount(7), 0);
}

TEST(MimeMail, AttachmentsGoAfterTheTextInPaddedBase64)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("one.bin"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("A");
    file.close();

    CMimeMail mail;
    mail.AddRecipient(QStringLiteral("a@example.com"), QString(), CFeedbackMail::kTo);
    // The path is given with blanks around it; they are trimmed before the file is opened and do
    // not reach the file name in the part header.
    mail.AddPart(QStringLiteral("  ") + path + QStringLiteral(" "), CAttachmentAgent::kKind);
    mail.AddPart(dir.filePath(QStringLiteral("missing.bin")), CAttachmentAgent::kKind);
    // The text is set after the parts were added and still comes first in the body, because the
    // body is put together in Prepare.
    mail.m_strBody = QStringLiteral("see file");
    mail.Prepare();
    const QString delimiter = QStringLiteral("--") + kBoundary + QStringLiteral("\r\n");
    // The one byte "A" gives "QQ==" with its line end, and a further CRLF closes the part.
    EXPECT_EQ(mail.m_strBody,
              QStringLiteral("This is a multi-part message in MIME format.\r\n\r\n") + delimiter
                  + QStringLiteral("Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 7Bit\r\n\r\n"
                                   "see file\r\n")
                  + delimiter
                  + QStringLiteral("Content-Type: application/octet-stream; name=\"one.bin\"\r\n"
                                   "Content-Transfer-Encoding: base64\r\n"
                                   "Content-Disposition: attachment; filename=\"one.bin\"\r\n\r\n"
                                   "QQ==\r\n\r\n")
                  // the missing file leaves its delimiter only
                  + delimiter + QStringLiteral("--") + kBoundary + QStringLiteral("--\r\n"));
}

TEST(MimeAgents, EachKindIsRegisteredOnce)
{
    { CMimeMail first; }
    // The mail in the block above has registered the agents and is already gone, so the count also
    // shows that they outlive the mail.
    const int count = theMimeAgents.Count();
    EXPECT_EQ(count, 2);
    {
        CMimeMail second;
        CMimeMail third;
    }
    EXPECT_EQ(theMimeAgents.Count(), count);
    // ASSERTs, since the pointers are dereferenced just below; a kind without an agent gives a
    // null pointer.
    ASSERT_NE(theMimeAgents.Find(0), nullptr);
    ASSERT_NE(theMimeAgents.Find(1), nullptr);
    EXPECT_TRUE(theMimeAgents.Find(0)->IsKind(0));
    EXPECT_TRUE(theMimeAgents.Find(1)->IsKind(1));
    EXPECT_EQ(theMimeAgents.Find(2), nullptr);
    // Register refuses a second agent of a kind that is already present and says so with false.
    EXPECT_FALSE(theMimeAgents.Register(std::make_unique<CAttachmentAgent>()));
}

} // namespace
