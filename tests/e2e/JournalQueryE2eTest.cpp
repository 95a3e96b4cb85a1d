// A cashier queries the bank journal on the real main window: 账务处理 >
// 日记账, 查询 > 新建查询..., the account chosen in the conditions dialog with
// the mouse and the periods January to March chosen with the keys: the new
// sheet "查询1" shows the journal form over the three months (every day,
// month and year line to the fen). A second query for one voucher number
// ("查询2") lists that voucher's entries with the account's true balances and
// a "合计" line; 删除查询 takes it away again.

#include "JournalWindowInput.h"
#include "JournalAccounts.h"
#include "MainWindowFixture.h"
#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtEdit.h"
#include "controls/CExtMenuBar.h"
#include "controls/CGridlet2000.h"
#include "controls/grid/GridView.h"
#include "core/CAdoDatabase.h"
#include "journal/BoaSheetGrid.h"
#include "journal/CAccountPicker.h"
#include "journal/CAccountTree.h"
#include "journal/CBoaDlg.h"
#include "journal/CBoaQueryDlg.h"
#include "journal/JournalStore.h"
#include "platform/Clock.h"
#include "view/CommandIds.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

const QDate kToday(2026, 3, 10);
constexpr int kQueryMenu = 2;

struct Line {
    int kind;
    Fen debit, credit, balance;
};

void ExpectQuerySheet(const CGridlet2000& grid, int sheet, const std::vector<Line>& lines)
{
    ASSERT_EQ(grid.GetRows(sheet), int(lines.size()) + 1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int r = int(i) + 1;
        EXPECT_EQ(grid.GetCellNumber(kColKind, r, sheet), lines[i].kind) << r;
        EXPECT_EQ(CellFen(grid, kColDebit, r, sheet), lines[i].debit) << r;
        EXPECT_EQ(CellFen(grid, kColCredit, r, sheet), lines[i].credit) << r;
        EXPECT_EQ(CellFen(grid, kColBalance, r, sheet), lines[i].balance) << r;
    }
}

class JournalQueryE2e : public MainWindowOnDayFixture {
public:
    JournalQueryE2e() : MainWindowOnDayFixture(kToday) {}

    static int AddAccount(const char* name, int book, double preBalance)
    {
        JournalAccountRow row;
        row.name = QString::fromUtf8(name);
        row.bookType = book;
        row.preBalance = preBalance;
        row.preDebit = 50;
        row.preCredit = 20;
        row.basic = false;
        return InsertJournalAccount(row);
    }
    static void AddEntry(int account, int book, const QDate& date, const char* voucher, double money)
    {
        EXPECT_EQ(theDatabase.Execute(CSql("INSERT INTO BookOfAccount (AccountBookID, BookType, [Date], VoucherID, "
                                           "Summary, Money, MoneyDirect, Audited) VALUES (?, ?, ?, ?, '往来', ?, ?, 0)",
                                           {account, book, JournalStore::DateText(date), QString::fromLatin1(voucher),
                                            money, money >= 0 ? kDebitSide : kCreditSide})),
                  0);
    }

    // 账务处理 > 日记账 with scenario on the shown window; the conditions
    // dialog is answered by conditions; every message is answered Yes.
    void RunJournal(const std::function<void(CBoaDlg&)>& scenario)
    {
        bool shown = false;
        MessageLog log(IDYES);
        messages = &log;
        ModalLog dialogs([&](QDialog& d) {
            if (auto* query = dynamic_cast<CBoaQueryDlg*>(&d))
                return conditions ? conditions(*query) : int(QDialog::Rejected);
            auto* journal = dynamic_cast<CBoaDlg*>(&d);
            if (!journal)
                return int(QDialog::Rejected);
            journal->setGeometry(journal->screen()->availableGeometry());
            journal->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(journal));
            journal->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(journal));
            shown = true;
            scenario(*journal);
            journal->hide();
            return journal->result();
        });
        ChooseMenuEntry(Cmd::ID_JOURNAL);
        EXPECT_TRUE(shown);
        messages = nullptr;
    }

    // The conditions dialog filled as a user does: the account from the
    // picker's tree, the first and last period with Home and End, a voucher
    // number typed, then 确定.
    std::function<int(CBoaQueryDlg&)> Answer(int account, const QString& voucher)
    {
        return [=, this](CBoaQueryDlg& d) {
            d.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
            CAccountPicker& picker = d.Picker();
            QTest::mouseClick(&picker, Qt::LeftButton);
            CAccountTree* tree = picker.Tree();
            EXPECT_TRUE(QTest::qWaitFor([&] { return tree->isVisible(); }));
            if (QTreeWidgetItem* item = tree->FindAccount(kBankBook, account)) {
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
                EXPECT_TRUE(QTest::qWaitFor([&] { return !tree->isVisible(); }));
            }
            EXPECT_EQ(d.PeriodFrom().currentText(), QStringLiteral("2026年03月"));
            d.PeriodFrom().setFocus();
            QTest::keyClick(&d.PeriodFrom(), Qt::Key_Home);
            d.PeriodTo().setFocus();
            QTest::keyClick(&d.PeriodTo(), Qt::Key_End);
            if (!voucher.isEmpty()) {
                d.Voucher().setFocus();
                QTest::keyClicks(&d.Voucher(), voucher);
            }
            QTest::mouseClick(&d.OkButton(), Qt::LeftButton);
            d.hide();
            ++answered;
            return d.result();
        };
    }

    std::function<int(CBoaQueryDlg&)> conditions;
    MessageLog* messages = nullptr;
    int answered = 0;
};

