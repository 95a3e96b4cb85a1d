/*
 * Turns Excel workbooks into grid contents in two steps: a reader collects sheets and cells into a
 * ReadResult, then BuildModel checks them against the grid's limits and swaps a newly filled model
 * into the target. ImportExcel picks the reader by the file's first bytes. For .xls the code pulls
 * cell after cell out of FreeXL; for .xlsx the package is rewritten in memory where needed, and
 * liborcus then pushes values through Factory and its sheets into an XlsxCellSink. Refusals on the
 * .xlsx path are thrown through the library and become results in ReadXlsxCells. Positions stay
 * 0-based until BuildModel shifts them past the label row and column.
 */
#include "controls/grid/GridImport.h"

#include "controls/grid/GridModel.h"

#include <freexl.h>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <zip.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace GridImport {

QString DamagedExcelText(const QString& detail)
{
    return QStringLiteral("Excel 文件已损坏或无法读取：") + detail;
}

QString TooBigExcelText(const QString& detail)
{
    return QStringLiteral("Excel 文件太大，表格放不下：") + detail;
}

namespace {

namespace ss = orcus::spreadsheet;

// ok keeps its default of false, which is what makes this a refusal; the bare detail is kept
// beside the full sentence so that either can be used alone.
ReadResult Damaged(const QString& detail)
{
    ReadResult r;
    r.detail = detail;
    r.error = DamagedExcelText(detail);
    return r;
}

// Differs from Damaged by the tooBig flag as well as the sentence, so callers can tell the two
// refusals apart without reading the text.
ReadResult TooBig(const QString& detail)
{
    ReadResult r;
    r.tooBig = true;
    r.detail = detail;
    r.error = TooBigExcelText(detail);
    return r;
}

QString SheetLimitsText()
{
    return QStringLiteral("每个工作表最多 %1 行、%2 列、%3 个单元格，一次导入最多 %4 个单元格。")
        .arg(kMaxRows).arg(kMaxCols).arg(Grid::kMaxCellsPerSheet).arg(kMaxCells);
}

// The grid cells a sheet of that many rows and columns of content takes,
// with the label row and column.
qint64 GridCells(qint64 rows, qint64 cols) { return (rows + 1) * (cols + 1); }

}  // namespace

// Works in two passes: the first only measures and refuses, the second fills a local model. Every
// return before SwapContents therefore leaves target untouched.
GridDocumentResult BuildModel(const ReadResult& read, GridModel& target)
{
    if (!read.ok)
        return {false, read.error};
    if (read.sheets.empty())
        return {false, QStringLiteral("文件中没有工作表。")};
    if (read.sheets.size() > size_t(Grid::kMaxSheets))
        return {false, QStringLiteral("文件太大，表格放不下：有 %1 个工作表，最多 %2 个。")
                           .arg(read.sheets.size()).arg(Grid::kMaxSheets)};
    // Every limit is checked before anything is built: the grid keeps each
    // cell of a sheet's rows x columns, whatever the file holds in them.
    qint64 total = 0;
    for (const Sheet& sheet : read.sheets) {
        // The size a sheet states is only a lower bound, with negative values taken as 0; cells
        // lying beyond it widen the sheet below.
        int rows = std::max(sheet.rows, 0), cols = std::max(sheet.cols, 0);
        for (const Cell& c : sheet.cells) {
            // Must come before the c.row + 1 and c.col + 1 below, which would overflow for the
            // largest int. The message widens to qint64 for the same reason.
            if (c.row < 0 || c.col < 0 || c.row >= kMaxRows || c.col >= kMaxCols)
                return {false, QStringLiteral("文件太大，表格放不下：工作表“%1”有单元格在第 %2 行第 %3 列。%4")
                                   .arg(sheet.name).arg(qint64(c.row) + 1).arg(qint64(c.col) + 1).arg(SheetLimitsText())};
            rows = std::max(rows, c.row + 1);
            cols = std::max(cols, c.col + 1);
        }
        // Content of 9 rows and 4 columns takes 10 x 5 = 50 grid cells, and even an empty sheet
        // takes one.
        const qint64 cells = GridCells(rows, cols);
        total += cells;
        // The grid's own limits include the label row and column, hence the + 1, while kMaxRows
        // and kMaxCols count content alone. Those two are compared first, so rows + 1 is not
        // computed for a value that could overflow.
        if (rows > kMaxRows || cols > kMaxCols || rows + 1 > Grid::kMaxRows || cols + 1 > Grid::kMaxCols ||
            cells > Grid::kMaxCellsPerSheet || total > kMaxCells)
            return {false, QStringLiteral("文件太大，表格放不下：工作表“%1”有 %2 行 %3 列，所有工作表共 %4 个单元格。%5")
                               .arg(sheet.name).arg(rows).arg(cols).arg(total).arg(SheetLimitsText())};
    }

    GridModel fresh;
    fresh.EnableUndo(false);
    // The new model is taken to have one sheet already: for three sheets read, two are inserted at
    // index 1.
    if (read.sheets.size() > 1 && !fresh.InsertSheets(1, int(read.sheets.size()) - 1))
        return {false, QStringLiteral("无法建立 %1 个工作表。").arg(read.sheets.size())};
    for (int s = 0; s < int(read.sheets.size()); ++s) {
        const Sheet& sheet = read.sheets[size_t(s)];
        // The same widening as in the first pass. The two must stay alike, or the size built would
        // differ from the size checked.
        int rows = std::max(sheet.rows, 0), cols = std::max(sheet.cols, 0);
        for (const Cell& c : sheet.cells) {
            rows = std::max(rows, c.row + 1);
            cols = std::max(cols, c.col + 1);
        }
        // A sheet without a name, such as an .xls sheet whose name could not be read, keeps the
        // one the model gave it.
        if (!sheet.name.isEmpty())
            fresh.SetSheetName(s, sheet.name);
        // Within the limits checked above; a refusal here would lose cells.
        if (!fresh.SetRows(rows + 1, s) || !fresh.SetCols(cols + 1, s))
            return {false, QStringLiteral("文件太大，表格放不下：工作表“%1”有 %2 行 %3 列。").arg(sheet.name).arg(rows).arg(cols)};
        // The shift past the labels happens here: a cell at row 0, column 2 goes to grid column 3,
        // row 1. The setters take the column before the row. Empty texts are skipped, though they
        // did count towards the sheet's size.
        for (const Cell& c : sheet.cells) {
            if (c.isNumber)
                fresh.SetCellNumber(c.col + 1, c.row + 1, s, c.number);
            else if (!c.text.isEmpty())
                fresh.SetCellText(c.col + 1, c.row + 1, s, c.text);
        }
    }
    fresh.SetCurrentSheet(0);
    fresh.SetModified(false);
    // The single step that changes target, reached only after every sheet has been sized and
    // filled.
    target.SwapContents(fresh);
    return {true, {}};
}

