#pragma once
// A file's bytes as a test reads them back, and bytes written out as hex so
// that a failing comparison shows where two files differ.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>

// The whole file; nothing when it cannot be read.
inline QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each byte as two hex digits, one blank between bytes.
inline std::string HexOf(const QByteArray& bytes) { return bytes.toHex(' ').toStdString(); }
