/*
 * Holds a document of sheets that share one style table, palette and font list. A typical edit
 * checks its arguments, changes the sheet, tells the observers and, while the history is
 * recording, pushes a pair of closures that undo and redo it. Edits of cell contents and looks go
 * through EditRegion, which copies the region before and after; changes to sheets, rows, columns,
 * sizes and merges bring their own inverse. The closures find sheets by index, so steps must be
 * replayed strictly in order. Undo and Redo then bring cursors and the current sheet back into
 * range and reset the observers.
 */
#include "controls/grid/GridModel.h"

#include "controls/Palette.h"
#include "controls/grid/GridFormat.h"

#include <QHash>

#include <algorithm>
#include <cmath>

using Grid::CellStyle;
using Grid::Range;

namespace {

constexpr int kMaxPaletteSize = 65536;
constexpr int kMaxFonts = 4096;

// Takes the first free number, ignoring case: with "Sheet1" and "sheet2" present the result is
// "Sheet3".
QString DefaultSheetName(const std::vector<std::unique_ptr<GridSheet>>& sheets)
{
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("Sheet%1").arg(n);
        const bool used = std::any_of(sheets.begin(), sheets.end(), [&](const auto& s) {
            return s && s->name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (!used)
            return name;
    }
}

// The arguments are 64 bits wide so that callers can add a count without overflow, and the single
// limits are tested before the product is formed.
bool FitsLimit(qint64 rows, qint64 cols)
{
    return rows >= 1 && cols >= 1 && rows <= Grid::kMaxRows && cols <= Grid::kMaxCols &&
           rows * cols <= Grid::kMaxCellsPerSheet;
}

} // namespace

// Starts with one sheet of one cell. The model must never be without a sheet: the cursor and
// selection methods index m_sheets with m_current untested.
GridModel::GridModel()
{
    auto sheet = std::make_unique<GridSheet>(1, 1);
    sheet->name = DefaultSheetName(m_sheets);
    sheet->ClampCursor();
    m_sheets.push_back(std::move(sheet));
    m_palette = {RGB(0, 0, 0), RGB(255, 255, 255)};
    m_fonts << QString::fromUtf8(Palette::kFontFace);
}

GridModel::~GridModel() = default;

// Null and repeated observers are ignored, so each is told once per change. The model does not own
// them, so an observer must be removed before it dies. Notifying loops over this list directly, so
// a callback must not add or remove observers.
void GridModel::AddObserver(GridObserver* observer)
{
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void GridModel::RemoveObserver(GridObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

GridSheet* GridModel::MutableSheet(int sheet)
{
    return IsSheet(sheet) ? m_sheets[size_t(sheet)].get() : nullptr;
}

const GridSheet* GridModel::Sheet(int sheet) const
{
    return IsSheet(sheet) ? m_sheets[size_t(sheet)].get() : nullptr;
}

// The generation goes up before the observers run, so a callback already sees the new number.
void GridModel::TouchCells(int sheet)
{
    if (GridSheet* s = MutableSheet(sheet))
        ++s->generation;
    m_modified = true;
    for (GridObserver* o : m_observers)
        o->GridCellsChanged(sheet);
}

void GridModel::TouchStructure(int sheet)
{
    if (GridSheet* s = MutableSheet(sheet))
        ++s->generation;
    m_modified = true;
    for (GridObserver* o : m_observers)
        o->GridStructureChanged(sheet);
}

// Unlike the other two, this leaves the generation alone: widths, heights and fixed counts change
// no cell contents.
void GridModel::TouchSizes(int sheet)
{
    m_modified = true;
    for (GridObserver* o : m_observers)
        o->GridSizesChanged(sheet);
}

// Raises the generation of all sheets but does not set m_modified; callers whose change counts as
// an edit set it themselves.
void GridModel::NotifyReset()
{
    for (auto& s : m_sheets)
        ++s->generation;
    for (GridObserver* o : m_observers)
        o->GridReset();
}

// Callers push once the change is made, so the redo closure must work from exactly the state that
// the undo closure leaves behind.
void GridModel::PushStep(std::function<void()> undo, std::function<void()> redo)
{
    m_undo.Push({std::move(undo), std::move(redo)});
}

// --- Sheets ---

bool GridModel::InsertSheets(int index, int count)
{
    // An index equal to the sheet count appends. The limit is written as a subtraction so that a
    // huge count cannot overflow.
    if (index < 0 || index > SheetCount() || count < 1 || count > Grid::kMaxSheets - SheetCount())
        return false;
    QStringList names;
    for (int i = 0; i < count; ++i) {
        auto sheet = std::make_unique<GridSheet>(1, 1);
        sheet->ClampCursor();
        // The name is chosen while the earlier new sheets are already in the list, so names do not
        // clash: two sheets added to "Sheet1" become "Sheet2" and "Sheet3".
        sheet->name = DefaultSheetName(m_sheets);
        names << sheet->name;
        m_sheets.insert(m_sheets.begin() + index + i, std::move(sheet));
    }
    // Keeps the same sheet current: with sheet 1 current, inserting two at 0 makes it sheet 3.
    if (m_current >= index)
        m_current += count;
    m_modified = true;
    if (m_undo.IsRecording()) {
        // Later recorded edits are undone before this step, so the sheets can simply be dropped
        // here. Redo makes blank ones with the names first given, and the later steps fill them
        // again.
        PushStep([this, index, count] {
            m_sheets.erase(m_sheets.begin() + index, m_sheets.begin() + index + count);
            if (m_current >= index + count)
                m_current -= count;
            else if (m_current >= index)
                m_current = std::max(0, index - 1);
        }, [this, index, names] {
            for (int i = 0; i < names.size(); ++i) {
                auto sheet = std::make_unique<GridSheet>(1, 1);
                sheet->ClampCursor();
                sheet->name = names[i];
                m_sheets.insert(m_sheets.begin() + index + i, std::move(sheet));
            }
            if (m_current >= index)
                m_current += int(names.size());
        });
    }
    NotifyReset();
    return true;
}

bool GridModel::DeleteSheets(int index, int count)
{
    if (!IsSheet(index) || count < 1)
        return false;
    // Clips the count to the sheets that follow, then refuses to delete them all: of three sheets,
    // index 1 with count 9 removes two, while index 0 with count 9 fails.
    count = std::min(count, SheetCount() - index);
    if (count >= SheetCount())
        return false;
    const int oldCurrent = m_current;
    // std::function needs closures that can be copied, which a vector of unique_ptr cannot be, so
    // both closures share it. The deleted sheets belong to it while they are out of m_sheets.
    auto removed = std::make_shared<std::vector<std::unique_ptr<GridSheet>>>();
    for (int i = 0; i < count; ++i)
        removed->push_back(std::move(m_sheets[size_t(index + i)]));
    m_sheets.erase(m_sheets.begin() + index, m_sheets.begin() + index + count);
    // A deleted shown sheet gives way to the one before it, whose index stays.
    if (m_current >= index + count)
        m_current -= count;
    else if (m_current >= index)
        m_current = std::max(0, index - 1);
    m_modified = true;
    if (m_undo.IsRecording()) {
        PushStep([this, index, removed, oldCurrent] {
            for (size_t i = 0; i < removed->size(); ++i)
                m_sheets.insert(m_sheets.begin() + index + int(i), std::move((*removed)[i]));
            // Moving the sheets back leaves null pointers here; they must go, because redo appends
            // to this vector.
            removed->clear();
            m_current = oldCurrent;
        }, [this, index, count, removed] {
            for (int i = 0; i < count; ++i)
                removed->push_back(std::move(m_sheets[size_t(index + i)]));
            m_sheets.erase(m_sheets.begin() + index, m_sheets.begin() + index + count);
            if (m_current >= index + count)
                m_current -= count;
            else if (m_current >= index)
                m_current = std::max(0, index - 1);
        });
    }
    NotifyReset();
    // The old index refers to the list before the deletion. When the current sheet 0 is deleted,
    // both indexes are 0 although another sheet is now current.
    if (oldCurrent >= index)
        for (GridObserver* o : m_observers)
            o->GridCurrentSheetChanged(oldCurrent, m_current);
    return true;
}

QString GridModel::SheetName(int sheet) const
{
    const GridSheet* s = Sheet(sheet);
    return s ? s->name : QString();
}

bool GridModel::SetSheetName(int sheet, const QString& name)
{
    GridSheet* s = MutableSheet(sheet);
    if (!s)
        return false;
    const QString old = s->name;
    s->name = name;
    m_modified = true;
    // The closures only set the name; Undo and Redo send the reset to the observers after running
    // them.
    if (m_undo.IsRecording())
        PushStep([this, sheet, old] { m_sheets[size_t(sheet)]->name = old; },
                 [this, sheet, name] { m_sheets[size_t(sheet)]->name = name; });
    for (GridObserver* o : m_observers)
        o->GridReset();
    return true;
}

// Choosing a sheet is not an edit: it neither sets m_modified nor enters the history. Choosing the
// current one succeeds without an event.
bool GridModel::SetCurrentSheet(int sheet)
{
    if (!IsSheet(sheet))
        return false;
    if (sheet == m_current)
        return true;
    const int old = m_current;
    m_current = sheet;
    for (GridObserver* o : m_observers)
        o->GridCurrentSheetChanged(old, sheet);
    return true;
}

// --- Rows and columns ---

int GridModel::Rows(int sheet) const
{
    const GridSheet* s = Sheet(sheet);
    return s ? s->Rows() : 0;
}

int GridModel::Cols(int sheet) const
{
    const GridSheet* s = Sheet(sheet);
    return s ? s->Cols() : 0;
}

bool GridModel::IsCell(int col, int row, int sheet) const
{
    const GridSheet* s = Sheet(sheet);
    return s && s->IsCell(col, row);
}

// Grows or shrinks at the end: from 5 rows, a count of 8 inserts three at row 5 and a count of 3
// deletes two from row 3. FitsLimit refuses counts below 1, so row 0 stays.
bool GridModel::SetRows(int count, int sheet)
{
    const GridSheet* s = Sheet(sheet);
    if (!s || !FitsLimit(count, s->Cols()))
        return false;
    if (count > s->Rows())
        return InsertRows(s->Rows(), count - s->Rows(), sheet);
    if (count < s->Rows())
        return DeleteRowsRecorded(count, s->Rows() - count, sheet);
    return true;
}

bool GridModel::SetCols(int count, int sheet)
{
    const GridSheet* s = Sheet(sheet);
    if (!s || !FitsLimit(s->Rows(), count))
        return false;
    if (count > s->Cols())
        return InsertCols(s->Cols(), count - s->Cols(), sheet);
    // The count is at least 1 here, so column 0 is kept and the range needs no further check.
    if (count < s->Cols())
        return DeleteColsRecorded(count, s->Cols() - count, sheet);
    return true;
}

// Shared by the first insertion and its redo, so that both send the same event.
void GridModel::DoInsertRows(int sheet, int row, int count)
{
    m_sheets[size_t(sheet)]->InsertRows(row, count);
    TouchStructure(sheet);
}

void GridModel::DoInsertCols(int sheet, int col, int count)
{
    m_sheets[size_t(sheet)]->InsertCols(col, count);
    TouchStructure(sheet);
}

bool GridModel::InsertRows(int row, int count, int sheet)
{
    const GridSheet* s = Sheet(sheet);
    // Row 0 cannot be pushed down, while a row equal to the row count appends. The sum is formed
    // in 64 bits so that a large count fails the limit instead of overflowing.
    if (!s || row < 1 || row > s->Rows() || count < 1 || !FitsLimit(qint64(s->Rows()) + count, s->Cols()))
        return false;
    DoInsertRows(sheet, row, count);
    if (m_undo.IsRecording())
        PushStep([this, sheet, row, count] {
            // The rows taken out are dropped: later recorded edits to them have been undone by
            // now, and redo inserts new ones.
            m_sheets[size_t(sheet)]->TakeRows(row, count);
            TouchStructure(sheet);
        }, [this, sheet, row, count] { DoInsertRows(sheet, row, count); });
    return true;
}

bool GridModel::InsertCols(int col, int count, int sheet)
{
    const GridSheet* s = Sheet(sheet);
    if (!s || col < 1 || col > s->Cols() || count < 1 || !FitsLimit(s->Rows(), qint64(s->Cols()) + count))
        return false;
    DoInsertCols(sheet, col, count);
    if (m_undo.IsRecording())
        PushStep([this, sheet, col, count] {
            m_sheets[size_t(sheet)]->TakeCols(col, count);
            TouchStructure(sheet);
        }, [this, sheet, col, count] { DoInsertCols(sheet, col, count); });
    return true;
}

bool GridModel::DeleteRows(int row, int count, int sheet)
{
    const GridSheet* s = Sheet(sheet);
    if (!s || row < 1 || row >= s->Rows() || count < 1)
        return false;
    // Clips the count to the rows left: in 10 rows, row 8 with count 5 deletes two.
    return DeleteRowsRecorded(row, std::min(count, s->Rows() - row), sheet);
}

bool GridModel::DeleteCols(int col, int count, int sheet)
{
    const GridSheet* s = Sheet(sheet);
    if (!s || col < 1 || col >= s->Cols() || count < 1)
        return false;
    return DeleteColsRecorded(col, std::min(count, s->Cols() - col), sheet);
}

// Indexes the sheet without a test, so callers must have checked the sheet and clipped the range.
// Without recording the removed rows are thrown away at once.
bool GridModel::DeleteRowsRecorded(int row, int count, int sheet)
{
    GridSheet& s = *m_sheets[size_t(sheet)];
    if (!m_undo.IsRecording()) {
        s.TakeRows(row, count);
        TouchStructure(sheet);
        return true;
    }
    // Formulas elsewhere may turn into #REF! and merged ranges shrink: keep
    // them as they were, to put back exactly.
    auto formulas = std::make_shared<std::vector<GridSheet::FormulaCell>>(s.Formulas());
    auto merges = std::make_shared<std::vector<Range>>(s.Merges());
    // Must come after the two copies above, since taking the rows out is what alters formulas and
    // merges.
    auto block = std::make_shared<GridSheet::RowBlock>(s.TakeRows(row, count));
    TouchStructure(sheet);
    PushStep([this, sheet, row, formulas, merges, block] {
        GridSheet& t = *m_sheets[size_t(sheet)];
        // The rows go back first so that the saved positions exist again; then the copied formulas
        // and merges overwrite what the deletion changed. This empties the block, and redo fills
        // it anew for the next undo.
        t.RestoreRows(row, std::move(*block));
        for (const auto& f : *formulas)
            t.SetFormula(f.col, f.row, f.formula);
        t.SetMerges(*merges);
        TouchStructure(sheet);
    }, [this, sheet, row, count, block] {
        *block = m_sheets[size_t(sheet)]->TakeRows(row, count);
        TouchStructure(sheet);
    });
    return true;
}

bool GridModel::DeleteColsRecorded(int col, int count, int sheet)
{
    GridSheet& s = *m_sheets[size_t(sheet)];
    if (!m_undo.IsRecording()) {
        s.TakeCols(col, count);
        TouchStructure(sheet);
        return true;
    }
    // Formulas and merges are copied before TakeCols changes them, in the same order as for rows.
    auto formulas = std::make_shared<std::vector<GridSheet::FormulaCell>>(s.Formulas());
    auto merges = std::make_shared<std::vector<Range>>(s.Merges());
    auto cut = std::make_shared<std::vector<GridSheet::Column>>(s.TakeCols(col, count));
    TouchStructure(sheet);
    PushStep([this, sheet, col, formulas, merges, cut] {
        GridSheet& t = *m_sheets[size_t(sheet)];
        // Columns must be back in place before formulas are set by their old column numbers. The
        // moved-out columns are taken again by redo.
        t.RestoreCols(col, std::move(*cut));
        for (const auto& f : *formulas)
            t.SetFormula(f.col, f.row, f.formula);
        t.SetMerges(*merges);
        TouchStructure(sheet);
    }, [this, sheet, col, count, cut] {
        *cut = m_sheets[size_t(sheet)]->TakeCols(col, count);
        TouchStructure(sheet);
    });
    return true;
}

bool GridModel::SetColWidth(int col, int sheet, int width)
{
    GridSheet* s = MutableSheet(sheet);
    if (!s || col < 0 || col >= s->Cols() || width < 0 || width > Grid::kMaxSize)
        return false;
    // May be negative, meaning no width was set. Undo writes it back directly because this method
    // would refuse it.
    const int old = s->ColumnAt(col).width;
    s->ColumnAt(col).width = width;
    TouchSizes(sheet);
    if (m_undo.IsRecording())
        PushStep([this, sheet, col, old] { m_sheets[size_t(sheet)]->ColumnAt(col).width = old; TouchSizes(sheet); },
                 [this, sheet, col, width] { m_sheets[size_t(sheet)]->ColumnAt(col).width = width; TouchSizes(sheet); });
    return true;
}

int GridModel::ColWidth(int col, int sheet) const
{
    const GridSheet* s = Sheet(sheet);
    if (!s || col < 0 || col >= s->Cols())
        return 0;
    const int w = s->ColumnAt(col).width;
    // Any stored value from 0 up is a real width, so 0 is kept as 0; a negative one falls back to
    // the default, which differs for column 0.
    if (w >= 0)
        return w;
    return col == 0 ? Grid::kDefaultLabelColWidth : Grid::kDefaultColWidth;
}

bool GridModel::SetRowHeight(int row, int sheet, int height)
{
    GridSheet* s = MutableSheet(sheet);
    if (!s || row < 0 || row >= s->Rows() || height < 0 || height > Grid::kMaxSize)
        return false;
    // Reads the sheet's raw value, not GridModel::RowHeight, which would turn an unset height into
    // the default and make undo fix it at that size.
    const int old = s->RowHeight(row);
    s->SetRowHeight(row, height);
    TouchSizes(sheet);
    if (m_undo.IsRecording())
        PushStep([this, sheet, row, old] { m_sheets[size_t(sheet)]->SetRowHeight(row, old); TouchSizes(sheet); },
                 [this, sheet, row, height] { m_sheets[size_t(sheet)]->SetRowHeight(row, height); TouchSizes(sheet); });
    return true;
}

int GridModel::RowHeight(int row, int sheet) const
{
    const GridSheet* s = Sheet(sheet);
    if (!s || row < 0 || row >= s->Rows())
        return 0;
    const int h = s->RowHeight(row);
    return h >= 0 ? h : Grid::kDefaultRowHeight;
}

// The counts must stay below the sheet's size, so at least one row and one column remain unfixed;
// a sheet of one cell accepts only 0 and 0. No undo step is pushed.
bool GridModel::SetFixedRowsCols(int sheet, int cols, int rows)
{
    GridSheet* s = MutableSheet(sheet);
    if (!s || cols < 0 || rows < 0 || cols >= s->Cols() || rows >= s->Rows())
        return false;
    s->fixedCols = cols;
    s->fixedRows = rows;
    TouchSizes(sheet);
    return true;
}

int GridModel::FixedCols(int sheet) const
{
    const GridSheet* s = Sheet(sheet);
    return s ? s->fixedCols : 0;
}

int GridModel::FixedRows(int sheet) const
{
    const GridSheet* s = Sheet(sheet);
    return s ? s->fixedRows : 0;
}

// --- Regions and the edit history ---

GridModel::Region GridModel::Snapshot(int sheet, const Range& range) const
{
    // The range must be normalized and lie within the sheet; neither is tested here.
    const GridSheet& s = *m_sheets[size_t(sheet)];
    Region region;
    region.sheet = sheet;
    region.range = range;
    region.cells.reserve(size_t(range.Cols()) * size_t(range.Rows()));
    // Cells are stored column by column, top to bottom, and Restore reads them back with one
    // running index. For columns 1 to 2 and rows 0 to 2, cell (2, 1) has index (2 - 1) * 3 + 1 =
    // 4. Both loops must keep the same order.
    for (int c = range.col1; c <= range.col2; ++c) {
        // Kept as well because a style change on whole columns alters the column default, not just
        // the cells.
        region.columnDefaults.push_back(s.ColumnAt(c).defaultStyle);
        for (int r = range.row1; r <= range.row2; ++r) {
            CellRecord rec;
            rec.kind = s.Kind(c, r);
            rec.style = s.StyleIndex(c, r);
            rec.number = s.Number(c, r);
            // For a formula cell this is the formula's source, not its result, which is why
            // Restore hands it to SetFormula.
            rec.text = s.Text(c, r);
            rec.tag = s.Tag(c, r);
            region.cells.push_back(std::move(rec));
        }
    }
    // The merges of the whole sheet are saved, not only those within the range.
    region.merges = s.Merges();
    return region;
}

void GridModel::Restore(const Region& region)
{
    GridSheet& s = *m_sheets[size_t(region.sheet)];
    size_t i = 0;
    for (int c = region.range.col1; c <= region.range.col2; ++c) {
        s.ColumnAt(c).defaultStyle = region.columnDefaults[size_t(c - region.range.col1)];
        for (int r = region.range.row1; r <= region.range.row2; ++r) {
            const CellRecord& rec = region.cells[i++];
            // The saved kind picks the setter, so a text such as "12" comes back as text and not
            // as a number. Any other kind clears the cell.
            switch (rec.kind) {
            case GridSheet::kCellText: s.SetText(c, r, rec.text); break;
            case GridSheet::kCellNumber: s.SetNumber(c, r, rec.number); break;
            case GridSheet::kCellFormula: s.SetFormula(c, r, rec.text); break;
            default: s.Clear(c, r); break;
            }
            s.SetStyleIndex(c, r, rec.style);
            s.SetTag(c, r, rec.tag);
        }
    }
    s.SetMerges(region.merges);
}

// The apply callback may change only cells and column defaults inside the range, or the sheet's
// merges; anything else is missing from the copies and would survive an undo. Two full copies of
// the region are kept per step, so large ranges cost memory while recording. Callers check the
// sheet and range.
void GridModel::EditRegion(int sheet, const Range& range, const std::function<void(GridSheet&)>& apply)
{
    if (!m_undo.IsRecording()) {
        apply(*m_sheets[size_t(sheet)]);
        TouchCells(sheet);
        return;
    }
    auto before = std::make_shared<Region>(Snapshot(sheet, range));
    apply(*m_sheets[size_t(sheet)]);
    auto after = std::make_shared<Region>(Snapshot(sheet, range));
    TouchCells(sheet);
    // Restore also puts back the merges, so replaying raises the structure event instead of the
    // cell event.
    PushStep([this, before] { Restore(*before); TouchStructure(before->sheet); },
             [this, after] { Restore(*after); TouchStructure(after->sheet); });
}

bool GridModel::Undo()
{
    if (!m_undo.Undo())
        return false;
    m_modified = true;
    // The closures may have removed rows, columns or sheets under the cursor. The repairs come
    // before the reset so that observers read only valid positions.
    for (auto& s : m_sheets)
        s->ClampCursor();
    m_current = std::clamp(m_current, 0, SheetCount() - 1);
    NotifyReset();
    return true;
}

bool GridModel::Redo()
{
    if (!m_undo.Redo())
        return false;
    m_modified = true;
    // Redoing a deletion can leave the cursor past the end just as undoing an insertion can, so
    // the same repairs are needed.
    for (auto& s : m_sheets)
        s->ClampCursor();
    m_current = std::clamp(m_current, 0, SheetCount() - 1);
    NotifyReset();
    return true;
}

// --- Values ---

bool GridModel::SetCellText(int col, int row, int sheet, const QString& text)
{
    if (!IsCell(col, row, sheet))
        return false;
    if (!m_undo.IsRecording()) {  // the fast way for long fills
        m_sheets[size_t(sheet)]->SetText(col, row, text);
        TouchCells(sheet);
        return true;
    }
    // A region of one cell is enough here, since only that cell changes.
    EditRegion(sheet, Range{col, row, col, row}, [&](GridSheet& s) { s.SetText(col, row, text); });
    return true;
}

bool GridModel::SetCellNumber(int col, int row, int sheet, double value)
{
    // NaN and the infinities are refused, so a failed calculation in the caller leaves the cell as
    // it was.
    if (!IsCell(col, row, sheet) || !std::isfinite(value))
        return false;
    if (!m_undo.IsRecording()) {
        m_sheets[size_t(sheet)]->SetNumber(col, row, value);
        TouchCells(sheet);
        return true;
    }
    EditRegion(sheet, Range{col, row, col, row}, [&](GridSheet& s) { s.SetNumber(col, row, value); });
    return true;
}

bool GridModel::SetCellFormula(int col, int row, int sheet, const QString& formula)
{
    // Formulas are stored without the equals sign: " = A1+B1" is kept as "A1+B1". A lone "="
    // leaves nothing and is refused.
    QString f = formula.trimmed();
    if (f.startsWith(u'='))
        f = f.mid(1).trimmed();
    if (!IsCell(col, row, sheet) || f.isEmpty())
        return false;
    EditRegion(sheet, Range{col, row, col, row}, [&](GridSheet& s) { s.SetFormula(col, row, f); });
    return true;
}

bool GridModel::ClearRange(const Range& range, int sheet)
{
    // The corners may come in any order. Once they are sorted, testing two of them is enough for
    // the whole rectangle.
    const Range r = Range::Normalized(range.col1, range.row1, range.col2, range.row2);
    if (!IsCell(r.col1, r.row1, sheet) || !IsCell(r.col2, r.row2, sheet))
        return false;
    EditRegion(sheet, r, [&](GridSheet& s) {
        // Cells with a read-only style keep their contents and do not make the call fail.
        // ClearCell makes no such test.
        for (int c = r.col1; c <= r.col2; ++c)
            for (int row = r.row1; row <= r.row2; ++row)
                if (!m_styles.At(s.StyleIndex(c, row)).IsReadOnly())
                    s.Clear(c, row);
    });
    return true;
}

bool GridModel::ClearCell(int col, int row, int sheet)
{
    if (!IsCell(col, row, sheet))
        return false;
    EditRegion(sheet, Range{col, row, col, row}, [&](GridSheet& s) { s.Clear(col, row); });
    return true;
}

// Gives the plain value without the style's number format or password mask; DisplayText applies
// those. A formula cell gives its result, not its source.
QString GridModel::CellText(int col, int row, int sheet) const
{
    const GridSheet* s = Sheet(sheet);
    if (!s || !s->IsCell(col, row))
        return QString();
    switch (s->Kind(col, row)) {
    case GridSheet::kCellText: return s->Text(col, row);
    case GridSheet::kCellNumber: return Grid::GridFormula::NumberText(s->Number(col, row));
    case GridSheet::kCellFormula: return CellValue(*s, col, row, 0).ToText();
    default: return QString();
    }
}

// A text cell counts as 0 even if it reads like a number; nothing is parsed here.
double GridModel::CellNumber(int col, int row, int sheet) const
{
    const GridSheet* s = Sheet(sheet);
    if (!s || !s->IsCell(col, row))
        return 0;
    switch (s->Kind(col, row)) {
    case GridSheet::kCellNumber: return s->Number(col, row);
    case GridSheet::kCellFormula: return CellValue(*s, col, row, 0).NumberOrZero();
    default: return 0;
    }
}

int GridModel::CellValueKind(int col, int row, int sheet) const
{
    const GridSheet* s = Sheet(sheet);
    if (!s || !s->IsCell(col, row))
        return Grid::kKindEmpty;
    switch (s->Kind(col, row)) {
    case GridSheet::kCellText: return Grid::kKindText;
    case GridSheet::kCellNumber: return Grid::kKindNumber;
    // A formula cell is classed by its result, so callers see number, empty or text and never a
    // kind of its own. Results that are neither number nor empty count as text.
    case GridSheet::kCellFormula:
        switch (CellValue(*s, col, row, 0).kind) {
        case Grid::FormulaValue::Number: return Grid::kKindNumber;
        case Grid::FormulaValue::Empty: return Grid::kKindEmpty;
        default: return Grid::kKindText;
        }
    default: return Grid::kKindEmpty;
    }
}

QString GridModel::CellFormula(int col, int row, int sheet) const
{
    const GridSheet* s = Sheet(sheet);
    if (!s || !s->IsCell(col, row) || s->Kind(col, row) != GridSheet::kCellFormula)
        return QString();
    // For a formula cell the text slot holds the source, without the leading equals sign that
    // SetCellFormula took off.
    return s->Text(col, row);
}

QString GridModel::DisplayText(int col, int row, int sheet) const
{
    const GridSheet* s = Sheet(sheet);
    if (!s || !s->IsCell(col, row))
        return QString();
    const CellStyle& style = m_styles.At(s->StyleIndex(col, row));
    // A check-box cell shows no text, whatever value it holds.
    if (style.checkStyle >= 0)
        return QString();
    QString text;
    switch (s->Kind(col, row)) {
    case GridSheet::kCellText: text = s->Text(col, row); break;
    case GridSheet::kCellNumber: text = Grid::FormatNumber(s->Number(col, row), style); break;
    case GridSheet::kCellFormula: {
        const Grid::FormulaValue v = CellValue(*s, col, row, 0);
        // Only a numeric result takes the cell's number format; other results are shown as they
        // are.
        text = v.kind == Grid::FormulaValue::Number ? Grid::FormatNumber(v.number, style) : v.ToText();
        break;
    }
    default: return QString();
    }
    // Masks the formatted text, one sign per UTF-16 unit: a number shown as 12.50 gives five
    // signs. Only the first character of passwordChar is used.
    if (!style.passwordChar.isEmpty())
        return QString(text.size(), style.passwordChar.front());
    return text;
}

bool GridModel::SetCellTag(int col, int row, int sheet, const QString& tag)
{
    if (!IsCell(col, row, sheet))
        return false;
    EditRegion(sheet, Range{col, row, col, row}, [&](GridSheet& s) { s.SetTag(col, row, tag); });
    return true;
}

QString GridModel::CellTag(int col, int row, int sheet) const
{
    const GridSheet* s = Sheet(sheet);
    return s && s->IsCell(col, row) ? s->Tag(col, row) : QString();
}

// --- Looks ---

const CellStyle& GridModel::CellStyleAt(int col, int row, int sheet) const
{
    const GridSheet* s = Sheet(sheet);
    // Positions outside the sheet get style 0, so callers always have a style to read. The result
    // is a reference into the shared table; copy it before changing anything.
    return m_styles.At(s && s->IsCell(col, row) ? s->StyleIndex(col, row) : 0);
}

// A -1 stands for all: (2, -1) is the whole of column 2 with row 0, (-1, 3) is row 3 across all
// columns, and (-1, -1) is the whole sheet.
bool GridModel::StyleTarget(int col, int row, int sheet, Range& range, bool& wholeCols) const
{
    const GridSheet* s = Sheet(sheet);
    if (!s)
        return false;
    const int lastCol = s->Cols() - 1, lastRow = s->Rows() - 1;
    // True for the whole sheet as well, so that the column defaults change along with the cells.
    wholeCols = row == -1;
    if (col == -1 && row == -1)
        range = Range{0, 0, lastCol, lastRow};
    else if (col == -1 && row >= 0 && row <= lastRow)
        range = Range{0, row, lastCol, row};
    else if (row == -1 && col >= 0 && col <= lastCol)
        range = Range{col, 0, col, lastRow};
    else if (s->IsCell(col, row))
        range = Range{col, row, col, row};
    else
        return false;
    return true;
}

// The edit callback runs once for each different look, not once per cell, so its result may depend
// only on the style it is given.
void GridModel::ApplyStyle(GridSheet& sheet, const Range& range, bool wholeCols,
                           const std::function<void(CellStyle&)>& edit)
{
    // Most cells of a block share a few looks: work out each new look once.
    QHash<std::uint32_t, std::uint32_t> changed;
    auto map = [&](std::uint32_t index) {
        const auto it = changed.constFind(index);
        if (it != changed.cend())
            return it.value();
        // Works on a copy because other cells share the stored style; changing that one would
        // restyle them too. Intern gives the index of the edited look.
        CellStyle style = m_styles.At(index);
        edit(style);
        const std::uint32_t result = m_styles.Intern(style);
        changed.insert(index, result);
        return result;
    };
    for (int c = range.col1; c <= range.col2; ++c) {
        GridSheet::Column& column = sheet.ColumnAt(c);
        if (wholeCols)
            column.defaultStyle = map(column.defaultStyle);
        // A run of cells with the same look skips the hash lookup. ~0u means no index seen yet, so
        // it must never be a real style index, or the cell would get lastMapped's starting 0.
        std::uint32_t last = ~0u, lastMapped = 0;
        for (int r = range.row1; r <= range.row2; ++r) {
            const std::uint32_t index = column.style[size_t(r)];
            if (index != last) {
                last = index;
                lastMapped = map(index);
            }
            column.style[size_t(r)] = lastMapped;
        }
    }
}

bool GridModel::ChangeStyle(int col, int row, int sheet, const std::function<void(CellStyle&)>& edit)
{
    Range range;
    bool wholeCols = false;
    if (!StyleTarget(col, row, sheet, range, wholeCols))
        return false;
    EditRegion(sheet, range, [&](GridSheet& s) { ApplyStyle(s, range, wholeCols, edit); });
    return true;
}

bool GridModel::ChangeRangeStyle(const Range& range, int sheet, const std::function<void(CellStyle&)>& edit)
{
    const Range r = Range::Normalized(range.col1, range.row1, range.col2, range.row2);
    if (!IsCell(r.col1, r.row1, sheet) || !IsCell(r.col2, r.row2, sheet))
        return false;
    // Passes false for whole columns, so the column defaults stay even if the range covers every
    // row.
    EditRegion(sheet, r, [&](GridSheet& s) { ApplyStyle(s, r, false, edit); });
    return true;
}

bool GridModel::SetRangeBorder(const Range& range, int sheet, int side, int style, int color)
{
    const Range r = Range::Normalized(range.col1, range.row1, range.col2, range.row2);
    if (!IsCell(r.col1, r.row1, sheet) || !IsCell(r.col2, r.row2, sheet) || side < Grid::kBorderAll ||
        side > Grid::kBorderOutline || style < 0 || style > Grid::kBorderStyleMax)
        return false;
    const Grid::Border border{std::int8_t(style), color};
    // These values index CellStyle::borders, and the delegate draws its lines in the same order.
    enum Edge { kLeft, kTop, kRight, kBottom };
    auto setEdges = [&](GridSheet& s, const Range& part, std::initializer_list<int> edges) {
        // Only the named edges are set; the cell's other borders stay as they were.
        ApplyStyle(s, part, false, [&](CellStyle& st) {
            for (int e : edges)
                st.borders[size_t(e)] = border;
        });
    };
    EditRegion(sheet, r, [&](GridSheet& s) {
        const Range left{r.col1, r.row1, r.col1, r.row2}, right{r.col2, r.row1, r.col2, r.row2};
        const Range top{r.col1, r.row1, r.col2, r.row1}, bottom{r.col1, r.row2, r.col2, r.row2};
        switch (side) {
        // Sets all four edges on every cell of the range, so inner lines appear too, unlike the
        // outline below.
        case Grid::kBorderAll: setEdges(s, r, {kLeft, kTop, kRight, kBottom}); break;
        case Grid::kBorderLeft: setEdges(s, left, {kLeft}); break;
        case Grid::kBorderTop: setEdges(s, top, {kTop}); break;
        case Grid::kBorderRight: setEdges(s, right, {kRight}); break;
        case Grid::kBorderBottom: setEdges(s, bottom, {kBottom}); break;
        // The outline lands here. Corner cells are edited twice, each pass adding its own edge: in
        // a 3 by 3 range the top left cell gets its left and then its top edge, and the middle
        // cell is untouched.
        default:
            setEdges(s, left, {kLeft});
            setEdges(s, top, {kTop});
            setEdges(s, right, {kRight});
            setEdges(s, bottom, {kBottom});
            break;
        }
    });
    return true;
}

// --- Palette and fonts ---

int GridModel::FindColorIndex(COLORREF color, bool add)
{
    // Drops the top byte, which is no part of the RGB value, so that equal colours match.
    color &= 0xFFFFFF;
    const auto it = std::find(m_palette.begin(), m_palette.end(), color);
    if (it != m_palette.end())
        return int(it - m_palette.begin());
    if (!add || int(m_palette.size()) >= kMaxPaletteSize)
        return -1;
    // New colours go at the end, so indexes already held by styles keep their meaning. When the
    // palette is full the caller gets -1 instead.
    m_palette.push_back(color);
    return int(m_palette.size()) - 1;
}

COLORREF GridModel::PaletteColor(int index) const
{
    // An index outside the palette, such as the -1 from a failed search, gives 0, which is black.
    return index >= 0 && index < int(m_palette.size()) ? m_palette[size_t(index)] : 0;
}

int GridModel::FindFontIndex(const QString& face, bool add)
{
    const QString name = face.trimmed();
    if (name.isEmpty())
        return -1;
    // Names are compared without regard to case, and the spelling stored first is kept.
    for (int i = 0; i < m_fonts.size(); ++i)
        if (m_fonts[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    if (!add || m_fonts.size() >= kMaxFonts)
        return -1;
    m_fonts << name;
    return int(m_fonts.size()) - 1;
}

QString GridModel::FontFace(int index) const
{
    return index >= 0 && index < m_fonts.size() ? m_fonts[index] : QString();
}

// Fonts are named by index, so the face must be in the list already. Cells on any sheet may use
// the default, so observers hear of each sheet. No undo step is pushed.
bool GridModel::SetDefaultFont(int index, int size)
{
    if (index < 0 || index >= m_fonts.size() || size < 1 || size > Grid::kMaxSize)
        return false;
    m_defaultFont = index;
    m_defaultFontSize = size;
    m_modified = true;
    for (int s = 0; s < SheetCount(); ++s)
        for (GridObserver* o : m_observers)
            o->GridCellsChanged(s);
    return true;
}

// --- Merged ranges ---

bool GridModel::MergeCells(const Range& range, int sheet)
{
    const Range r = Range::Normalized(range.col1, range.row1, range.col2, range.row2);
    if (!IsCell(r.col1, r.row1, sheet) || !IsCell(r.col2, r.row2, sheet) || r.IsSingleCell())
        return false;
    GridSheet& s = *m_sheets[size_t(sheet)];
    auto before = std::make_shared<std::vector<Range>>(s.Merges());
    std::vector<Range> merges;
    // Older merges that overlap the new one are dropped whole, which keeps the ranges disjoint:
    // merging columns 1 to 2, rows 1 to 2 removes a merge over columns 0 to 1, rows 0 to 1, as
    // both hold cell (1, 1). Cell contents are not changed.
    for (const Range& m : s.Merges())
        if (!m.Intersects(r))
            merges.push_back(m);
    merges.push_back(r);
    // Copied for redo before the list itself is moved into the sheet.
    auto after = std::make_shared<std::vector<Range>>(merges);
    s.SetMerges(std::move(merges));
    TouchStructure(sheet);
    if (m_undo.IsRecording())
        PushStep([this, sheet, before] { m_sheets[size_t(sheet)]->SetMerges(*before); TouchStructure(sheet); },
                 [this, sheet, after] { m_sheets[size_t(sheet)]->SetMerges(*after); TouchStructure(sheet); });
    return true;
}

const std::vector<Range>& GridModel::Merges(int sheet) const
{
    // Gives a bad sheet index something to refer to, since the method returns a reference.
    static const std::vector<Range> kNone;
    const GridSheet* s = Sheet(sheet);
    return s ? s->Merges() : kNone;
}

// --- Current cell and selection ---

int GridModel::CurrentCol() const
{
    // Relies on m_current naming an existing sheet, which every method that changes the sheet list
    // has to ensure.
    return m_sheets[size_t(m_current)]->curCol;
}

int GridModel::CurrentRow() const
{
    return m_sheets[size_t(m_current)]->curRow;
}

bool GridModel::MoveToCell(int col, int row)
{
    GridSheet& s = *m_sheets[size_t(m_current)];
    if (!s.IsCell(col, row))
        return false;
    const Range cell{col, row, col, row};
    const bool selectionChanged = !(s.selection == cell);
    // The selection shrinks to the cell even when the cursor is already there, so moving to the
    // current cell ends a wider selection.
    s.selection = cell;
    if (s.curCol != col || s.curRow != row) {
        const int oldCol = s.curCol, oldRow = s.curRow;
        s.curCol = col;
        s.curRow = row;
        // Selection and cursor are both set before any observer runs. The cell event comes before
        // the selection event, and each is sent only if its part changed.
        for (GridObserver* o : m_observers)
            o->GridCurrentCellChanged(oldCol, oldRow, col, row);
    }
    if (selectionChanged)
        for (GridObserver* o : m_observers)
            o->GridSelectionChanged();
    return true;
}

// Changes the selection of the current sheet only; the current cell stays where it is, even if it
// lies outside the new range.
bool GridModel::SelectRange(const Range& range)
{
    GridSheet& s = *m_sheets[size_t(m_current)];
    const Range r = Range::Normalized(range.col1, range.row1, range.col2, range.row2);
    if (!s.IsCell(r.col1, r.row1) || !s.IsCell(r.col2, r.row2))
        return false;
    if (s.selection == r)
        return true;
    s.selection = r;
    for (GridObserver* o : m_observers)
        o->GridSelectionChanged();
    return true;
}

Range GridModel::SelectedRange() const
{
    return m_sheets[size_t(m_current)]->selection;
}

// --- The document ---

void GridModel::SwapContents(GridModel& other)
{
    // Only the document changes hands. The observers and m_modified stay with their own model.
    std::swap(m_sheets, other.m_sheets);
    std::swap(m_styles, other.m_styles);
    std::swap(m_palette, other.m_palette);
    std::swap(m_fonts, other.m_fonts);
    std::swap(m_defaultFont, other.m_defaultFont);
    std::swap(m_defaultFontSize, other.m_defaultFontSize);
    std::swap(m_current, other.m_current);
    // Both histories must go: their closures hold sheet indexes and saved cells of the contents
    // that have just moved to the other model.
    m_undo.Clear();
    other.m_undo.Clear();
    NotifyReset();
    other.NotifyReset();
}

// Styles hold indexes into this list, so the new palette must suit the styles in use. No observer
// is told.
void GridModel::SetPalette(std::vector<COLORREF> palette)
{
    m_palette = std::move(palette);
}

// As with the palette, stored font indexes now refer to the new list, and telling the observers is
// left to the caller.
void GridModel::SetFonts(QStringList fonts)
{
    m_fonts = std::move(fonts);
}

void GridModel::SetSheets(std::vector<std::unique_ptr<GridSheet>> sheets)
{
    // An empty list is ignored, which keeps at least one sheet in the model. The entries must not
    // be null, since the reset below touches each one.
    if (sheets.empty())
        return;
    m_sheets = std::move(sheets);
    // The old index may lie past the new list, so it is set before the observers run.
    m_current = 0;
    NotifyReset();
}