// Puts the path behind whichever message the refusal carries, once on either way out; a success
// passes through unchanged.
GridDocumentResult BuildModelFromFile(const ReadResult& read, GridModel& target, const QString& path)
{
    const QString named = QStringLiteral("（%1）").arg(path);
    if (!read.ok)
        return {false, read.error + named};
    GridDocumentResult built = BuildModel(read, target);
    if (!built.ok)
        built.error += named;
    return built;
}

namespace {

// ---- .xls through FreeXL ----

// The largest sheet a BIFF8 workbook holds; a file claiming more is damaged.
constexpr unsigned int kMaxXlsRows = 65'536;
constexpr unsigned int kMaxXlsCols = 256;

}  // namespace

// Goes over the sheets twice, first for names and declared sizes, then for cells. The handle has
// one active sheet at a time, so each pass selects a sheet before asking for its dimensions or
// values.
ReadResult ReadXlsCells(const QString& path)
{
    const void* handle = nullptr;
    // FreeXL takes the path as bytes, so it is put into the encoding the file system uses.
    const QByteArray name = QFile::encodeName(path);
    const int opened = freexl_open(name.constData(), &handle);
    // FreeXL wants its handle closed even when opening failed.
    std::unique_ptr<const void, int (*)(const void*)> closer(handle, freexl_close);
    // The closer already holds the handle here, so this return and all later ones close it.
    if (opened != FREEXL_OK || !handle)
        return Damaged(QStringLiteral("FreeXL 无法打开它（错误 %1）。").arg(opened));

    unsigned int sheetCount = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK)
        return Damaged(QStringLiteral("工作表目录无法读取。"));
    // Checked before the count is used to size the vector below.
    if (sheetCount > unsigned(Grid::kMaxSheets))
        return TooBig(QStringLiteral("有 %1 个工作表，最多 %2 个。").arg(sheetCount).arg(Grid::kMaxSheets));
    // Every sheet's declared size is checked before a cell of any is read.
    struct Declared {
        QString name;
        unsigned int rows = 0;
        unsigned short cols = 0;
    };
    std::vector<Declared> declared(sheetCount);
    qint64 total = 0;
    for (unsigned int s = 0; s < sheetCount; ++s) {
        Declared& d = declared[s];
        const char* sheetName = nullptr;
        // A name that cannot be read is no reason to refuse the workbook: it stays empty. A name
        // that is there is copied into a QString, so nothing depends on FreeXL's pointer
        // afterwards.
        if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(s), &sheetName) == FREEXL_OK && sheetName)
            d.name = QString::fromUtf8(sheetName);
        if (freexl_select_active_worksheet(handle, static_cast<unsigned short>(s)) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle, &d.rows, &d.cols) != FREEXL_OK)
            return Damaged(QStringLiteral("工作表“%1”无法读取。").arg(d.name));
        // Past the format's own bounds the file counts as damaged; only sizes the format allows go
        // on to the grid's limits and can be refused as too big.
        if (d.rows > kMaxXlsRows || d.cols > kMaxXlsCols)
            return Damaged(QStringLiteral("工作表“%1”声称有 %2 行 %3 列，超过 .xls 文件的上限。").arg(d.name).arg(d.rows).arg(d.cols));
        total += GridCells(d.rows, d.cols);
        // A full .xls sheet takes 65,537 x 257 = 16,843,009 grid cells. Two of them make
        // 33,686,018, more than the 33,554,432 of kMaxCells, so the second is refused here.
        if (int(d.rows) > kMaxRows || int(d.cols) > kMaxCols || GridCells(d.rows, d.cols) > Grid::kMaxCellsPerSheet ||
            total > kMaxCells)
            return TooBig(QStringLiteral("工作表“%1”有 %2 行 %3 列，所有工作表共 %4 个单元格。%5")
                              .arg(d.name).arg(d.rows).arg(d.cols).arg(total).arg(SheetLimitsText()));
    }
    ReadResult result;
    for (unsigned int s = 0; s < sheetCount; ++s) {
        Sheet sheet;
        sheet.name = declared[s].name;
        const unsigned int rows = declared[s].rows;
        const unsigned short cols = declared[s].cols;
        // The first pass left its last sheet active, so each sheet has to be selected again.
        if (freexl_select_active_worksheet(handle, static_cast<unsigned short>(s)) != FREEXL_OK)
            return Damaged(QStringLiteral("工作表“%1”无法读取。").arg(sheet.name));
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK)
                    return Damaged(QStringLiteral("工作表“%1”第 %2 行第 %3 列的单元格无法读取。").arg(sheet.name).arg(r + 1).arg(c + 1));
                // Positions are kept 0-based, as FreeXL counts them; only the messages add 1.
                Cell cell{int(r), int(c), false, 0, {}};
                switch (value.type) {
                case FREEXL_CELL_INT:
                    cell.isNumber = true;
                    cell.number = value.value.int_value;
                    break;
                case FREEXL_CELL_DOUBLE:
                    // The continue belongs to the column loop, not to the switch: it passes over
                    // the push_back below, so a number that is not finite leaves the cell empty.
                    if (!std::isfinite(value.value.double_value))
                        continue;
                    cell.isNumber = true;
                    cell.number = value.value.double_value;
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                // FreeXL hands dates and times over as text, so they land in the grid as texts,
                // not as numbers.
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    if (!value.value.text_value)
                        continue;
                    cell.text = QString::fromUtf8(value.value.text_value);
                    break;
                // Empty cells, and any type not named above, get no entry at all.
                default:
                    continue;
                }
                sheet.cells.push_back(std::move(cell));
            }
        }
        // The sheet's rows and cols stay 0, so BuildModel sizes it by its furthest cell: with 100
        // rows declared but nothing below row 40, the grid gets 40 rows of content.
        result.sheets.push_back(std::move(sheet));
    }
    result.ok = true;
    return result;
}

