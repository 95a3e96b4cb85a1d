/*
 * Draws the rows of a BoaSheet into one sheet of the grid control and keeps the column widths in
 * an INI file. SetupColumns prepares the titles and widths and leaves only the title row; Fill
 * then writes all rows, while Apply replays one BoaSheetChange on rows already drawn. Both go
 * through WriteRow, which blanks a row, writes its values and has StyleRow format it by kind. Row
 * numbers are the same in the sheet and the grid, so Apply must get the sheet as it stands after
 * the change.
 */
#include "journal/BoaSheetGrid.h"

#include "controls/CGridlet2000.h"
#include "core/Paths.h"
#include "platform/Geometry.h"
#include "platform/OleDate.h"
#include "platform/Profile.h"

#include <array>

namespace {

using Grid::Range;

// A width of -1 means there is no built-in width, as for column 0.
struct ColumnInfo {
    const char* title;
    int width;
};

// Titles and built-in widths of columns 1 to 19 (0: hidden).
const std::array<ColumnInfo, kBoaColumnCount> kColumns = {{
    {"", -1},
    {"日期", 75},
    {"凭证号", 45},
    {"结算方式", 60},
    {"结算号", 45},
    {"摘要", 195},
    {"借方", 100},
    {"贷方", 100},
    {"方向", 30},
    {"余额", 100},
    {"对方单位", 100},
    {"记账部门", 100},
    {"报销人", 50},
    {"项目名称", 60},
    {"资金性质", 60},
    {"过账", 0},
    {"ID", 0},
    {"Type", 0},
    {"日期", 0},
    {"日期2", 0},
}};

const QString kBoaIni = QStringLiteral("BOA.INI");
const QString kColKey = QStringLiteral("Col%1");

constexpr COLORREF kPostedBack = RGB(255, 230, 230);
constexpr COLORREF kTotalBack = RGB(220, 220, 220);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

constexpr int kAlignMoney = Grid::kAlignRight | Grid::kAlignVCenter;    // 34
constexpr int kAlignCentred = Grid::kAlignCenter | Grid::kAlignVCenter; // 36
constexpr int kMoneyOption = -1;
// Borders end here, before the columns whose built-in width is 0.
constexpr int kLastBorderedCol = kColCFItem;
constexpr int kRowBorderStyle = 2;
constexpr int kMonthBorderStyle = 4;

// An invalid date becomes 0.0, so a row without a date still gets a number in its date cells.
double DateNumber(const QDate& date) { return date.isValid() ? ToOleDate(QDateTime(date, QTime(0, 0))) : 0.0; }

} // namespace

const QString BoaSheetGrid::kWidthSection = QStringLiteral("TableWidth");

BoaSheetGrid::BoaSheetGrid(CGridlet2000& grid, int sheet, bool journalSheet)
    : m_grid(grid), m_sheet(sheet), m_journalSheet(journalSheet)
{
}

// The file lies in the folder of the current account set, so each account set has its own widths.
QString BoaSheetGrid::BoaIniPath() { return GetAppFolder() + QLatin1Char('/') + GetAccountSetDir() + QLatin1Char('/') + kBoaIni; }

int BoaSheetGrid::BuiltInWidth(int col) { return col > 0 && col < kBoaColumnCount ? kColumns[std::size_t(col)].width : -1; }

QString BoaSheetGrid::Title(int col)
{
    return col >= 0 && col < kBoaColumnCount ? QString::fromUtf8(kColumns[std::size_t(col)].title) : QString();
}

void BoaSheetGrid::SetupColumns(const QString& boaIni)
{
    m_grid.SetCols(kBoaColumnCount, m_sheet);
    // The title row must exist before titles can be written to it.
    if (m_grid.GetRows(m_sheet) < 1)
        m_grid.SetRows(1, m_sheet);
    for (int c = 1; c < kBoaColumnCount; ++c)
        m_grid.SetCellText(c, 0, m_sheet, Title(c));
    m_grid.InvokeOp323(0, 0);
    for (int c = 1; c < kBoaColumnCount; ++c)
        m_grid.SetColWidth(Grid::kUnitPixels, BuiltInWidth(c), c, m_sheet);
    // Stored widths come after the built-in ones so that they win. A missing key reads as -1 and
    // changes nothing, while a stored 0 is applied and hides the column. Column 0 is included here
    // although it has no built-in width.
    for (int c = 0; c < kBoaColumnCount; ++c) {
        const int width = Profile::GetInt(boaIni, kWidthSection, kColKey.arg(c), -1);
        if (width >= 0)
            m_grid.SetColWidth(Grid::kUnitPixels, width, c, m_sheet);
    }
    m_grid.SetRows(1, m_sheet);
}

