// GridModel: formulas, copy and paste, sort and fill (the members that work
// on blocks of cells).

#include "controls/grid/GridClipboard.h"
#include "controls/grid/GridModel.h"

#include <QCollator>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <numeric>

using Grid::CellStyle;
using Grid::FormulaValue;
using Grid::Range;

namespace {

// Formulas that name formulas deeper than this (a chain running up the
// sheet) give #REF! instead of exhausting the stack.
constexpr int kMaxFormulaDepth = 400;

// The column fills the high 32 bits and the row the low 32, so no two cells share a key: column 2,
// row 5 gives 0x0000000200000005. The cast through uint32 keeps the row's sign from spreading into
// the column half.
std::uint64_t CacheKey(int col, int row)
{
    return (std::uint64_t(std::uint32_t(col)) << 32) | std::uint32_t(row);
}

} // namespace

// Answers the references a formula makes while GridFormula evaluates it. It is bound to one sheet,
// so cells and ranges are looked up there alone, and it carries the nesting depth of the formula
// being evaluated.
class GridModel::Evaluator : public Grid::FormulaContext {
public:
    Evaluator(const GridModel& model, const GridSheet& sheet, int depth) : m_model(model), m_sheet(sheet), m_depth(depth) {}

    // One level deeper than the formula that asks; this is how the count checked against
    // kMaxFormulaDepth grows along a chain.
    FormulaValue CellValue(int col, int row) override { return m_model.CellValue(m_sheet, col, row, m_depth + 1); }

    // Adds plain numbers straight from the column arrays and sends only formula cells through
    // CellValue. Texts and blanks add nothing, and the first error met, going column by column,
    // becomes the result of the whole sum.
    FormulaValue SumRange(const Range& range) override
    {
        // Clipping keeps the array indexes below valid. A range wholly outside the sheet leaves an
        // empty loop and sums to 0.
        const int c1 = std::max(range.col1, 0), c2 = std::min(range.col2, m_sheet.Cols() - 1);
        const int r1 = std::max(range.row1, 0), r2 = std::min(range.row2, m_sheet.Rows() - 1);
        double sum = 0;
        for (int c = c1; c <= c2; ++c) {
            const GridSheet::Column& column = m_sheet.ColumnAt(c);
            for (int r = r1; r <= r2; ++r) {
                const auto kind = column.kind[size_t(r)];
                if (kind == GridSheet::kCellNumber) {
                    sum += column.number[size_t(r)];
                } else if (kind == GridSheet::kCellFormula) {
                    const FormulaValue v = CellValue(c, r);
                    if (v.kind == FormulaValue::Error)
                        return v;
                    sum += v.NumberOrZero();
                }
            }
        }
        return FormulaValue::FromNumber(sum);
    }

private:
    const GridModel& m_model;
    const GridSheet& m_sheet;
    int m_depth;
};

// --- Formulas ---

FormulaValue GridModel::CellValue(const GridSheet& sheet, int col, int row, int depth) const
{
    // A reference outside the sheet gives the same default value as an empty cell, not an error.
    if (!sheet.IsCell(col, row))
        return FormulaValue();
    switch (sheet.Kind(col, row)) {
    case GridSheet::kCellText: return FormulaValue::FromText(sheet.Text(col, row));
    case GridSheet::kCellNumber: return FormulaValue::FromNumber(sheet.Number(col, row));
    case GridSheet::kCellFormula: break;
    default: return FormulaValue();
    }
    // Cached results hold for one generation of the sheet, so any change that raises the
    // generation drops them all. The new generation must be stored before warming, because
    // WarmFormulaCache calls back into this method and would otherwise clear and warm again
    // without end.
    if (sheet.formulaCacheGeneration != sheet.generation) {
        sheet.formulaCache.clear();
        sheet.formulaCacheGeneration = sheet.generation;
        WarmFormulaCache(sheet);
    }
    // Looked up only after the warming above, which has normally worked out this very cell
    // already.
    const std::uint64_t key = CacheKey(col, row);
    const auto it = sheet.formulaCache.find(key);
    if (it != sheet.formulaCache.end())
        return it->second;
    // Checked after the cache, so a deep chain whose next cell is already known still succeeds.
    // The refusal itself is not stored for this cell, which can still be evaluated later from a
    // shallower start.
    if (depth > kMaxFormulaDepth)
        return FormulaValue::FromError(Grid::kErrRef);
    // A formula that reaches itself meets this mark and gives #REF!.
    sheet.formulaCache[key] = FormulaValue::FromError(Grid::kErrRef);
    Evaluator evaluator(*this, sheet, depth);
    const FormulaValue v = Grid::GridFormula::Evaluate(sheet.Text(col, row), evaluator);
    // Replaces the #REF! mark set before the evaluation; from here on other formulas get the real
    // result.
    sheet.formulaCache[key] = v;
    return v;
}