namespace {

// ---- .xlsx through liborcus: our own import factory keeps values only ----

// The largest sheet an .xlsx workbook holds: a cell past it is damage.
constexpr long kMaxXlsxRows = 1'048'576;
constexpr long kMaxXlsxCols = 16'384;

// Why reading stopped, thrown through the library back to ReadXlsxCells.
struct DamagedError {
    QString detail;
};
struct TooBigError {
    QString detail;
};

// ---- .xlsx packages from other writers, made readable for liborcus ----
//
// Some writers give relationship targets as package paths
// ("/xl/worksheets/sheet1.xml") and text cells as inline text
// (t="inlineStr"); liborcus finds no sheets through the first and drops the
// second. Such packages are rewritten in memory: targets made relative to
// their part's folder, inline texts moved to the shared texts. A package
// that needs neither is handed on byte for byte.

// Parts are unpacked in full to be looked at: each at most this many bytes,
// all of them together at most kMaxUnpackedBytes. What is read is counted;
// the sizes a package claims are not trusted.
constexpr qint64 kMaxPartBytes = 256LL * 1024 * 1024;
constexpr qint64 kMaxUnpackedBytes = 1024LL * 1024 * 1024;

const QString kSheetNs = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
// Relationship types are compared with these as whole texts. A package whose root names no office
// document of this type does not get its inline texts moved.
const QString kOfficeDocumentType = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument");
const QString kSharedStringsType = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings");

// A part libzip cannot read or XML that is not well formed: the package is
// left as it is, for liborcus to report as it always has.
struct LeaveAsIs {};

// Discarding drops an archive without writing it, which suits both the read-only archives and a
// rewrite given up halfway.
struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
// Gives back one reference; libzip frees the source when the last one is gone.
struct ZipSourceFreer {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

// Keeps the trailing slash: "xl/workbook.xml" gives "xl/". A part at the top gives an empty text,
// because lastIndexOf returns -1 and left(0) takes nothing.
QString Folder(const QString& part) { return part.left(part.lastIndexOf(u'/') + 1); }

// The part a relationship of the part in folder points at.
QString Resolve(const QString& folder, const QString& target)
{
    // From folder "xl/", the target "../docs/a.xml" becomes "docs/a.xml", and "/xl/a.xml" becomes
    // "xl/a.xml" whatever the folder. Results have no leading slash, as the names in the package
    // index have none.
    return QDir::cleanPath(target.startsWith(u'/') ? target.mid(1) : folder + target);
}

// The relationships of "xl/workbook.xml" are "xl/_rels/workbook.xml.rels".
QString RelationshipsOf(const QString& part)
{
    return Folder(part) + QStringLiteral("_rels/") + part.mid(Folder(part).size()) + QStringLiteral(".rels");
}

// "/xl/worksheets/sheet1.xml" from the relationships "xl/_rels/workbook.xml.rels"
// is "worksheets/sheet1.xml"; from "_rels/.rels" it is "xl/worksheets/sheet1.xml".
QString RelativeTarget(const QString& relsName, const QString& absolute)
{
    QString folder = Folder(relsName);
    // Targets are relative to the folder of the part that owns the relationships, which is one
    // level above "_rels/".
    folder.chop(QStringLiteral("_rels/").size());
    const QString target = QDir::cleanPath(absolute.mid(1));
    QString up;
    // Climbs until the folder is a prefix of the target. From "xl/worksheets/" to
    // "xl/drawings/d1.xml" it steps up once to "xl/" and gives "../drawings/d1.xml". An empty
    // folder ends the loop, so it stops at the package's top at the latest.
    while (!folder.isEmpty() && !target.startsWith(folder)) {
        folder.chop(1);
        folder = Folder(folder);
        up += QStringLiteral("../");
    }
    return up + target.mid(folder.size());
}

// The start of the reader's element, its namespaces declared as they were
// (declared first, they belong to it and keep their prefixes).
void WriteStartOf(const QXmlStreamReader& in, QXmlStreamWriter& out)
{
    for (const QXmlStreamNamespaceDeclaration& ns : in.namespaceDeclarations()) {
        if (ns.prefix().isEmpty())
            out.writeDefaultNamespace(ns.namespaceUri().toString());
        else
            out.writeNamespace(ns.namespaceUri().toString(), ns.prefix().toString());
    }
    // Attributes are left to the caller, so that an edit can change some of them; they have to be
    // written before anything else goes to the writer.
    out.writeStartElement(in.namespaceUri().toString(), in.name().toString());
}

// Copies XML token by token. edit() may write a start element its own way
// (returning true); atRootEnd() writes what goes last into the root element.
template <typename Edit, typename AtRootEnd>
QByteArray RewriteXml(const QByteArray& xml, Edit edit, AtRootEnd atRootEnd)
{
    // The depth given to edit() is 1 for the root element. When edit() returns true with the
    // reader still on the start element, it has replaced the start tag alone, and the content is
    // copied on as usual.
    QByteArray out;
    out.reserve(xml.size());
    QXmlStreamReader in(xml);
    QXmlStreamWriter writer(&out);
    int depth = 0;
    while (!in.atEnd()) {
        in.readNext();
        // Whatever was written so far is thrown away with the exception, so no caller sees half a
        // part.
        if (in.hasError())
            throw LeaveAsIs{};
        if (in.isStartElement()) {
            ++depth;
            // SharedTextCells reads on to the cell's end element and writes that end itself. The
            // end then never reaches the branch below, so its depth is taken back here; otherwise
            // the root's end would not be recognised.
            if (edit(in, writer, depth)) {
                // An edit that took the whole element is past its end.
                if (in.isEndElement())
                    --depth;
            } else {
                // Not writeCurrentToken: it declares the namespaces twice.
                WriteStartOf(in, writer);
                writer.writeAttributes(in.attributes());
            }
            // The start element is already written, so it must not reach writeCurrentToken below.
            continue;
        } else if (in.isEndElement() && --depth == 0) {
            // Runs before the root's end tag is copied, which makes what it writes the root's last
            // children.
            atRootEnd(writer);
        }
        writer.writeCurrentToken(in);
    }
    return out;
}

struct Relationship {
    QString id, type, target;
};

std::vector<Relationship> Relationships(const QByteArray& xml)
{
    std::vector<Relationship> found;
    QXmlStreamReader in(xml);
    while (!in.atEnd()) {
        in.readNext();
        if (in.isStartElement() && in.name() == u"Relationship") {
            const QXmlStreamAttributes a = in.attributes();
            // External targets lie outside the package and name no part of it.
            if (a.value(QLatin1String("TargetMode")) != u"External")
                found.push_back({a.value(QLatin1String("Id")).toString(), a.value(QLatin1String("Type")).toString(), a.value(QLatin1String("Target")).toString()});
        }
    }
    // The loop ends at an error just as at the end of the document, so the two are told apart
    // afterwards.
    if (in.hasError())
        throw LeaveAsIs{};
    return found;
}

// Relationships whose targets are package paths, made relative; nullopt
// when there is none.
std::optional<QByteArray> RelativeRelationships(const QByteArray& xml, const QString& relsName)
{
    bool changed = false;
    const QByteArray out = RewriteXml(
        xml,
        [&](QXmlStreamReader& in, QXmlStreamWriter& writer, int) {
            const QXmlStreamAttributes attributes = in.attributes();
            const QString target = attributes.value(QLatin1String("Target")).toString();
            // Returning false has the element copied as it is. A target starting with "//" names a
            // host in a URI reference, not a package path, so it is left alone like the external
            // ones.
            if (in.name() != u"Relationship" || !target.startsWith(u'/') || target.startsWith(QStringLiteral("//")) ||
                attributes.value(QLatin1String("TargetMode")) == u"External")
                return false;
            WriteStartOf(in, writer);
            for (const QXmlStreamAttribute& a : attributes) {
                // Attributes keep their order, and the Target without a namespace is the one
                // replaced.
                if (a.namespaceUri().isEmpty() && a.name() == u"Target")
                    writer.writeAttribute(QStringLiteral("Target"), RelativeTarget(relsName, target));
                else
                    writer.writeAttribute(a);
            }
            changed = true;
            return true;
        },
        [](QXmlStreamWriter&) {});
    // Without a change the copy is dropped, so the part keeps its original bytes.
    return changed ? std::optional(out) : std::nullopt;
}

// Inline text cells made shared-text cells, numbered on from first; their
// texts are appended to texts. Phonetic runs are not text of the cell.
std::optional<QByteArray> SharedTextCells(const QByteArray& xml, qint64 first, QStringList& texts)
{
    // Takes in the whole cell, start to end, and writes a new one: the same attributes with t set
    // to "s", and a v holding the text's number. texts keeps growing from one worksheet to the
    // next, so numbers run on through the package.
    bool changed = false;
    const QByteArray out = RewriteXml(
        xml,
        [&](QXmlStreamReader& in, QXmlStreamWriter& writer, int) {
            if (in.name() != u"c" || in.attributes().value(QLatin1String("t")) != u"inlineStr")
                return false;
            const QString ns = in.namespaceUri().toString();
            WriteStartOf(in, writer);
            for (const QXmlStreamAttribute& a : in.attributes()) {
                if (a.namespaceUri().isEmpty() && a.name() == u"t")
                    writer.writeAttribute(QStringLiteral("t"), QStringLiteral("s"));
                else
                    writer.writeAttribute(a);
            }
            QString text;
            // The names of the elements open inside the cell, outermost first; the cell itself is
            // not among them.
            QStringList open;
            // Nothing read in this loop is copied to the writer, so other children of the cell are
            // dropped.
            while (!in.atEnd()) {
                in.readNext();
                if (in.hasError())
                    throw LeaveAsIs{};
                if (in.isStartElement()) {
                    open.append(in.name().toString());
                } else if (in.isEndElement()) {
                    // An end element with nothing open is the cell's own. Leaving the reader on it
                    // is what RewriteXml expects after an edit that took a whole element.
                    if (open.isEmpty())
                        break;
                    open.removeLast();
                } else if (in.isCharacters() && !open.isEmpty() && open.last() == u"t" && open.first() == u"is" &&
                           !open.contains(QStringLiteral("rPh"))) {
                    // Several runs are joined: "ab" and "cd" in two runs of one cell give "abcd".
                    text += in.text();
                }
            }
            // Has to come before the append below: with first 5 and two texts collected so far,
            // this cell gets 7, which is where its text will stand in the finished table.
            writer.writeTextElement(ns, QStringLiteral("v"), QString::number(first + texts.size()));
            // Closes the cell, since its end token from the reader is not copied.
            writer.writeEndElement();
            texts.append(text);
            changed = true;
            return true;
        },
        [](QXmlStreamWriter&) {});
    return changed ? std::optional(out) : std::nullopt;
}

// Writes the texts in list order, on which the numbers given out by SharedTextCells depend.
void WriteTexts(QXmlStreamWriter& writer, const QString& ns, const QStringList& texts)
{
    for (const QString& text : texts) {
        writer.writeStartElement(ns, QStringLiteral("si"));
        writer.writeStartElement(ns, QStringLiteral("t"));
        // Keeps blanks at the start and end of a text, which XML readers may otherwise drop.
        writer.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        writer.writeCharacters(text);
        writer.writeEndElement();
        writer.writeEndElement();
    }
}

// The shared texts a table holds (its <si> elements, whatever it claims).
qint64 SharedTextCount(const QByteArray& xml)
{
    // The result is the number of the first text appended later: a table with 5 entries holds
    // numbers 0 to 4, so the next is 5.
    qint64 count = 0;
    int depth = 0;
    QXmlStreamReader in(xml);
    while (!in.atEnd()) {
        in.readNext();
        // The depth is raised for every start element, before the name is looked at. Testing the
        // name first would skip some of them and leave the depth wrong.
        if (in.isStartElement() && ++depth == 2 && in.name() == u"si")
            ++count;
        else if (in.isEndElement())
            --depth;
    }
    if (in.hasError())
        throw LeaveAsIs{};
    return count;
}

// The shared texts with texts appended; a new table when there is none.
QByteArray WithTexts(const std::optional<QByteArray>& table, const QStringList& texts)
{
    if (!table) {
        QByteArray out;
        QXmlStreamWriter writer(&out);
        writer.writeStartDocument();
        // Declared ahead of the element, so that the table and its entries are written without a
        // prefix.
        writer.writeDefaultNamespace(kSheetNs);
        writer.writeStartElement(kSheetNs, QStringLiteral("sst"));
        WriteTexts(writer, kSheetNs, texts);
        writer.writeEndDocument();
        return out;
    }
    // Filled when the root is met and used when the root ends, so the added entries share the
    // namespace of the table's own.
    QString ns;
    return RewriteXml(
        *table,
        [&](QXmlStreamReader& in, QXmlStreamWriter& writer, int depth) {
            // Only the root's start tag is changed; the existing entries are copied and keep their
            // numbers.
            if (depth != 1)
                return false;
            // The counts it claims would be wrong now; they are only hints.
            ns = in.namespaceUri().toString();
            WriteStartOf(in, writer);
            for (const QXmlStreamAttribute& a : in.attributes())
                if (!a.namespaceUri().isEmpty() || (a.name() != u"count" && a.name() != u"uniqueCount"))
                    writer.writeAttribute(a);
            return true;
        },
        [&](QXmlStreamWriter& writer) { WriteTexts(writer, ns, texts); });
}

// The relationships with one more, to the shared texts at target.
QByteArray WithSharedTexts(const QByteArray& xml, const QString& target)
{
    QStringList ids;
    for (const Relationship& r : Relationships(xml))
        ids.append(r.id);
    // Ids must be unique within a relationships part: if "rIdSharedTexts" is taken,
    // "rIdSharedTexts1" is tried, then 2 and so on.
    QString id = QStringLiteral("rIdSharedTexts");
    for (int n = 1; ids.contains(id); ++n)
        id = QStringLiteral("rIdSharedTexts%1").arg(n);
    QString ns;
    return RewriteXml(
        xml,
        [&](QXmlStreamReader& in, QXmlStreamWriter&, int depth) {
            // This edit writes nothing and returns false throughout; it is there to note the
            // root's namespace for the element added at the end.
            if (depth == 1)
                ns = in.namespaceUri().toString();
            return false;
        },
        [&](QXmlStreamWriter& writer) {
            // An empty element stays open for attributes until something else is written, so the
            // three that follow belong to it.
            writer.writeEmptyElement(ns, QStringLiteral("Relationship"));
            writer.writeAttribute(QStringLiteral("Id"), id);
            writer.writeAttribute(QStringLiteral("Type"), kSharedStringsType);
            writer.writeAttribute(QStringLiteral("Target"), target);
        });
}

// An open archive with rewritten parts laid over it. Read prefers a rewritten part, so later steps
// build on earlier ones, and the archive itself stays unchanged until StoreIn copies the parts
// into another one. The archive is borrowed and must stay open as long as Read is used.
class Package {
public:
    explicit Package(zip_t* archive) : m_archive(archive)
    {
        const zip_int64_t count = zip_get_num_entries(archive, 0);
        // Entries without a readable name are passed over. If two entries share a name, emplace
        // keeps the first.
        for (zip_int64_t i = 0; i < count; ++i)
            if (const char* name = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_RAW))
                m_index.emplace(QString::fromUtf8(name), zip_uint64_t(i));
    }
    QStringList Names() const
    {
        // Lists the archive's own parts in the map's sorted order; parts added through Write are
        // not among them.
        QStringList names;
        for (const auto& [name, index] : m_index)
            names.append(name);
        return names;
    }
    // Looks at added parts too, so that a new part's name clashes with neither kind.
    bool Has(const QString& name) const { return m_index.count(name) || m_changed.count(name); }
    // A part as it is now; nullopt when there is no such part.
    std::optional<QByteArray> Read(const QString& name)
    {
        if (const auto changed = m_changed.find(name); changed != m_changed.end())
            return changed->second;
        const auto found = m_index.find(name);
        if (found == m_index.end())
            return std::nullopt;
        // libzip unpacks as it reads, so a part is never held in full before it has been counted.
        std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(m_archive, found->second, 0));
        if (!file)
            throw LeaveAsIs{};
        QByteArray data;
        char buffer[64 * 1024];
        for (;;) {
            const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
            if (got < 0)
                throw LeaveAsIs{};
            // The normal way out: zip_fread gives 0 at the end of the part.
            if (got == 0)
                return data;
            m_unpacked += got;
            // Tested before the block is appended, so data does not grow past kMaxPartBytes. A
            // part of exactly that size still passes.
            if (data.size() + got > kMaxPartBytes || m_unpacked > kMaxUnpackedBytes)
                throw TooBigError{QStringLiteral("解压后部件“%1”超过 %2 字节，或所有部件超过 %3 字节。")
                                      .arg(name).arg(kMaxPartBytes).arg(kMaxUnpackedBytes)};
            data.append(buffer, qsizetype(got));
        }
    }
    void Write(const QString& name, QByteArray data) { m_changed[name] = std::move(data); }
    bool Changed() const { return !m_changed.empty(); }
    // Puts the changed parts into target, the same package opened for
    // writing; false when libzip refuses.
    bool StoreIn(zip_t* target) const
    {
        for (const auto& [name, data] : m_changed) {
            // The final 0 leaves the bytes in the ownership of m_changed, so this object has to
            // stay alive and unchanged until the target is closed.
            zip_source_t* source = zip_source_buffer(target, data.constData(), zip_uint64_t(data.size()), 0);
            if (!source)
                return false;
            const QByteArray rawName = name.toUtf8();
            const zip_int64_t found = zip_name_locate(target, rawName.constData(), ZIP_FL_ENC_RAW);
            // A part already there is replaced in its place and keeps its index; otherwise it is
            // added. Either call takes over the source when it succeeds.
            const zip_int64_t index = found >= 0 ? (zip_file_replace(target, zip_uint64_t(found), source, 0) == 0 ? found : -1)
                                                 : zip_file_add(target, rawName.constData(), source, ZIP_FL_ENC_UTF_8);
            if (index < 0) {
                // After a failed replace or add, the source is still ours to free.
                zip_source_free(source);
                return false;
            }
            // Stored without compression: the package exists only in memory until liborcus reads
            // it.
            zip_set_file_compression(target, zip_uint64_t(index), ZIP_CM_STORE, 0);
        }
        return true;
    }

private:
    zip_t* m_archive;
    std::map<QString, zip_uint64_t> m_index;
    // Kept until the archive is written: libzip reads them then.
    std::map<QString, QByteArray> m_changed;
    // Counts every unpacking, so a part unpacked twice counts twice; a part served from m_changed
    // adds nothing.
    qint64 m_unpacked = 0;
};

