#pragma once
// Printer parameter exchange files (.ppr): models of the built-in library
// carried to another computer with their feed pictures.
//
// File image, integers 32-bit little-endian two's complement, reals IEEE 754
// doubles little-endian, texts GB18030 without terminator:
//   record count        int32
//   records, each:
//     name length       int32, then the model name
//     Box               int32
//     VERTFormfeed      int32
//     HORZFormfeed      int32
//     VERTLeftEdge      double, as stored (not plus the nominal 20 mm)
//     VERTTopEdge       double
//     HORZLeftEdge      double
//     HORZTopEdge       double
//     VertBmp length    int32, then the picture's file name
//     picture length    int32, then the picture file's bytes (0: none)
//     HorzBmp length    int32, then the name
//     picture length    int32, then the bytes

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct PprRecord {
    QString name;
    int box = 0;
    int vertFormfeed = 0;
    int horzFormfeed = 0;
    double vertLeftEdge = 0.0;
    double vertTopEdge = 0.0;
    double horzLeftEdge = 0.0;
    double horzTopEdge = 0.0;
    QString vertBmp;
    QByteArray vertPicture;
    QString horzBmp;
    QByteArray horzPicture;
};

// The file image of the records.
QByteArray EncodePprFile(const QList<PprRecord>& records);

// The records of a file image, or nullopt when it is damaged or unsafe to
// take: a count or length that is negative or runs past the end of the
// image, an offset that is not a finite number, a model name that is empty
// or cannot be a section name (a line break, a bracket, blanks around it),
// or a picture name that is not a plain file name (a folder part, "." or
// "..", a drive letter). Bytes after the last record are ignored.
std::optional<QList<PprRecord>> DecodePprFile(const QByteArray& image);

// True for a name that can only name a file inside the picture folder.
bool IsPlainPictureName(const QString& name);
