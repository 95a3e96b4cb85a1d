#include "model/PictureFiles.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace {

bool IsAcceptedFormat(const QByteArray& format)
{
    return format == "bmp" || format == "jpeg" || format == "png" || format == "gif";
}

std::optional<QImage> Refuse(QString* why, const QString& reason)
{
    if (why)
        *why = reason;
    return std::nullopt;
}

} // namespace

std::optional<QImage> ReadPictureFile(const QString& path, QString* why)
{
    if (path.isEmpty())
        return Refuse(why, QStringLiteral("no path"));
    const QFileInfo info(path);
    // isFile() holds only for regular files (or links to them): never a
    // folder, a device or a pipe, whose reading could block or never end.
    if (!info.isFile())
        return Refuse(why, QStringLiteral("not a regular file: %1").arg(path));
    if (info.size() > kMaxPictureFileBytes)
        return Refuse(why, QStringLiteral("file too large: %1").arg(path));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.isSequential())
        return Refuse(why, QStringLiteral("cannot open %1").arg(path));
    // The file may have grown since it was looked at: read one byte beyond the limit to know.
    QByteArray bytes = file.read(kMaxPictureFileBytes + 1);
    if (bytes.size() > kMaxPictureFileBytes)
        return Refuse(why, QStringLiteral("file too large: %1").arg(path));

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (!IsAcceptedFormat(reader.format()))
        return Refuse(why, QStringLiteral("not a BMP, JPEG, PNG or GIF picture: %1").arg(path));
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPicturePixels)
        return Refuse(why, QStringLiteral("picture too large: %1").arg(path));
    const QImage image = reader.read();
    if (image.isNull())
        return Refuse(why, QStringLiteral("%1: %2").arg(path, reader.errorString()));

    // Transparent pixels show the paper.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.setDotsPerMeterX(image.dotsPerMeterX());
    flat.setDotsPerMeterY(image.dotsPerMeterY());
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat;
}