// Uses the same section and Col0, Col1, ... keys that SetupColumns reads, so the widths return the
// next time the columns are set up.
bool BoaSheetGrid::SaveWidths(const QString& boaIni) const
{
    QList<std::pair<QString, QString>> entries;
    for (int c = 0; c < m_grid.GetCols(m_sheet); ++c)
        entries.append({kColKey.arg(c), QString::number(m_grid.GetColWidth(Grid::kUnitPixels, c, m_sheet))});
    return Profile::WriteStrings(boaIni, kWidthSection, entries);
}

void BoaSheetGrid::Fill(const BoaSheet& sheet)
{
    // Cutting back to the title row first drops the old rows before the new count is set.
    m_grid.SetRows(1, m_sheet);
    m_grid.SetRows(sheet.RowCount(), m_sheet);
    for (int r = 1; r < sheet.RowCount(); ++r)
        WriteRow(sheet, r);
}

// Direction and amount both come from the one signed balance, so they are written together.
// Amounts are held in Fen and become yuan only here in the grid.
void BoaSheetGrid::WriteBalance(const BoaSheet& sheet, int r)
{
    const Fen balance = sheet.Row(r).balance;
    m_grid.SetCellText(kColDirection, r, m_sheet, BalanceDirection(balance));
    m_grid.SetCellNumber(kColBalance, r, m_sheet, ToYuan(balance));
}

void BoaSheetGrid::WriteRow(const BoaSheet& sheet, int r)
{
    const BoaRow& row = sheet.Row(r);
    const CBoaEntry& e = row.entry;
    // A row written again (after rows moved) starts from blank cells.
    m_grid.Model().ClearRange(Range{1, r, kBoaColumnCount - 1, r}, m_sheet);
    const double date = DateNumber(e.m_date);
    // Total and opening lines skip these cells, which stay blank after the clearing above; their
    // date goes only into the row date columns further down.
    if (row.kind == kRowEntry) {
        m_grid.SetCellNumber(kColDate, r, m_sheet, date);
        m_grid.SetCellText(kColVoucher, r, m_sheet, e.m_strVoucherID);
        m_grid.SetCellText(kColChequeType, r, m_sheet, row.chequeTypeName);
        m_grid.SetCellText(kColChequeID, r, m_sheet, e.m_strChequeID);
        m_grid.SetCellText(kColOppCo, r, m_sheet, e.m_strOppCo);
        m_grid.SetCellText(kColDept, r, m_sheet, e.m_strDept);
        m_grid.SetCellText(kColPayee, r, m_sheet, e.m_strPayee);
        m_grid.SetCellText(kColItem, r, m_sheet, e.m_strItem);
        m_grid.SetCellText(kColCFItem, r, m_sheet, e.m_strCFItem);
    }
    // The closing line of an entry list has its text in the date column, the other kinds in the
    // summary column.
    if (row.kind == kRowListTotal)
        m_grid.SetCellText(kColDate, r, m_sheet, e.m_strSummary);
    else
        m_grid.SetCellText(kColSummary, r, m_sheet, e.m_strSummary);
    // A query sheet's year lines follow several months: their sums are written.
    if (row.kind == kRowYearTotal && m_journalSheet) {
        // The year line is a formula over the opening line and the month line. With 10 rows held
        // it is row 10 and adds rows 1 and 9. Its references depend on where the month line
        // stands, so the row has to be written again when rows are added or removed.
        const int month = sheet.MonthTotalRow();
        for (int c : {kColDebit, kColCredit}) {
            m_grid.SetCellFormula(c, r, m_sheet,
                                  QStringLiteral("%1+%2").arg(m_grid.GetCellName(c, 1), m_grid.GetCellName(c, month)));
        }
    } else {
        m_grid.SetCellNumber(kColDebit, r, m_sheet, ToYuan(e.m_nDebit));
        m_grid.SetCellNumber(kColCredit, r, m_sheet, ToYuan(e.m_nCredit));
    }
    WriteBalance(sheet, r);
    // The opening and year lines leave the posted cell blank; the other totals get 0.
    if (row.kind != kRowOpening && row.kind != kRowYearTotal)
        m_grid.SetCellNumber(kColPosted, r, m_sheet, row.kind == kRowEntry && e.m_bAudited ? 1 : 0);
    // Lines that are not entries get ID 0, so the kind column is what tells them apart.
    m_grid.SetCellNumber(kColID, r, m_sheet, row.kind == kRowEntry ? e.m_nID : 0);
    m_grid.SetCellNumber(kColKind, r, m_sheet, row.kind);
    m_grid.SetCellNumber(kColRowDate, r, m_sheet, date);
    m_grid.SetCellNumber(kColRowDate2, r, m_sheet, date);
    StyleRow(row.kind, row.kind == kRowEntry && e.m_bAudited, r);
}

