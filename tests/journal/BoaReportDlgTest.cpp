// The reports window on a real database: the two sheets' rows for two
// currencies, the selection controls shown per sheet, the account chosen by
// its item, the printed copy read back from a PDF, and export failures shown.
#include "Interceptors.h"
#include "JournalFixture.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtDateTimeCtrl.h"
#include "controls/CGridlet2000.h"
#include "core/CAdoDatabase.h"
#include "journal/BoaPrint.h"
#include "journal/CBoaReportDlg.h"
#include "journal/ReportGrids.h"
#include "PdfText.h"

#include <QFileDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// These numbers are the MoneyType stored with an account and also the item index in the currency
// box, so inserting rows and choosing a currency can share them.
constexpr int kYuan = 0;
constexpr int kDollar = 1;

// Reads a cell's yuan amount as whole fen, so that amounts can be compared exactly. Rounding
// matters: 0.29 * 100.0 is slightly below 29 as a double, and cutting it off would give 28.
Fen CellFen(const CGridlet2000& grid, int col, int row, int sheet)
{
    return Fen(std::llround(grid.GetCellNumber(col, row, sheet) * 100.0));
}

// The texts of a sheet's column, row by row from row 1.
QStringList Column(const CGridlet2000& grid, int col, int sheet)
{
    QStringList texts;
    // Row 0 holds the column heads and is counted by GetRows, so the last data row is GetRows - 1.
    for (int row = 1; row < grid.GetRows(sheet); ++row)
        texts << grid.GetCellText(col, row, sheet);
    return texts;
}

// Fills a fresh database with three accounts and five entries, then opens the dialog on it.
// Expected figures are summed in fen from the same entries the database received, so a changed
// entry moves both sides of most comparisons; the expected row texts are written out and must be
// changed by hand.
class BoaReportDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The position in this list is the account number used by Entry and the sum helpers: 0
        // bank in yuan, 1 cash in yuan, 2 bank in dollars. The cash account is inserted second on
        // purpose to the row order checked later, where it comes first.
        const struct {
            const char* name;
            int book;
            int currency;
            double preBalance;
        } accounts[] = {{"基本户", 1, kYuan, 1000.00}, {"现金", 0, kYuan, 88.80}, {"美元户", 1, kDollar, 50.00}};
        for (const auto& a : accounts) {
            ASSERT_TRUE(AccountSetDb::Run("INSERT INTO AccountBookInfo (BookName, BookType, MoneyType, PreBalance, "
                                          "CreateDate, CloseOffDate, UsedFlag, IsBasic) VALUES (?, ?, ?, ?, "
                                          "'2026-01-01', '2026-03-01', 1, 0)",
                                          {QString::fromUtf8(a.name), a.book, a.currency, a.preBalance}));
            // The row just inserted has the highest ID as long as new IDs grow, so ids[i] belongs
            // to accounts[i].
            ids << db.Value("SELECT MAX(ID) FROM AccountBookInfo").toInt();
            preBalance << ToFen(a.preBalance);
        }
        // BookType is fixed at 1 in the statement, which fits because the entries belong to
        // accounts 0 and 2, both bank accounts. MoneyDirect is 0 for all of them, so the sign of
        // the amount is what tells income from expense.
        for (const Entry& e : entries)
            ASSERT_TRUE(AccountSetDb::Run("INSERT INTO BookOfAccount (AccountBookID, BookType, [Date], Summary, Money, "
                                          "MoneyDirect, Audited, CFItem) VALUES (?, 1, ?, ?, ?, 0, 0, ?)",
                                          {ids[e.account], QString::fromUtf8(e.date), QString::fromUtf8(e.summary),
                                           ToYuan(e.fen), QString::fromUtf8(e.item)}));
        // Gives the two items used by the entries their category and flow direction; the cash flow
        // sheet's groups, 流入 for 货款 and 流出 for 费用, come from here.
        ASSERT_TRUE(AccountSetDb::Run("INSERT INTO CashTable (项目名称, 项目分类, 流动方向, 是否统计) VALUES "
                                      "('货款', '经营', '流入', 1), ('费用', '经营', '流出', 1)"));
        // The dialog is created after the rows are in place because it shows what it read when it
        // was filled; rows added later need a refill, as the refresh test shows.
        dialog = std::make_unique<CBoaReportDlg>();
        dialog->OnInitDialog();
        dialog->resize(1000, 700);
        dialog->show();
        // The tests ask child controls for isVisible, which is false for as long as the window
        // itself is not shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    // account is an index into ids and preBalance, not a database ID. fen is signed: zero or more
    // counts as a debit, less than zero as a credit.
    struct Entry {
        int account;
        const char* date;
        const char* summary;
        Fen fen;
        const char* item;
    };
    // The day is 2026-03-10 (the fixture's clock).
    const QList<Entry> entries{
        {0, "2026-03-03", "前期货款", 123456, "货款"}, {0, "2026-03-10", "货款", 50025, "货款"},
        {0, "2026-03-10", "费用", -1010, "费用"},     {2, "2026-03-04", "美元货款", 70000, "货款"},
        {2, "2026-03-10", "美元费用", -2001, "费用"},
    };
    // Sums of an account's rows before the day and on it, from the rows above.
    Fen Before(int account) const
    {
        // Starts from the opening balance, so account 0 gives 100000 + 123456 = 223456 fen. Dates
        // in year-month-day form with leading zeros sort as text in calendar order, so comparing
        // strings is enough.
        Fen sum = preBalance[account];
        for (const Entry& e : entries)
            if (e.account == account && QString::fromUtf8(e.date) < "2026-03-10")
                sum += e.fen;
        return sum;
    }
    // Sums one side of the day as a positive figure: for account 0 the debit is 50025 and the
    // credit 1010, the latter from an entry of -1010.
    Fen OnDay(int account, bool debit) const
    {
        Fen sum = 0;
        for (const Entry& e : entries)
            if (e.account == account && QString::fromUtf8(e.date) == "2026-03-10" && (e.fen >= 0) == debit)
                sum += debit ? e.fen : -e.fen;
        return sum;
    }
    // Signed sum of an item in one currency, with no date limit, so it fits a statement period
    // that covers all entries. Account 2 stands for the dollar because it is the sole dollar
    // account. 货款 in yuan gives 123456 + 50025 = 173481.
    Fen ItemSum(const char* item, int currency) const
    {
        Fen sum = 0;
        for (const Entry& e : entries)
            if (QString::fromUtf8(e.item) == QString::fromUtf8(item) && (e.account == 2) == (currency == kDollar))
                sum += e.fen;
        return sum;
    }

    JournalDb db{QDate(2026, 3, 10)};
    QList<int> ids;
    QList<Fen> preBalance;
    // Declared after db, so it is destroyed before it; the dialog must not outlive the database it
    // reads.
    std::unique_ptr<CBoaReportDlg> dialog;
};

