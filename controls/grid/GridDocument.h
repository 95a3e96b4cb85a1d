#pragma once
// The grid's own document format ".gdl" (described in GDL-FORMAT.md beside
// this file): one CBOR item holding the palette, the font table, the looks
// and every sheet, its cells stored column by column. Writing is atomic;
// reading checks every count and index, so a damaged or cut-off file is
// refused with a message instead of being half loaded.

#include <QByteArray>
#include <QString>

class GridModel;

struct GridDocumentResult {
    bool ok = false;
    QString error;  // for the user, when not ok
};

class GridDocument {
public:
    static constexpr int kVersion = 1;

    // Writes everything the model holds (not its edit history).
    static GridDocumentResult Save(const GridModel& model, const QString& path);
    // Reads a document into target, which should be a fresh model; target is
    // left as it was when the file cannot be read.
    static GridDocumentResult Load(const QString& path, GridModel& target);

    static QByteArray Encode(const GridModel& model);
    static GridDocumentResult Decode(const QByteArray& bytes, GridModel& target);
};