// Formats row r from scratch, in layers: common look first, then number types, then borders. Later
// steps override earlier ones, so their order matters.
void BoaSheetGrid::StyleRow(int kind, bool posted, int r)
{
    GridModel& model = m_grid.Model();
    // Posted entries are coloured only on the journal sheet; in a query they look like the rest.
    const bool postedLook = m_journalSheet && posted && kind == kRowEntry;
    const int back = model.FindColorIndex(kind != kRowEntry ? kTotalBack : postedLook ? kPostedBack : kWhite, true);
    const int text = model.FindColorIndex(postedLook ? kBlue : kBlack, true);
    const int last = kBoaColumnCount - 1;
    model.ChangeRangeStyle(Range{1, r, last, r}, m_sheet, [&](Grid::CellStyle& s) {
        // Resetting the whole style removes what an earlier row of another kind left in these
        // cells, for instance the hidden text of an opening line.
        s = Grid::CellStyle();
        s.backColor = back;
        s.textColor = text;
        s.inputMode = Grid::kInputReadOnly;
    });
    if (kind == kRowEntry) {
        model.ChangeStyle(kColDate, r, m_sheet, [](Grid::CellStyle& s) {
            s.numType = Grid::kTypeDate;
            s.dateStyle = Grid::kDateShort;
        });
        model.ChangeRangeStyle(Range{kColVoucher, r, kColSummary, r}, m_sheet,
                               [](Grid::CellStyle& s) { s.numType = Grid::kTypeText; });
        model.ChangeRangeStyle(Range{kColOppCo, r, kColCFItem, r}, m_sheet,
                               [](Grid::CellStyle& s) { s.numType = Grid::kTypeText; });
    }
    auto money = [](Grid::CellStyle& s) {
        s.numType = Grid::kTypeMoney;
        s.moneyDigits = Grid::kDefaultMoneyDigits;
        s.moneyOption = kMoneyOption;
        s.align = kAlignMoney;
    };
    // Debit and credit are adjacent and take one range; the balance lies beyond the direction
    // column and needs its own call.
    model.ChangeRangeStyle(Range{kColDebit, r, kColCredit, r}, m_sheet, money);
    model.ChangeStyle(kColBalance, r, m_sheet, money);
    model.ChangeStyle(kColDirection, r, m_sheet, [](Grid::CellStyle& s) { s.align = kAlignCentred; });
    for (int c : {kColRowDate, kColRowDate2}) {
        model.ChangeStyle(c, r, m_sheet, [](Grid::CellStyle& s) {
            s.numType = Grid::kTypeDate;
            s.dateStyle = Grid::kDateShort;
        });
    }
    if (kind == kRowOpening) {
        // The year-so-far figures only feed the year-to-date line.
        model.ChangeRangeStyle(Range{kColDebit, r, kColCredit, r}, m_sheet, [back](Grid::CellStyle& s) { s.textColor = back; });
    }
    model.SetRangeBorder(Range{0, r, kLastBorderedCol, r}, m_sheet, Grid::kBorderAll, kRowBorderStyle,
                         model.FindColorIndex(kBlack, true));
    // Drawn after the black border, so that the red line replaces its bottom edge under the month
    // total.
    if (kind == kRowMonthTotal && m_journalSheet) {
        model.SetRangeBorder(Range{0, r, kLastBorderedCol, r}, m_sheet, Grid::kBorderBottom, kMonthBorderStyle,
                             model.FindColorIndex(kRed, true));
    }
}

// Rows are deleted and inserted before anything is written, because the other row numbers count
// the rows as they stand afterwards. A new day at row 5, for example, inserts rows 5 and 6, renews
// balances from row 7 if entries follow, and then writes rows 5 and 6 and the month and year lines
// in full.
void BoaSheetGrid::Apply(const BoaSheet& sheet, const BoaSheetChange& change)
{
    if (change.removedCount > 0)
        m_grid.DeleteRows(change.removedAt, change.removedCount, m_sheet);
    if (change.insertedCount > 0)
        m_grid.InsertRows(change.insertedAt, change.insertedCount, m_sheet);
    // Touches just the direction and balance cells, which spares the rows below an edit a full
    // rewrite with styling.
    if (change.balancesFrom > 0) {
        for (int r = change.balancesFrom; r < sheet.RowCount(); ++r)
            WriteBalance(sheet, r);
    }
    for (int r : change.rewritten)
        WriteRow(sheet, r);
    // The cursor is moved only while this sheet is the one in front, since MoveToCell takes no
    // sheet number.
    if (change.currentRow > 0 && m_grid.GetCurrentSheet() == m_sheet)
        m_grid.MoveToCell(kColVoucher, change.currentRow);
}
