/*
 * Checks the grid model from outside: each test builds its own grids, edits them through the
 * model's calls and reads back cells, styles, names or whole encodings. Cell calls take the column
 * before the row and then the sheet, and a Range is written left column, top row, right column,
 * bottom row. Row 0 and column 0 are labels, so data starts at 1 and a sheet of n rows has data
 * rows 1 to n - 1. Where an edit must leave no trace or be undone exactly, the bytes from
 * GridDocument::Encode are compared, which catches side effects that reading single cells would
 * miss.
 */
#include "controls/grid/GridCellNames.h"
#include "controls/grid/GridClipboard.h"
#include "controls/grid/GridDocument.h"
#include "controls/grid/GridModel.h"

#include <QCollator>
#include <QLocale>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Grid::CellStyle;
using Grid::Range;

namespace {

// A sheet of rows x cols with "r<row>c<col>" texts in every data cell.
void Fill(GridModel& m, int rows, int cols, int sheet = 0)
{
    // The size counts include the label row and column, so Fill(m, 3, 3) gives a 2 x 2 block of
    // texts. The sheet has to be sized first, because setting a cell outside it is refused. The
    // text names the row first while the call takes the column first: "r1c2" stands at column 2,
    // row 1.
    m.SetRows(rows, sheet);
    m.SetCols(cols, sheet);
    for (int r = 1; r < rows; ++r)
        for (int c = 1; c < cols; ++c)
            m.SetCellText(c, r, sheet, QStringLiteral("r%1c%2").arg(r).arg(c));
}

// Reads one column from row 1 down, leaving out the label row, so the list has Rows - 1 entries.
// Empty cells come out as empty strings and keep their place, which lets a comparison show where
// blank rows landed.
QStringList Column(const GridModel& m, int col, int sheet = 0)
{
    QStringList out;
    for (int r = 1; r < m.Rows(sheet); ++r)
        out << m.CellText(col, r, sheet);
    return out;
}

} // namespace

// --- Cells ---

TEST(GridModelCells, TextNumberAndEmpty)
{
    GridModel m;
    Fill(m, 3, 3);
    EXPECT_TRUE(m.SetCellNumber(2, 1, 0, 12.5));
    EXPECT_EQ(m.CellText(2, 1, 0), "12.5");
    EXPECT_DOUBLE_EQ(m.CellNumber(2, 1, 0), 12.5);
    EXPECT_EQ(m.CellValueKind(2, 1, 0), Grid::kKindNumber);
    EXPECT_EQ(m.CellText(1, 1, 0), "r1c1");
    EXPECT_EQ(m.CellValueKind(1, 1, 0), Grid::kKindText);
    EXPECT_DOUBLE_EQ(m.CellNumber(1, 1, 0), 0) << "a text cell has no number";
    // The kind is set by the call used and not by what the text looks like: "42" stored through
    // SetCellText still has the number 0. Formulas treat such a cell differently, see the C1+1
    // case in the evaluation test.
    m.SetCellText(1, 1, 0, QStringLiteral("42"));
    EXPECT_DOUBLE_EQ(m.CellNumber(1, 1, 0), 0) << "numeric text stays text";
    // Storing an empty string is the same as emptying the cell: the kind becomes empty, not a text
    // of length zero.
    EXPECT_TRUE(m.SetCellText(1, 1, 0, QString()));
    EXPECT_EQ(m.CellValueKind(1, 1, 0), Grid::kKindEmpty);
    EXPECT_TRUE(m.IsModified());
}

