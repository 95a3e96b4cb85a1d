#pragma once
// Reading outside files into a grid: delimited text files and Excel
// workbooks. Each reader fills a fresh model and swaps it into the target
// only when the whole file was read, so a file that cannot be read leaves
// the grid as it was and says why. Cells land from row 1 and column 1 on
// (row 0 and column 0 are the label row and column).

#include "controls/grid/GridDocument.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class GridModel;

namespace GridImport {

// Separator kinds of a text import.
inline constexpr int kSeparatorTab = 0;
inline constexpr int kSeparatorSpace = 1;
inline constexpr int kSeparatorComma = 2;
inline constexpr int kSeparatorSemicolon = 3;
inline constexpr int kSeparatorBar = 4;
inline constexpr int kSeparatorOther = 5;

// Bounds on what an import takes in, so that a damaged or hostile file
// cannot exhaust memory.
inline constexpr int kMaxRows = 1'000'000;
inline constexpr int kMaxCols = 1024;
inline constexpr qint64 kMaxTextFileBytes = 256LL * 1024 * 1024;

// The separator text of a kind (other: otherText); empty when the kind is
// unknown or "other" has no text.
QString SeparatorText(int kind, const QString& otherText);

// A text file's bytes as text: a UTF-8 or UTF-16 byte-order mark decides;
// without one, bytes that are valid UTF-8 are UTF-8, anything else GB18030.
QString DecodeText(const QByteArray& bytes);

// A text's lines ("\n" ends each) and their fields. Fields may be quoted with
// '"' (a doubled quote inside stands for one; a quoted field may hold line
// breaks), as spreadsheet programs write them; the space separator takes runs
// of spaces as one. Past kMaxRows lines or kMaxCols fields in a line it
// stops, sets tooBig and returns nothing.
std::vector<QStringList> SplitRecords(const QString& text, const QString& separator, bool* tooBig = nullptr);
// One line's fields.
QStringList SplitFields(const QString& line, const QString& separator);

// Reads a delimited text file into sheet 0 of a one-sheet grid, every field
// as text.
GridDocumentResult ImportText(const QString& path, int separatorKind, const QString& otherSeparator,
                              GridModel& target);

// Reads an Excel workbook (.xls through FreeXL, .xlsx through liborcus, told
// apart by their first bytes), one sheet per worksheet.
GridDocumentResult ImportExcel(const QString& path, GridModel& target);

}  // namespace GridImport
