#include "controls/grid/GridImport.h"

#include "controls/grid/GridModel.h"

#include <freexl.h>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>

#include <QFile>

#include <cctype>
#include <cmath>
#include <deque>
#include <exception>
#include <memory>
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

ReadResult Damaged(const QString& detail)
{
    ReadResult r;
    r.detail = detail;
    r.error = DamagedExcelText(detail);
    return r;
}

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
        int rows = std::max(sheet.rows, 0), cols = std::max(sheet.cols, 0);
        for (const Cell& c : sheet.cells) {
            if (c.row < 0 || c.col < 0 || c.row >= kMaxRows || c.col >= kMaxCols)
                return {false, QStringLiteral("文件太大，表格放不下：工作表“%1”有单元格在第 %2 行第 %3 列。%4")
                                   .arg(sheet.name).arg(qint64(c.row) + 1).arg(qint64(c.col) + 1).arg(SheetLimitsText())};
            rows = std::max(rows, c.row + 1);
            cols = std::max(cols, c.col + 1);
        }
        const qint64 cells = GridCells(rows, cols);
        total += cells;
        if (rows > kMaxRows || cols > kMaxCols || rows + 1 > Grid::kMaxRows || cols + 1 > Grid::kMaxCols ||
            cells > Grid::kMaxCellsPerSheet || total > kMaxCells)
            return {false, QStringLiteral("文件太大，表格放不下：工作表“%1”有 %2 行 %3 列，所有工作表共 %4 个单元格。%5")
                               .arg(sheet.name).arg(rows).arg(cols).arg(total).arg(SheetLimitsText())};
    }

    GridModel fresh;
    fresh.EnableUndo(false);
    if (read.sheets.size() > 1 && !fresh.InsertSheets(1, int(read.sheets.size()) - 1))
        return {false, QStringLiteral("无法建立 %1 个工作表。").arg(read.sheets.size())};
    for (int s = 0; s < int(read.sheets.size()); ++s) {
        const Sheet& sheet = read.sheets[size_t(s)];
        int rows = std::max(sheet.rows, 0), cols = std::max(sheet.cols, 0);
        for (const Cell& c : sheet.cells) {
            rows = std::max(rows, c.row + 1);
            cols = std::max(cols, c.col + 1);
        }
        if (!sheet.name.isEmpty())
            fresh.SetSheetName(s, sheet.name);
        // Within the limits checked above; a refusal here would lose cells.
        if (!fresh.SetRows(rows + 1, s) || !fresh.SetCols(cols + 1, s))
            return {false, QStringLiteral("文件太大，表格放不下：工作表“%1”有 %2 行 %3 列。").arg(sheet.name).arg(rows).arg(cols)};
        for (const Cell& c : sheet.cells) {
            if (c.isNumber)
                fresh.SetCellNumber(c.col + 1, c.row + 1, s, c.number);
            else if (!c.text.isEmpty())
                fresh.SetCellText(c.col + 1, c.row + 1, s, c.text);
        }
    }
    fresh.SetCurrentSheet(0);
    fresh.SetModified(false);
    target.SwapContents(fresh);
    return {true, {}};
}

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

ReadResult ReadXlsCells(const QString& path)
{
    const void* handle = nullptr;
    const QByteArray name = QFile::encodeName(path);
    const int opened = freexl_open(name.constData(), &handle);
    // FreeXL wants its handle closed even when opening failed.
    std::unique_ptr<const void, int (*)(const void*)> closer(handle, freexl_close);
    if (opened != FREEXL_OK || !handle)
        return Damaged(QStringLiteral("FreeXL 无法打开它（错误 %1）。").arg(opened));

    unsigned int sheetCount = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK)
        return Damaged(QStringLiteral("工作表目录无法读取。"));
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
        if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(s), &sheetName) == FREEXL_OK && sheetName)
            d.name = QString::fromUtf8(sheetName);
        if (freexl_select_active_worksheet(handle, static_cast<unsigned short>(s)) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle, &d.rows, &d.cols) != FREEXL_OK)
            return Damaged(QStringLiteral("工作表“%1”无法读取。").arg(d.name));
        if (d.rows > kMaxXlsRows || d.cols > kMaxXlsCols)
            return Damaged(QStringLiteral("工作表“%1”声称有 %2 行 %3 列，超过 .xls 文件的上限。").arg(d.name).arg(d.rows).arg(d.cols));
        total += GridCells(d.rows, d.cols);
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
        if (freexl_select_active_worksheet(handle, static_cast<unsigned short>(s)) != FREEXL_OK)
            return Damaged(QStringLiteral("工作表“%1”无法读取。").arg(sheet.name));
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK)
                    return Damaged(QStringLiteral("工作表“%1”第 %2 行第 %3 列的单元格无法读取。").arg(sheet.name).arg(r + 1).arg(c + 1));
                Cell cell{int(r), int(c), false, 0, {}};
                switch (value.type) {
                case FREEXL_CELL_INT:
                    cell.isNumber = true;
                    cell.number = value.value.int_value;
                    break;
                case FREEXL_CELL_DOUBLE:
                    if (!std::isfinite(value.value.double_value))
                        continue;
                    cell.isNumber = true;
                    cell.number = value.value.double_value;
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    if (!value.value.text_value)
                        continue;
                    cell.text = QString::fromUtf8(value.value.text_value);
                    break;
                default:
                    continue;
                }
                sheet.cells.push_back(std::move(cell));
            }
        }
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

