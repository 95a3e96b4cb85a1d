#pragma once
// The cells of one sheet, stored by column: each column keeps one byte of
// kind and one style index per row, and a number, a text and a hidden text
// per row only once one of its cells holds such a value. Texts and formulas
// are kept once per sheet in a pool of shared strings, and a cell holds the
// string's number: a million rows of payees and purposes repeat a few
// thousand texts, and take megabytes for them, not hundreds.
//
// The sheet checks nothing: callers (GridModel) pass cells inside it. Row
// and column insertions and deletions keep merged ranges and the references
// in formulas pointing at the same cells.

#include "controls/grid/GridFormula.h"
#include "controls/grid/GridTypes.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class GridSheet {
public:
    // Each distinct text once, counted by the cells that hold it; number 0 is
    // the empty text and is never counted.
    class StringPool {
    public:
        StringPool();
        // The text's number, counted once more; 0 for an empty text.
        std::uint32_t Add(const QString& text);
        void Retain(std::uint32_t id) { if (id) ++m_refs[id]; }
        // One holder less; a text no cell holds any more is dropped.
        void Release(std::uint32_t id);
        const QString& At(std::uint32_t id) const { return m_strings[id]; }
        // Distinct texts held (for tests and benchmarks).
        int Count() const { return int(m_index.size()); }
        // Numbers run below this.
        std::uint32_t Limit() const { return std::uint32_t(m_strings.size()); }

    private:
        std::vector<QString> m_strings;
        std::vector<std::uint32_t> m_refs;
        std::vector<std::uint32_t> m_free;
        QHash<QString, std::uint32_t> m_index;
    };

    enum CellKind : std::uint8_t { kCellEmpty = 0, kCellText = 1, kCellNumber = 2, kCellFormula = 3 };

    struct Column {
        std::vector<std::uint8_t> kind;
        std::vector<std::uint32_t> style;
        std::vector<double> number;   // empty until a number is stored
        std::vector<std::uint32_t> text;  // pool numbers of texts and formulas; empty until one is stored
        std::vector<QString> tag;     // hidden texts; empty until one is stored
        std::vector<QString> heldText;  // a cut column's texts while it is out of the sheet
        int width = -1;               // pixels; -1 the default width
        std::uint32_t defaultStyle = 0;  // the look of rows added later
        int formulas = 0;             // formula cells in the column

        int Size() const { return int(kind.size()); }
    };

    // Rows cut out of a sheet, to be put back by an undo.
    struct RowBlock {
        std::vector<Column> columns;
        std::vector<int> heights;
    };

    struct FormulaCell {
        int col = 0;
        int row = 0;
        QString formula;
    };

    GridSheet(int rows, int cols);

    QString name;
    int fixedRows = 0;
    int fixedCols = 0;
    // The sheet's current cell and selection.
    int curCol = 1;
    int curRow = 1;
    Grid::Range selection{1, 1, 1, 1};
    // Bumped on every change; formula results are cached per generation.
    std::uint64_t generation = 0;

    int Rows() const { return m_rows; }
    int Cols() const { return int(m_columns.size()); }
    bool IsCell(int c, int r) const { return c >= 0 && r >= 0 && c < Cols() && r < m_rows; }

    CellKind Kind(int c, int r) const { return CellKind(m_columns[c].kind[r]); }
    double Number(int c, int r) const;
    const QString& Text(int c, int r) const;
    const QString& Tag(int c, int r) const;
    std::uint32_t StyleIndex(int c, int r) const { return m_columns[c].style[r]; }

    // An empty text empties the cell.
    void SetText(int c, int r, const QString& text);
    void SetNumber(int c, int r, double value);
    void SetFormula(int c, int r, const QString& formula);
    void Clear(int c, int r);
    void SetTag(int c, int r, const QString& tag);
    void SetStyleIndex(int c, int r, std::uint32_t style) { m_columns[c].style[r] = style; }

    const Column& ColumnAt(int c) const { return m_columns[c]; }
    Column& ColumnAt(int c) { return m_columns[c]; }
    // A column of the given height with every cell empty.
    static Column EmptyColumn(int rows, std::uint32_t style = 0);

    int RowHeight(int r) const;  // -1: the default height
    void SetRowHeight(int r, int height);
    // Rows whose height differs from the default, in order.
    std::vector<std::pair<int, int>> RowHeights() const;

    const std::vector<Grid::Range>& Merges() const { return m_merges; }
    void SetMerges(std::vector<Grid::Range> merges) { m_merges = std::move(merges); }
    // The merged range that holds a cell, or nullptr.
    const Grid::Range* MergeAt(int c, int r) const;

    bool HasFormulas() const;
    std::vector<FormulaCell> Formulas() const;

    // Structural changes that keep formulas and merged ranges in step.
    void InsertRows(int at, int count);
    RowBlock TakeRows(int at, int count);
    void InsertCols(int at, int count);
    std::vector<Column> TakeCols(int at, int count);
    // Put cut rows or columns back as they were; formulas and merged ranges
    // are left for the caller to restore.
    void RestoreRows(int at, RowBlock block);
    void RestoreCols(int at, std::vector<Column> columns);

    // The sheet's texts; a column's text numbers are numbers in it.
    const StringPool& Strings() const { return m_strings; }
    StringPool& Strings() { return m_strings; }

    // Whole columns, in the stored layout, for loading a document; the
    // columns must all be rows high, their texts counted in Strings().
    void ReplaceColumns(int rows, std::vector<Column> columns, std::vector<int> heights);

    // Formula results, valid while formulaCacheGeneration equals generation.
    mutable std::unordered_map<std::uint64_t, Grid::FormulaValue> formulaCache;
    mutable std::uint64_t formulaCacheGeneration = ~std::uint64_t(0);

    void ClampCursor();

private:
    void RewriteFormulas(const std::function<QString(const QString&)>& rewrite);
    void CountFormulas(Column& column) const;

    // Drops a cell's text, if it holds one.
    void DropText(Column& col, int r);
    // A column leaving the sheet takes its texts along (the pool forgets
    // them); one coming back counts them in again.
    void DetachTexts(Column& col);
    void AttachTexts(Column& col);

    int m_rows = 0;
    StringPool m_strings;
    std::vector<Column> m_columns;
    std::vector<int> m_heights;  // empty until a height is set
    std::vector<Grid::Range> m_merges;
};