TEST_F(BoaReportDlgTest, DailySheetShowsEachCurrencysAccountsAndItsTotal)
{
    const CGridlet2000& grid = dialog->Grid();
    // 人民币: the cash account first, without entries (two rows), then the bank account.
    EXPECT_EQ(Column(grid, 2, 0), (QStringList{"昨日余额", "", "昨日余额", "货款", "费用", "", ""}));
    // An account's name stands on its first row, the one with yesterday's balance, and the cells
    // below stay blank until its 小计. The 合计 row closes the currency.
    EXPECT_EQ(Column(grid, 1, 0), (QStringList{"现金", "小计", "基本户", "", "", "小计", "合计"}));
    // Row 2 is the 小计 of the cash account. With no entries that day, its balance must equal
    // yesterday's balance in row 1, 88.80.
    EXPECT_EQ(CellFen(grid, 6, 2, 0), CellFen(grid, 3, 1, 0));
    const int total = grid.GetRows(0) - 1;
    // 223456 + 8880 = 232336 fen. With 50025 in and 1010 out, the closing balance in column 6 is
    // 281351, or 2813.51.
    const Fen yesterday = Before(0) + Before(1);
    EXPECT_EQ(CellFen(grid, 3, total, 0), yesterday);
    EXPECT_EQ(CellFen(grid, 4, total, 0), OnDay(0, true));
    EXPECT_EQ(CellFen(grid, 5, total, 0), OnDay(0, false));
    EXPECT_EQ(CellFen(grid, 6, total, 0), yesterday + OnDay(0, true) - OnDay(0, false));

    // 美元 chosen in the currency box: the dollar account alone.
    CExtComboBox& currency = dialog->CurrencyBox();
    ASSERT_EQ(currency.itemText(kDollar), QStringLiteral("美元"));
    currency.setCurrentIndex(kDollar);
    // setCurrentIndex does not emit activated, which stands for a choice made by the user, so the
    // signal is sent by hand to make the dialog react.
    Q_EMIT currency.activated(kDollar);
    // The entry of 4 March has no row of its own; it is part of yesterday's balance. The closing
    // figure is 5000 + 70000 - 2001 = 72999 fen.
    EXPECT_EQ(Column(grid, 1, 0), (QStringList{"美元户", "", "小计", "合计"}));
    const int dollarTotal = grid.GetRows(0) - 1;
    EXPECT_EQ(CellFen(grid, 6, dollarTotal, 0), Before(2) + OnDay(2, true) - OnDay(2, false));

    // A currency without an enabled account: the heads and a "合计" of zeros.
    const int euro = currency.findText(QStringLiteral("欧元"));
    // findText returns -1 when the text is missing, so this also stops the test before an invalid
    // index is selected.
    ASSERT_GT(euro, kDollar);
    currency.setCurrentIndex(euro);
    Q_EMIT currency.activated(euro);
    ASSERT_EQ(Column(grid, 1, 0), QStringList{"合计"});
    // Compares the display text rather than the number, so the money format of the zeros is
    // checked as well.
    for (int col = 3; col <= 6; ++col)
        EXPECT_EQ(grid.GetCellDisplayText(col, 1, 0), QStringLiteral("￥0.00")) << col;
}

