/*
 * Stores a sheet column by column, in parallel arrays indexed by row. Kinds and styles are
 * allocated at once; numbers, texts, tags and row heights stay empty until first needed, and an
 * empty array means defaults throughout. Texts and formulas live in a reference-counted pool and
 * cells hold their ids, so cell changes must pair Add with Release. Rows and columns can be taken
 * out, carrying their own copies of the strings, and restored later. Inserting and taking also
 * adjust merged ranges and formulas; restoring does not.
 */
#include "controls/grid/GridSheet.h"

#include <algorithm>

using Grid::Range;

namespace {

// Text and Tag return references, so their empty result has to outlive the call.
const QString kNoText;

// An empty vector is left empty: it was never allocated, and its new entries would be defaults
// anyway.
template <typename T>
void InsertInto(std::vector<T>& v, int at, int count, const T& value)
{
    if (!v.empty())
        v.insert(v.begin() + at, size_t(count), value);
}

// Moves the slice out and closes the gap. An unallocated vector gives an empty slice, which Splice
// later reads as all defaults.
template <typename T>
std::vector<T> Cut(std::vector<T>& v, int at, int count)
{
    std::vector<T> out;
    if (v.empty())
        return out;
    out.assign(std::make_move_iterator(v.begin() + at), std::make_move_iterator(v.begin() + at + count));
    v.erase(v.begin() + at, v.begin() + at + count);
    return out;
}

// Puts a cut slice back; a slice or a vector that was never allocated is
// filled with its default value.
template <typename T>
void Splice(std::vector<T>& v, int at, std::vector<T> slice, int count, int oldSize, const T& def)
{
    if (v.empty() && slice.empty())
        return;
    // oldSize is the row count before the slice goes in: a sheet of 8 rows getting 2 back is
    // filled to 8 here and reaches 10 with the insert below.
    if (v.empty())
        v.assign(size_t(oldSize), def);
    if (slice.empty())
        slice.assign(size_t(count), def);
    v.insert(v.begin() + at, std::make_move_iterator(slice.begin()), std::make_move_iterator(slice.end()));
}

// A merged range after rows (or columns) at..at+count-1 were removed;
// false when nothing of it is left.
bool ShrinkRange(int& lo, int& hi, int at, int count)
{
    const int last = at + count - 1;
    if (lo >= at && hi <= last)
        return false;
    // Removing rows 5 to 6 from a range 3 to 8 leaves 3 to 6. Removing 4 to 6 from 5 to 9 leaves 4
    // to 6, since the old rows 7 to 9 move up. An end inside the cut moves to the row just before
    // it.
    const int nl = lo < at ? lo : (lo > last ? lo - count : at);
    const int nh = hi < at ? hi : (hi > last ? hi - count : at - 1);
    lo = nl;
    hi = nh;
    return true;
}

} // namespace

// Id 0 is kept for the empty text. It is neither counted nor freed, so a zero in a column's text
// array means no text.
GridSheet::StringPool::StringPool() : m_strings(1), m_refs(1, 0) {}

// Equal texts share one id, and each call adds a reference that the caller must give back with
// Release: adding "a" twice returns the same id with a count of 2.
std::uint32_t GridSheet::StringPool::Add(const QString& text)
{
    if (text.isEmpty())
        return 0;
    const auto it = m_index.constFind(text);
    if (it != m_index.cend()) {
        ++m_refs[it.value()];
        return it.value();
    }
    std::uint32_t id = 0;
    // Freed ids are used again before the pool grows, so an id means nothing after its last
    // reference is released.
    if (!m_free.empty()) {
        id = m_free.back();
        m_free.pop_back();
        m_strings[id] = text;
        m_refs[id] = 1;
    } else {
        id = std::uint32_t(m_strings.size());
        m_strings.push_back(text);
        m_refs.push_back(1);
    }
    m_index.insert(text, id);
    return id;
}

void GridSheet::StringPool::Release(std::uint32_t id)
{
    // The test for 0 comes first so that the count of the empty text is never lowered.
    if (id == 0 || --m_refs[id] != 0)
        return;
    // The index is keyed by the text, so the entry has to go before the string is cleared.
    m_index.remove(m_strings[id]);
    m_strings[id] = QString();
    m_free.push_back(id);
}

GridSheet::GridSheet(int rows, int cols) : m_rows(rows)
{
    m_columns.reserve(size_t(cols));
    for (int c = 0; c < cols; ++c)
        m_columns.push_back(EmptyColumn(rows));
}