TEST(GridModelCells, OutsideTheGridChangesNothing)
{
    struct Case { const char* what; int col, row, sheet; };
    // The negative column and row are -2 because -1 has a meaning of its own in ChangeStyle, where
    // it stands for the whole row or column. With -1 the style call would succeed and the case
    // would no longer be an outside position.
    const Case cases[] = {
        {"negative column", -2, 1, 0}, {"negative row", 1, -2, 0}, {"column past the end", 3, 1, 0},
        {"row past the end", 1, 3, 0}, {"missing sheet", 1, 1, 1}, {"negative sheet", 1, 1, -1},
        {"huge values", INT_MAX, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        GridModel m;
        Fill(m, 3, 3);
        // Filling the grid is itself an edit and sets the modified flag. It is cleared here so
        // that the check at the end of the loop can tell whether one of the refused calls set it
        // again.
        m.SetModified(false);
        const QByteArray before = GridDocument::Encode(m);
        EXPECT_FALSE(m.SetCellText(c.col, c.row, c.sheet, "x")) << c.what;
        EXPECT_FALSE(m.SetCellNumber(c.col, c.row, c.sheet, 1)) << c.what;
        EXPECT_FALSE(m.SetCellFormula(c.col, c.row, c.sheet, "1+1")) << c.what;
        EXPECT_FALSE(m.SetCellTag(c.col, c.row, c.sheet, "t")) << c.what;
        EXPECT_FALSE(m.ClearCell(c.col, c.row, c.sheet)) << c.what;
        EXPECT_EQ(m.CellText(c.col, c.row, c.sheet), QString()) << c.what;
        EXPECT_EQ(m.CellNumber(c.col, c.row, c.sheet), 0) << c.what;
        EXPECT_EQ(m.CellTag(c.col, c.row, c.sheet), QString()) << c.what;
        EXPECT_EQ(m.DisplayText(c.col, c.row, c.sheet), QString()) << c.what;
        EXPECT_EQ(m.CellStyleAt(c.col, c.row, c.sheet), CellStyle()) << c.what;
        // MoveToCell takes no sheet. The two bad-sheet cases at column 1, row 1 name a cell that
        // does exist on the shown sheet, so the move would rightly succeed there and is left out.
        if (c.sheet == 0) {
            EXPECT_FALSE(m.MoveToCell(c.col, c.row)) << c.what;
        }
        EXPECT_FALSE(m.ChangeStyle(c.col, c.row, c.sheet, [](CellStyle& s) { s.align = 36; })) << c.what;
        EXPECT_EQ(GridDocument::Encode(m), before) << c.what;
        EXPECT_FALSE(m.IsModified()) << c.what;
    }
}

// --- Kinds and types ---

TEST(GridModelTypes, DisplayTextByValueType)
{
    struct Case {
        const char* what;
        int numType, digits, moneyStyle, dateStyle;
        double value;
        const char* shown;
    };
    // Dates are day counts: 45352 is 1 March 2024, so 45356 is 5 March. The 2.5 case fixes that
    // halves round away from zero, giving 3 and not the even 2. The -0.001 case fixes that a value
    // rounding to nothing loses its minus sign too, giving "0.00" and not "-0.00".
    const Case cases[] = {
        {"general shows the shortest form", Grid::kTypeGeneral, -1, 0, 0, 1234.5, "1234.5"},
        {"number with two decimals", Grid::kTypeNumber, 2, 0, 0, 3.14159, "3.14"},
        {"number without decimals rounds", Grid::kTypeNumber, 0, 0, 0, 2.5, "3"},
        {"money plain", Grid::kTypeMoney, 2, 0, 0, 1234567.5, "1234567.50"},
        {"money grouped (style 4)", Grid::kTypeMoney, 2, 4, 0, 1234567.5, "1,234,567.50"},
        {"money grouped with sign (style 5)", Grid::kTypeMoney, 2, 5, 0, 1234.5, "￥1,234.50"},
        {"negative money", Grid::kTypeMoney, 2, 4, 0, -1234.5, "-1,234.50"},
        {"tiny negative money is zero", Grid::kTypeMoney, 2, 4, 0, -0.001, "0.00"},
        {"date short (style 22)", Grid::kTypeDate, -1, 0, 22, 45356, "2024-03-05"},
        {"date long (style 12)", Grid::kTypeDate, -1, 0, 12, 45356, "2024年3月5日"},
        {"date out of range shows the number", Grid::kTypeDate, -1, 0, 22, 1e9, "1000000000"},
        {"text cell shows a number plainly", Grid::kTypeText, -1, 0, 0, 7, "7"},
    };
    for (const Case& c : cases) {
        GridModel m;
        Fill(m, 2, 2);
        // The style carries separate digit counts for plain numbers and for money. A money case
        // puts its count in both, the others leave moneyDigits at 2, so a formatter that read the
        // wrong field would show up in the number cases, where 0 or -1 is expected to apply.
        m.ChangeStyle(1, 1, 0, [&](CellStyle& s) {
            s.numType = c.numType;
            s.numberDigits = c.digits;
            s.moneyDigits = c.numType == Grid::kTypeMoney ? c.digits : 2;
            s.moneyStyle = c.moneyStyle;
            s.dateStyle = c.dateStyle;
        });
        m.SetCellNumber(1, 1, 0, c.value);
        EXPECT_EQ(m.DisplayText(1, 1, 0), QString::fromUtf8(c.shown)) << c.what;
        // Formatting affects what is shown and nothing else: even in a text-typed or date-typed
        // cell a value stored as a number keeps the number kind.
        EXPECT_EQ(m.CellValueKind(1, 1, 0), Grid::kKindNumber) << c.what;
    }
}

TEST(GridModelTypes, PasswordAndCheckBoxCellsHideTheirValue)
{
    GridModel m;
    Fill(m, 2, 3);
    m.SetCellText(1, 1, 0, "123456");
    // Row -1 applies the look to the whole column. DisplayText then repeats the password character
    // once per character of the value, six stars for "123456", while CellText still returns the
    // real text. Code that shows a cell must therefore use DisplayText.
    m.ChangeStyle(1, -1, 0, [](CellStyle& s) { s.passwordChar = "*"; });
    EXPECT_EQ(m.DisplayText(1, 1, 0), "******");
    EXPECT_EQ(m.CellText(1, 1, 0), "123456");
    m.SetCellNumber(2, 1, 0, 1);
    m.ChangeStyle(2, 1, 0, [](CellStyle& s) { s.checkStyle = 2; });
    EXPECT_EQ(m.DisplayText(2, 1, 0), QString());
    EXPECT_DOUBLE_EQ(m.CellNumber(2, 1, 0), 1);
}

// --- Rows, columns and sheets ---

TEST(GridModelStructure, RowsAndColumns)
{
    // A new sheet is one label row by one label column. From 4 rows the count goes to 6 after two
    // rows are inserted at 2, to 7 after the append, to 5 after two are deleted, and to 3 when the
    // deletion from row 3 is cut off at the end of the sheet.
    GridModel m;
    EXPECT_EQ(m.Rows(0), 1);
    EXPECT_EQ(m.Cols(0), 1);
    Fill(m, 4, 3);
    EXPECT_TRUE(m.InsertRows(2, 2, 0));
    EXPECT_EQ(Column(m, 1), (QStringList{"r1c1", "", "", "r2c1", "r3c1"}));
    EXPECT_TRUE(m.InsertRows(m.Rows(0), 1, 0)) << "inserting at the row count appends";
    EXPECT_EQ(m.Rows(0), 7);
    EXPECT_TRUE(m.DeleteRows(2, 2, 0));
    EXPECT_EQ(Column(m, 1), (QStringList{"r1c1", "r2c1", "r3c1", ""}));
    EXPECT_TRUE(m.DeleteRows(3, 100, 0)) << "a count past the end deletes to the end";
    EXPECT_EQ(m.Rows(0), 3);
    EXPECT_TRUE(m.InsertCols(1, 1, 0));
    EXPECT_EQ(m.CellText(2, 1, 0), "r1c1");
    EXPECT_TRUE(m.DeleteCols(1, 1, 0));
    EXPECT_EQ(m.CellText(1, 1, 0), "r1c1");
    EXPECT_TRUE(m.SetRows(1, 0)) << "one row keeps only the label row";
    EXPECT_EQ(m.Rows(0), 1);

    struct Refused { const char* what; std::function<bool(GridModel&)> call; };
    // The case with too many cells first widens the sheet to 1000 columns and then asks for
    // exactly kMaxRows rows. The row limit is not exceeded, so the refusal has to come from the
    // product of rows and columns.
    const Refused refused[] = {
        {"no rows at all", [](GridModel& g) { return g.SetRows(0, 0); }},
        {"no columns at all", [](GridModel& g) { return g.SetCols(0, 0); }},
        {"more rows than a sheet holds", [](GridModel& g) { return g.SetRows(Grid::kMaxRows + 1, 0); }},
        {"more cells than a sheet holds", [](GridModel& g) { g.SetCols(1000, 0); return g.SetRows(Grid::kMaxRows, 0); }},
        {"inserting before the label row", [](GridModel& g) { return g.InsertRows(0, 1, 0); }},
        {"inserting a negative count", [](GridModel& g) { return g.InsertRows(1, -5, 0); }},
        {"deleting the label row", [](GridModel& g) { return g.DeleteRows(0, 1, 0); }},
        {"deleting the label column", [](GridModel& g) { return g.DeleteCols(0, 1, 0); }},
    };
    for (const Refused& r : refused) {
        // Each refused call gets a fresh grid that has just its label row and column. Whatever the
        // call was asked to do, at least that one row must still be there afterwards.
        GridModel g;
        EXPECT_FALSE(r.call(g)) << r.what;
        EXPECT_GE(g.Rows(0), 1) << r.what;
    }
}

TEST(GridModelStructure, Sheets)
{
    GridModel m;
    Fill(m, 2, 2);
    // The first argument is the index the new sheets start at, the second how many. Sheet 0 keeps
    // its content and the new sheets take indexes 1 and 2, each starting with a label row alone.
    EXPECT_TRUE(m.InsertSheets(1, 2));
    EXPECT_EQ(m.SheetCount(), 3);
    EXPECT_EQ(m.Rows(1), 1);
    EXPECT_NE(m.SheetName(1), m.SheetName(2)) << "new sheets get distinct names";
    EXPECT_TRUE(m.SetSheetName(2, "查询1"));
    EXPECT_EQ(m.SheetName(2), "查询1");
    // Sheet 2 is made the shown one and then deleted, so the current index would point past the
    // end. It has to drop to 1, the last sheet left, before anything reads through it.
    EXPECT_TRUE(m.SetCurrentSheet(2));
    EXPECT_TRUE(m.DeleteSheets(2, 1));
    EXPECT_EQ(m.CurrentSheet(), 1) << "a deleted shown sheet gives way to the one before";
    EXPECT_TRUE(m.DeleteSheets(1, m.SheetCount() - 1)) << "(1, count - 1) keeps only the first";
    EXPECT_EQ(m.SheetCount(), 1);
    EXPECT_EQ(m.CellText(1, 1, 0), "r1c1");
    // A grid keeps at least one sheet, so this is refused although index 0 exists. The insertion
    // at 5 and the switch to sheet 1 are refused because one sheet is left and its index is 0.
    EXPECT_FALSE(m.DeleteSheets(0, 1)) << "the last sheet stays";
    EXPECT_FALSE(m.InsertSheets(5, 1));
    EXPECT_FALSE(m.SetCurrentSheet(1));
}

TEST(GridModelStructure, WidthsAndHeights)
{
    GridModel m;
    Fill(m, 3, 3);
    EXPECT_EQ(m.ColWidth(1, 0), Grid::kDefaultColWidth);
    // The width and height setters take the sheet before the size: column 2, sheet 0, width 140.
    // All three are plain integers, so a swapped pair would compile without complaint.
    EXPECT_TRUE(m.SetColWidth(2, 0, 140));
    EXPECT_EQ(m.ColWidth(2, 0), 140);
    // Sizes are tied to the column or row and not to its index. Inserting one column at 1 pushes
    // the column that was 2 to index 3, and its 140 has to go along; the row height of 30 does the
    // same below.
    EXPECT_TRUE(m.InsertCols(1, 1, 0));
    EXPECT_EQ(m.ColWidth(3, 0), 140) << "a width moves with its column";
    EXPECT_TRUE(m.SetRowHeight(2, 0, 30));
    EXPECT_TRUE(m.InsertRows(1, 1, 0));
    EXPECT_EQ(m.RowHeight(3, 0), 30);
    EXPECT_FALSE(m.SetColWidth(1, 0, -1));
    EXPECT_FALSE(m.SetColWidth(9, 0, 50));
}

// --- Input modes and looks ---

TEST(GridModelLooks, WholeColumnWholeRowAndLaterRows)
{
    GridModel m;
    Fill(m, 3, 4);
    // The column look covers the label cell in row 0 as well as the data rows. Neighbouring column
    // 1 is checked too, since a look that leaked sideways would make cells read-only that the user
    // must be able to edit.
    EXPECT_TRUE(m.ChangeStyle(2, -1, 0, [](CellStyle& s) { s.inputMode = Grid::kInputReadOnly; }));
    EXPECT_TRUE(m.CellStyleAt(2, 0, 0).IsReadOnly());
    EXPECT_TRUE(m.CellStyleAt(2, 2, 0).IsReadOnly());
    EXPECT_FALSE(m.CellStyleAt(1, 2, 0).IsReadOnly());
    // The sheet has 3 rows, so this appends rows 3 and 4. Row 4 did not exist when the look was
    // set, which shows that a column's look is remembered for the column and not just copied into
    // the cells present at the time.
    m.InsertRows(m.Rows(0), 2, 0);
    EXPECT_TRUE(m.CellStyleAt(2, 4, 0).IsReadOnly()) << "rows added later take the column's mode";
    EXPECT_FALSE(m.CellStyleAt(3, 4, 0).IsReadOnly());

    // Styles hold an index into the grid's palette, not an RGB value. The colour must be looked
    // up, and added if absent, before a style can use it.
    const int yellow = m.FindColorIndex(RGB(248, 240, 148), true);
    EXPECT_TRUE(m.ChangeStyle(-1, 1, 0, [&](CellStyle& s) { s.backColor = yellow; }));
    for (int c = 0; c < m.Cols(0); ++c)
        EXPECT_EQ(m.CellStyleAt(c, 1, 0).backColor, yellow) << c;
    EXPECT_EQ(m.CellStyleAt(1, 2, 0).backColor, Grid::kWhiteIndex);
    EXPECT_FALSE(m.ChangeStyle(-1, 9, 0, [](CellStyle& s) { s.align = 36; }));
    EXPECT_FALSE(m.ChangeStyle(9, -1, 0, [](CellStyle& s) { s.align = 36; }));
}

TEST(GridModelLooks, PaletteAndFonts)
{
    GridModel m;
    EXPECT_EQ(m.FindColorIndex(RGB(0, 0, 0), false), Grid::kBlackIndex);
    EXPECT_EQ(m.FindColorIndex(RGB(255, 255, 255), false), Grid::kWhiteIndex);
    // With false the lookup changes nothing and answers -1 for an unknown colour; with true it
    // adds the colour and returns its new index. Callers that pass false must handle -1 before
    // putting the result into a style.
    EXPECT_EQ(m.FindColorIndex(RGB(1, 2, 3), false), -1);
    const int added = m.FindColorIndex(RGB(1, 2, 3), true);
    EXPECT_EQ(m.FindColorIndex(RGB(1, 2, 3), true), added) << "a colour is added once";
    EXPECT_EQ(m.PaletteColor(added), RGB(1, 2, 3));
    // An index outside the palette gives 0, which is also the value of RGB(0, 0, 0). The result
    // alone cannot tell a bad index from black.
    EXPECT_EQ(m.PaletteColor(9999), 0u);
    EXPECT_EQ(m.FindFontIndex("黑体", false), -1);
    const int font = m.FindFontIndex("Arial", true);
    EXPECT_EQ(m.FindFontIndex("arial", false), font) << "faces ignore case";
    EXPECT_EQ(m.FontFace(font), "Arial");
    EXPECT_TRUE(m.SetDefaultFont(font, 9));
    EXPECT_FALSE(m.SetDefaultFont(99, 9));
}

TEST(GridModelLooks, Borders)
{
    GridModel m;
    Fill(m, 4, 4);
    // The outline touches just the edges that face out of the block. For the top-left cell entry 0
    // faces out and gets style 2, while entry 2 faces the neighbour inside the block and stays 0.
    // For the opposite corner, cell (2, 2), entry 3 is on the outside and is set.
    EXPECT_TRUE(m.SetRangeBorder(Range{1, 1, 2, 2}, 0, Grid::kBorderOutline, 2, Grid::kBlackIndex));
    EXPECT_EQ(m.CellStyleAt(1, 1, 0).borders[0].style, 2) << "left edge of the top-left cell";
    EXPECT_EQ(m.CellStyleAt(1, 1, 0).borders[2].style, 0) << "an inner edge stays";
    EXPECT_EQ(m.CellStyleAt(2, 2, 0).borders[3].style, 2);
    // With kBorderAll the inner edges are drawn as well: column 2 is the middle of this three-cell
    // row, yet its entry 2 is set, the same entry the outline left alone above.
    EXPECT_TRUE(m.SetRangeBorder(Range{1, 3, 3, 3}, 0, Grid::kBorderAll, 2, Grid::kBlackIndex));
    EXPECT_EQ(m.CellStyleAt(2, 3, 0).borders[2].style, 2);
    EXPECT_FALSE(m.SetRangeBorder(Range{1, 1, 2, 2}, 0, 9, 2, 0)) << "unknown side";
}

// --- Hidden texts ---

TEST(GridModelTags, StayWithTheirRows)
{
    GridModel m;
    Fill(m, 4, 2);
    // The tags 10, 20 and 30 sit in the label column at rows 1 to 3. Inserting a row at 1 moves
    // them to rows 2 to 4 and leaves the new row without one; deleting that row brings them back,
    // so row 3 holds 30 again.
    for (int r = 1; r < 4; ++r)
        m.SetCellTag(0, r, 0, QString::number(r * 10));
    m.InsertRows(1, 1, 0);
    EXPECT_EQ(m.CellTag(0, 2, 0), "10");
    EXPECT_EQ(m.CellTag(0, 1, 0), QString());
    m.DeleteRows(1, 1, 0);
    EXPECT_EQ(m.CellTag(0, 3, 0), "30");
    EXPECT_EQ(m.CellText(0, 3, 0), QString()) << "a hidden text is not the cell's text";
}

// --- Merged ranges ---

TEST(GridModelMerges, MergeReplaceAndFollowRows)
{
    GridModel m;
    Fill(m, 6, 5);
    EXPECT_TRUE(m.MergeCells(Range{1, 1, 4, 1}, 0));
    EXPECT_FALSE(m.MergeCells(Range{2, 2, 2, 2}, 0)) << "one cell merges nothing";
    // This range shares cell (3, 1) with the merge over columns 1 to 4. Two merges may not cover
    // the same cell, so the older one is dropped as a whole instead of being trimmed.
    EXPECT_TRUE(m.MergeCells(Range{3, 1, 3, 2}, 0));
    ASSERT_EQ(m.Merges(0).size(), 1u) << "an overlapped merge is replaced";
    EXPECT_EQ(m.Merges(0)[0], (Range{3, 1, 3, 2}));
    // The merge covers rows 1 and 2. A row inserted at 2 falls inside it and stretches it to rows
    // 1 to 3; one inserted at 1 lies before it and shifts it to rows 2 to 4. Deleting rows 3 and 4
    // then leaves row 2 alone, a single cell, and a merge of one cell is not kept.
    m.InsertRows(2, 1, 0);
    EXPECT_EQ(m.Merges(0)[0], (Range{3, 1, 3, 3})) << "a merge spanning an insertion grows";
    m.InsertRows(1, 1, 0);
    EXPECT_EQ(m.Merges(0)[0], (Range{3, 2, 3, 4}));
    m.DeleteRows(3, 2, 0);
    EXPECT_TRUE(m.Merges(0).empty()) << "a merge shrunk to one cell goes";
}

// --- Undo and redo ---

TEST(GridModelUndo, EveryEditUndoesAndRedoesExactly)
{
    struct Case { const char* what; std::function<void(GridModel&)> edit; };
    const Case cases[] = {
        {"text", [](GridModel& m) { m.SetCellText(1, 1, 0, "新"); }},
        {"number", [](GridModel& m) { m.SetCellNumber(2, 2, 0, 9.5); }},
        {"formula", [](GridModel& m) { m.SetCellFormula(3, 3, 0, "SUM(B1:B3)"); }},
        {"whole-column look", [](GridModel& m) { m.ChangeStyle(2, -1, 0, [](CellStyle& s) { s.inputMode = 5; }); }},
        {"hidden text", [](GridModel& m) { m.SetCellTag(0, 2, 0, "7"); }},
        {"insert rows", [](GridModel& m) { m.InsertRows(2, 3, 0); }},
        {"delete rows under a formula", [](GridModel& m) { m.DeleteRows(1, 2, 0); }},
        {"insert columns", [](GridModel& m) { m.InsertCols(1, 2, 0); }},
        {"delete columns", [](GridModel& m) { m.DeleteCols(2, 1, 0); }},
        {"fewer rows", [](GridModel& m) { m.SetRows(2, 0); }},
        {"more columns", [](GridModel& m) { m.SetCols(8, 0); }},
        {"insert sheets", [](GridModel& m) { m.InsertSheets(1, 2); }},
        {"delete a sheet", [](GridModel& m) { m.DeleteSheets(1, 1); }},
        {"rename a sheet", [](GridModel& m) { m.SetSheetName(0, "日记账"); }},
        {"merge", [](GridModel& m) { m.MergeCells(Range{1, 1, 3, 1}, 0); }},
        {"sort", [](GridModel& m) { m.SortRange(true, 2, Range{1, 1, 3, 4}, 0); }},
        {"paste", [](GridModel& m) { m.CopyRange(Range{1, 1, 2, 2}, 0); m.PasteRange(2, 3, 0, Grid::kPasteAll); }},
        {"fill down", [](GridModel& m) { m.FillRange(Grid::kFillDown, Range{1, 1, 3, 4}, 0); }},
        {"clear", [](GridModel& m) { m.ClearRange(Range{1, 1, 3, 3}, 0); }},
        {"border", [](GridModel& m) { m.SetRangeBorder(Range{1, 1, 3, 3}, 0, 0, 2, 0); }},
        {"width", [](GridModel& m) { m.SetColWidth(1, 0, 200); }},
    };
    for (const Case& c : cases) {
        GridModel m;
        Fill(m, 5, 4);
        // Column 2 gets 4, 3, 2, 1 so that the ascending sort really has rows to move. The formula
        // names rows 1 and 2, which one case deletes: its references turn into #REF!, and since
        // the old names cannot be worked out from that, undo has to bring back the formula's
        // former text.
        for (int r = 1; r < 5; ++r)
            m.SetCellNumber(2, r, 0, 5 - r);
        m.SetCellFormula(3, 4, 0, "B1+B2");
        m.MergeCells(Range{1, 3, 1, 4}, 0);
        m.InsertSheets(1, 1);
        m.SetCellText(1, 0, 1, "第二页");
        // Recording starts after the grid is built, so the history holds nothing but the edit
        // under test. One Undo must then lead exactly to the encoding taken on the next line.
        m.EnableUndo(true);
        const QByteArray before = GridDocument::Encode(m);
        c.edit(m);
        const QByteArray after = GridDocument::Encode(m);
        // An edit that did nothing would make the undo comparison hold for no reason, so each case
        // must first prove that it changes the encoding.
        ASSERT_NE(before, after) << c.what;
        ASSERT_TRUE(m.CanUndo()) << c.what;
        EXPECT_TRUE(m.Undo()) << c.what;
        EXPECT_EQ(GridDocument::Encode(m), before) << c.what;
        EXPECT_TRUE(m.CanRedo()) << c.what;
        EXPECT_TRUE(m.Redo()) << c.what;
        EXPECT_EQ(GridDocument::Encode(m), after) << c.what;
    }
}

TEST(GridModelUndo, RecordingSwitchHistoryAndLimit)
{
    GridModel m;
    Fill(m, 3, 3);
    EXPECT_FALSE(m.CanUndo()) << "nothing is recorded until undo is switched on";
    m.EnableUndo(true);
    // The loop makes 20 more edits than the history keeps. Counting the undos shows that exactly
    // kMaxSteps of them can be taken back, so a long session cannot grow the history without
    // bound.
    for (int i = 0; i < GridUndoStack::kMaxSteps + 20; ++i)
        m.SetCellNumber(1, 1, 0, i);
    int steps = 0;
    while (m.Undo())
        ++steps;
    EXPECT_EQ(steps, GridUndoStack::kMaxSteps);
    // All steps have been undone at this point. Redoing one leaves the others still waiting to be
    // redone, which is what the new edit must throw away: they were recorded against a state that
    // no longer exists.
    m.Redo();
    m.SetCellText(2, 2, 0, "x");
    EXPECT_FALSE(m.CanRedo()) << "a new edit drops the redo steps";
    m.ResetUndo();
    EXPECT_FALSE(m.CanUndo());
    m.EnableUndo(false);
    m.SetCellText(2, 2, 0, "y");
    EXPECT_FALSE(m.CanUndo());
}

// --- Copy and paste ---

TEST(GridModelPaste, ModesClippingFormulasAndOtherGrids)
{
    GridModel source;
    Fill(source, 4, 4);
    source.SetCellNumber(2, 1, 0, 5);
    source.SetCellFormula(3, 2, 0, "B1*2");
    const int red = source.FindColorIndex(RGB(255, 0, 0), true);
    source.ChangeStyle(1, 1, 0, [&](CellStyle& s) { s.backColor = red; });
    source.SetCellTag(1, 1, 0, "id");
    source.MergeCells(Range{1, 2, 2, 2}, 0);
    // The copy is made in one grid and pasted into others, so the copied block does not belong to
    // the model it came from. This single copy also serves all the pastes below, including the one
    // into the small grid; pasting does not use it up.
    ASSERT_TRUE(source.CopyRange(Range{1, 1, 3, 2}, 0));

    struct Case { const char* what; int mode; bool values, looks; };
    const Case cases[] = {
        {"everything", Grid::kPasteAll, true, true},
        {"values only", Grid::kPasteContents, true, false},
        {"looks only", Grid::kPasteFormats, false, true},
    };
    for (const Case& c : cases) {
        GridModel target;
        Fill(target, 6, 5);
        // The block's corner moves from (1, 1) to (2, 3), one column right and two rows down. The
        // formula therefore goes from (3, 2) to (4, 4), and its B1 becomes C3. Hidden texts travel
        // with the values, merges and colours with the looks, and each mode must leave the other
        // half of the target as it was, here "r3c2" and a white background.
        ASSERT_TRUE(target.PasteRange(2, 3, 0, c.mode)) << c.what;
        EXPECT_EQ(target.CellText(2, 3, 0), c.values ? "r1c1" : "r3c2") << c.what;
        EXPECT_EQ(target.CellTag(2, 3, 0), c.values ? "id" : "") << c.what;
        EXPECT_EQ(target.PaletteColor(target.CellStyleAt(2, 3, 0).backColor), c.looks ? RGB(255, 0, 0) : RGB(255, 255, 255))
            << c.what << ": a colour crosses grids by its RGB value";
        if (c.values) {
            EXPECT_EQ(target.CellFormula(4, 4, 0), "C3*2") << c.what << ": relative references move";
        }
        EXPECT_EQ(target.Merges(0).size(), c.looks ? 1u : 0u) << c.what;
    }
    GridModel small;
    Fill(small, 3, 3);
    // The block is three columns by two rows, but from (2, 2) a 3 x 3 sheet has room for one cell.
    // That cell is pasted, the rest is dropped, and the sheet is not enlarged. Copying is
    // stricter: a range reaching outside the sheet is refused below.
    EXPECT_TRUE(small.PasteRange(2, 2, 0, Grid::kPasteAll)) << "cells beyond the sheet are left out";
    EXPECT_EQ(small.CellText(2, 2, 0), "r1c1");
    EXPECT_EQ(small.Cols(0), 3);
    EXPECT_FALSE(small.PasteRange(1, 1, 0, 7)) << "unknown mode";
    EXPECT_FALSE(small.CopyRange(Range{1, 1, 5, 5}, 0));
}

// --- Sort ---

TEST(GridModelSort, OrderBlanksStabilityAndColumns)
{
    GridModel m;
    m.SetRows(7, 0);
    m.SetCols(4, 0);
    const QStringList keys{"张", "", "李", "10", "2", "李"};
    for (int r = 1; r <= 6; ++r) {
        bool number = false;
        // The conversion decides whether a key is stored as a number or a text. For the empty key
        // it fails, and storing the empty text leaves the cell empty, which is the blank the sort
        // has to put last.
        const double v = keys[r - 1].toDouble(&number);
        if (number)
            m.SetCellNumber(2, r, 0, v);
        else
            m.SetCellText(2, r, 0, keys[r - 1]);
        m.SetCellText(1, r, 0, QString::number(r));
        m.SetCellTag(1, r, 0, QString::number(r));
        m.SetCellText(3, r, 0, QStringLiteral("stay%1").arg(r));
    }
    // The sort key is column 2 and the block covers columns 1 and 2. Column 1 holds each row's old
    // number, so 5, 4, 3, 6, 1, 2 reads as 2, 10, the two equal texts from rows 3 and 6 in that
    // order, the remaining text, and the blank from row 2.
    ASSERT_TRUE(m.SortRange(true, 2, Range{1, 1, 2, 6}, 0));
    EXPECT_EQ(Column(m, 2), (QStringList{"2", "10", "李", "李", "张", ""}))
        << "numbers first, texts in pinyin order, blanks last";
    EXPECT_EQ(Column(m, 1), (QStringList{"5", "4", "3", "6", "1", "2"})) << "equal keys keep their order";
    EXPECT_EQ(m.CellTag(1, 1, 0), "5") << "hidden texts move with their row";
    EXPECT_EQ(m.CellText(3, 1, 0), "stay1") << "columns outside the block stay";
    ASSERT_TRUE(m.SortRange(false, 2, Range{1, 1, 2, 6}, 0));
    EXPECT_EQ(Column(m, 2), (QStringList{"张", "李", "李", "10", "2", ""})) << "descending keeps blanks last";
    EXPECT_FALSE(m.SortRange(true, 9, Range{1, 1, 2, 6}, 0));
}

namespace {

// One row per key: "n<number>" a number, "t<text>" a text, "f<formula>" a
// formula, "" an empty cell. Column 1 holds each row's place before the sort,
// column 2 the key, column 4 (outside the sorted block) texts formulas name.
void SortKeys(GridModel& m, const std::vector<std::string>& keys)
{
    // At least two keys are needed, since the texts for D1 and D2 go into rows 1 and 2 and would
    // be refused on a shorter sheet. Because column 4 is outside the sorted block, those texts
    // stay in place while the rows beside them move.
    m.SetRows(int(keys.size()) + 1, 0);
    m.SetCols(5, 0);
    m.SetCellText(4, 1, 0, "李");
    m.SetCellText(4, 2, 0, "甲");
    for (int r = 1; r <= int(keys.size()); ++r) {
        const QString key = QString::fromStdString(keys[size_t(r - 1)]);
        m.SetCellNumber(1, r, 0, r);
        // The prefix is cut off before the value is stored. It lets "t9" and "n9" stand for a text
        // and a number with the same characters. An empty key matches no branch, so its cell is
        // never written.
        if (key.startsWith('n'))
            m.SetCellNumber(2, r, 0, key.mid(1).toDouble());
        else if (key.startsWith('t'))
            m.SetCellText(2, r, 0, key.mid(1));
        else if (key.startsWith('f'))
            m.SetCellFormula(2, r, 0, key.mid(1));
    }
}

// Lists the old row numbers in their new order: {2, 4, 1, 3} means that the row which was second
// now stands first. Column 1 must be part of the sorted block for this to work.
std::vector<int> SortedPlaces(const GridModel& m)
{
    std::vector<int> out;
    for (int r = 1; r < m.Rows(0); ++r)
        out.push_back(int(m.CellNumber(1, r, 0)));
    return out;
}

} // namespace

TEST(GridModelSort, EqualKeysMixedTypesAndEmptyCellsFollowTheRule)
{
    struct Case { const char* what; bool ascending; std::vector<std::string> keys; std::vector<int> expected; };
    // Descending order is not ascending order read backwards. For 3, 1, 3, 1 ascending gives rows
    // 2, 4, 1, 3, while descending gives 1, 3, 2, 4: equal keys keep their old order both ways,
    // and empty cells stay last both ways.
    const Case cases[] = {
        {"equal numbers keep their order", true, {"n3", "n1", "n3", "n1"}, {2, 4, 1, 3}},
        {"equal numbers keep their order descending", false, {"n3", "n1", "n3", "n1"}, {1, 3, 2, 4}},
        {"zero and minus zero are equal", true, {"n0", "n-0", "n-1", "n0"}, {3, 1, 2, 4}},
        {"numbers before texts", true, {"t甲", "n2", "t乙", "n1"}, {4, 2, 1, 3}},
        {"texts before numbers descending", false, {"t甲", "n2", "t乙", "n1"}, {3, 1, 2, 4}},
        {"empty cells last, in their order", true, {"", "n1", "", "t张"}, {2, 4, 1, 3}},
        {"empty cells last descending too", false, {"", "n1", "", "t张"}, {4, 2, 1, 3}},
        {"equal texts keep their order", true, {"t李", "t张", "t李", "t张"}, {1, 3, 2, 4}},
        {"equal texts keep their order descending", false, {"t李", "t张", "t李", "t张"}, {2, 4, 1, 3}},
        {"Chinese texts in pinyin order", true, {"t张", "t王", "t李", "t陈"}, {4, 3, 2, 1}},
        {"a numeric text is a text", true, {"t9", "n10", "t1"}, {2, 3, 1}},
        {"a formula sorts by its number", true, {"n3", "f2*2", "n5", "f1+0.5"}, {4, 1, 2, 3}},
        {"a formula's text equals a stored text", true, {"fD1", "t李", "t甲", "fD2"}, {3, 4, 1, 2}},
        {"a formula's text equals a stored text descending", false, {"t李", "fD1", "fD2", "t甲"}, {1, 2, 3, 4}},
        {"all empty stays as it is", false, {"", "", ""}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        GridModel m;
        SortKeys(m, c.keys);
        ASSERT_TRUE(m.SortRange(c.ascending, 2, Range{1, 1, 2, int(c.keys.size())}, 0)) << c.what;
        EXPECT_EQ(SortedPlaces(m), c.expected) << c.what;
    }
}

// Many rows of few distinct keys: every neighbouring pair after the sort must
// stand in the rule's order, and pairs of equal keys in their old order.
TEST(GridModelSort, ManyRowsOfFewKeysStandInTheRulesOrder)
{
    const char* const texts[] = {"张", "李", "王", "陈", "甲", "乙", "10", "9"};
    std::vector<std::string> keys;
    std::uint32_t x = 12345;
    for (int i = 0; i < 600; ++i) {
        // A fixed seed and unsigned arithmetic, which wraps at 32 bits by definition, give the
        // same 600 keys on every run, so a failure can be repeated. The upper bits are used
        // because the low bits of such a generator repeat after few steps.
        x = x * 1103515245u + 12345u;
        const int pick = int((x >> 16) % 20);
        if (pick < 8)
            keys.push_back(std::string("t") + texts[pick]);
        else if (pick < 16)
            keys.push_back("n" + std::to_string(pick % 5 - 2));
        else if (pick < 18)
            keys.push_back("");
        else
            keys.push_back(pick == 18 ? "fD1" : "f1+1");
    }
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    for (bool ascending : {true, false}) {
        GridModel m;
        SortKeys(m, keys);
        ASSERT_TRUE(m.SortRange(ascending, 2, Range{1, 1, 2, int(keys.size())}, 0));
        // Group: numbers, texts, empty (numbers and texts swap places descending).
        auto group = [&](int r) {
            const int kind = m.CellValueKind(2, r, 0);
            if (kind == Grid::kKindEmpty)
                return 2;
            return (kind == Grid::kKindNumber) == ascending ? 0 : 1;
        };
        // Starts at 2 so that the row above is always a data row. Comparing neighbours is enough:
        // if no pair is out of order, the whole column is in order.
        for (int r = 2; r < m.Rows(0); ++r) {
            const int ga = group(r - 1), gb = group(r);
            ASSERT_LE(ga, gb) << "row " << r << (ascending ? " ascending" : " descending");
            if (ga != gb)
                continue;
            // Stays 0 when both cells are empty, so blanks are treated as equal keys and must keep
            // their old order like any other tie.
            int cmp = 0;
            if (m.CellValueKind(2, r, 0) == Grid::kKindNumber) {
                const double a = m.CellNumber(2, r - 1, 0), b = m.CellNumber(2, r, 0);
                cmp = a < b ? -1 : (a > b ? 1 : 0);
            } else if (ga != 2) {
                cmp = collator.compare(m.CellText(2, r - 1, 0), m.CellText(2, r, 0));
            }
            // The sign is turned for the key comparison alone. The check on column 1 below is the
            // same for both directions, and it is strict because no two rows share an old place.
            if (!ascending)
                cmp = -cmp;
            ASSERT_LE(cmp, 0) << "row " << r << (ascending ? " ascending" : " descending");
            if (cmp == 0)
                ASSERT_LT(m.CellNumber(1, r - 1, 0), m.CellNumber(1, r, 0)) << "equal keys out of order at row " << r;
        }
    }
}

// --- The sheet's shared texts ---

namespace {

// The distinct texts and formulas the cells of a sheet hold.
int DistinctTexts(const GridModel& m, int sheet)
{
    // Recounts by scanning the cells, labels included, independently of the sheet's own table. A
    // text used in several cells counts once. The sheet pointer is not checked, so the index must
    // name an existing sheet.
    const GridSheet& s = *m.Sheet(sheet);
    QSet<QString> seen;
    for (int c = 0; c < s.Cols(); ++c)
        for (int r = 0; r < s.Rows(); ++r)
            if (!s.Text(c, r).isEmpty())
                seen.insert(s.Text(c, r));
    return int(seen.size());
}

} // namespace

TEST(GridModelTexts, EachTextIsKeptOnceAndGoesWithItsLastCell)
{
    struct Case { const char* what; std::function<void(GridModel&)> edit; };
    const Case cases[] = {
        {"a text set again", [](GridModel& m) { m.SetCellText(1, 1, 0, m.CellText(1, 1, 0)); }},
        {"a text overwritten by a number", [](GridModel& m) { m.SetCellNumber(3, 1, 0, 7); }},
        {"every copy of a text cleared", [](GridModel& m) { m.ClearRange(Range{1, 1, 3, 4}, 0); }},
        {"rows deleted", [](GridModel& m) { m.DeleteRows(3, 2, 0); }},
        {"fewer rows", [](GridModel& m) { m.SetRows(2, 0); }},
        {"columns deleted", [](GridModel& m) { m.DeleteCols(1, 2, 0); }},
        {"a formula rewritten by an inserted row", [](GridModel& m) { m.InsertRows(1, 1, 0); }},
        {"a formula overwritten", [](GridModel& m) { m.SetCellText(4, 4, 0, "甲"); }},
        {"sorted", [](GridModel& m) { m.SortRange(false, 1, Range{1, 1, 4, 4}, 0); }},
        {"pasted over", [](GridModel& m) { m.CopyRange(Range{1, 1, 1, 1}, 0); m.PasteRange(3, 1, 0, Grid::kPasteAll); }},
    };
    // Runs every edit with and without a history. Steps kept for undo may need old texts, but
    // these must not show up in the sheet's table: the count has to match the cells in both runs.
    for (bool undo : {false, true}) {
        for (const Case& c : cases) {
            GridModel m;
            m.SetRows(5, 0);
            m.SetCols(5, 0);
            const char* const words[] = {"甲", "乙", "丙", "丁"};
            for (int r = 1; r <= 4; ++r) {
                // Column 1 repeats two words, column 2 has four different texts, and column 3 has
                // one word in row 1 and another in rows 2 to 4. With the formula that makes 9
                // distinct entries. The word at (3, 1) has a single holder, so overwriting that
                // cell must remove it, while the repeated words must survive the loss of one copy.
                m.SetCellText(1, r, 0, words[(r - 1) % 2]);
                m.SetCellText(2, r, 0, QStringLiteral("收款人%1").arg(r));
                m.SetCellText(3, r, 0, words[2 + (r == 1)]);
            }
            m.SetCellFormula(4, 4, 0, "SUM(A1:A3)");
            m.EnableUndo(undo);
            const QByteArray before = GridDocument::Encode(m);
            ASSERT_EQ(m.Sheet(0)->Strings().Count(), DistinctTexts(m, 0));
            c.edit(m);
            EXPECT_EQ(m.Sheet(0)->Strings().Count(), DistinctTexts(m, 0)) << c.what << (undo ? " (undo on)" : "");
            if (!undo)
                continue;
            ASSERT_TRUE(m.Undo()) << c.what;
            EXPECT_EQ(GridDocument::Encode(m), before) << c.what << " undone";
            EXPECT_EQ(m.Sheet(0)->Strings().Count(), DistinctTexts(m, 0)) << c.what << " undone";
        }
    }
}

// --- Fill ---

TEST(GridModelFill, DirectionsReadOnlyAndSeries)
{
    struct Case { const char* what; int direction; Range range; int col, row; const char* expected; };
    const Case cases[] = {
        {"down copies the top row", Grid::kFillDown, {1, 1, 2, 3}, 2, 3, "r1c2"},
        {"up copies the bottom row", Grid::kFillUp, {1, 1, 2, 3}, 1, 1, "r3c1"},
        {"right copies the left column", Grid::kFillRight, {1, 1, 3, 1}, 3, 1, "r1c1"},
        {"left copies the right column", Grid::kFillLeft, {1, 2, 3, 2}, 1, 2, "r2c3"},
    };
    for (const Case& c : cases) {
        GridModel m;
        Fill(m, 4, 4);
        ASSERT_TRUE(m.FillRange(c.direction, c.range, 0)) << c.what;
        EXPECT_EQ(m.CellText(c.col, c.row, 0), c.expected) << c.what;
    }
    GridModel m;
    Fill(m, 5, 3);
    // The read-only cell lies in the middle of the filled range. It must be passed over without
    // ending the fill, so row 4 below it still receives the text of row 1.
    m.ChangeStyle(1, 3, 0, [](CellStyle& s) { s.inputMode = Grid::kInputReadOnly; });
    m.SetCellNumber(2, 1, 0, 1);
    m.SetCellFormula(2, 2, 0, "B1+1");
    m.FillRange(Grid::kFillDown, Range{1, 1, 1, 4}, 0);
    EXPECT_EQ(m.CellText(1, 3, 0), "r3c1") << "a read-only cell is kept";
    EXPECT_EQ(m.CellText(1, 4, 0), "r1c1");
    // The formula in row 2 is copied down as B2+1 and B3+1. With B1 at 1 the column reads 1, 2, 3,
    // 4.
    m.FillRange(Grid::kFillDown, Range{2, 2, 2, 4}, 0);
    EXPECT_EQ(m.CellFormula(2, 4, 0), "B3+1") << "a filled formula moves with the row";
    EXPECT_DOUBLE_EQ(m.CellNumber(2, 4, 0), 4);
    // The series starts from the value in the first cell and adds the step per row: 1, 3.5, 6,
    // 8.5. It replaces the formulas filled in just before.
    ASSERT_TRUE(m.FillSeries(Range{2, 1, 2, 4}, 0, false, 2.5));
    EXPECT_DOUBLE_EQ(m.CellNumber(2, 4, 0), 8.5);
    EXPECT_FALSE(m.FillRange(3, Range{1, 1, 1, 2}, 0)) << "unknown direction";
}

// --- Formulas ---

TEST(GridModelFormulas, Evaluation)
{
    GridModel m;
    Fill(m, 6, 4);
    m.SetCellNumber(2, 1, 0, 100);
    m.SetCellNumber(2, 2, 0, 50.5);
    m.SetCellNumber(2, 3, 0, 20);
    m.SetCellNumber(2, 4, 0, -30);
    m.SetCellText(3, 1, 0, "12");
    struct Case { const char* formula; const char* text; int error; };
    const Case cases[] = {
        {"SUM(B1:B4)", "140.5", 0},
        {"=sum(B1:B4)", "140.5", 0},
        {"SUM(A1:B2)", "150.5", 0},  // texts in a range are skipped
        {"SUM(B4:B1)", "140.5", 0},  // a reversed range
        {"SUM(B1,B2,3)", "153.5", 0},
        {"SUM(B1:B9999)", "140.5", 0},  // beyond the sheet is empty
        {"B1+B2-B3", "130.5", 0},
        {"B1*2/(B3-10)", "20", 0},
        {"-B4", "30", 0},
        {"IF(B4<0,\"贷\",\"借\")", "贷", 0},
        {"IF(B1<0,\"贷\",\"借\")", "借", 0},
        {"IF(B5<0,\"贷\",\"借\")", "借", 0},  // an empty balance is 0
        {"\"甲\"&\"乙\"&B3", "甲乙20", 0},
        {"C1+1", "13", 0},  // a numeric text counts as its number
        {"A1+1", "", Grid::kErrValue},
        {"B1/0", "", Grid::kErrDivZero},
        {"MAX(B1)", "", Grid::kErrName},
        {"B1+", "", Grid::kErrSyntax},
        {"SUM(B1:B2", "", Grid::kErrSyntax},
        // Cut short: the parser stops at the end of its tokens, never past it.
        {"=SUM(1", "", Grid::kErrSyntax},
        {"=SUM(", "", Grid::kErrSyntax},
        {"=SUM(1,", "", Grid::kErrSyntax},
        {"=(", "", Grid::kErrSyntax},
        {"=(1", "", Grid::kErrSyntax},
        {"=((1)", "", Grid::kErrSyntax},
        {"=A1+", "", Grid::kErrSyntax},
        {"=-", "", Grid::kErrSyntax},
        {"=--", "", Grid::kErrSyntax},
        {"=B1<", "", Grid::kErrSyntax},
        {"=B1&", "", Grid::kErrSyntax},
        {"=B1:", "", Grid::kErrSyntax},
        {"=IF(SUM(1,(2", "", Grid::kErrSyntax},
        {"=SUM(IF(1,", "", Grid::kErrSyntax},
        {"=IF(B1<0,SUM(B1:B2", "", Grid::kErrSyntax},
        {"=", "", Grid::kErrSyntax},
        {"=SUM(1))", "", Grid::kErrSyntax},
        {"=SUM(1 2)", "", Grid::kErrSyntax},
        {"", "", Grid::kErrSyntax},
        {"#REF!+1", "", Grid::kErrRef},
        {"((((((((1))))))))", "1", 0},
    };
    for (const Case& c : cases) {
        // The formula is passed as text and not stored in a cell, so all cases can share one grid
        // without affecting each other.
        const Grid::FormulaValue v = m.EvaluateFormula(QString::fromUtf8(c.formula), 1, 1, 0);
        // The error code is read just when the result is an error and counts as 0 otherwise. The
        // text is compared for successful results alone; the empty text in the error cases is a
        // filler.
        EXPECT_EQ(v.kind == Grid::FormulaValue::Error ? v.error : 0, c.error) << c.formula;
        if (c.error == 0) {
            EXPECT_EQ(v.ToText(), QString::fromUtf8(c.text)) << c.formula;
        }
    }
    EXPECT_EQ(m.EvaluateFormula(QString(500, u'(') + "1" + QString(500, u')'), 1, 1, 0).error, Grid::kErrSyntax)
        << "nesting too deep is refused, not a crash";
    EXPECT_EQ(m.EvaluateFormula(u"1", 1, 1, 5).error, Grid::kErrRef) << "a missing sheet";
}

TEST(GridModelFormulas, StoredFormulasCyclesAndLongChains)
{
    GridModel m;
    m.SetRows(3001, 0);
    m.SetCols(4, 0);
    // A running balance down 3000 rows, as the journal writes it.
    m.SetCellNumber(3, 1, 0, 10);
    for (int r = 2; r <= 3000; ++r) {
        m.SetCellNumber(1, r, 0, 1);
        m.SetCellFormula(3, r, 0, QStringLiteral("C%1+A%2").arg(r - 1).arg(r));
    }
    // C1 is 10 and the 2999 rows below add 1 each, giving 3009. Raising A2 from 1 to 101 adds 100
    // at the far end, so a change near the top must reach a result thousands of rows away.
    EXPECT_DOUBLE_EQ(m.CellNumber(3, 3000, 0), 3009);
    m.SetCellNumber(1, 2, 0, 101);
    EXPECT_DOUBLE_EQ(m.CellNumber(3, 3000, 0), 3109) << "results follow their inputs";
    EXPECT_EQ(m.CellValueKind(3, 3000, 0), Grid::kKindNumber);

    // Each of the two cells needs the other. The first formula is harmless when it is stored; the
    // ring closes with the second, so the cycle has to be noticed on evaluation of either cell.
    // The error is shown as text and counts as 0 when read as a number.
    m.SetCellFormula(2, 1, 0, "B2+1");
    m.SetCellFormula(2, 2, 0, "B1+1");
    EXPECT_EQ(m.CellText(2, 1, 0), "#REF!") << "a formula that reaches itself";
    EXPECT_DOUBLE_EQ(m.CellNumber(2, 1, 0), 0);

    // A chain running up 3000 rows is too deep to follow: an error, not a crash.
    for (int r = 1; r < 3000; ++r)
        m.SetCellFormula(3, r, 0, QStringLiteral("C%1+1").arg(r + 1));
    // Until this line C3000 still holds its balance formula, which names C2999, and C2999 now
    // names C3000. Writing a number breaks that ring, so the #REF! in C1 comes from the length of
    // the chain and not from a cycle.
    m.SetCellNumber(3, 3000, 0, 1);
    EXPECT_EQ(m.CellText(3, 1, 0), "#REF!");
    const QString deep = QString(150, u'(') + "1" + QString(150, u')');
    // Each formula puts 150 nested brackets in front of its reference to the next row, so bracket
    // depth is met while the chain of cells is being followed. A proper result would be a number;
    // the text kind is what shows that an error came back.
    for (int r = 1; r < 600; ++r)
        m.SetCellFormula(2, r, 0, deep + QStringLiteral("+B%1").arg(r + 1));
    EXPECT_EQ(m.CellValueKind(2, 1, 0), Grid::kKindText) << "deep brackets down a deep chain give an error";
}

TEST(GridModelFormulas, ReferencesFollowInsertedAndDeletedRows)
{
    GridModel m;
    Fill(m, 8, 4);
    m.SetCellFormula(3, 7, 0, "SUM(B2:B4)+B5");
    // Two rows inserted at 3 fall inside B2:B4, which grows to B2:B6, and push B5 to B7. Deleting
    // row 2 takes the first row of the range, which shrinks to B2:B5. Deleting row 6 removes the
    // one cell the single reference named, so that becomes #REF!. The formula's own cell moves as
    // well, from row 7 to 9, 8 and 7.
    m.InsertRows(3, 2, 0);
    EXPECT_EQ(m.CellFormula(3, 9, 0), "SUM(B2:B6)+B7");
    m.DeleteRows(2, 1, 0);
    EXPECT_EQ(m.CellFormula(3, 8, 0), "SUM(B2:B5)+B6");
    m.DeleteRows(6, 1, 0);
    EXPECT_EQ(m.CellFormula(3, 7, 0), "SUM(B2:B5)+#REF!");
    m.InsertCols(1, 1, 0);
    EXPECT_EQ(m.CellFormula(4, 7, 0), "SUM(C2:C5)+#REF!");
}

// --- Cell names ---

TEST(GridCellNames, NamesAndParsing)
{
    struct Case { int col, row; const char* name; };
    // Column letters count in base 26 without a zero: 26 is Z and 27 is AA. XFD is 24 * 676 + 6 *
    // 26 + 4 = 16384, the last column accepted, so XFE1 is refused below. Row 0 can be named, as
    // in F0, but column 0 has no letter and gives an empty name.
    const Case cases[] = {
        {1, 1, "A1"}, {3, 8, "C8"}, {26, 5, "Z5"}, {27, 1, "AA1"}, {28, 2, "AB2"}, {52, 1, "AZ1"},
        {53, 1, "BA1"}, {702, 9, "ZZ9"}, {703, 1, "AAA1"}, {16384, 1, "XFD1"}, {6, 0, "F0"},
        {0, 1, ""}, {-3, 1, ""}, {1, -1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Grid::CellName(c.col, c.row), QString::fromLatin1(c.name)) << c.col << "," << c.row;
        Grid::CellRef ref;
        // An empty expected name means the position has none, so there is nothing to parse back.
        // The others must survive the round trip from numbers to name to numbers.
        if (*c.name != 0) {
            ASSERT_TRUE(Grid::ParseCellName(QString::fromLatin1(c.name), ref)) << c.name;
            EXPECT_EQ(ref.col, c.col) << c.name;
            EXPECT_EQ(ref.row, c.row) << c.name;
        }
    }
    const char* bad[] = {"", "1A", "A", "AAAA1", "A1B", "A-1", "XFE1"};
    for (const char* b : bad) {
        Grid::CellRef ref;
        EXPECT_FALSE(Grid::ParseCellName(QString::fromLatin1(b), ref)) << b;
    }
    Grid::CellRef ref;
    // Lower-case letters are accepted and come out in upper case. The dollar signs are kept as
    // flags on the reference, apart from its column and row, and are written again when it is
    // formatted.
    ASSERT_TRUE(Grid::ParseCellName(u"$c$8", ref));
    EXPECT_TRUE(ref.colAbsolute && ref.rowAbsolute);
    EXPECT_EQ(Grid::FormatCellRef(ref), "$C$8");
}

// --- The current cell and selection ---

TEST(GridModelCursor, MoveSelectAndClamp)
{
    GridModel m;
    EXPECT_EQ(m.CurrentRow(), 0) << "an empty grid has only its label cell";
    Fill(m, 5, 4);
    EXPECT_TRUE(m.MoveToCell(2, 3));
    EXPECT_EQ(m.SelectedRange(), (Range{2, 3, 2, 3}));
    EXPECT_TRUE(m.SelectRange(Range{3, 4, 1, 2}));
    EXPECT_EQ(m.SelectedRange(), (Range{1, 2, 3, 4})) << "corners are put in order";
    EXPECT_FALSE(m.SelectRange(Range{1, 1, 9, 9}));
    // Rows 0 to 2 remain, so 2 is the last valid index. Both the current row and the selection's
    // lower edge, which was 4, must be brought back to it, or later reads would use rows that are
    // gone.
    m.SetRows(3, 0);
    EXPECT_EQ(m.CurrentRow(), 2) << "deleted rows pull the current cell back";
    EXPECT_EQ(m.SelectedRange().row2, 2);
}
