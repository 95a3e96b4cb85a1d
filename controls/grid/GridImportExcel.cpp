#include "controls/grid/GridImport.h"

#include "controls/grid/GridModel.h"

#include <freexl.h>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>

#include <QFile>

#include <cctype>
#include <exception>
#include <stdexcept>
#include <deque>
#include <memory>
#include <vector>

namespace GridImport {
namespace {

namespace ss = orcus::spreadsheet;

// One value read from a workbook, at a 0-based position of the workbook.
struct ReadCell {
    int row = 0;
    int col = 0;
    bool isNumber = false;
    double number = 0;
    QString text;
};

struct ReadSheet {
    QString name;
    std::vector<ReadCell> cells;
};

// Builds a fresh grid from the sheets read; false when a sheet is too big.
GridDocumentResult BuildModel(const std::vector<ReadSheet>& sheets, const QString& path, GridModel& target)
{
    if (sheets.empty())
        return {false, QStringLiteral("文件 %1 中没有工作表。").arg(path)};
    GridModel fresh;
    fresh.EnableUndo(false);
    if (sheets.size() > 1)
        fresh.InsertSheets(1, int(sheets.size()) - 1);
    for (int s = 0; s < int(sheets.size()); ++s) {
        const ReadSheet& sheet = sheets[s];
        int rows = 0;
        int cols = 0;
        for (const ReadCell& c : sheet.cells) {
            rows = std::max(rows, c.row + 1);
            cols = std::max(cols, c.col + 1);
        }
        if (rows > kMaxRows || cols > kMaxCols)
            return {false, QStringLiteral("文件 %1 的工作表太大。").arg(path)};
        if (!sheet.name.isEmpty())
            fresh.SetSheetName(s, sheet.name);
        fresh.SetRows(rows + 1, s);
        fresh.SetCols(cols + 1, s);
        for (const ReadCell& c : sheet.cells) {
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

// ---- .xls through FreeXL ----

// The largest sheet a BIFF8 workbook holds; a file claiming more is damaged.
constexpr unsigned int kMaxXlsRows = 65'536;
constexpr unsigned int kMaxXlsCols = 256;

GridDocumentResult ReadXls(const QString& path, GridModel& target)
{
    const void* handle = nullptr;
    const QByteArray name = QFile::encodeName(path);
    const int opened = freexl_open(name.constData(), &handle);
    // FreeXL wants its handle closed even when opening failed.
    std::unique_ptr<const void, int (*)(const void*)> closer(handle, freexl_close);
    if (opened != FREEXL_OK || !handle)
        return {false, QStringLiteral("无法读取Excel文件 %1（错误 %2）。").arg(path).arg(opened)};

    unsigned int sheetCount = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK)
        return {false, QStringLiteral("无法读取Excel文件 %1 的工作表。").arg(path)};
    std::vector<ReadSheet> sheets;
    for (unsigned int s = 0; s < sheetCount; ++s) {
        ReadSheet sheet;
        const char* sheetName = nullptr;
        if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(s), &sheetName) == FREEXL_OK && sheetName)
            sheet.name = QString::fromUtf8(sheetName);
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_select_active_worksheet(handle, static_cast<unsigned short>(s)) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK)
            return {false, QStringLiteral("无法读取Excel文件 %1 的工作表。").arg(path)};
        if (rows > kMaxXlsRows || cols > kMaxXlsCols)
            return {false, QStringLiteral("文件 %1 的工作表太大。").arg(path)};
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK)
                    return {false, QStringLiteral("无法读取Excel文件 %1 的单元格。").arg(path)};
                ReadCell cell{int(r), int(c), false, 0, {}};
                switch (value.type) {
                case FREEXL_CELL_INT:
                    cell.isNumber = true;
                    cell.number = value.value.int_value;
                    break;
                case FREEXL_CELL_DOUBLE:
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
        sheets.push_back(std::move(sheet));
    }
    return BuildModel(sheets, path, target);
}

// ---- .xlsx through liborcus: our own import factory keeps values only ----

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

class Sheet;

// A formula cell keeps the result the workbook stored with it.
class Formula final : public ss::iface::import_formula {
public:
    explicit Formula(ReadSheet& sheet) : m_sheet(sheet) {}
    void set_position(ss::row_t row, ss::col_t col) override
    {
        m_cell = ReadCell{int(row), int(col), false, 0, {}};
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
        m_has = true;
    }
    void set_result_bool(bool value) override { set_result_value(value ? 1 : 0); }
    void set_result_empty() override {}
    void commit() override
    {
        if (m_has)
            m_sheet.cells.push_back(m_cell);
        m_has = false;
    }

private:
    ReadSheet& m_sheet;
    ReadCell m_cell;
    bool m_has = false;
};

class Sheet final : public ss::iface::import_sheet {
public:
    Sheet(ReadSheet& sheet, const SharedStrings& strings) : m_sheet(sheet), m_strings(strings), m_formula(sheet) {}