// Makes the changes a package needs in it; whether there were any.
bool Normalise(Package& package)
{
    // The order matters: targets are made relative first, so the workbook's relationships read
    // further down already contain that change, and the shared-text relationship is added on top
    // of it. Names come from the index, so reading them always finds a part.
    const QStringList names = package.Names();
    for (const QString& name : names) {
        if (!name.endsWith(QStringLiteral(".rels")))
            continue;
        if (const auto relative = RelativeRelationships(*package.Read(name), name))
            package.Write(name, *relative);
    }
    // The workbook, its relationships and its shared texts.
    QString workbook;
    if (const auto root = package.Read(QStringLiteral("_rels/.rels")))
        for (const Relationship& r : Relationships(*root))
            if (r.type == kOfficeDocumentType)
                workbook = Resolve({}, r.target);
    // For an empty workbook name this comes out as "_rels/.rels", which may well exist; the test
    // below therefore asks for the workbook as well as for its relationships.
    const QString workbookRels = RelationshipsOf(workbook);
    const std::optional<QByteArray> rels = package.Read(workbookRels);
    if (workbook.isEmpty() || !rels)
        return package.Changed();
    QString table;
    for (const Relationship& r : Relationships(*rels))
        if (r.type == kSharedStringsType)
            table = Resolve(Folder(workbook), r.target);
    // A table that is named but not there counts as having no texts. A new one is then written
    // under that name, and the relationship already in place serves it.
    const std::optional<QByteArray> tableXml = table.isEmpty() ? std::nullopt : package.Read(table);
    const qint64 first = tableXml ? SharedTextCount(*tableXml) : 0;

    QStringList texts;
    for (const QString& name : names) {
        if (!name.endsWith(QStringLiteral(".xml")) || name == table)
            continue;
        const QByteArray xml = *package.Read(name);
        // A cheap search of the bytes saves parsing parts without inline texts. A hit elsewhere in
        // the part does no harm, since SharedTextCells then reports no change.
        if (!xml.contains("inlineStr"))
            continue;
        if (const auto cells = SharedTextCells(xml, first, texts))
            package.Write(name, *cells);
    }
    // Every cell rewritten appends one text, even an empty one, so an empty list means that no
    // cell was changed.
    if (texts.isEmpty())
        return package.Changed();
    // The new table goes beside the workbook under a name not yet taken, so the bare file name is
    // also the relationship's target.
    if (table.isEmpty()) {
        QString file = QStringLiteral("sharedStrings.xml");
        for (int n = 1; package.Has(Folder(workbook) + file); ++n)
            file = QStringLiteral("sharedStrings%1.xml").arg(n);
        table = Folder(workbook) + file;
        package.Write(workbookRels, WithSharedTexts(*rels, file));
    }
    package.Write(table, WithTexts(tableXml, texts));
    return true;
}