GridSheet::Column GridSheet::EmptyColumn(int rows, std::uint32_t style)
{
    Column col;
    col.kind.assign(size_t(rows), kCellEmpty);
    col.style.assign(size_t(rows), style);
    col.defaultStyle = style;
    return col;
}

double GridSheet::Number(int c, int r) const
{
    const Column& col = m_columns[c];
    // The kind decides, not the array: a number stays in its slot after the cell is cleared or
    // given a text.
    return col.kind[r] == kCellNumber ? col.number[r] : 0.0;
}

const QString& GridSheet::Text(int c, int r) const
{
    const Column& col = m_columns[c];
    const auto k = col.kind[r];
    return (k == kCellText || k == kCellFormula) ? m_strings.At(col.text[r]) : kNoText;
}

const QString& GridSheet::Tag(int c, int r) const
{
    const Column& col = m_columns[c];
    return col.tag.empty() ? kNoText : col.tag[r];
}

// Has to run while the kind still describes the old content, so the setters call it before they
// write the new kind. Setting the id to 0 keeps the same reference from being released twice.
void GridSheet::DropText(Column& col, int r)
{
    const auto k = col.kind[r];
    if (k == kCellFormula)
        --col.formulas;
    if (k == kCellText || k == kCellFormula) {
        m_strings.Release(col.text[r]);
        col.text[r] = 0;
    }
}

// Swaps pool ids for copies of the strings. A slice may stay outside the sheet while its ids are
// freed and given to other texts, so it must not hold on to them. AttachTexts adds the copies
// again, possibly under other ids.
void GridSheet::DetachTexts(Column& col)
{
    if (col.text.empty())
        return;
    col.heldText.resize(col.text.size());
    for (size_t r = 0; r < col.text.size(); ++r) {
        if (const std::uint32_t id = col.text[r]) {
            col.heldText[r] = m_strings.At(id);
            m_strings.Release(id);
        }
    }
    col.text = {};
}

void GridSheet::AttachTexts(Column& col)
{
    // A column that had no text array has nothing held, and its text stays unallocated.
    if (col.heldText.empty())
        return;
    col.text.resize(col.heldText.size());
    for (size_t r = 0; r < col.heldText.size(); ++r)
        col.text[r] = m_strings.Add(col.heldText[r]);
    col.heldText = {};
}

void GridSheet::Clear(int c, int r)
{
    Column& col = m_columns[c];
    DropText(col, r);
    col.kind[r] = kCellEmpty;
}

void GridSheet::SetText(int c, int r, const QString& text)
{
    // An empty text makes the cell empty; it is not stored as a text cell.
    if (text.isEmpty()) {
        Clear(c, r);
        return;
    }
    Column& col = m_columns[c];
    // Counted before the old text is dropped: setting a cell to its own text
    // must not drop the text on the way.
    const std::uint32_t id = m_strings.Add(text);
    DropText(col, r);
    if (col.text.empty())
        col.text.resize(size_t(m_rows));
    col.text[r] = id;
    col.kind[r] = kCellText;
}

void GridSheet::SetNumber(int c, int r, double value)
{
    Column& col = m_columns[c];
    DropText(col, r);
    if (col.number.empty())
        col.number.resize(size_t(m_rows));
    col.number[r] = value;
    col.kind[r] = kCellNumber;
}

void GridSheet::SetFormula(int c, int r, const QString& formula)
{
    Column& col = m_columns[c];
    // Added before the old content is dropped, as in SetText. Unlike there, an empty string still
    // leaves a formula cell, with id 0.
    const std::uint32_t id = m_strings.Add(formula);
    DropText(col, r);
    // DropText has already taken off a formula that was here, so replacing one formula by another
    // leaves the count unchanged.
    ++col.formulas;
    if (col.text.empty())
        col.text.resize(size_t(m_rows));
    col.text[r] = id;
    col.kind[r] = kCellFormula;
}

void GridSheet::SetTag(int c, int r, const QString& tag)
{
    Column& col = m_columns[c];
    // Removing a tag from a column that has none allocates nothing. Tags do not depend on the
    // kind, and Clear leaves them in place.
    if (col.tag.empty()) {
        if (tag.isEmpty())
            return;
        col.tag.resize(size_t(m_rows));
    }
    col.tag[r] = tag;
}

int GridSheet::RowHeight(int r) const
{
    // -1 stands for a row without a height of its own.
    return m_heights.empty() ? -1 : m_heights[r];
}