// Evaluates every formula of the sheet for its effect on the cache; the returned values are
// dropped. If each cell of a column adds to the one above it, row 300 finds row 299 cached and
// goes one level deep instead of 300.
void GridModel::WarmFormulaCache(const GridSheet& sheet) const
{
    // Running totals name the row above: working from the top down keeps
    // every evaluation shallow.
    std::vector<std::pair<int, int>> cells;
    for (int c = 0; c < sheet.Cols(); ++c) {
        const GridSheet::Column& column = sheet.ColumnAt(c);
        // The column's formula count spares scanning all rows of columns that have none.
        if (column.formulas == 0)
            continue;
        for (int r = 0; r < sheet.Rows(); ++r)
            if (column.kind[size_t(r)] == GridSheet::kCellFormula)
                cells.emplace_back(r, c);
    }
    // The pairs hold the row first, so this orders by row and then by column, whereas the loop
    // above gathered them column by column.
    std::sort(cells.begin(), cells.end());
    for (const auto& [r, c] : cells)
        CellValue(sheet, c, r, 0);
}

// The cell only has to exist on the sheet: its position is not passed on, so references in the
// formula are not shifted by it. The result is not cached, but the formula cells it reads are.
FormulaValue GridModel::EvaluateFormula(QStringView formula, int col, int row, int sheet) const
{
    const GridSheet* s = Sheet(sheet);
    if (!s || !s->IsCell(col, row))
        return FormulaValue::FromError(Grid::kErrRef);
    Evaluator evaluator(*this, *s, 0);
    return Grid::GridFormula::Evaluate(formula, evaluator);
}

// --- Copy and paste ---

bool GridModel::CopyRange(const Range& range, int sheet) const
{
    // With the corners in order, testing the top-left and bottom-right cells is enough to know
    // that the whole block is on the sheet.
    const Range r = Range::Normalized(range.col1, range.row1, range.col2, range.row2);
    const GridSheet* s = Sheet(sheet);
    if (!s || !s->IsCell(r.col1, r.row1) || !s->IsCell(r.col2, r.row2))
        return false;
    GridClipboard clip;
    clip.srcCol = r.col1;
    clip.srcRow = r.row1;
    clip.cols = r.Cols();
    clip.rows = r.Rows();
    clip.cells.reserve(size_t(clip.cols) * size_t(clip.rows));
    // Maps a style index of this model to its place in clip.looks, so that a look shared by many
    // cells is stored once.
    QHash<std::uint32_t, int> looks;
    for (int row = r.row1; row <= r.row2; ++row) {
        for (int col = r.col1; col <= r.col2; ++col) {
            GridClipboard::Cell cell;
            cell.kind = s->Kind(col, row);
            cell.number = s->Number(col, row);
            cell.text = s->Text(col, row);
            cell.tag = s->Tag(col, row);
            const std::uint32_t index = s->StyleIndex(col, row);
            auto it = looks.constFind(index);
            if (it == looks.cend()) {
                // Indexes into the palette and font table mean nothing in another grid, so the
                // look also carries the actual colours and the face name. PasteRange turns them
                // back into indexes of the receiving grid.
                GridClipboard::Look look;
                look.style = m_styles.At(index);
                look.textColor = PaletteColor(look.style.textColor);
                look.backColor = PaletteColor(look.style.backColor);
                for (size_t e = 0; e < look.borderColors.size(); ++e)
                    look.borderColors[e] = PaletteColor(look.style.borders[e].color);
                look.font = FontFace(look.style.font);
                clip.looks.push_back(std::move(look));
                it = looks.insert(index, int(clip.looks.size()) - 1);
            }
            cell.look = it.value();
            clip.cells.push_back(std::move(cell));
        }
    }
    // Only merges lying wholly inside the block are taken, and they are stored relative to its
    // top-left cell. For a block starting at column 2, row 3, a merge from (3, 4) to (4, 5)
    // becomes (1, 1) to (2, 2).
    for (const Range& m : s->Merges())
        if (m.col1 >= r.col1 && m.col2 <= r.col2 && m.row1 >= r.row1 && m.row2 <= r.row2)
            clip.merges.push_back(Range{m.col1 - r.col1, m.row1 - r.row1, m.col2 - r.col1, m.row2 - r.row1});
    // The shared clipboard is replaced only once the copy is complete; a refused range leaves the
    // earlier contents in place.
    GridClipboard::Shared() = std::move(clip);
    return true;
}

