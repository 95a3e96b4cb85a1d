/*
 * Turns a list of printer records into one byte image and back. Encoding appends each field
 * through the Put helpers; decoding pulls the fields through one Reader, whose position only moves
 * forward. Both sides must keep the same field order, since the image carries no tags to tell one
 * field from another. The first bad field makes ReadRecord, and with it DecodePprFile, return
 * nullopt, so a caller gets the whole list or nothing.
 */
#include "printing/PprFile.h"

#include "platform/Text.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

// The bytes of a record without its texts and pictures: the name's length,
// three int32 values, four doubles and the lengths of two picture names and
// two pictures.
constexpr qsizetype kFixedRecordBytes = 4 + 3 * 4 + 4 * 8 + 4 * 4;

void PutInt(QByteArray& out, qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void PutDouble(QByteArray& out, double value)
{
    // The bit pattern is copied unchanged into an integer so that its byte order can be fixed. 1.0
    // has the bits 0x3FF0000000000000 and ends in the bytes F0 3F.
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char bytes[8];
    qToLittleEndian(bits, bytes);
    out.append(bytes, 8);
}

// The length counts bytes, not characters, so a text has to be encoded before it comes here.
void PutBytes(QByteArray& out, const QByteArray& bytes)
{
    PutInt(out, qint32(bytes.size()));
    out.append(bytes);
}

// Reads fields off the image, each checked against what is left of it.
class Reader {
public:
    explicit Reader(const QByteArray& image) : m_image(image) {}

    qsizetype Left() const { return m_image.size() - m_pos; }

    std::optional<qint32> Int()
    {
        if (Left() < 4)
            return std::nullopt;
        const qint32 value = qFromLittleEndian<qint32>(m_image.constData() + m_pos);
        m_pos += 4;
        return value;
    }

    std::optional<double> Double()
    {
        if (Left() < 8)
            return std::nullopt;
        const quint64 bits = qFromLittleEndian<quint64>(m_image.constData() + m_pos);
        m_pos += 8;
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        // Any eight bytes form some double, so NaN and the infinities have to be refused by value.
        if (!std::isfinite(value))
            return std::nullopt;
        return value;
    }

    // A length and that many bytes.
    std::optional<QByteArray> Bytes()
    {
        const std::optional<qint32> length = Int();
        // Int() has already stepped over the length, so Left() counts only the bytes behind it: a
        // length of 5 with 4 bytes left is refused. A length of 0 passes and gives an empty array.
        if (!length || *length < 0 || *length > Left())
            return std::nullopt;
        QByteArray bytes = m_image.mid(m_pos, *length);
        m_pos += *length;
        return bytes;
    }

private:
    // Held by reference, so the image must outlive the reader.
    const QByteArray& m_image;
    qsizetype m_pos = 0;
};

bool IsSectionName(const QString& name)
{
    // Blanks inside the name are allowed; only those at its ends make the trimmed text differ.
    if (name.isEmpty() || name.trimmed() != name)
        return false;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || c == u'[' || c == u']')
            return false;
    }
    return true;
}

std::optional<QString> PictureName(Reader& in)
{
    const std::optional<QByteArray> bytes = in.Bytes();
    if (!bytes)
        return std::nullopt;
    const QString name = FromGb18030(*bytes);
    // An empty name means no picture and is accepted here, although IsPlainPictureName() refuses
    // it.
    if (!name.isEmpty() && !IsPlainPictureName(name))
        return std::nullopt;
    return name;
}

std::optional<PprRecord> ReadRecord(Reader& in)
{
    PprRecord r;
    const std::optional<QByteArray> name = in.Bytes();
    if (!name)
        return std::nullopt;
    r.name = FromGb18030(*name);
    if (!IsSectionName(r.name))
        return std::nullopt;
    // All seven numbers are read before any is tested. One failure drops the whole record, so what
    // the later reads returned does not matter.
    const auto box = in.Int();
    const auto vertFormfeed = in.Int();
    const auto horzFormfeed = in.Int();
    const auto vertLeft = in.Double();
    const auto vertTop = in.Double();
    const auto horzLeft = in.Double();
    const auto horzTop = in.Double();
    if (!box || !vertFormfeed || !horzFormfeed || !vertLeft || !vertTop || !horzLeft || !horzTop)
        return std::nullopt;
    r.box = *box;
    r.vertFormfeed = *vertFormfeed;
    r.horzFormfeed = *horzFormfeed;
    r.vertLeftEdge = *vertLeft;
    r.vertTopEdge = *vertTop;
    r.horzLeftEdge = *horzLeft;
    r.horzTopEdge = *horzTop;

    const std::optional<QString> vertBmp = PictureName(in);
    if (!vertBmp)
        return std::nullopt;
    const std::optional<QByteArray> vertPicture = in.Bytes();
    if (!vertPicture)
        return std::nullopt;
    const std::optional<QString> horzBmp = PictureName(in);
    if (!horzBmp)
        return std::nullopt;
    const std::optional<QByteArray> horzPicture = in.Bytes();
    if (!horzPicture)
        return std::nullopt;
    r.vertBmp = *vertBmp;
    r.vertPicture = *vertPicture;
    r.horzBmp = *horzBmp;
    r.horzPicture = *horzPicture;
    return r;
}

} // namespace

bool IsPlainPictureName(const QString& name)
{
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return false;
    for (const QChar c : name) {
        // A colon would make a drive letter ("C:x.bmp") on the systems the
        // files come from.
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control)
            return false;
    }
    return name.trimmed() == name;
}

// Appends the fields in exactly the order ReadRecord() takes them; a field added or moved here
// must change there and in kFixedRecordBytes too.
QByteArray EncodePprFile(const QList<PprRecord>& records)
{
    QByteArray out;
    PutInt(out, qint32(records.size()));
    for (const PprRecord& r : records) {
        PutBytes(out, ToGb18030(r.name));
        PutInt(out, r.box);
        PutInt(out, r.vertFormfeed);
        PutInt(out, r.horzFormfeed);
        PutDouble(out, r.vertLeftEdge);
        PutDouble(out, r.vertTopEdge);
        PutDouble(out, r.horzLeftEdge);
        PutDouble(out, r.horzTopEdge);
        PutBytes(out, ToGb18030(r.vertBmp));
        PutBytes(out, r.vertPicture);
        PutBytes(out, ToGb18030(r.horzBmp));
        PutBytes(out, r.horzPicture);
    }
    return out;
}

std::optional<QList<PprRecord>> DecodePprFile(const QByteArray& image)
{
    Reader in(image);
    const std::optional<qint32> count = in.Int();
    // Every record takes its fixed bytes at least, so a count beyond what
    // the file can hold is refused before anything is allocated for it.
    if (!count || *count < 0 || *count > in.Left() / kFixedRecordBytes)
        return std::nullopt;
    QList<PprRecord> records;
    records.reserve(*count);
    for (qint32 i = 0; i < *count; ++i) {
        std::optional<PprRecord> record = ReadRecord(in);
        if (!record)
            return std::nullopt;
        records.append(std::move(*record));
    }
    return records;
}
