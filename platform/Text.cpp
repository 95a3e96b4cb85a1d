/*
 * Converts between QString and GB18030 bytes, measures and cuts text by its encoded length, and
 * reads numbers from the start of a string. Length and truncation use the codec of ToGb18030, so a
 * cut text stays within a limit checked with Gb18030Length. Nothing here reports an error: text
 * without a usable number reads as 0.
 */
#include "platform/Text.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {
constexpr const char* kCodec = "GB18030";
const QByteArray kEuroGb18030("\xA2\xE3", 2);
}

QByteArray ToGb18030(const QString& text)
{
    QStringEncoder encoder(kCodec);
    QByteArray bytes = encoder.encode(text);
    return bytes;
}

QString FromGb18030(const QByteArray& bytes)
{
    // The GBK code page of the stored files has the euro sign as the single
    // byte 0x80, which GB18030 leaves undefined: map it where it stands as a
    // character of its own (not as the second byte of a pair).
    QByteArray fixed;
    for (qsizetype i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            ++i;
        } else if (b == 0x80) {
            if (fixed.isEmpty())
                fixed = bytes;
            // Each replacement makes fixed one byte longer than bytes, and the size difference
            // shifts i to match: in 80 80 the second one is replaced at 1 + 1 = 2.
            fixed.replace(i + (fixed.size() - bytes.size()), 1, kEuroGb18030);
            ++i;
        } else {
            const bool fourBytes = i + 1 < bytes.size() && bytes[i + 1] >= '0' && bytes[i + 1] <= '9';
            i += fourBytes ? 4 : 2;
        }
    }
    QStringDecoder decoder(kCodec);
    return decoder.decode(fixed.isEmpty() ? bytes : fixed);
}

int Gb18030Length(const QString& text)
{
    return int(ToGb18030(text).size());
}

QString TruncateToGb18030Bytes(const QString& text, int maxBytes)
{
    if (maxBytes <= 0)
        return QString();
    int bytes = 0;
    int i = 0;
    QStringEncoder encoder(kCodec);
    while (i < text.size()) {
        // A surrogate pair is encoded as one unit, so the cut cannot fall inside it. With "a中" and
        // a limit of 2, 1 + 2 exceeds the limit and "a" is returned.
        const int len = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray encoded = encoder.encode(QStringView(text).mid(i, len));
        const int charBytes = int(encoded.size());
        if (bytes + charBytes > maxBytes)
            break;
        bytes += charBytes;
        i += len;
    }
    return text.left(i);
}

int TextToInt(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    // Capping at 2^32 keeps the next value * 10 far from overflow and still lies beyond the int
    // range, so "99999999999" ends as 2147483647.
    constexpr long long kLimit = 1LL << 32;
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min(kLimit, value * 10 + (text[i].unicode() - u'0'));
    value = negative ? -value : value;
    return int(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

double TextToDouble(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r'))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // from_chars would accept a minus sign, "inf" and "nan" here, so "--5" and "inf" are turned
    // away first.
    if (p == end || !((*p >= '0' && *p <= '9') || *p == '.'))
        return 0.0;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(p, end, value, std::chars_format::general);
    if (ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return negative ? -value : value;
}