bool GridModel::PasteRange(int col, int row, int sheet, int mode)
{
    const GridClipboard& clip = GridClipboard::Shared();
    GridSheet* s = MutableSheet(sheet);
    if (!s || !s->IsCell(col, row) || clip.IsEmpty() ||
        (mode != Grid::kPasteAll && mode != Grid::kPasteContents && mode != Grid::kPasteFormats))
        return false;
    // Cuts the block at the sheet's edge. Pasting 4 columns at column 5 of a 7-column sheet gives
    // min(9, 7) - 1 = 6, so only columns 5 and 6 are written.
    const Range target{col, row, std::min(col + clip.cols, s->Cols()) - 1, std::min(row + clip.rows, s->Rows()) - 1};
    const bool contents = mode != Grid::kPasteFormats;
    const bool formats = mode != Grid::kPasteContents;

    // The copied looks in this grid's palette and font table.
    std::vector<std::uint32_t> lookIndex;
    // lookIndex runs parallel to clip.looks, so a cell's look number picks its style directly.
    // Missing colours and faces are added to this grid's tables here, once per look rather than
    // once per cell.
    if (formats) {
        for (const GridClipboard::Look& look : clip.looks) {
            CellStyle style = look.style;
            style.textColor = FindColorIndex(look.textColor, true);
            style.backColor = FindColorIndex(look.backColor, true);
            for (size_t e = 0; e < style.borders.size(); ++e)
                style.borders[e].color = FindColorIndex(look.borderColors[e], true);
            style.font = look.font.isEmpty() ? -1 : FindFontIndex(look.font, true);
            lookIndex.push_back(m_styles.Intern(style));
        }
    }
    // The distance from the copied block to the paste position, by which formulas are shifted. A
    // block copied from column 2, row 3 and pasted at column 4, row 10 gives dc = 2 and dr = 7 for
    // all its cells.
    const int dc = col - clip.srcCol, dr = row - clip.srcRow;
    EditRegion(sheet, target, [&](GridSheet& t) {
        for (int r = target.row1; r <= target.row2; ++r) {
            for (int c = target.col1; c <= target.col2; ++c) {
                const GridClipboard::Cell& cell = clip.At(c - col, r - row);
                if (contents) {
                    // The copied kind decides what is written; a blank source cell empties its
                    // target instead of leaving the old value there.
                    switch (cell.kind) {
                    case GridSheet::kCellText: t.SetText(c, r, cell.text); break;
                    case GridSheet::kCellNumber: t.SetNumber(c, r, cell.number); break;
                    case GridSheet::kCellFormula: t.SetFormula(c, r, Grid::GridFormula::Offset(cell.text, dc, dr)); break;
                    default: t.Clear(c, r); break;
                    }
                    t.SetTag(c, r, cell.tag);
                }
                if (formats)
                    t.SetStyleIndex(c, r, lookIndex[size_t(cell.look)]);
            }
        }
        if (!formats)
            return;
        // Works on a copy of the merge list and hands it back in one piece. Existing merges that
        // no pasted merge overlaps stay as they are.
        std::vector<Range> merges = t.Merges();
        for (const Range& m : clip.merges) {
            const Range placed{m.col1 + col, m.row1 + row, m.col2 + col, m.row2 + row};
            // The paste cell is known to be on the sheet, so only the far corner can fall outside.
            // Such a merge is dropped whole rather than cut, though its cells that fit are still
            // pasted.
            if (!t.IsCell(placed.col2, placed.row2))
                continue;
            merges.erase(std::remove_if(merges.begin(), merges.end(), [&](const Range& o) { return o.Intersects(placed); }),
                         merges.end());
            merges.push_back(placed);
        }
        t.SetMerges(std::move(merges));
    });
    TouchStructure(sheet);
    return true;
}