// The package liborcus reads: the bytes as they are, or rewritten as above.
QByteArray ReadablePackage(const QByteArray& bytes)
{
    // Looked at read-only over the bytes themselves.
    zip_source_t* raw = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, nullptr);
    // Throughout this function, a step that fails hands the original bytes on, and liborcus then
    // reports on those.
    if (!raw)
        return bytes;
    // On success the archive owns the source, else it is ours to free.
    std::unique_ptr<zip_t, ZipCloser> reading(zip_open_from_source(raw, ZIP_RDONLY, nullptr));
    if (!reading) {
        zip_source_free(raw);
        return bytes;
    }
    Package package(reading.get());
    // LeaveAsIs ends here, while a TooBigError passes on to ReadXlsxCells and refuses the
    // workbook.
    try {
        if (!Normalise(package))
            return bytes;
    } catch (const LeaveAsIs&) {
        return bytes;
    }

    // Written over a copy libzip owns: the buffer it writes to must be its own.
    void* copy = std::malloc(size_t(bytes.size()));
    if (!copy)
        throw std::bad_alloc();
    // A plain malloc block is needed because the source made from it below is told to free it,
    // which libzip does with free().
    std::memcpy(copy, bytes.constData(), size_t(bytes.size()));
    zip_source_t* writable = zip_source_buffer_create(copy, zip_uint64_t(bytes.size()), 1, nullptr);
    if (!writable) {
        std::free(copy);
        return bytes;
    }
    // Our own hold on the source, released on every way out from here.
    std::unique_ptr<zip_source_t, ZipSourceFreer> kept(writable);
    zip_t* opened = zip_open_from_source(writable, 0, nullptr);
    if (!opened)
        return bytes;
    // The archive drops its hold on the source when it is closed; ours stays
    // to read the rewritten package from.
    zip_source_keep(writable);
    std::unique_ptr<zip_t, ZipCloser> writing(opened);
    // zip_close does the actual writing and reads the changed parts out of package, which is still
    // alive here. When either call fails, the archive stays open and writing discards it.
    if (!package.StoreIn(opened) || zip_close(opened) != 0)
        return bytes;
    // A successful zip_close has already freed the archive, so discarding it again must be
    // prevented.
    writing.release();
    // After the close the source holds the rewritten package, which is read back from its start.
    if (zip_source_open(writable) != 0)
        return bytes;
    QByteArray out;
    char buffer[64 * 1024];
    zip_int64_t got = 0;
    while ((got = zip_source_read(writable, buffer, sizeof buffer)) > 0)
        out.append(buffer, qsizetype(got));
    zip_source_close(writable);
    return got < 0 ? bytes : out;
}