void GridSheet::SetRowHeight(int r, int height)
{
    if (m_heights.empty()) {
        if (height < 0)
            return;
        m_heights.assign(size_t(m_rows), -1);
    }
    m_heights[r] = height;
}

std::vector<std::pair<int, int>> GridSheet::RowHeights() const
{
    std::vector<std::pair<int, int>> out;
    // A height of 0 is listed as well; only the negative entries are left out.
    for (int r = 0; r < int(m_heights.size()); ++r)
        if (m_heights[r] >= 0)
            out.emplace_back(r, m_heights[r]);
    return out;
}

const Range* GridSheet::MergeAt(int c, int r) const
{
    for (const Range& m : m_merges)
        if (m.Contains(c, r))
            return &m;
    return nullptr;
}

bool GridSheet::HasFormulas() const
{
    return std::any_of(m_columns.begin(), m_columns.end(), [](const Column& c) { return c.formulas > 0; });
}

std::vector<GridSheet::FormulaCell> GridSheet::Formulas() const
{
    std::vector<FormulaCell> out;
    for (int c = 0; c < Cols(); ++c) {
        const Column& col = m_columns[c];
        // The per-column count saves a scan of all rows in columns without formulas.
        if (col.formulas == 0)
            continue;
        for (int r = 0; r < m_rows; ++r)
            if (col.kind[r] == kCellFormula)
                out.push_back({c, r, m_strings.At(col.text[r])});
    }
    return out;
}

void GridSheet::RewriteFormulas(const std::function<QString(const QString&)>& rewrite)
{
    for (Column& col : m_columns) {
        if (col.formulas == 0)
            continue;
        for (int r = 0; r < col.Size(); ++r)
            if (col.kind[r] == kCellFormula) {
                // The new text is added before the old one is released. If the formula comes back
                // unchanged, Add returns the same id with a higher count, and the release only
                // takes that back instead of freeing the string.
                const std::uint32_t old = col.text[r];
                col.text[r] = m_strings.Add(rewrite(m_strings.At(old)));
                m_strings.Release(old);
            }
    }
}

void GridSheet::CountFormulas(Column& column) const
{
    column.formulas = int(std::count(column.kind.begin(), column.kind.end(), std::uint8_t(kCellFormula)));
}

void GridSheet::InsertRows(int at, int count)
{
    for (Column& col : m_columns) {
        col.kind.insert(col.kind.begin() + at, size_t(count), kCellEmpty);
        // New rows take each column's default style, not that of a neighbouring row.
        col.style.insert(col.style.begin() + at, size_t(count), col.defaultStyle);
        InsertInto(col.number, at, count, 0.0);
        InsertInto(col.text, at, count, std::uint32_t(0));
        InsertInto(col.tag, at, count, QString());
    }
    InsertInto(m_heights, at, count, -1);
    m_rows += count;
    for (Range& m : m_merges) {
        // For a range over rows 3 to 5, inserting 2 rows at 3 moves it to 5 to 7, inserting at 4
        // stretches it to 3 to 7, and inserting at 6 leaves it alone.
        if (m.row1 >= at) {
            m.row1 += count;
            m.row2 += count;
        } else if (m.row2 >= at) {
            m.row2 += count;
        }
    }
    RewriteFormulas([&](const QString& f) { return Grid::GridFormula::AdjustForInsert(f, true, at, count); });
    ClampCursor();
}

GridSheet::RowBlock GridSheet::TakeRows(int at, int count)
{
    RowBlock block;
    block.columns.reserve(m_columns.size());
    for (Column& col : m_columns) {
        Column cut;
        cut.kind = Cut(col.kind, at, count);
        cut.style = Cut(col.style, at, count);
        cut.number = Cut(col.number, at, count);
        cut.text = Cut(col.text, at, count);
        cut.tag = Cut(col.tag, at, count);
        // The cut takes its formulas as they read before the rewrite below, which only touches
        // columns still in the sheet. The kinds are kept, so CountFormulas can still count them.
        DetachTexts(cut);
        CountFormulas(cut);
        col.formulas -= cut.formulas;
        block.columns.push_back(std::move(cut));
    }
    block.heights = Cut(m_heights, at, count);
    m_rows -= count;
    std::vector<Range> kept;
    // A range reduced to one cell is no longer a merge and is dropped, as is one that lay wholly
    // in the cut.
    for (Range m : m_merges)
        if (ShrinkRange(m.row1, m.row2, at, count) && !m.IsSingleCell())
            kept.push_back(m);
    m_merges = std::move(kept);
    RewriteFormulas([&](const QString& f) { return Grid::GridFormula::AdjustForDelete(f, true, at, count); });
    ClampCursor();
    return block;
}