// --- Sort ---

void GridModel::ApplyRowOrder(GridSheet& sheet, const Range& range, const std::vector<int>& order)
{
    // order[i] is the old row, counted from the top of the block, that moves to place i: {2, 0, 1}
    // puts the third row first. The slice is moved out beforehand, since writing in place would
    // overwrite rows still to be read.
    auto permute = [&](auto& v) {
        // A column may leave an array empty; offsets into it would be out of bounds, and there is
        // nothing to reorder.
        if (v.empty())
            return;
        using T = typename std::decay_t<decltype(v)>::value_type;
        std::vector<T> slice(std::make_move_iterator(v.begin() + range.row1),
                             std::make_move_iterator(v.begin() + range.row2 + 1));
        for (size_t i = 0; i < order.size(); ++i)
            v[size_t(range.row1) + i] = std::move(slice[size_t(order[i])]);
    };
    // These arrays describe the same cells side by side, so all of them must get the same order,
    // or values would part from their looks and hidden texts. Row heights and merges are not
    // touched.
    for (int c = range.col1; c <= range.col2; ++c) {
        GridSheet::Column& column = sheet.ColumnAt(c);
        permute(column.kind);
        permute(column.style);
        permute(column.number);
        permute(column.text);
        permute(column.tag);
    }
}