// The rows the worksheets declare (their <dimension> element, near the
// start of each part), for progress only: nothing else trusts it.
qint64 DeclaredRows(const QByteArray& bytes)
{
    zip_source_t* raw = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, nullptr);
    if (!raw)
        return 0;
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open_from_source(raw, ZIP_RDONLY, nullptr));
    if (!archive) {
        zip_source_free(raw);
        return 0;
    }
    qint64 rows = 0;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive.get(), zip_uint64_t(i), ZIP_FL_ENC_RAW);
        // 14 is the length of "xl/worksheets/". Names with a further slash are passed over, which
        // leaves out the sheets' own relationships folder.
        if (!name || std::strncmp(name, "xl/worksheets/", 14) != 0 || std::strchr(name + 14, '/') ||
            !QByteArray(name).endsWith(".xml"))
            continue;
        std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive.get(), zip_uint64_t(i), 0));
        // Only the first 4096 unpacked bytes are looked at; a sheet whose dimension is not in them
        // adds nothing to the count.
        char head[4096];
        const zip_int64_t got = file ? zip_fread(file.get(), head, sizeof head) : -1;
        if (got <= 0)
            continue;
        const QByteArray start(head, qsizetype(got));
        qsizetype at = start.indexOf("<dimension ref=\"");
        if (at < 0)
            continue;
        // Steps over the 16 characters just found, up to the address after the quote.
        at += 16;
        const qsizetype end = start.indexOf('"', at);
        if (end < 0)
            continue;
        const QByteArray ref = start.mid(at, end - at);
        // "A1:T100001" gives "T100001". Without a colon lastIndexOf is -1, so the whole address is
        // taken.
        const QByteArray last = ref.mid(ref.lastIndexOf(':') + 1);
        // The row number ends the address ("T100001").
        qsizetype digits = 0;
        while (digits < last.size() && std::isdigit(static_cast<unsigned char>(last[last.size() - 1 - digits])))
            ++digits;
        // "T100001" ends in six digits and adds 100,001. No digits, or more than a qint64 holds,
        // adds 0, and the cap keeps one sheet from claiming more rows than the format has.
        rows += std::min<qint64>(last.right(digits).toLongLong(), kMaxXlsxRows);
    }
    return rows;
}

// Every cell read passes here: its position is checked against the format
// and the grid's limits, the cells of the whole workbook are counted, and
// the rows reached are told to the sink.
class Cells {
public:
    Cells(XlsxCellSink& sink, qint64 declaredRows) : m_sink(sink), m_declared(declaredRows) {}

    // Has to be called before the cell's value goes to Sink(): it is what chooses the sheet there,
    // and it throws before a refused cell gets through.
    void Add(const QString& sheetName, int sheet, long row, long col)
    {
        // The format is asked first: 0-based row 1,048,576 cannot exist and means damage, while
        // row 1,000,000 is valid in a workbook and is refused as too big below.
        if (row < 0 || col < 0 || row >= kMaxXlsxRows || col >= kMaxXlsxCols)
            throw DamagedError{QStringLiteral("工作表“%1”有单元格在不存在的位置（第 %2 行第 %3 列）。")
                                   .arg(sheetName).arg(qint64(row) + 1).arg(qint64(col) + 1)};
        if (row >= kMaxRows || col >= kMaxCols)
            throw TooBigError{QStringLiteral("工作表“%1”有单元格在第 %2 行第 %3 列。%4")
                                  .arg(sheetName).arg(row + 1).arg(col + 1).arg(SheetLimitsText())};
        // Counts calls, so a position given twice counts twice.
        if (++m_count > kMaxCells)
            throw TooBigError{QStringLiteral("单元格超过 %1 个。").arg(kMaxCells)};
        if (sheet != m_sheet) {
            m_sheet = sheet;
            // Forgets the row as well, so that a new sheet beginning in the row where the last one
            // ended is still reported.
            m_row = -1;
            m_sink.ChooseSheet(sheet);
        }
        // Counts changes of row, not distinct rows: cells in rows 5, 5, 6 make two reports, and
        // coming back to row 5 makes a third.
        if (row != m_row) {
            m_row = row;
            m_sink.Rows(++m_rows, m_declared);
        }
    }
    XlsxCellSink& Sink() { return m_sink; }

private:
    XlsxCellSink& m_sink;
    qint64 m_declared;
    qint64 m_count = 0;
    qint64 m_rows = 0;
    // Starts at -1, which no real sheet has, so the first cell always chooses its sheet.
    int m_sheet = -1;
    long m_row = -1;
};