TEST_F(BoaReportDlgTest, CashFlowSheetKeepsEachCurrencyApartAndFiltersByTheChosenAccount)
{
    CGridlet2000& grid = dialog->Grid();
    // The sheet is switched before the date is set, so that it is the statement that gets refilled
    // for the period from 1 to 10 March, which takes in all entries.
    grid.SetCurrentSheet(ReportGrids::kCashFlowSheet);
    // The date change refills the shown sheet.
    dialog->DatePicker().setDate(QDate(2026, 3, 1));
    EXPECT_TRUE(dialog->AccountBox().isVisible());
    EXPECT_TRUE(dialog->EndDatePicker().isVisible());
    EXPECT_FALSE(dialog->CurrencyBox().isVisible());
    // Seven rows per currency, with a blank one at the end. Together with its 币种 head a currency
    // takes eight rows.
    const QStringList block{"经营", "货款", "      经营流入小计", "费用", "      经营流出小计", "经营净额", ""};
    EXPECT_EQ(Column(grid, 1, 1), QStringList{"币种:人民币"} + block + QStringList{"币种:美元"} + block);
    // The yuan head is row 1, so its 经营净额 is row 7; the dollar part starts at row 9 and has its
    // net in row 15. The nets are 173481 - 1010 = 172471 and 70000 - 2001 = 67999 fen.
    const struct {
        int netRow;
        int currency;
    } nets[] = {{7, kYuan}, {15, kDollar}};
    for (const auto& n : nets)
        EXPECT_EQ(CellFen(grid, 2, n.netRow, 1), ItemSum("货款", n.currency) + ItemSum("费用", n.currency)) << n.netRow;

    // The dollar account chosen: its block alone, though a disabled account
    // of another currency with a smaller ID bears the same name.
    ASSERT_TRUE(AccountSetDb::Run("INSERT INTO AccountBookInfo (ID, BookName, BookType, MoneyType, PreBalance, CreateDate, "
                                  "CloseOffDate, UsedFlag, IsBasic) VALUES (0, '美元户', 1, 0, 0, '2026-01-01', "
                                  "'2026-03-01', 0, 0)"));
    // The box is filled again so that the account just inserted gets its chance to appear or to
    // interfere.
    dialog->FillAccounts();
    CExtComboBox& accounts = dialog->AccountBox();
    // An item's data is the account ID. Looking up by ids[2] finds the intended account where a
    // search by name could be ambiguous.
    const int item = accounts.findData(ids[2]);
    // Above 0 excludes both -1, not found, and the first item.
    ASSERT_GT(item, 0);
    accounts.setCurrentIndex(item);
    Q_EMIT accounts.activated(item);
    EXPECT_EQ(Column(grid, 1, 1), QStringList{"币种:美元"} + block);
    // With one currency left, row 1 is its head and row 3 its 货款, here 70000 fen.
    EXPECT_EQ(CellFen(grid, 2, 3, 1), ItemSum("货款", kDollar));

    // Going back to the daily sheet must swap the controls again, without any date or account
    // being touched.
    grid.SetCurrentSheet(ReportGrids::kDailySheet);
    EXPECT_FALSE(dialog->AccountBox().isVisible());
    EXPECT_TRUE(dialog->CurrencyBox().isVisible());
}