bool GridModel::SortRange(bool ascending, int keyCol, const Range& range, int sheet)
{
    const Range r = Range::Normalized(range.col1, range.row1, range.col2, range.row2);
    GridSheet* s = MutableSheet(sheet);
    if (!s || !s->IsCell(r.col1, r.row1) || !s->IsCell(r.col2, r.row2) || keyCol < 0 || keyCol >= s->Cols())
        return false;

    // Each row's key is worked out once, as a group and a number: numbers,
    // texts and blanks fall into groups (texts first when descending, blanks
    // last either way) and a text's number is its rank in Chinese collation
    // among the block's distinct texts, so that the sort compares numbers only.
    enum Group : int { kFirst, kSecond, kBlank };
    const int numberGroup = ascending ? kFirst : kSecond;
    const int textGroup = ascending ? kSecond : kFirst;
    struct Key {
        int group;
        int row;  // within the block; ties keep their order
        double value;
    };
    std::vector<Key> keys(size_t(r.Rows()));
    // Distinct texts: stored texts by their pool number, formula results by value.
    std::vector<int> slotOfId;
    QHash<QString, int> slotOfResult;
    std::vector<QString> distinct;
    // Per row, the index of its text in distinct; -1 marks rows whose key is not a text.
    std::vector<int> textSlot(keys.size(), -1);
    auto slotFor = [&](const QString& text) {
        const auto it = slotOfResult.constFind(text);
        if (it != slotOfResult.cend())
            return it.value();
        const int slot = int(distinct.size());
        distinct.push_back(text);
        slotOfResult.insert(text, slot);
        return slot;
    };
    const GridSheet::Column& column = s->ColumnAt(keyCol);
    for (int row = r.row1; row <= r.row2; ++row) {
        const size_t i = size_t(row - r.row1);
        Key& k = keys[i];
        k.row = int(i);
        k.group = kBlank;
        k.value = 0;
        switch (s->Kind(keyCol, row)) {
        case GridSheet::kCellNumber:
            k.group = numberGroup;
            k.value = column.number[size_t(row)];
            break;
        case GridSheet::kCellText: {
            const std::uint32_t id = column.text[size_t(row)];
            // Sized on the first text met, so a key column without stored texts never pays for a
            // table as large as the string pool.
            if (slotOfId.empty())
                slotOfId.assign(s->Strings().Limit(), -1);
            int& slot = slotOfId[id];
            if (slot < 0) {
                slot = int(distinct.size());
                distinct.push_back(s->Strings().At(id));
            }
            k.group = textGroup;
            textSlot[i] = slot;
            break;
        }
        case GridSheet::kCellFormula: {
            // All keys are worked out before any row moves, so formula results reflect the sheet
            // as it was before the sort.
            FormulaValue v = CellValue(*s, keyCol, row, 0);
            // An error takes part in the sort as the text it shows, so it lands among the texts. A
            // formula giving an empty text keeps the blank group.
            if (v.kind == FormulaValue::Error)
                v = FormulaValue::FromText(v.ToText());
            if (v.kind == FormulaValue::Number) {
                k.group = numberGroup;
                k.value = v.number;
            } else if (v.kind == FormulaValue::Text && !v.text.isEmpty()) {
                k.group = textGroup;
                textSlot[i] = slotFor(v.text);
            }
            break;
        }
        default: break;
        }
    }
    if (!distinct.empty()) {
        // A stored text and a formula's result may be the same text twice:
        // equal texts compare equal, so they get the same rank either way.
        static const QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
        std::vector<QCollatorSortKey> sortKeys;
        sortKeys.reserve(distinct.size());
        for (const QString& text : distinct)
            sortKeys.push_back(collator.sortKey(text));
        std::vector<int> byKey(distinct.size());
        std::iota(byKey.begin(), byKey.end(), 0);
        std::sort(byKey.begin(), byKey.end(),
                  [&](int a, int b) { return sortKeys[size_t(a)].compare(sortKeys[size_t(b)]) < 0; });
        // Ranks rise only where the sort key changes: keys A, A, B get 0, 0, 1. Equal texts thus
        // tie and fall back to row order.
        std::vector<double> rank(distinct.size());
        double current = 0;
        for (size_t i = 0; i < byKey.size(); ++i) {
            if (i > 0 && sortKeys[size_t(byKey[i - 1])].compare(sortKeys[size_t(byKey[i])]) != 0)
                ++current;
            rank[size_t(byKey[i])] = current;
        }
        for (size_t i = 0; i < keys.size(); ++i)
            if (textSlot[i] >= 0)
                keys[i].value = rank[size_t(textSlot[i])];
    }
    // Negating the values lets one comparison serve both directions: 3 and 7 become -3 and -7, so
    // 7 comes first. The groups were already swapped above, and blanks stay last because kBlank is
    // the highest group.
    if (!ascending)
        for (Key& k : keys)
            k.value = -k.value;
    // std::sort does not keep ties in order by itself; comparing the row last makes every pair of
    // keys distinct and so preserves the earlier order.
    std::sort(keys.begin(), keys.end(), [](const Key& x, const Key& y) {
        if (x.group != y.group)
            return x.group < y.group;
        if (x.group != kBlank && x.value != y.value)
            return x.value < y.value;
        return x.row < y.row;
    });
    std::vector<int> order(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        order[i] = keys[i].row;
    keys = {};
    ApplyRowOrder(*s, r, order);
    TouchCells(sheet);
    // The step keeps two row orders instead of a copy of the cells. The inverse of {2, 0, 1} is
    // {1, 2, 0}; applied to the sorted block it brings back the first row from place 1. The sheet
    // is looked up by number on replay rather than held by pointer.
    if (m_undo.IsRecording()) {
        std::vector<int> inverse(order.size());
        for (size_t i = 0; i < order.size(); ++i)
            inverse[size_t(order[i])] = int(i);
        PushStep([this, sheet, r, inverse] { ApplyRowOrder(*m_sheets[size_t(sheet)], r, inverse); TouchCells(sheet); },
                 [this, sheet, r, order] { ApplyRowOrder(*m_sheets[size_t(sheet)], r, order); TouchCells(sheet); });
    }
    return true;
}

// --- Fill ---

bool GridModel::FillRange(int direction, const Range& range, int sheet)
{
    const Range r = Range::Normalized(range.col1, range.row1, range.col2, range.row2);
    if (!IsCell(r.col1, r.row1, sheet) || !IsCell(r.col2, r.row2, sheet) ||
        (direction != Grid::kFillDown && direction != Grid::kFillRight && direction != Grid::kFillUp &&
         direction != Grid::kFillLeft))
        return false;
    EditRegion(sheet, r, [&](GridSheet& s) {
        auto copy = [&](int sc, int sr, int dc, int dr) {
            // A read-only target keeps its look as well as its value.
            if (m_styles.At(s.StyleIndex(dc, dr)).IsReadOnly())
                return;
            switch (s.Kind(sc, sr)) {
            case GridSheet::kCellText: s.SetText(dc, dr, s.Text(sc, sr)); break;
            case GridSheet::kCellNumber: s.SetNumber(dc, dr, s.Number(sc, sr)); break;
            case GridSheet::kCellFormula:
                // Shifted by the distance from the edge cell: filling down from row 2, the copy in
                // row 5 is offset by 3 rows.
                s.SetFormula(dc, dr, Grid::GridFormula::Offset(s.Text(sc, sr), dc - sc, dr - sr));
                break;
            default: s.Clear(dc, dr); break;
            }
            s.SetStyleIndex(dc, dr, s.StyleIndex(sc, sr));
        };
        for (int c = r.col1; c <= r.col2; ++c) {
            for (int row = r.row1; row <= r.row2; ++row) {
                // The edge row or column is the source and is skipped as a target, so every copy
                // reads an unchanged original and not a neighbour just filled. The default case is
                // kFillLeft, the only direction left after the check above.
                switch (direction) {
                case Grid::kFillDown: if (row != r.row1) copy(c, r.row1, c, row); break;
                case Grid::kFillUp: if (row != r.row2) copy(c, r.row2, c, row); break;
                case Grid::kFillRight: if (c != r.col1) copy(r.col1, row, c, row); break;
                default: if (c != r.col2) copy(r.col2, row, c, row); break;
                }
            }
        }
    });
    return true;
}

bool GridModel::FillSeries(const Range& range, int sheet, bool alongRows, double step)
{
    const Range r = Range::Normalized(range.col1, range.row1, range.col2, range.row2);
    if (!IsCell(r.col1, r.row1, sheet) || !IsCell(r.col2, r.row2, sheet) || !std::isfinite(step))
        return false;
    EditRegion(sheet, r, [&](GridSheet& s) {
        // A line is one row or one column of the block, and each runs its own series from its own
        // first cell.
        const int lines = alongRows ? r.Rows() : r.Cols();
        const int length = alongRows ? r.Cols() : r.Rows();
        for (int line = 0; line < lines; ++line) {
            const int c0 = alongRows ? r.col1 : r.col1 + line;
            const int r0 = alongRows ? r.row1 + line : r.row1;
            // Only a plain number can start a series; a line that begins with a text, a blank or a
            // formula is left untouched.
            if (s.Kind(c0, r0) != GridSheet::kCellNumber)
                continue;
            const double first = s.Number(c0, r0);
            for (int i = 1; i < length; ++i) {
                const int c = alongRows ? c0 + i : c0;
                const int row = alongRows ? r0 : r0 + i;
                // Each value is computed from the first number, so rounding errors do not pile up
                // and a read-only cell still uses its place. From 10 with step 5 and the second
                // cell read-only, the third gets 20.
                if (!m_styles.At(s.StyleIndex(c, row)).IsReadOnly())
                    s.SetNumber(c, row, first + step * i);
            }
        }
    });
    return true;
}
