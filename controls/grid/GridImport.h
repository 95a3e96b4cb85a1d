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
// cannot exhaust memory. A sheet also stays within the grid's own limits
// (Grid::kMaxRows, Grid::kMaxCols, Grid::kMaxCellsPerSheet), and all the
// sheets of one import together hold at most kMaxCells grid cells: the grid
// keeps every cell of a sheet's rows x columns, so one far cell per sheet
// would otherwise cost far more memory than the file's content.
inline constexpr int kMaxRows = 1'000'000;
inline constexpr int kMaxCols = 1024;
inline constexpr qint64 kMaxCells = 32LL * 1024 * 1024;
inline constexpr qint64 kMaxTextFileBytes = 256LL * 1024 * 1024;

// One value read from a file, at a 0-based position of its sheet.
struct Cell {
    int row = 0;
    int col = 0;
    bool isNumber = false;
    double number = 0;
    QString text;
};

// The cells of one sheet that hold something; rows and cols are one past
// the last row and column any of them is in.
struct Sheet {
    QString name;
    int rows = 0;
    int cols = 0;
    std::vector<Cell> cells;
};

// What a reader made of a file: the sheets, or why it refused the file
// (a sentence for the user, then the detail).
struct ReadResult {
    bool ok = false;
    QString error;
    bool tooBig = false;  // refused for the grid's limits, not for damage
    QString detail;       // the error without its sentence
    std::vector<Sheet> sheets;
};

// The sentences that begin an Excel import's error, before the detail.
QString DamagedExcelText(const QString& detail);
QString TooBigExcelText(const QString& detail);

// The separator text of a kind (other: otherText); empty when the kind is
// unknown or "other" has no text.
QString SeparatorText(int kind, const QString& otherText);

// A text file's bytes as text: a UTF-8 or UTF-16 byte-order mark decides;
// without one, bytes that are valid UTF-8 are UTF-8, anything else GB18030.
// Only the encoding's own mark is taken off: a U+FEFF after it is text.
QString DecodeText(const QByteArray& bytes);

// A text's lines ("\n" ends each) and their fields. Fields may be quoted with
// '"' (a doubled quote inside stands for one; a quoted field may hold line
// breaks), as spreadsheet programs write them; the space separator takes runs
// of spaces as one. Past kMaxRows lines or kMaxCols fields in a line it
// stops, sets tooBig and returns nothing.
std::vector<QStringList> SplitRecords(const QString& text, const QString& separator, bool* tooBig = nullptr);
// One line's fields.
QStringList SplitFields(const QString& line, const QString& separator);

// The cells of a delimited text file's bytes (decoded as DecodeText does,
// split as SplitRecords does) as one sheet, every field a text; empty fields
// take no memory. Refuses a file past the limits above.
ReadResult ReadTextCells(const QByteArray& bytes, const QString& separator);

// The cells of an .xls workbook (FreeXL), in this process: FreeXL reads
// only files on disk.
ReadResult ReadXlsCells(const QString& path);

// The cells of an .xlsx workbook's bytes (liborcus), in this process. The
// library may abort on some damaged files: the program itself reads .xlsx
// files through ReadXlsxInHelper; this is what the helper runs.
ReadResult ReadXlsxCells(const QByteArray& bytes);

// The bounded form in which the helper hands its cells back, and the check
// of it: DecodeCells trusts nothing in the bytes (counts, positions, lengths
// and the limits above are all checked) and fails with a detail.
QByteArray EncodeCells(const ReadResult& result);
bool DecodeCells(const QByteArray& bytes, ReadResult& out, QString* detail);

// How the .xlsx helper process runs: its program (empty: vellix-xlsx-reader
// next to this program, else the one in the build tree), its address-space
// limit and the time it gets before it is killed.
struct XlsxReaderOptions {
    QString program;
    qint64 memoryBytes = 2LL * 1024 * 1024 * 1024;
    int timeoutMs = 60'000;
    // Added for each whole MiB of the file: a large valid workbook on a busy
    // machine must not run out of time.
    int timeoutPerMiBMs = 10'000;
};
// The time the helper gets for a file of fileBytes: timeoutMs plus
// timeoutPerMiBMs for each whole MiB, at most a day.
qint64 XlsxReadTimeoutMs(const XlsxReaderOptions& options, qint64 fileBytes);
// The helper program's path (options.program when given); empty when none is found.
QString XlsxReaderProgram(const XlsxReaderOptions& options = {});
// Reads an .xlsx file in the helper process. A helper that fails in any way
// (aborted, killed by a signal or a limit, timed out, output that does not
// check) makes the file count as damaged.
ReadResult ReadXlsxInHelper(const QString& path, const XlsxReaderOptions& options = {});

// Checks the sheets against the grid's limits, then builds a fresh grid of
// them and swaps it into target; target is left as it was when refused.
GridDocumentResult BuildModel(const ReadResult& read, GridModel& target);
// BuildModel for what was read from a file: a refusal, the reader's or the
// grid's, names the file after its message.
GridDocumentResult BuildModelFromFile(const ReadResult& read, GridModel& target, const QString& path);

// Reads a delimited text file into sheet 0 of a one-sheet grid, every field
// as text.
GridDocumentResult ImportText(const QString& path, int separatorKind, const QString& otherSeparator,
                              GridModel& target);

// Reads an Excel workbook (.xls through FreeXL, .xlsx through liborcus in a
// helper process, told apart by their first bytes), one sheet per worksheet.
GridDocumentResult ImportExcel(const QString& path, GridModel& target, const XlsxReaderOptions& options = {});

}  // namespace GridImport