// Puts back cells, styles, tags and heights only. Merged ranges and the remaining formulas stay as
// TakeRows left them, so a caller who wants the earlier state must restore those too. The block
// needs a column for each column of the sheet, as they are matched by index.
void GridSheet::RestoreRows(int at, RowBlock block)
{
    const int count = block.columns.empty() ? int(block.heights.size()) : block.columns.front().Size();
    for (int c = 0; c < Cols(); ++c) {
        Column& col = m_columns[c];
        Column& cut = block.columns[c];
        AttachTexts(cut);
        col.kind.insert(col.kind.begin() + at, cut.kind.begin(), cut.kind.end());
        col.style.insert(col.style.begin() + at, cut.style.begin(), cut.style.end());
        Splice(col.number, at, std::move(cut.number), count, m_rows, 0.0);
        Splice(col.text, at, std::move(cut.text), count, m_rows, std::uint32_t(0));
        Splice(col.tag, at, std::move(cut.tag), count, m_rows, QString());
        col.formulas += cut.formulas;
    }
    Splice(m_heights, at, std::move(block.heights), count, m_rows, -1);
    // Raised only now, because the Splice calls above need the old row count.
    m_rows += count;
    ClampCursor();
}

void GridSheet::InsertCols(int at, int count)
{
    std::vector<Column> fresh;
    fresh.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        fresh.push_back(EmptyColumn(m_rows));
    m_columns.insert(m_columns.begin() + at, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    for (Range& m : m_merges) {
        if (m.col1 >= at) {
            m.col1 += count;
            m.col2 += count;
        } else if (m.col2 >= at) {
            m.col2 += count;
        }
    }
    RewriteFormulas([&](const QString& f) { return Grid::GridFormula::AdjustForInsert(f, false, at, count); });
    ClampCursor();
}

std::vector<GridSheet::Column> GridSheet::TakeCols(int at, int count)
{
    std::vector<Column> cut(std::make_move_iterator(m_columns.begin() + at),
                            std::make_move_iterator(m_columns.begin() + at + count));
    m_columns.erase(m_columns.begin() + at, m_columns.begin() + at + count);
    // Whole columns are moved, so their formula counts are still right and need no recount as in
    // TakeRows.
    for (Column& col : cut)
        DetachTexts(col);
    std::vector<Range> kept;
    for (Range m : m_merges)
        if (ShrinkRange(m.col1, m.col2, at, count) && !m.IsSingleCell())
            kept.push_back(m);
    m_merges = std::move(kept);
    RewriteFormulas([&](const QString& f) { return Grid::GridFormula::AdjustForDelete(f, false, at, count); });
    ClampCursor();
    return cut;
}

// The columns must hold m_rows entries each, since cells are read by row without a size check. As
// with RestoreRows, merged ranges and formulas are left as they are.
void GridSheet::RestoreCols(int at, std::vector<Column> columns)
{
    for (Column& col : columns)
        AttachTexts(col);
    m_columns.insert(m_columns.begin() + at, std::make_move_iterator(columns.begin()), std::make_move_iterator(columns.end()));
    ClampCursor();
}

void GridSheet::ReplaceColumns(int rows, std::vector<Column> columns, std::vector<int> heights)
{
    m_rows = rows;
    m_columns = std::move(columns);
    // The counts are worked out from the kinds, so the incoming columns need not carry correct
    // ones.
    for (Column& col : m_columns)
        CountFormulas(col);
    m_heights = std::move(heights);
    m_merges.clear();
    ClampCursor();
}

void GridSheet::ClampCursor()
{
    // std::clamp needs its lower bound not above its upper one, so a sheet without rows or columns
    // gets 0 as its last index instead of -1.
    const int lastCol = std::max(0, Cols() - 1);
    const int lastRow = std::max(0, m_rows - 1);
    curCol = std::clamp(curCol, 0, lastCol);
    curRow = std::clamp(curRow, 0, lastRow);
    selection.col1 = std::clamp(selection.col1, 0, lastCol);
    selection.col2 = std::clamp(selection.col2, 0, lastCol);
    selection.row1 = std::clamp(selection.row1, 0, lastRow);
    selection.row2 = std::clamp(selection.row2, 0, lastRow);
}