// Every cell read passes here: its position is checked against the format
// and the grid's limits, and the cells of the whole workbook are counted.
class Cells {
public:
    void Add(Sheet& sheet, Cell cell)
    {
        if (cell.row < 0 || cell.col < 0 || cell.row >= kMaxXlsxRows || cell.col >= kMaxXlsxCols)
            throw DamagedError{QStringLiteral("工作表“%1”有单元格在不存在的位置（第 %2 行第 %3 列）。")
                                   .arg(sheet.name).arg(qint64(cell.row) + 1).arg(qint64(cell.col) + 1)};
        if (cell.row >= kMaxRows || cell.col >= kMaxCols)
            throw TooBigError{QStringLiteral("工作表“%1”有单元格在第 %2 行第 %3 列。%4")
                                  .arg(sheet.name).arg(cell.row + 1).arg(cell.col + 1).arg(SheetLimitsText())};
        if (++m_count > kMaxCells)
            throw TooBigError{QStringLiteral("单元格超过 %1 个。").arg(kMaxCells)};
        sheet.rows = std::max(sheet.rows, cell.row + 1);
        sheet.cols = std::max(sheet.cols, cell.col + 1);
        sheet.cells.push_back(std::move(cell));
    }

private:
    qint64 m_count = 0;
};

class SharedStrings final : public ss::iface::import_shared_strings {
public:
    std::vector<QString> strings;

    size_t append(std::string_view s) override
    {
        strings.push_back(QString::fromUtf8(s.data(), qsizetype(s.size())));
        return strings.size() - 1;
    }
    size_t add(std::string_view s) override { return append(s); }
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void append_segment(std::string_view s) override { m_segments += QString::fromUtf8(s.data(), qsizetype(s.size())); }
    size_t commit_segments() override
    {
        strings.push_back(m_segments);
        m_segments.clear();
        return strings.size() - 1;
    }

private:
    QString m_segments;
};

// A formula cell keeps the result the workbook stored with it.
class XlsxFormula final : public ss::iface::import_formula {
public:
    XlsxFormula(Sheet& sheet, Cells& cells) : m_sheet(sheet), m_cells(cells) {}
    void set_position(ss::row_t row, ss::col_t col) override
    {
        m_cell = Cell{int(row), int(col), false, 0, {}};
        m_has = false;
    }
    void set_formula(ss::formula_grammar_t, std::string_view) override {}
    void set_shared_formula_index(size_t) override {}
    void set_result_string(std::string_view value) override
    {
        m_cell.text = QString::fromUtf8(value.data(), qsizetype(value.size()));
        m_has = true;
    }
    void set_result_value(double value) override
    {
        m_cell.isNumber = true;
        m_cell.number = value;
        m_has = std::isfinite(value);
    }
    void set_result_bool(bool value) override { set_result_value(value ? 1 : 0); }
    void set_result_empty() override {}
    void commit() override
    {
        if (m_has)
            m_cells.Add(m_sheet, m_cell);
        m_has = false;
    }

private:
    Sheet& m_sheet;
    Cells& m_cells;
    Cell m_cell;
    bool m_has = false;
};

class XlsxSheet final : public ss::iface::import_sheet {
public:
    XlsxSheet(Sheet& sheet, const SharedStrings& strings, Cells& cells)
        : m_sheet(sheet), m_strings(strings), m_cells(cells), m_formula(sheet, cells) {}

    ss::iface::import_formula* get_formula() override { return &m_formula; }
    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override
    {
        Add(row, col, false, 0, QString::fromUtf8(s.data(), qsizetype(s.size())));
    }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t index) override
    {
        if (index >= m_strings.strings.size())
            throw DamagedError{QStringLiteral("工作表“%1”引用了不存在的共享文本 %2。").arg(m_sheet.name).arg(index)};
        Add(row, col, false, 0, m_strings.strings[index]);
    }
    void set_value(ss::row_t row, ss::col_t col, double value) override
    {
        if (std::isfinite(value))
            Add(row, col, true, value, {});
    }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override { set_value(row, col, value ? 1 : 0); }
    void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int hour, int minute,
                       double second) override
    {
        QString text = QStringLiteral("%1-%2-%3").arg(year, 4, 10, QLatin1Char('0'))
                           .arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'));
        if (hour || minute || second > 0)
            text += QStringLiteral(" %1:%2:%3").arg(hour, 2, 10, QLatin1Char('0'))
                        .arg(minute, 2, 10, QLatin1Char('0')).arg(int(second), 2, 10, QLatin1Char('0'));
        Add(row, col, false, 0, text);
    }
    void set_format(ss::row_t, ss::col_t, size_t) override {}
    void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, size_t) override {}
    void fill_down_cells(ss::row_t, ss::col_t, ss::row_t) override {}
    ss::range_size_t get_sheet_size() const override { return {kMaxXlsxRows, kMaxXlsxCols}; }