// Kept as UTF-8: the sink takes texts as they are in the file.
class SharedStrings final : public ss::iface::import_shared_strings {
public:
    // A text's place in this vector is the id that cells refer to, so texts are only ever added at
    // the end.
    std::vector<std::string> strings;

    size_t append(std::string_view s) override
    {
        strings.emplace_back(s);
        return strings.size() - 1;
    }
    // Does not look for an equal text: returning an earlier id would put later ids out of step
    // with the file's numbering.
    size_t add(std::string_view s) override { return append(s); }
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    // Runs are joined into one text, and the font settings above are dropped.
    void append_segment(std::string_view s) override { m_segments += s; }
    size_t commit_segments() override
    {
        strings.push_back(std::move(m_segments));
        // A moved-from string has no defined content, so it is emptied before the next text's runs
        // are added.
        m_segments.clear();
        return strings.size() - 1;
    }

private:
    std::string m_segments;
};

// A formula cell keeps the result the workbook stored with it.
class XlsxFormula final : public ss::iface::import_formula {
public:
    XlsxFormula(const QString& name, int sheet, Cells& cells) : m_name(name), m_sheet(sheet), m_cells(cells) {}
    // Starts a new cell; clearing the kind keeps the previous cell's result from being written
    // here.
    void set_position(ss::row_t row, ss::col_t col) override
    {
        m_row = row;
        m_col = col;
        m_kind = None;
    }
    void set_formula(ss::formula_grammar_t, std::string_view) override {}
    void set_shared_formula_index(size_t) override {}
    void set_result_string(std::string_view value) override
    {
        // Copied, because the text is not used until commit() and the view may be gone by then.
        m_text.assign(value);
        m_kind = Text;
    }
    void set_result_value(double value) override
    {
        m_number = value;
        // A result that is not finite counts as none, so commit() writes no cell for it.
        m_kind = std::isfinite(value) ? Number : None;
    }
    void set_result_bool(bool value) override { set_result_value(value ? 1 : 0); }
    void set_result_empty() override {}
    void commit() override
    {
        // A formula stored without a result leaves its cell empty; nothing is calculated here.
        if (m_kind == None)
            return;
        m_cells.Add(m_name, m_sheet, m_row, m_col);
        if (m_kind == Number)
            m_cells.Sink().Number(int(m_row), int(m_col), m_number);
        else
            m_cells.Sink().Text(int(m_row), int(m_col), m_text);
        // A second commit() without a new result then writes nothing.
        m_kind = None;
    }

private:
    enum Kind { None, Number, Text };
    // Refers to the name held by the owning XlsxSheet, so that sheet must stay where it is in
    // memory.
    const QString& m_name;
    int m_sheet;
    Cells& m_cells;
    long m_row = 0, m_col = 0;
    Kind m_kind = None;
    double m_number = 0;
    std::string m_text;
};

class XlsxSheet final : public ss::iface::import_sheet {
public:
    XlsxSheet(QString name, int index, const SharedStrings& strings, Cells& cells)
        : m_name(std::move(name)), m_index(index), m_strings(strings), m_cells(cells), m_formula(m_name, index, cells) {}

    const QString& Name() const { return m_name; }
    ss::iface::import_formula* get_formula() override { return &m_formula; }
    // Kept as text just as it came, even when it looks like a number.
    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override
    {
        m_cells.Add(m_name, m_index, row, col);
        m_cells.Sink().Text(int(row), int(col), s);
    }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t index) override
    {
        // Checked before the lookup, since an id from the file may point past the end of the
        // table.
        if (index >= m_strings.strings.size())
            throw DamagedError{QStringLiteral("工作表“%1”引用了不存在的共享文本 %2。").arg(m_name).arg(index)};
        m_cells.Add(m_name, m_index, row, col);
        m_cells.Sink().Text(int(row), int(col), m_strings.strings[index]);
    }
    void set_value(ss::row_t row, ss::col_t col, double value) override
    {
        // Left out before Add, so such a value counts neither as a cell nor as a row reached.
        if (!std::isfinite(value))
            return;
        m_cells.Add(m_name, m_index, row, col);
        m_cells.Sink().Number(int(row), int(col), value);
    }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override { set_value(row, col, value ? 1 : 0); }
    void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int hour, int minute,
                       double second) override
    {
        QString text = QStringLiteral("%1-%2-%3").arg(year, 4, 10, QLatin1Char('0'))
                           .arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'));
        // The time is added only when it is not midnight: 5 March 2024 gives "2024-03-05", and at
        // 14:30:15.7 "2024-03-05 14:30:15", the fraction being cut off.
        if (hour || minute || second > 0)
            text += QStringLiteral(" %1:%2:%3").arg(hour, 2, 10, QLatin1Char('0'))
                        .arg(minute, 2, 10, QLatin1Char('0')).arg(int(second), 2, 10, QLatin1Char('0'));
        m_cells.Add(m_name, m_index, row, col);
        // Needs a name of its own: the view passed on points into it and must stay valid during
        // the call.
        const QByteArray utf8 = text.toUtf8();
        m_cells.Sink().Text(int(row), int(col), std::string_view(utf8.constData(), size_t(utf8.size())));
    }
    void set_format(ss::row_t, ss::col_t, size_t) override {}
    void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, size_t) override {}
    void fill_down_cells(ss::row_t, ss::col_t, ss::row_t) override {}
    // Gives the format's full size, not that of the content; Cells::Add applies the grid's
    // narrower limits.
    ss::range_size_t get_sheet_size() const override { return {kMaxXlsxRows, kMaxXlsxCols}; }

private:
    QString m_name;
    int m_index;
    const SharedStrings& m_strings;
    Cells& m_cells;
    // Declared after m_name, m_index and m_cells and built from the same values; it keeps a
    // reference to m_name, which therefore has to be initialised before it.
    XlsxFormula m_formula;
};