TEST_F(JournalQueryE2e, AQueryInJournalFormAndOneInListForm)
{
    StartAndLogInOnTheWholeScreen();
    const int bank = AddAccount("基本户", kBankBook, 10000.00);
    const int cash = AddAccount("现金", kCashBook, 800.00);
    AddEntry(bank, kBankBook, {2026, 1, 5}, "V2", -200.50);
    AddEntry(bank, kBankBook, {2026, 1, 5}, "V1", 1000.00);
    AddEntry(bank, kBankBook, {2026, 1, 20}, "V1", 0.1 + 0.2);
    AddEntry(bank, kBankBook, {2026, 2, 27}, "V1", -99.99);
    AddEntry(bank, kBankBook, {2026, 3, 2}, "V2", 500.00);
    AddEntry(bank, kBankBook, {2026, 3, 2}, "V1", -0.01);
    AddEntry(cash, kCashBook, {2026, 2, 10}, "V1", 300.00);

    // Worked out from the rule: the balance after each entry in date and
    // voucher order, a day line after each day, after each month its total
    // and the year so far (from the opening debit 50.00 and credit 20.00).
    const Fen opening = 10000'00;
    const Fen jan5 = opening + 1000'00 - 200'50;
    const Fen jan20 = jan5 + 30;
    const Fen feb27 = jan20 - 99'99;
    const Fen mar2 = feb27 - 1 + 500'00;
    const std::vector<Line> journalForm = {
        {kRowOpening, 50'00, 20'00, opening},
        {kRowEntry, 1000'00, 0, opening + 1000'00},
        {kRowEntry, 0, 200'50, jan5},
        {kRowDayTotal, 1000'00, 200'50, jan5},
        {kRowEntry, 30, 0, jan20},
        {kRowDayTotal, 30, 0, jan20},
        {kRowMonthTotal, 1000'30, 200'50, jan20},
        {kRowYearTotal, 50'00 + 1000'30, 20'00 + 200'50, jan20},
        {kRowEntry, 0, 99'99, feb27},
        {kRowDayTotal, 0, 99'99, feb27},
        {kRowMonthTotal, 0, 99'99, feb27},
        {kRowYearTotal, 50'00 + 1000'30, 20'00 + 200'50 + 99'99, feb27},
        {kRowEntry, 0, 1, feb27 - 1},
        {kRowEntry, 500'00, 0, mar2},
        {kRowDayTotal, 500'00, 1, mar2},
        {kRowMonthTotal, 500'00, 1, mar2},
        {kRowYearTotal, 50'00 + 1000'30 + 500'00, 20'00 + 200'50 + 99'99 + 1, mar2},
    };
    // Voucher V2 alone: the account's balances after those two entries, and
    // the listed debits minus credits on the "合计" line.
    const std::vector<Line> listForm = {
        {kRowEntry, 0, 200'50, jan5},
        {kRowEntry, 500'00, 0, mar2},
        {kRowListTotal, 500'00, 200'50, 500'00 - 200'50},
    };

    RunJournal([&](CBoaDlg& journal) {
        CGridlet2000& grid = journal.Grid();
        conditions = Answer(bank, QString());
        ChooseFromMenuBar(journal, kQueryMenu, QStringLiteral("新建查询..."));
        ASSERT_EQ(answered, 1);
        ASSERT_EQ(grid.GetSheetCount(), 2);
        EXPECT_EQ(grid.GetCurrentSheet(), 1);
        EXPECT_EQ(grid.GetSheetName(1), QStringLiteral("查询1"));
        ExpectQuerySheet(grid, 1, journalForm);
        EXPECT_EQ(grid.GetCellText(kColSummary, 7, 1), QStringLiteral("本月合计"));
        EXPECT_FALSE(journal.AccountPicker().isEnabled()) << "a query sheet keeps its own account";
        EXPECT_EQ(journal.AccountPicker().ChosenAccountId(), bank) << "the picker shows the query's account";

        conditions = Answer(bank, QStringLiteral("V2"));
        ChooseFromMenuBar(journal, kQueryMenu, QStringLiteral("新建查询..."));
        ASSERT_EQ(answered, 2);
        ASSERT_EQ(grid.GetSheetCount(), 3);
        EXPECT_EQ(grid.GetSheetName(2), QStringLiteral("查询2"));
        ExpectQuerySheet(grid, 2, listForm);
        EXPECT_EQ(grid.GetCellText(kColDate, 3, 2), QStringLiteral("合计"));

        // 刷新 runs the query again: a new V2 entry appears in its list.
        AddEntry(bank, kBankBook, {2026, 3, 3}, "V2", 1.00);
        QTest::keyClick(grid.View(), Qt::Key_F5);
        EXPECT_EQ(grid.GetRows(2), int(listForm.size()) + 2);

        ChooseFromMenuBar(journal, kQueryMenu, QStringLiteral("删除查询"));
        EXPECT_EQ(grid.GetSheetCount(), 2);
        EXPECT_TRUE(messages->Texts().contains(QStringLiteral("删除确认")));
        QTest::keyClick(grid.View(), Qt::Key_Escape);
    });
}

} // namespace
