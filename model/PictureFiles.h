#pragma once
// Pictures that a template names by path (the image part, the background):
// read with Qt's image readers in the formats BMP, JPEG, PNG and GIF. Only a
// regular file of a bounded size is read; a folder, a device, a pipe or a file
// too large is refused before anything is loaded.

#include <QImage>
#include <QString>

#include <optional>

// The largest picture file that is read, and the most pixels it may hold.
inline constexpr qint64 kMaxPictureFileBytes = 32 * 1024 * 1024;
inline constexpr qint64 kMaxPicturePixels = 64 * 1024 * 1024;

// The picture, flattened onto white, or nothing when the path names no
// readable picture file; why, when given, says what was wrong.
std::optional<QImage> ReadPictureFile(const QString& path, QString* why = nullptr);