// Turns addresses such as "$AB$12" into 0-based positions and throws std::invalid_argument for
// anything else. If that reaches ReadXlsxCells, the workbook counts as damaged.
class Resolver final : public ss::iface::import_reference_resolver {
public:
    ss::src_address_t resolve_address(std::string_view address) override
    {
        ss::src_address_t result{0, 0, 0};
        size_t i = 0;
        auto skipDollar = [&] {
            if (i < address.size() && address[i] == '$')
                ++i;
        };
        skipDollar();
        long col = 0;
        size_t letters = 0;
        for (; i < address.size() && std::isalpha(static_cast<unsigned char>(address[i])); ++i, ++letters) {
            // Letters are digits of base 26 running from 1 to 26: "AB" is 1 x 26 + 2 = 28, so
            // column 27 when counted from 0. The last one allowed, "XFD", is 16,384.
            col = col * 26 + (std::toupper(static_cast<unsigned char>(address[i])) - 'A' + 1);
            // Tested after each letter, so a long run of letters cannot overflow col; the row
            // digits below are treated the same way.
            if (col > kMaxXlsxCols)
                throw std::invalid_argument("column out of range");
        }
        skipDollar();
        long row = 0;
        size_t digits = 0;
        for (; i < address.size() && std::isdigit(static_cast<unsigned char>(address[i])); ++i, ++digits) {
            row = row * 10 + (address[i] - '0');
            if (row > kMaxXlsxRows)
                throw std::invalid_argument("row out of range");
        }
        // Rejects "AB" (no digits), "12" (no letters), "B3x" (something left over) and "A0" (rows
        // start at 1).
        if (!letters || !digits || i != address.size() || row < 1)
            throw std::invalid_argument("not a cell address");
        result.row = ss::row_t(row - 1);
        result.column = ss::col_t(col - 1);
        return result;
    }
    ss::src_range_t resolve_range(std::string_view range) override
    {
        const size_t colon = range.find(':');
        // A single address is the range from that cell to itself.
        if (colon == std::string_view::npos) {
            const ss::src_address_t a = resolve_address(range);
            return {a, a};
        }
        return {resolve_address(range.substr(0, colon)), resolve_address(range.substr(colon + 1))};
    }
};


// What liborcus calls into. It owns the texts, the cell counter and the sheets; the sheets keep
// references to the first two, so the factory must stay in one place while the library works.
class Factory final : public ss::iface::import_factory {
public:
    Factory(XlsxCellSink& sink, qint64 declaredRows) : m_sink(sink), m_cells(sink, declaredRows) {}

    ss::iface::import_shared_strings* get_shared_strings() override { return &m_strings; }
    ss::iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override
    {
        return &m_resolver;
    }
    ss::iface::import_sheet* append_sheet(ss::sheet_t index, std::string_view name) override
    {
        // Sheets have to arrive in order, so that an index in m_sheets is also the sheet's number
        // in the sink.
        if (index != ss::sheet_t(m_sheets.size()))
            return nullptr;
        if (m_sheets.size() >= size_t(Grid::kMaxSheets))
            throw TooBigError{QStringLiteral("工作表超过 %1 个。").arg(Grid::kMaxSheets)};
        // The sink learns of the sheet before any cell of it can arrive.
        m_sink.AddSheet(name);
        m_sheets.push_back(std::make_unique<XlsxSheet>(QString::fromUtf8(name.data(), qsizetype(name.size())),
                                                       int(index), m_strings, m_cells));
        return m_sheets.back().get();
    }
    ss::iface::import_sheet* get_sheet(std::string_view name) override
    {
        const QString wanted = QString::fromUtf8(name.data(), qsizetype(name.size()));
        // Names are compared exactly, and of two equal ones the first is given.
        for (const auto& sheet : m_sheets)
            if (sheet->Name() == wanted)
                return sheet.get();
        return nullptr;
    }
    ss::iface::import_sheet* get_sheet(ss::sheet_t index) override
    {
        return index >= 0 && size_t(index) < m_sheets.size() ? m_sheets[size_t(index)].get() : nullptr;
    }
    void finalize() override {}

private:
    XlsxCellSink& m_sink;
    SharedStrings m_strings;
    Resolver m_resolver;
    Cells m_cells;
    // Held by pointer, so the addresses given to the library stay valid as the vector grows.
    std::vector<std::unique_ptr<XlsxSheet>> m_sheets;
};

}  // namespace

ReadResult ReadXlsxCells(const QByteArray& bytes, XlsxCellSink& sink)
{
    try {
        // Counts rows on the original bytes; the rewriting does not touch the dimension it looks
        // for. The factory is declared before the reader, so it outlives it.
        Factory factory(sink, DeclaredRows(bytes));
        orcus::orcus_xlsx reader(&factory);
        const QByteArray package = ReadablePackage(bytes);
        // The view points into package, which therefore has to live until the read is done.
        reader.read_stream(std::string_view(package.constData(), size_t(package.size())));
    } catch (const DamagedError& e) {
        // DamagedError and TooBigError do not derive from std::exception, so each needs a handler
        // of its own.
        return Damaged(e.detail);
    } catch (const TooBigError& e) {
        return TooBig(e.detail);
    } catch (const std::bad_alloc&) {
        // Has to stand before the std::exception handler, which would catch it too and report
        // damage instead.
        return TooBig(QStringLiteral("读取时内存不足。"));
    } catch (const std::exception& e) {
        const QString what = QString::fromUtf8(e.what()).trimmed();
        // An exception without a message still gives the user a reason.
        return Damaged(what.isEmpty() ? QStringLiteral("文件内容不完整或结构有误。") : what);
    }
    // The sheets stay empty, since the cells have gone to the sink.
    ReadResult result;
    result.ok = true;
    return result;
}

ReadResult ReadXlsxCells(const QByteArray& bytes)
{
    // The same hand-over the helper writes, decoded as the program does.
    QByteArray handOver;
    // Collects the records in memory; since this always returns true, no flush fails.
    HandOverWriter writer([&](const char* data, qint64 size) {
        handOver.append(data, qsizetype(size));
        return true;
    });
    // The read runs first, as End's argument, and fills the writer; End then adds its outcome. A
    // refusal thus goes through the hand-over too and comes back out of DecodeCells.
    writer.End(ReadXlsxCells(bytes, writer));
    ReadResult result;
    QString detail;
    if (!DecodeCells(handOver, result, &detail))
        return Damaged(detail);
    return result;
}

GridDocumentResult ImportExcel(const QString& path, GridModel& target, const XlsxReaderOptions& options)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {false, QStringLiteral("无法打开 Excel 文件：%1（%2）").arg(path, file.errorString())};
    // The content decides, not the file name's ending. A file shorter than a signature matches
    // neither and is refused below.
    const QByteArray head = file.read(8);
    // Closed before the chosen reader opens the file again by its path.
    file.close();
    ReadResult read;
    if (head.startsWith("PK\x03\x04"))
        read = ReadXlsxInHelper(path, options);
    else if (head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        read = ReadXlsCells(path);
    else
        return {false, DamagedExcelText(QStringLiteral("不是 .xls 或 .xlsx 工作簿。（%1）").arg(path))};
    return BuildModelFromFile(read, target, path);
}

}  // namespace GridImport
