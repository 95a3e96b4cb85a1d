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

#include <functional>
#include <string_view>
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
    bool cancelled = false;  // the user cancelled the read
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

// Where the .xlsx reader puts what it reads, in the order it reads it: the
// sheets' names first, then runs of cells, each run after the sheet it
// belongs to is chosen; texts are UTF-8. Rows are counted as they are
// reached against the rows the sheets declare (0: not declared).
class XlsxCellSink {
public:
    virtual ~XlsxCellSink() = default;
    virtual void AddSheet(std::string_view name) = 0;
    virtual void ChooseSheet(int sheet) = 0;
    virtual void Number(int row, int col, double value) = 0;
    virtual void Text(int row, int col, std::string_view text) = 0;
    virtual void Rows(qint64 done, qint64 declared) = 0;
};
// Reads into sink; a refusal comes back as the result (sheets empty), a
// success as ok. What went into the sink before a refusal is void.
ReadResult ReadXlsxCells(const QByteArray& bytes, XlsxCellSink& sink);

// The hand-over: the helper writes records as it reads (length-prefixed,
// typed cells), the program decodes them as they come. HandOverWriter is the
// helper's sink; it ends with End (a success or a refusal).
class HandOverWriter final : public XlsxCellSink {
public:
    // Whole records go to flush once at least flushBytes are buffered.
    HandOverWriter(std::function<bool(const char* data, qint64 size)> flush, qint64 flushBytes = 1 << 20);
    void AddSheet(std::string_view name) override;
    void ChooseSheet(int sheet) override;
    void Number(int row, int col, double value) override;
    void Text(int row, int col, std::string_view text) override;
    void Rows(qint64 done, qint64 declared) override;
    // Writes the end record of result (ok or a refusal) and flushes; false
    // when a flush failed at any time.
    bool End(const ReadResult& result);

private:
    void Flush(bool always);
    std::function<bool(const char*, qint64)> m_flush;
    qint64 m_flushBytes;
    QByteArray m_buffer;
    bool m_failed = false;
    qint64 m_reported = -1;
};

// Checks and decodes the hand-over as its bytes arrive. Nothing in them is
// trusted: record kinds, counts, positions, lengths, UTF-8 and the limits
// above are all checked, and a malformed hand-over fails with a detail.
class HandOverDecoder {
public:
    HandOverDecoder();
    // Decodes the whole records at the start of data; returns the bytes
    // used (the rest waits for more), or -1 when the hand-over is malformed.
    // It stops after each report of rows, so that each is seen.
    qint64 Feed(const char* data, qint64 size);
    // Whether a report of rows came since the last call.
    bool TakeReport();
    // The end record was read: TakeResult() is the answer.
    bool Finished() const { return m_finished; }
    const QString& Error() const { return m_error; }
    ReadResult TakeResult();
    // The helper's latest count of rows reached, and the rows declared.
    qint64 RowsDone() const { return m_rowsDone; }
    qint64 RowsDeclared() const { return m_rowsDeclared; }

private:
    qint64 Fail(const QString& why);
    ReadResult m_result;
    int m_sheet = -1;
    qint64 m_cells = 0;
    qint64 m_seen = 0;
    bool m_started = false;
    bool m_finished = false;
    QString m_error;
    qint64 m_rowsDone = 0;
    qint64 m_rowsDeclared = 0;
    bool m_reported = false;
};

// The hand-over of a whole result, and the check of a whole hand-over
// (bytes past the end record are malformed too).
QByteArray EncodeCells(const ReadResult& result);
bool DecodeCells(const QByteArray& bytes, ReadResult& out, QString* detail);

// Progress of a read: rows reached of the rows declared (0: not known).
// Returning false cancels the read.
using ReadProgress = std::function<bool(qint64 done, qint64 total)>;

// How the .xlsx helper process runs: its program (empty: vellix-xlsx-reader
// next to this program, else the one in the build tree), its address-space
// limit and the processor time it gets before it is stopped (a loop on a
// hostile file); the time the machine is busy elsewhere does not count.
struct XlsxReaderOptions {
    QString program;
    qint64 memoryBytes = 2LL * 1024 * 1024 * 1024;
    int cpuMs = 60'000;
    // Added for each whole MiB of the file.
    int cpuPerMiBMs = 10'000;
    // Called at least ten times a second while the helper runs; there is no
    // limit of waiting time, a user ends a long read here.
    ReadProgress progress;
};
// The processor time the helper gets for a file of fileBytes: cpuMs plus
// cpuPerMiBMs for each whole MiB, at most a day.
qint64 XlsxReadCpuMs(const XlsxReaderOptions& options, qint64 fileBytes);
// The helper program's path (options.program when given); empty when none is found.
QString XlsxReaderProgram(const XlsxReaderOptions& options = {});
// Reads an .xlsx file in the helper process. A helper that fails in any way
// (aborted, killed by a signal or a limit, an answer that does not check)
// makes the file count as damaged; a read cancelled through the progress
// callback comes back cancelled.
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
// A cancelled read (options.progress) leaves target as it was.
GridDocumentResult ImportExcel(const QString& path, GridModel& target, const XlsxReaderOptions& options = {});

}  // namespace GridImport
