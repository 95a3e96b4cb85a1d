#include "core/BitmapArchive.h"

#include <QtEndian>

namespace {

constexpr std::uint32_t kAbsent = 0;
constexpr std::uint32_t kPresent = 1;
// Colour-table entries are 4 bytes: blue, green, red, unused.
constexpr qsizetype kColourEntryBytes = 4;
constexpr int kMaxIndexedBits = 8;

} // namespace

void WriteBitmap(CArchive& ar, const CDib* dib)
{
    if (!dib) {
        ar << kAbsent;
        return;
    }
    ar << kPresent << dib->biBitCount << dib->biClrImportant << dib->biClrUsed << dib->biCompression
       << dib->biHeight << dib->biPlanes << dib->biSize << dib->SizeImage() << dib->biWidth
       << dib->biXPelsPerMeter << dib->biYPelsPerMeter;
    ar.Write(dib->pixels);
}

std::optional<CDib> ReadBitmap(CArchive& ar)
{
    std::uint32_t present = 0;
    ar >> present;
    if (present == kAbsent)
        return std::nullopt;
    CDib dib;
    try {
        std::uint32_t sizeImage = 0;
        ar >> dib.biBitCount >> dib.biClrImportant >> dib.biClrUsed >> dib.biCompression >> dib.biHeight
            >> dib.biPlanes >> dib.biSize >> sizeImage >> dib.biWidth >> dib.biXPelsPerMeter >> dib.biYPelsPerMeter;
        // Read() checks the size against the bytes left before allocating.
        dib.pixels = ar.Read(qsizetype(sizeImage));
    } catch (const CArchiveException& e) {
        // The detail says which record of the file was cut short.
        throw CArchiveException(e.m_cause, QStringLiteral("bitmap record: ") + e.m_detail);
    }
    return dib;
}

QImage CreateBitmapFromDib(const QByteArray& packedDib)
{
    if (packedDib.size() < qsizetype(CDib::kHeaderSize))
        return QImage();
    const auto* p = reinterpret_cast<const uchar*>(packedDib.constData());
    CDib dib;
    dib.biSize = qFromLittleEndian<quint32>(p);
    dib.biWidth = qFromLittleEndian<qint32>(p + 4);
    dib.biHeight = qFromLittleEndian<qint32>(p + 8);
    dib.biPlanes = qFromLittleEndian<quint16>(p + 12);
    dib.biBitCount = qFromLittleEndian<quint16>(p + 14);
    dib.biCompression = qFromLittleEndian<quint32>(p + 16);
    dib.biXPelsPerMeter = qFromLittleEndian<qint32>(p + 24);
    dib.biYPelsPerMeter = qFromLittleEndian<qint32>(p + 28);
    dib.biClrUsed = qFromLittleEndian<quint32>(p + 32);
    dib.biClrImportant = qFromLittleEndian<quint32>(p + 36);
    // Later header versions are longer; the colour table follows the header.
    if (dib.biSize < CDib::kHeaderSize || dib.biSize > std::uint64_t(packedDib.size()))
        return QImage();

    const bool indexed = dib.biBitCount <= kMaxIndexedBits;
    const std::uint64_t fullTable = indexed ? (std::uint64_t(1) << dib.biBitCount) : 0;
    const std::uint64_t entries = dib.biClrUsed != 0 ? dib.biClrUsed : fullTable;
    if (indexed && entries > fullTable)
        return QImage();
    const std::uint64_t pixelOffset = dib.biSize + entries * kColourEntryBytes;
    if (pixelOffset > std::uint64_t(packedDib.size()))
        return QImage();

    QList<QRgb> table;
    if (indexed) {
        table.reserve(qsizetype(entries));
        for (std::uint64_t i = 0; i < entries; ++i) {
            const uchar* e = p + dib.biSize + i * kColourEntryBytes;
            table.append(qRgb(e[2], e[1], e[0]));
        }
    }
    dib.pixels = packedDib.mid(qsizetype(pixelOffset));
    return dib.ToImage(table);
}