    ss::iface::import_formula* get_formula() override { return &m_formula; }
    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override
    {
        if (Inside(row, col))
            m_sheet.cells.push_back({int(row), int(col), false, 0, QString::fromUtf8(s.data(), qsizetype(s.size()))});
    }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t index) override
    {
        if (Inside(row, col) && index < m_strings.strings.size())
            m_sheet.cells.push_back({int(row), int(col), false, 0, m_strings.strings[index]});
    }
    void set_value(ss::row_t row, ss::col_t col, double value) override
    {
        if (Inside(row, col))
            m_sheet.cells.push_back({int(row), int(col), true, value, {}});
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
        if (Inside(row, col))
            m_sheet.cells.push_back({int(row), int(col), false, 0, text});
    }
    void set_format(ss::row_t, ss::col_t, size_t) override {}
    void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, size_t) override {}
    void fill_down_cells(ss::row_t, ss::col_t, ss::row_t) override {}
    ss::range_size_t get_sheet_size() const override { return {kMaxRows, kMaxCols}; }

private:
    static bool Inside(ss::row_t row, ss::col_t col)
    {
        return row >= 0 && col >= 0 && row < kMaxRows && col < kMaxCols;
    }

    ReadSheet& m_sheet;
    const SharedStrings& m_strings;
    Formula m_formula;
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

private:
    static constexpr long kMaxXlsxRows = 1'048'576;
    static constexpr long kMaxXlsxCols = 16'384;
};

class Factory final : public ss::iface::import_factory {
public:
    std::vector<ReadSheet> sheets;

    ss::iface::import_shared_strings* get_shared_strings() override { return &m_strings; }
    ss::iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override
    {
        return &m_resolver;
    }
    ss::iface::import_sheet* append_sheet(ss::sheet_t index, std::string_view name) override
    {
        if (index != ss::sheet_t(m_sheets.size()))
            return nullptr;
        ReadSheet& read = m_readSheets.emplace_back();
        read.name = QString::fromUtf8(name.data(), qsizetype(name.size()));
        m_sheets.push_back(std::make_unique<Sheet>(read, m_strings));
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
        return index >= 0 && size_t(index) < m_sheets.size() ? m_sheets[index].get() : nullptr;
    }
    void finalize() override {}

    std::vector<ReadSheet> Take()
    {
        return {std::make_move_iterator(m_readSheets.begin()), std::make_move_iterator(m_readSheets.end())};
    }

private:
    SharedStrings m_strings;
    Resolver m_resolver;
    // A deque keeps each sheet where the importers point at it.
    std::deque<ReadSheet> m_readSheets;
    std::vector<std::unique_ptr<Sheet>> m_sheets;
};

GridDocumentResult ReadXlsx(const QString& path, GridModel& target)
{
    Factory factory;
    try {
        orcus::orcus_xlsx reader(&factory);
        reader.read_file(QFile::encodeName(path).toStdString());
    } catch (const std::exception& e) {
        return {false, QStringLiteral("无法读取Excel文件 %1：%2").arg(path, QString::fromUtf8(e.what()))};
    }
    return BuildModel(factory.Take(), path, target);
}

}  // namespace

GridDocumentResult ImportExcel(const QString& path, GridModel& target)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {false, QStringLiteral("无法打开文件 %1：%2").arg(path, file.errorString())};
    const QByteArray head = file.read(8);
    file.close();
    if (head.startsWith("PK\x03\x04"))
        return ReadXlsx(path, target);
    if (head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return ReadXls(path, target);
    return {false, QStringLiteral("文件 %1 不是Excel文件。").arg(path)};
}

}  // namespace GridImport
