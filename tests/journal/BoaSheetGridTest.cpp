// The journal sheet written into a real grid: titles and widths (built-in and
// from the account set's BOA.INI, and written back), each row kind's values,
// direction, year-to-date formulas and looks, for sheet 0 and for a query
// sheet in journal form.

#include "JournalFixture.h"
#include "controls/CGridlet2000.h"
#include "core/CChequeTypeList.h"
#include "journal/BoaSheet.h"
#include "journal/BoaSheetGrid.h"
#include "platform/Geometry.h"
#include "platform/OleDate.h"

#include <gtest/gtest.h>

namespace {

QDate D(int y, int m, int d) { return QDate(y, m, d); }

TEST(BoaSheetGridColumns, TitlesBuiltInWidthsAndWidthsFromBoaIni)
{
    JournalDb db;
    const QString ini = BoaSheetGrid::BoaIniPath();
    // The file lies in the account set's folder, so each account set keeps its own column widths.
    EXPECT_EQ(ini, GetAccountSetPath() + QStringLiteral("/BOA.INI"));
    // Column 5 and 15 come from the file, -1 keeps column 6 built in.
    Profile::WriteInt(ini, QStringLiteral("TableWidth"), QStringLiteral("Col5"), 321);
    Profile::WriteInt(ini, QStringLiteral("TableWidth"), QStringLiteral("Col6"), -1);
    Profile::WriteInt(ini, QStringLiteral("TableWidth"), QStringLiteral("Col15"), 12);
    CGridlet2000 grid;
    // Starts with surplus rows, so that the row count of 1 checked below shows that SetupColumns
    // cuts the sheet back to its heads.
    grid.SetRows(7, 0);
    BoaSheetGrid(grid, 0).SetupColumns();
    // Columns 16 to 19 have width 0: they are out of sight but carry values such as the row's ID
    // and kind, which code reads back from the grid.
    const struct {
        int col;
        const char* title;
        int width;
    } cases[] = {{1, "日期", 75},     {2, "凭证号", 45},  {3, "结算方式", 60}, {4, "结算号", 45},  {5, "摘要", 321},
                 {6, "借方", 100},    {7, "贷方", 100},   {8, "方向", 30},     {9, "余额", 100},   {10, "对方单位", 100},
                 {11, "记账部门", 100}, {12, "报销人", 50}, {13, "项目名称", 60}, {14, "资金性质", 60}, {15, "过账", 12},
                 {16, "ID", 0},       {17, "Type", 0},    {18, "日期", 0},     {19, "日期2", 0}};
    // 20 columns are the 19 titled ones and column 0.
    EXPECT_EQ(grid.GetCols(0), 20);
    EXPECT_EQ(grid.GetRows(0), 1);
    for (const auto& c : cases) {
        EXPECT_EQ(grid.GetCellText(c.col, 0, 0), QString::fromUtf8(c.title)) << c.col;
        EXPECT_EQ(grid.GetColWidth(Grid::kUnitPixels, c.col, 0), c.width) << c.col;
    }

    // The widths go back to the file, every column.
    grid.SetColWidth(Grid::kUnitPixels, 88, 2, 0);
    ASSERT_TRUE(BoaSheetGrid(grid, 0).SaveWidths());
    // Column 0 is included. Col6 held -1 until now and must read 100, the width in use. The
    // default of -7 tells a key that was never written from a stored width.
    for (int c = 0; c < 20; ++c) {
        EXPECT_EQ(Profile::GetInt(ini, QStringLiteral("TableWidth"), QStringLiteral("Col%1").arg(c), -7),
                  grid.GetColWidth(Grid::kUnitPixels, c, 0))
            << c;
    }
    EXPECT_EQ(Profile::GetInt(ini, QStringLiteral("TableWidth"), QStringLiteral("Col2"), -7), 88);
}

// Loads one small month into a BoaSheet that the tests then write into grids. The rows cover an
// unposted entry, a posted entry, day totals and a balance that ends at zero.
class BoaSheetGridRows : public testing::Test {
protected:
    void SetUp() override
    {
        // The opening balance is 0.30; 1.00 and 2.00 are the debit and credit already on the
        // account, which come back in the opening line and in the year line.
        m_account = m_db.AddAccount({1, 0.30, 0, 1.00, 2.00, D(2025, 1, 1), D(2025, 3, 1)});
        // The month ends at exactly zero: doubles would leave a remainder.
        m_db.AddRow(m_account, 1, {D(2025, 3, 3), -0.10, kCreditSide, "1", "付款", 2});
        // This entry differs from its neighbours in three ways used by the tests: no summary,
        // cheque type 0, and posted.
        m_db.AddRow(m_account, 1, {D(2025, 3, 3), -0.10, kCreditSide, "2", "", 0, true});
        m_db.AddRow(m_account, 1, {D(2025, 3, 4), -0.10, kCreditSide, "3"});
        // Load returns an error text or nothing, so false means success.
        ASSERT_FALSE(m_sheet.Load(theDatabase, m_account, 1, D(2025, 3, 10), 0, 0, m_types));
        // Row 0 for the heads, then the opening line, two entries and their day total, one entry
        // and its day total, month and year: 1 + 8.
        ASSERT_EQ(m_sheet.RowCount(), 9);
    }
    JournalDb m_db;
    int m_account = 0;
    CChequeTypeList m_types;
    BoaSheet m_sheet;
};

TEST_F(BoaSheetGridRows, ValuesDirectionsAndFormulasOfEachKind)
{
    CGridlet2000 grid;
    BoaSheetGrid writer(grid, 0);
    writer.SetupColumns();
    writer.Fill(m_sheet);
    ASSERT_EQ(grid.GetRows(0), 9);
    // The grid stores dates as OLE day numbers; 3 March 2025 at midnight is 45719.
    const double day3 = ToOleDate(QDateTime(D(2025, 3, 3), QTime(0, 0)));
    // The balance runs 0.30, 0.20, 0.10, 0.00. The direction follows it: 借 while something is
    // left, 平 at zero. The year line is 1.00 + 0.00 on the debit side and 2.00 + 0.30 = 2.30 on
    // the credit side.
    const struct {
        int row;
        int kind;
        const char* summary;
        const char* debit;
        const char* credit;
        const char* direction;
        const char* balance;
        double posted;  // -1: not written
    } cases[] = {
        {1, kRowOpening, "期初余额", "1.00", "2.00", "借", "0.30", -1},
        {2, kRowEntry, "付款", "0.00", "0.10", "借", "0.20", 0},
        {3, kRowEntry, "", "0.00", "0.10", "借", "0.10", 1},
        {4, kRowDayTotal, "本日合计", "0.00", "0.20", "借", "0.10", 0},
        {5, kRowEntry, "", "0.00", "0.10", "平", "0.00", 0},
        {6, kRowDayTotal, "本日合计", "0.00", "0.10", "平", "0.00", 0},
        {7, kRowMonthTotal, "本月合计", "0.00", "0.30", "平", "0.00", 0},
        {8, kRowYearTotal, "本年累计", "1.00", "2.30", "平", "0.00", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(grid.GetCellNumber(kColKind, c.row, 0), c.kind) << c.row;
        EXPECT_EQ(grid.GetCellText(kColSummary, c.row, 0), QString::fromUtf8(c.summary)) << c.row;
        EXPECT_EQ(grid.GetCellDisplayText(kColDebit, c.row, 0), QString::fromUtf8(c.debit)) << c.row;
        EXPECT_EQ(grid.GetCellDisplayText(kColCredit, c.row, 0), QString::fromUtf8(c.credit)) << c.row;
        EXPECT_EQ(grid.GetCellText(kColDirection, c.row, 0), QString::fromUtf8(c.direction)) << c.row;
        EXPECT_EQ(grid.GetCellDisplayText(kColBalance, c.row, 0), QString::fromUtf8(c.balance)) << c.row;
        // Opening and year lines leave the posted cell empty. The cell's kind is checked there
        // because 0 is itself a valid value, meaning not posted.
        if (c.posted >= 0)
            EXPECT_EQ(grid.GetCellNumber(kColPosted, c.row, 0), c.posted) << c.row;
        else
            EXPECT_EQ(grid.GetCellValueKind(kColPosted, c.row, 0), Grid::kKindEmpty) << c.row;
        // A line that is calculated has no database ID, so a positive ID marks a real entry.
        EXPECT_EQ(grid.GetCellNumber(kColID, c.row, 0) > 0, c.kind == kRowEntry) << c.row;
    }
    EXPECT_EQ(grid.GetCellNumber(kColDate, 2, 0), day3);
    EXPECT_EQ(grid.GetCellNumber(kColRowDate, 2, 0), day3);
    EXPECT_EQ(grid.GetCellText(kColChequeType, 2, 0), QStringLiteral("转账支票"));
    // Cheque type 0 is written as a single space, not as an empty text.
    EXPECT_EQ(grid.GetCellText(kColChequeType, 3, 0), QStringLiteral(" "));
    EXPECT_EQ(grid.GetCellNumber(kColID, 2, 0), m_sheet.Row(2).entry.m_nID);
    // The year line adds the opening line and the month total.
    EXPECT_EQ(grid.Model().CellFormula(kColDebit, 8, 0),
              QStringLiteral("%1+%2").arg(grid.GetCellName(kColDebit, 1), grid.GetCellName(kColDebit, 7)));
    // The names are built with GetCellName so that the expectation follows the grid's own
    // notation. Being a formula, the year line takes its value from rows 1 and 7 in the grid.
    EXPECT_EQ(grid.Model().CellFormula(kColCredit, 8, 0),
              QStringLiteral("%1+%2").arg(grid.GetCellName(kColCredit, 1), grid.GetCellName(kColCredit, 7)));
}

TEST_F(BoaSheetGridRows, LooksOfEachKindOnTheJournalAndOnAQuerySheet)
{
    const COLORREF white = RGB(255, 255, 255);
    const COLORREF grey = RGB(220, 220, 220);
    const COLORREF pink = RGB(255, 230, 230);
    const COLORREF black = RGB(0, 0, 0);
    const COLORREF blue = RGB(0, 0, 255);
    const COLORREF red = RGB(255, 0, 0);
    // Three looks belong to the journal alone: a posted entry in blue on pink (row 3), the red
    // line of style 4 under the month total (row 7), and the opening line's debit in grey on grey,
    // which keeps the figure out of sight though the cell holds it. On a query sheet rows 3 and 7
    // look like an ordinary entry and an ordinary total.
    const struct {
        bool journal;
        int row;
        COLORREF back;
        COLORREF text;
        COLORREF debitText;     // col 6
        int bottomBorderStyle;  // of col 5
        COLORREF bottomBorderColor;
    } cases[] = {
        {true, 1, grey, black, grey, 2, black},   {true, 2, white, black, black, 2, black},
        {true, 3, pink, blue, blue, 2, black},    {true, 4, grey, black, black, 2, black},
        {true, 7, grey, black, black, 4, red},    {true, 8, grey, black, black, 2, black},
        {false, 3, white, black, black, 2, black}, {false, 7, grey, black, black, 2, black},
    };
    for (const auto& c : cases) {
        // A new grid per case, so no style is left over from the form written before.
        CGridlet2000 grid;
        BoaSheetGrid writer(grid, 0, c.journal);
        writer.SetupColumns();
        writer.Fill(m_sheet);
        const Grid::CellStyle& summary = grid.Model().CellStyleAt(kColSummary, c.row, 0);
        const Grid::CellStyle& debit = grid.Model().CellStyleAt(kColDebit, c.row, 0);
        const std::string at = (c.journal ? "journal row " : "query row ") + std::to_string(c.row);
        // A cell style holds a palette index, not a colour, so it must go through the grid's
        // palette before it can be compared with an RGB value.
        EXPECT_EQ(grid.GetPaletteColor(summary.backColor), c.back) << at;
        EXPECT_EQ(grid.GetPaletteColor(summary.textColor), c.text) << at;
        EXPECT_EQ(grid.GetPaletteColor(debit.textColor), c.debitText) << at;
        EXPECT_EQ(summary.inputMode, Grid::kInputReadOnly) << at;
        EXPECT_EQ(debit.numType, Grid::kTypeMoney) << at;
        EXPECT_EQ(debit.align, 34) << at;
        EXPECT_EQ(grid.Model().CellStyleAt(kColDirection, c.row, 0).align, 36) << at;
        // Index 3 is the bottom border; it is the one that changes with the kind of row.
        EXPECT_EQ(summary.borders[3].style, c.bottomBorderStyle) << at;
        EXPECT_EQ(grid.GetPaletteColor(summary.borders[3].color), c.bottomBorderColor) << at;
        EXPECT_EQ(summary.borders[0].style, 2) << at;
    }
}

} // namespace

namespace {

// Direction and balance must agree: a balance too small to show may not be called 借 beside a
// figure of 0.00.
TEST(BoaSheetGridBalance, AHairAboveZeroShowsAsZeroAndLevel)
{
    JournalDb db;
    // 0.000005 yuan is 0.0005 fen, which rounds to 0 fen.
    const int account = db.AddAccount({0, 0.000005, 0, 0, 0, QDate(2025, 1, 1), QDate(2025, 3, 1)});
    BoaSheet sheet;
    const CChequeTypeList types;
    ASSERT_FALSE(sheet.Load(theDatabase, account, 0, QDate(2025, 3, 10), 0, 0, types));
    CGridlet2000 grid;
    BoaSheetGrid writer(grid, 0);
    writer.SetupColumns();
    writer.Fill(sheet);
    // Opening, month and year lines: no day totals in a month without entries.
    ASSERT_EQ(grid.GetRows(0), 4);
    for (int r = 1; r < 4; ++r) {
        EXPECT_EQ(grid.GetCellText(kColDirection, r, 0), QStringLiteral("平")) << r;
        // An exact comparison with 0.0 is intended, since a remainder in the cell would be carried
        // into whatever uses it.
        EXPECT_EQ(grid.GetCellNumber(kColBalance, r, 0), 0.0) << r;
    }
}

} // namespace