private:
    void Add(ss::row_t row, ss::col_t col, bool isNumber, double number, QString text)
    {
        m_cells.Add(m_sheet, Cell{int(row), int(col), isNumber, number, std::move(text)});
    }

    Sheet& m_sheet;
    const SharedStrings& m_strings;
    Cells& m_cells;
    XlsxFormula m_formula;
};

// Cell addresses of the "A1" kind, as the workbook's sheets name their
// ranges ("$A$1", "B2:C3"); always on the first sheet.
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
            col = col * 26 + (std::toupper(static_cast<unsigned char>(address[i])) - 'A' + 1);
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
        if (!letters || !digits || i != address.size() || row < 1)
            throw std::invalid_argument("not a cell address");
        result.row = ss::row_t(row - 1);
        result.column = ss::col_t(col - 1);
        return result;
    }
    ss::src_range_t resolve_range(std::string_view range) override
    {
        const size_t colon = range.find(':');
        if (colon == std::string_view::npos) {
            const ss::src_address_t a = resolve_address(range);
            return {a, a};
        }
        return {resolve_address(range.substr(0, colon)), resolve_address(range.substr(colon + 1))};
    }
};

class Factory final : public ss::iface::import_factory {
public:
    ss::iface::import_shared_strings* get_shared_strings() override { return &m_strings; }
    ss::iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override
    {
        return &m_resolver;
    }
    ss::iface::import_sheet* append_sheet(ss::sheet_t index, std::string_view name) override
    {
        if (index != ss::sheet_t(m_sheets.size()))
            return nullptr;
        if (m_sheets.size() >= size_t(Grid::kMaxSheets))
            throw TooBigError{QStringLiteral("工作表超过 %1 个。").arg(Grid::kMaxSheets)};
        Sheet& read = m_readSheets.emplace_back();
        read.name = QString::fromUtf8(name.data(), qsizetype(name.size()));
        m_sheets.push_back(std::make_unique<XlsxSheet>(read, m_strings, m_cells));
        return m_sheets.back().get();
    }
    ss::iface::import_sheet* get_sheet(std::string_view name) override
    {
        const QString wanted = QString::fromUtf8(name.data(), qsizetype(name.size()));
        for (size_t i = 0; i < m_readSheets.size(); ++i)
            if (m_readSheets[i].name == wanted)
                return m_sheets[i].get();
        return nullptr;
    }
    ss::iface::import_sheet* get_sheet(ss::sheet_t index) override
    {
        return index >= 0 && size_t(index) < m_sheets.size() ? m_sheets[size_t(index)].get() : nullptr;
    }
    void finalize() override {}

    std::vector<Sheet> Take()
    {
        return {std::make_move_iterator(m_readSheets.begin()), std::make_move_iterator(m_readSheets.end())};
    }

private:
    SharedStrings m_strings;
    Resolver m_resolver;
    Cells m_cells;
    // A deque keeps each sheet where the importers point at it.
    std::deque<Sheet> m_readSheets;
    std::vector<std::unique_ptr<XlsxSheet>> m_sheets;
};

}  // namespace

ReadResult ReadXlsxCells(const QByteArray& bytes)
{
    Factory factory;
    try {
        orcus::orcus_xlsx reader(&factory);
        reader.read_stream(std::string_view(bytes.constData(), size_t(bytes.size())));
    } catch (const DamagedError& e) {
        return Damaged(e.detail);
    } catch (const TooBigError& e) {
        return TooBig(e.detail);
    } catch (const std::bad_alloc&) {
        return TooBig(QStringLiteral("读取时内存不足。"));
    } catch (const std::exception& e) {
        const QString what = QString::fromUtf8(e.what()).trimmed();
        return Damaged(what.isEmpty() ? QStringLiteral("文件内容不完整或结构有误。") : what);
    }
    ReadResult result;
    result.sheets = factory.Take();
    result.ok = true;
    return result;
}

GridDocumentResult ImportExcel(const QString& path, GridModel& target, const XlsxReaderOptions& options)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {false, QStringLiteral("无法打开 Excel 文件：%1（%2）").arg(path, file.errorString())};
    const QByteArray head = file.read(8);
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