// The printed copy of each sheet, on a PDF printer, read back by pdftotext.
TEST_F(BoaReportDlgTest, PrintedCopiesShowTitlesDatesAndTotals)
{
    CGridlet2000& grid = dialog->Grid();
    // The first date box serves both reports: it is the day of the daily sheet and the start of
    // the statement's period. That is why each case below sets it again.
    dialog->DatePicker().setDate(QDate(2026, 3, 1));
    dialog->EndDatePicker().setDate(QDate(2026, 3, 10));
    QTemporaryDir dir;
    const struct {
        int sheet;
        QDate day;
        QStringList texts;  // besides the figures read from the grid
    } cases[] = {
        {ReportGrids::kDailySheet, {2026, 3, 10}, {"资金日报表", "2026年03月10日", "币种:人民币", "合计", "制表人:出纳员"}},
        {ReportGrids::kCashFlowSheet,
         {2026, 3, 1},
         {"现金流量表", "2026年03月01日 至 2026年03月10日", "币种:美元", "经营净额", "制表人:出纳员"}},
    };
    for (const auto& c : cases) {
        // The sheet comes before the date, because a date change refills the sheet that is shown.
        grid.SetCurrentSheet(c.sheet);
        dialog->DatePicker().setDate(c.day);
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(c.sheet));
        ReportGrids::CopyText text{c.day, QDate(2026, 3, 10), dialog->CurrencyBox().currentText(),
                                   QStringLiteral("出纳员"), BoaPrint::HeadText(false, QString())};
        // The copy is built from the grid's present content, so it must follow the refill above.
        ReportGrids::BuildCopy(grid, dialog->PrintGrid(), text);
        // PDF output needs no installed printer and leaves a file whose text can be read back.
        dialog->PrintGrid().Printer().setOutputFormat(QPrinter::PdfFormat);
        dialog->PrintGrid().Printer().setOutputFileName(pdf);
        ASSERT_EQ(dialog->PrintGrid().PrintSheet(0, 0), 1) << dialog->PrintGrid().LastFileError().toStdString();
        const QString printed = ReadablePdfText(pdf);
        QStringList expected = c.texts;
        // The last amount of each sheet as the grid shows it: the total, the last net.
        const int last = c.sheet == ReportGrids::kDailySheet ? grid.GetRows(0) - 1 : grid.GetRows(1) - 2;
        // Column 6 is the closing balance of the daily sheet, column 2 the statement's amount. The
        // statement ends with a blank row, so its last net is at GetRows - 2, row 15 of 17 rows
        // counted with the head.
        const int col = c.sheet == ReportGrids::kDailySheet ? 6 : 2;
        // KC normalization folds compatibility characters, for example the full-width ￥ into ¥, so
        // the figure is searched for in one uniform form.
        expected << grid.GetCellDisplayText(col, last, c.sheet).normalized(QString::NormalizationForm_KC);
        for (const QString& t : expected)
            EXPECT_TRUE(printed.contains(t)) << t.toStdString() << "\n" << printed.toStdString();
    }
}

