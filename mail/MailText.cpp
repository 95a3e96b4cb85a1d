#include "mail/MailText.h"

#include "mail/CBase64.h"

#include <QLocale>
#include <QTimeZone>

namespace MailText {

namespace {
// An encoded-word is at most 75 characters long (RFC 2047, 2).
constexpr int kMaxEncodedWord = 75;
const QString kWordStart = QStringLiteral("=?UTF-8?B?");
const QString kWordEnd = QStringLiteral("?=");

bool IsHorizontalSpace(QChar c) { return c == ' ' || c == '\t'; }

QString Base64Word(const QByteArray& utf8)
{
    CBase64 coder;
    QByteArray encoded = coder.Encode(utf8);
    encoded.replace("\r\n", "");
    encoded.append(int((3 - utf8.size() % 3) % 3), '=');
    return kWordStart + QString::fromLatin1(encoded) + kWordEnd;
}

// Base64 characters of n bytes, padded.
int EncodedLength(qsizetype bytes) { return int((bytes + 2) / 3 * 4); }
} // namespace

QString NormaliseLineEnds(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 40);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == '\r') {
            out += QStringLiteral("\r\n");
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            out += QStringLiteral("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

QString StripLineBreaks(const QString& value)
{
    QString out = value;
    out.remove('\r');
    out.remove('\n');
    return out;
}

void WrapText(QString& text, int width)
{
    const int maxLine = width + 1;
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QStringList wrapped;
    for (QString line : lines) {
        while (line.size() > maxLine) {
            // The last space the line holds up to the character that
            // overflows it; the wrap never reaches back into earlier lines.
            qsizetype cut = line.lastIndexOf(' ', maxLine);
            if (cut <= 0)
                cut = line.indexOf(' ', maxLine + 1);
            if (cut <= 0)
                break;
            qsizetype headEnd = cut;
            while (headEnd > 0 && IsHorizontalSpace(line[headEnd - 1]))
                --headEnd;
            qsizetype tailStart = cut;
            while (tailStart < line.size() && IsHorizontalSpace(line[tailStart]))
                ++tailStart;
            if (headEnd == 0)   // only blanks before the space: nothing to keep on this line
                break;
            wrapped.append(line.left(headEnd));
            line = line.mid(tailStart);
        }
        wrapped.append(line);
    }
    text = wrapped.join(QStringLiteral("\r\n"));
}

bool IsPlainAscii(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u > 0x7E || (u < 0x20 && u != '\t' && u != '\r' && u != '\n'))
            return false;
    }
    return true;
}

QString EncodeHeaderValue(const QString& value)
{
    const QString clean = StripLineBreaks(value);
    if (IsPlainAscii(clean))
        return clean;
    // Whole characters per word, so that no word splits a UTF-8 sequence.
    const int room = kMaxEncodedWord - int(kWordStart.size() + kWordEnd.size());
    QStringList words;
    QByteArray pending;
    for (qsizetype i = 0; i < clean.size();) {
        const qsizetype step = clean[i].isHighSurrogate() && i + 1 < clean.size() ? 2 : 1;
        const QByteArray ch = clean.mid(i, step).toUtf8();
        if (!pending.isEmpty() && EncodedLength(pending.size() + ch.size()) > room) {
            words.append(Base64Word(pending));
            pending.clear();
        }
        pending += ch;
        i += step;
    }
    if (!pending.isEmpty())
        words.append(Base64Word(pending));
    // Each word on a line of its own after the first; readers join adjacent
    // encoded-words without the folding white space (RFC 2047, 6.2).
    return words.join(QStringLiteral("\r\n "));
}

QString FormatDate(const QDateTime& moment)
{
    const QLocale c = QLocale::c();
    const int offset = moment.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return c.toString(moment, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + (offset < 0 ? '-' : '+')
        + QStringLiteral("%1%2").arg(minutes / 60, 2, 10, QChar('0')).arg(minutes % 60, 2, 10, QChar('0'));
}

QString StuffDots(const QString& body)
{
    QString out = NormaliseLineEnds(body);
    if (out.startsWith('.'))
        out.prepend('.');
    out.replace(QStringLiteral("\r\n."), QStringLiteral("\r\n.."));
    return out;
}

} // namespace MailText
