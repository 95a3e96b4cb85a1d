/*
 * Writes a text part: its header, then the text with CRLF line ends and wrapped, as it is when
 * plain ASCII and otherwise as Base64 of its UTF-8 bytes.
 */
#include "mail/CTextAgent.h"

#include "mail/CBase64.h"
#include "mail/MailText.h"

namespace {
const QString kContentType = QStringLiteral("text/plain");
const QString kCharset = QStringLiteral("; charset=UTF-8");
const QString kSevenBit = QStringLiteral("7Bit");
const QString kBase64 = QStringLiteral("base64");
} // namespace

CTextAgent::CTextAgent(int wrapWidth) : CMimePartAgent(kKind), m_nWrapWidth(wrapWidth) {}

QString CTextAgent::GetContentType() const { return kContentType; }

QString CTextAgent::PrepareText(const QString& data) const
{
    QString text = MailText::NormaliseLineEnds(data);
    MailText::WrapText(text, m_nWrapWidth);
    return text;
}

QString CTextAgent::BuildPartHeader(const QString& data, const QString& extra, int, int) const
{
    const QString encoding = MailText::IsPlainAscii(data) ? kSevenBit : kBase64;
    return QStringLiteral("Content-Type: %1%2%3\r\n").arg(GetContentType(), kCharset, MailText::StripLineBreaks(extra))
        + QStringLiteral("Content-Transfer-Encoding: ") + encoding + QStringLiteral("\r\n\r\n");
}

int CTextAgent::AppendPart(const QString& data, const QString& extra, int param1, int param2, QString& body)
{
    body += BuildPartHeader(data, extra, param1, param2);
    const QString text = PrepareText(data);
    // Empty text still leaves a part, made of the header alone, and counts as success.
    if (text.isEmpty())
        return true;
    // The header chose its encoding from the raw data, this test uses the prepared text.
    // PrepareText must therefore not add or remove non-ASCII characters, or the header would name
    // the wrong encoding.
    if (MailText::IsPlainAscii(text)) {
        body += text;
    } else {
        CBase64 coder;
        // "é" is C3 A9 in UTF-8 and goes out as "w6k=".
        body += QString::fromLatin1(coder.EncodePadded(text.toUtf8()));
    }
    return true;
}
