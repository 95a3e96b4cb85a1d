#include "platform/Text.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
constexpr const char* kCodec = "GB18030";
}

QByteArray ToGb18030(const QString& text)
{
    QStringEncoder encoder(kCodec);
    QByteArray bytes = encoder.encode(text);
    return bytes;
}

QString FromGb18030(const QByteArray& bytes)
{
    QStringDecoder decoder(kCodec);
    return decoder.decode(bytes);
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