TEST_F(BoaReportDlgTest, ExportsWriteTheCopyAndFailuresAreShown)
{
    QTemporaryDir dir;
    // The first two names are given without an extension, which the export has to add. The third
    // points into a folder that does not exist, so writing must fail.
    const struct {
        int command;
        QString chosen;
        QString written;  // empty: the write fails
    } cases[] = {
        {CBoaReportDlg::ID_EXPORT_HTML, dir.filePath("日报"), dir.filePath("日报.htm")},
        {CBoaReportDlg::ID_EXPORT_GDL, dir.filePath("日报"), dir.filePath("日报.GDL")},
        {CBoaReportDlg::ID_EXPORT_EXCEL, dir.filePath("没有的文件夹/日报.xls"), QString()},
    };
    for (const auto& c : cases) {
        // Both logs are created anew per case, so messages and dialogs of an earlier export cannot
        // be counted again.
        MessageLog messages;
        ModalLog dialogs([&](QDialog& d) {
            if (auto* files = qobject_cast<QFileDialog*>(&d)) {
                files->selectFile(c.chosen);
                return int(QDialog::Accepted);
            }
            // A dialog other than the file dialog is dismissed rather than left waiting, and its
            // name then makes the list comparison below fail.
            return int(QDialog::Rejected);
        });
        dialog->Action(c.command)->trigger();
        EXPECT_EQ(dialogs.Dialogs(), QStringList{"QFileDialog"});
        // A failed export must tell the user exactly once; there is no file to look for
        // afterwards.
        if (c.written.isEmpty()) {
            ASSERT_EQ(messages.Texts().size(), 1) << c.command;
            EXPECT_TRUE(messages.Texts().first().startsWith(QStringLiteral("导出失败："))) << c.command;
            continue;
        }
        EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
        QFile file(c.written);
        ASSERT_TRUE(file.exists()) << c.written.toStdString();
    }
    // Reads the exported file into a separate grid, which proves that the content reached the
    // disk.
    CGridlet2000 reread;
    ASSERT_EQ(reread.OpenFile(dir.filePath("日报.GDL"), QString()), 1);
    EXPECT_EQ(reread.GetCellText(1, 1, 0), QStringLiteral("资金日报表"));
    EXPECT_EQ(reread.GetCellText(1, 3, 0), QStringLiteral("币种:人民币"));
    // The copy has one more row below the total, so 合计 is the last but one.
    EXPECT_EQ(reread.GetCellText(1, reread.GetRows(0) - 2, 0), QStringLiteral("合计"));
}

} // namespace

namespace {

TEST_F(BoaReportDlgTest, RefillingTheHiddenReportKeepsTheShownSheet)
{
    CGridlet2000& grid = dialog->Grid();
    ASSERT_EQ(grid.GetCurrentSheet(), ReportGrids::kDailySheet);
    // Row 3 of the hidden statement is 货款 in yuan. At first the period is 10 March alone, so the
    // value is 50025 and the entry of 3 March is not in it.
    const Fen before = CellFen(grid, 2, 3, ReportGrids::kCashFlowSheet);
    // The statement's period ends a day earlier: the day's 货款 drops out.
    dialog->EndDatePicker().setDate(QDate(2026, 3, 9));
    EXPECT_EQ(grid.GetCurrentSheet(), ReportGrids::kDailySheet);
    EXPECT_TRUE(dialog->CurrencyBox().isVisible());
    // The period now ends before it starts, so nothing falls into it. The zero proves that the
    // hidden sheet was refilled while the daily one stayed in front.
    EXPECT_EQ(CellFen(grid, 2, 3, ReportGrids::kCashFlowSheet), 0);
    EXPECT_EQ(before, entries[1].fen);
}

} // namespace

namespace {

TEST_F(BoaReportDlgTest, RefreshReadsTheShownReportAgain)
{
    CGridlet2000& grid = dialog->Grid();
    // Adds 1.50 to the cash account behind the dialog's back, on the day shown.
    ASSERT_TRUE(AccountSetDb::Run("INSERT INTO BookOfAccount (AccountBookID, BookType, [Date], Summary, Money, MoneyDirect, "
                                  "Audited) VALUES (?, 0, '2026-03-10', '补记', 1.5, 0, 0)",
                                  {ids[1]}));
    EXPECT_FALSE(Column(grid, 2, 0).contains(QStringLiteral("补记")));
    // Clicks the real tool button instead of triggering the action, so the link from button to
    // refresh is covered too.
    QTest::mouseClick(dialog->ToolButton(CBoaReportDlg::ID_REFRESH), Qt::LeftButton);
    EXPECT_TRUE(Column(grid, 2, 0).contains(QStringLiteral("补记")));
    // The day's debits become 50025 + 150 = 50175 fen; the new row has to reach the total, not
    // just the list.
    EXPECT_EQ(CellFen(grid, 4, grid.GetRows(0) - 1, 0), OnDay(0, true) + ToFen(1.5));
}

} // namespace
