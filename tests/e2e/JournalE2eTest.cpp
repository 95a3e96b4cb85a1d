// A cashier keeps the bank journal on the real main window: 账务处理 > 日记账,
// the account chosen in the picker with the mouse, entries added with F2
// through the row editor over two days of February and in March (the
// operating date changed in the date picker), one posted from the menu and
// one from the right-click menu, one moved to another day, one deleted; the
// sheet shows every running balance, day and month total and year-to-date
// line to the fen, also after the window is opened again and after the
// program started again.

#include "BillInput.h"
#include "CupsServer.h"
#include "JournalAccounts.h"
#include "JournalWindowInput.h"
#include "MainWindowFixture.h"
#include "controls/CExtCheckBox.h"
#include "core/PrinterSettings.h"
#include "journal/CAccountEditDlg.h"
#include "journal/CAccountListCtrl.h"
#include "journal/CAccountManageDlg.h"
#include "journal/CBoaEntryDlg.h"
#include "journal/COpeningItemEditDlg.h"
#include "journal/COpeningItemsDlg.h"
#include "model/CFormDoc.h"
#include "platform/Profile.h"
#include "printing/COverprintDlg.h"
#include "view/CChequeDoc.h"
#include "controls/CCalendarHost.h"
#include "controls/CDropCalendar.h"
#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtDateTimeCtrl.h"
#include "controls/CExtEdit.h"
#include "controls/CExtMenuBar.h"
#include "controls/CExtToolBar.h"
#include "controls/CGridlet2000.h"
#include "controls/CMoneyEdit.h"
#include "controls/grid/GridTableModel.h"
#include "controls/grid/GridView.h"
#include "core/CAdoDatabase.h"
#include "journal/BoaSheetGrid.h"
#include "journal/CAccountPicker.h"
#include "journal/CAccountTree.h"
#include "journal/CBoaDlg.h"
#include "journal/CBoaMoveDlg.h"
#include "journal/CJournalEditDlg.h"
#include "platform/Clock.h"
#include "view/CommandIds.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <map>

namespace {

using namespace BoaCommand;

constexpr int kSheet = 0;
const QDate kToday(2026, 3, 10);

// What a field held replaced by typed keys: select all, then type.
void Replace(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

// What the sheet shows on a row.
struct SheetRow {
    int kind;
    QString summary;
    Fen debit = 0;
    Fen credit = 0;
    Fen balance = 0;
    bool posted = false;
};

// One entry as the cashier typed it.
struct Typed {
    QDate date;
    QString voucher;
    QString summary;
    QString debit;   // as typed, empty for none
    QString credit;
};

Fen TypedFen(const QString& text) { return ParseFen(text).value_or(0); }

// The sheet of a month worked out from the rule: the opening line with the
// balance brought forward and the year's debits and credits so far, each
// entry in date order with the balance after it, a total after each day,
// the month's total and the year-to-date line.
std::vector<SheetRow> ExpectedMonth(Fen opening, Fen yearDebit, Fen yearCredit, std::vector<SheetRow> entries,
                                    const std::vector<QDate>& dates)
{
    std::vector<SheetRow> rows{{kRowOpening, QStringLiteral("期初余额"), yearDebit, yearCredit, opening}};
    Fen balance = opening;
    Fen monthDebit = 0, monthCredit = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SheetRow e = entries[i];
        balance += e.debit - e.credit;
        e.balance = balance;
        rows.push_back(e);
        monthDebit += e.debit;
        monthCredit += e.credit;
        const bool lastOfDay = i + 1 == entries.size() || dates[i + 1] != dates[i];
        if (lastOfDay) {
            Fen dayDebit = 0, dayCredit = 0;
            for (std::size_t j = 0; j <= i; ++j)
                if (dates[j] == dates[i]) {
                    dayDebit += entries[j].debit;
                    dayCredit += entries[j].credit;
                }
            rows.push_back({kRowDayTotal, QStringLiteral("本日合计"), dayDebit, dayCredit, balance});
        }
    }
    rows.push_back({kRowMonthTotal, QStringLiteral("本月合计"), monthDebit, monthCredit, balance});
    rows.push_back({kRowYearTotal, QStringLiteral("本年累计"), yearDebit + monthDebit, yearCredit + monthCredit, balance});
    return rows;
}

// The grid's sheet 0 against the rows worked out.
void ExpectSheet(const CGridlet2000& grid, const std::vector<SheetRow>& rows, const char* when)
{
    SCOPED_TRACE(when);
    ASSERT_EQ(grid.GetRows(kSheet), int(rows.size()) + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = int(i) + 1;
        const SheetRow& e = rows[i];
        SCOPED_TRACE(e.summary.toStdString());
        EXPECT_EQ(grid.GetCellNumber(kColKind, r, kSheet), e.kind) << r;
        EXPECT_EQ(grid.GetCellText(kColSummary, r, kSheet), e.summary) << r;
        EXPECT_EQ(CellFen(grid, kColDebit, r), e.debit) << r;
        EXPECT_EQ(CellFen(grid, kColCredit, r), e.credit) << r;
        EXPECT_EQ(CellFen(grid, kColBalance, r), e.balance) << r;
        EXPECT_EQ(grid.GetCellText(kColDirection, r, kSheet), BalanceDirection(e.balance)) << r;
        EXPECT_EQ(grid.GetCellDisplayText(kColBalance, r, kSheet).remove(QLatin1Char(',')), FenText(e.balance)) << r;
        if (e.kind == kRowEntry)
            EXPECT_EQ(grid.GetCellNumber(kColPosted, r, kSheet) > 0, e.posted) << r;
    }
}

std::vector<SheetRow> February();

class JournalE2e : public MainWindowOnDayFixture {
public:
    JournalE2e() : MainWindowOnDayFixture(kToday) {}

    // A bank account opened on 1 January with 10000.00, its open month March.
    static int AddBankAccount()
    {
        JournalAccountRow row;
        row.preBalance = 10000;
        row.bankAccount = QStringLiteral("110200300");
        return InsertJournalAccount(row);
    }

    // 账务处理 > 日记账; scenario drives the shown window. The row editor and
    // the move dialog are answered by editor and move while it runs; every
    // message is answered Yes and kept in messages.
    void RunJournal(const std::function<void(CBoaDlg&)>& scenario)
    {
        bool shown = false;
        MessageLog log(IDYES);
        messages = &log;
        ModalLog dialogs([&](QDialog& d) {
            if (auto* edit = dynamic_cast<CJournalEditDlg*>(&d))
                return editor ? editor(*edit) : int(QDialog::Rejected);
            if (auto* moving = dynamic_cast<CBoaMoveDlg*>(&d))
                return move ? move(*moving) : int(QDialog::Rejected);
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

    // The journal opened again shows the month given and February.
    void ExpectBothMonths(int account, const std::vector<SheetRow>& march, const char* when)
    {
        RunJournal([&](CBoaDlg& journal) {
            EXPECT_EQ(journal.AccountPicker().ChosenAccountId(), account) << when;
            ExpectSheet(journal.Grid(), march, when);
            PickDate(journal, QDate(2026, 2, 27));
            ExpectSheet(journal.Grid(), February(), when);
            QTest::keyClick(journal.Grid().View(), Qt::Key_Escape);
        });
    }

    // A day picked in the operating-date picker's drop-down.
    static void PickDate(CBoaDlg& journal, const QDate& day)
    {
        CExtDateTimeCtrl& picker = journal.DatePicker();
        QTest::mouseClick(&picker, Qt::LeftButton);
        CCalendarHost* host = picker.CalendarHost();
        ASSERT_NE(host, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host));
        ClickDay(*host->Calendar(), day);
        ASSERT_TRUE(QTest::qWaitFor([&] { return picker.CalendarHost() == nullptr; }));
        ASSERT_EQ(picker.date(), day);
    }

    // F2 in the grid, the entry typed into the row editor, OK.
    void AddWithF2(CBoaDlg& journal, const Typed& typed)
    {
        bool typedIn = false;
        editor = [&](CJournalEditDlg& e) {
            e.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&e));
            EXPECT_EQ(e.Model().m_date, typed.date);
            Type(&e.VoucherEdit(), typed.voucher);
            Type(e.TextBox(EntryLookups::Summary).lineEdit(), typed.summary);
            if (!typed.debit.isEmpty())
                Type(&e.DebitEdit(), typed.debit);
            if (!typed.credit.isEmpty())
                Type(&e.CreditEdit(), typed.credit);
            QTest::mouseClick(&e.OkButton(), Qt::LeftButton);
            typedIn = true;
            e.hide();
            return e.result();
        };
        journal.Grid().View()->setFocus();
        QTest::keyClick(journal.Grid().View(), Qt::Key_F2);
        editor = {};
        ASSERT_TRUE(typedIn) << typed.summary.toStdString();
    }

    // The point of a cell in the grid's viewport.
    static QPoint CellCenter(CGridlet2000& grid, int col, int row)
    {
        GridView* view = grid.View();
        view->Refresh();
        return view->visualRect(view->TableModel()->IndexOf(col, row)).center();
    }
    static void ClickRow(CGridlet2000& grid, int row)
    {
        QTest::mouseClick(grid.View()->viewport(), Qt::LeftButton, {}, CellCenter(grid, kColSummary, row));
        ASSERT_EQ(grid.GetCurrentRow(), row);
    }

    // A right click on a row, then an item of the grid's menu.
    static void ChooseFromRowMenu(CBoaDlg& journal, int row, const QString& entry)
    {
        CGridlet2000& grid = journal.Grid();
        ClickRow(grid, row);
        const QPoint at = CellCenter(grid, kColSummary, row);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid.View()->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(grid.View()->viewport(), &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (action->text() == entry) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        menu->close();
        FAIL() << "no item " << entry.toStdString();
    }

    std::function<int(CJournalEditDlg&)> editor;
    std::function<int(CBoaMoveDlg&)> move;
    MessageLog* messages = nullptr;
};

void PickDateIn(CBoaDlg& journal, const QDate& day) { JournalE2e::PickDate(journal, day); }

TEST_F(JournalE2e, TheJournalCommandFollowsTheBookkeepingLevel)
{
    StartAndLogInOnTheWholeScreen();
    CChequeView* view = GetChequeView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_nJournalLevel, 2) << "the administrator keeps the books with the advanced right";
    const struct {
        int level;
        bool enabled;
    } cases[] = {{0, false}, {1, true}, {2, true}};
    for (const auto& c : cases) {
        view->m_nJournalLevel = c.level;
        EXPECT_EQ(theApp.MainFrame()->Router().Query(Cmd::ID_JOURNAL).enabled, c.enabled) << c.level;
    }
}

// The entries of the cashier's two months.
const Typed e1{QDate(2026, 2, 27), "记-01", "收货款甲", "500.00", ""};
const Typed e2{QDate(2026, 2, 27), "记-02", "付运费", "", "120.35"};
const Typed e3{QDate(2026, 2, 28), "记-03", "收货款乙", "80.1", ""};
const Typed e4{QDate(2026, 3, 2), "记-04", "付房租", "", "300"};
const Typed e5{QDate(2026, 3, 5), "记-05", "利息收入", "45.67", ""};
const QDate kMovedTo(2026, 3, 3);
const Fen kOpening = 1000000;

SheetRow EntryRow(const Typed& t, bool posted = false)
{
    return SheetRow{kRowEntry, t.summary, TypedFen(t.debit), TypedFen(t.credit), 0, posted};
}
const Fen kFebruaryNet = TypedFen(e1.debit) + TypedFen(e3.debit);
// February after e2 was deleted and e1 posted; March after e4 was posted
// and e5 moved to the 3rd.
std::vector<SheetRow> February() { return ExpectedMonth(kOpening, 0, 0, {EntryRow(e1, true), EntryRow(e3)}, {e1.date, e3.date}); }
std::vector<SheetRow> March(std::vector<SheetRow> more = {}, std::vector<QDate> moreDates = {})
{
    std::vector<SheetRow> entries{EntryRow(e4, true), EntryRow(e5)};
    std::vector<QDate> dates{e4.date, kMovedTo};
    entries.insert(entries.end(), more.begin(), more.end());
    dates.insert(dates.end(), moreDates.begin(), moreDates.end());
    return ExpectedMonth(kOpening + kFebruaryNet, kFebruaryNet, 0, entries, dates);
}

// In the open journal of the account: February's three entries typed with
// F2, e1 posted from the menu, e2 deleted; betweenMonths runs; March's two
// entries typed, e4 posted from the right-click menu, e5 moved to the 3rd.
// The sheet is checked after each step; 关闭 ends it.
void KeepTwoMonths(JournalE2e& test, CBoaDlg& journal, const std::function<void()>& betweenMonths)
{
    CGridlet2000& grid = journal.Grid();
    PickDateIn(journal, e1.date);
    ExpectSheet(grid, ExpectedMonth(kOpening, 0, 0, {}, {}), "February before any entry");
    test.AddWithF2(journal, e1);
    test.AddWithF2(journal, e2);
    PickDateIn(journal, e3.date);
    test.AddWithF2(journal, e3);
    ExpectSheet(grid, ExpectedMonth(kOpening, 0, 0, {EntryRow(e1), EntryRow(e2), EntryRow(e3)}, {e1.date, e2.date, e3.date}),
                "February as typed");

    // e1 posted from the menu, e2 deleted after 删除确认.
    JournalE2e::ClickRow(grid, RowOf(grid, e1.summary));
    ChooseFromMenuBar(journal, 1, QStringLiteral("过账&A"));
    test.messages->Clear();
    JournalE2e::ClickRow(grid, RowOf(grid, e2.summary));
    ChooseFromMenuBar(journal, 0, QStringLiteral("删除&D"));
    ASSERT_EQ(test.messages->Messages().size(), 1);
    EXPECT_EQ(test.messages->Messages()[0].text, QStringLiteral("删除确认"));
    EXPECT_EQ(test.messages->Messages()[0].flags, unsigned(MB_YESNO | MB_ICONQUESTION));
    ExpectSheet(grid, February(), "February after posting and deleting");

    betweenMonths();

    // March.
    PickDateIn(journal, e4.date);
    ExpectSheet(grid, ExpectedMonth(kOpening + kFebruaryNet, kFebruaryNet, 0, {}, {}), "March carries February");
    test.AddWithF2(journal, e4);
    PickDateIn(journal, e5.date);
    test.AddWithF2(journal, e5);
    JournalE2e::ChooseFromRowMenu(journal, RowOf(grid, e4.summary), QStringLiteral("过账"));
    test.move = [&](CBoaMoveDlg& m) {
        m.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m));
        EXPECT_EQ(m.m_date, e5.date);
        ClickDay(m.Calendar(), kMovedTo);
        QTest::mouseClick(&m.OkButton(), Qt::LeftButton);
        m.hide();
        return m.result();
    };
    JournalE2e::ChooseFromRowMenu(journal, RowOf(grid, e5.summary), QStringLiteral("移动"));
    test.move = {};
    ExpectSheet(grid, March(), "March after posting and moving");
    EXPECT_EQ(test.messages->Texts(), QStringList{QStringLiteral("删除确认")}) << "nothing else was said";
    EXPECT_TRUE(journal.grab().save(ScreenshotPath(QStringLiteral("journal-march"))));
    QTest::mouseClick(journal.ToolBar()->widgetForAction(journal.ToolAction(kClose)), Qt::LeftButton);
}

TEST_F(JournalE2e, ACashierKeepsTheBankJournalOverTwoMonths)
{
    StartAndLogInOnTheWholeScreen();
    const int account = AddBankAccount();

    RunJournal([&](CBoaDlg& journal) {
        EXPECT_EQ(journal.Grid().GetRows(kSheet), 1) << "no account yet: the title row only";
        ChooseAccount(journal, kBankBook, account);
        ASSERT_EQ(journal.Model().AccountId(), account);
        EXPECT_EQ(journal.DatePicker().date(), kToday);
        ExpectSheet(journal.Grid(), ExpectedMonth(kOpening, 0, 0, {}, {}), "March before any entry");
        // February is closed; the advanced right still lets the cashier change it.
        KeepTwoMonths(*this, journal, [] {});
    });

    // Every change is in the database.
    EXPECT_EQ(theDatabase.QueryValue(CSql("SELECT COUNT(*) FROM BookOfAccount WHERE AccountBookID = ?", {account})),
              QStringLiteral("4"));
    EXPECT_EQ(theDatabase.QueryValue(CSql("SELECT COUNT(*) FROM BookOfAccount WHERE Audited = 1")), QStringLiteral("2"));

    // Opened again: the account is remembered, the sheet is the same.
    ExpectBothMonths(account, March(), "opened again");
    // The program started again.
    theApp.ExitInstance();
    StartAndLogInOnTheWholeScreen();
    ExpectBothMonths(account, March(), "after a restart");
}

// The whole chain: a bank account made in 账户管理 with its start date,
// opening balances and one opening outstanding item, enabled; two months kept
// in the journal (February closed in between, as month-end closing does); the
// program started again; then the sample cheque printed with bookkeeping on
// is posted into the journal with its payee, number and amount.
TEST_F(JournalE2e, ABankAccountIsKeptFromItsOpeningToAPrintedCheque)
{
    REQUIRE_CUPS(server);
    const QString settings = program.Home() + QStringLiteral("/帐套/") + kSet + QStringLiteral("/setting.ini");
    ASSERT_TRUE(Profile::WriteString(settings, "JiZhang", "IsJiZhang", "1"));
    ASSERT_TRUE(Profile::WriteString(settings, "JiZhang", "PopJiZhangWnd", "1"));
    const QString model = QString::fromLatin1(CupsServer::kPostScriptModel);
    ASSERT_TRUE(Profile::WriteString(PrinterIniPath(), model, kKeyBox, QStringLiteral("0")));
    ASSERT_TRUE(Profile::WriteString(PrinterIniPath(), model, kKeyPaper, QStringLiteral("256")));
    StartAndLogInOnTheWholeScreen();
    const QDate start(2026, 2, 1);

    // 系统设置 > 账户管理...
    {
        MessageLog log(IDYES);
        bool edited = false, itemAdded = false;
        ModalLog dialogs([&](QDialog& d) {
            if (auto* editor = dynamic_cast<CAccountEditDlg*>(&d)) {
                editor->show();
                EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
                Type(editor->NameEdit(), QStringLiteral("基本户"));
                EXPECT_EQ(editor->BookTypeBox()->currentIndex(), kBankBook);
                QTest::mouseClick(editor->StartDate(), Qt::LeftButton);
                CCalendarHost* host = editor->StartDate()->CalendarHost();
                EXPECT_NE(host, nullptr);
                if (host)
                    ClickDay(*host->Calendar(), start);
                EXPECT_EQ(editor->StartDate()->date(), start);
                for (auto [edit, text] : {std::pair{editor->PreBalanceEdit(), "10000"},
                                          std::pair{editor->BankPreBalanceEdit(), "9800"}}) {
                    Replace(edit, QString::fromLatin1(text));
                }
                Type(editor->BankAccountEdit(), QStringLiteral("110200300"));
                Type(editor->BankNameEdit(), QStringLiteral("工商银行北京分行"));
                QTest::mouseClick(editor->OkButton(), Qt::LeftButton);
                edited = true;
                editor->hide();
                return editor->result();
            }
            if (auto* item = dynamic_cast<COpeningItemEditDlg*>(&d)) {
                item->show();
                EXPECT_TRUE(QTest::qWaitForWindowExposed(item));
                EXPECT_LT(item->DateEdit()->date(), start);
                Type(item->NumberEdit(), QStringLiteral("ZZ0099"));
                Type(item->SummaryEdit(), QStringLiteral("银行未入账的存款"));
                Replace(item->DebitEdit(), QStringLiteral("200"));
                QTest::mouseClick(item->OkButton(), Qt::LeftButton);
                itemAdded = true;
                item->hide();
                return item->result();
            }
            if (auto* items = dynamic_cast<COpeningItemsDlg*>(&d)) {
                items->show();
                EXPECT_TRUE(QTest::qWaitForWindowExposed(items));
                QTest::mouseClick(items->ToolButton(COpeningItemsDlg::ID_ADD_ITEM), Qt::LeftButton);
                EXPECT_EQ(items->List()->topLevelItemCount(), 1);
                QTest::mouseClick(items->ToolButton(COpeningItemsDlg::ID_CLOSE), Qt::LeftButton);
                items->hide();
                return items->result();
            }
            auto* accounts = dynamic_cast<CAccountManageDlg*>(&d);
            if (!accounts)
                return int(QDialog::Rejected);
            accounts->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(accounts));
            QTest::mouseClick(accounts->ToolButton(CAccountManageDlg::ID_NEW_ACCOUNT), Qt::LeftButton);
            const int id = theDatabase.QueryValue("SELECT ID FROM AccountBookInfo WHERE BookName = '基本户'").toInt();
            QTreeWidgetItem* row = accounts->List()->ItemOfAccount(id);
            EXPECT_NE(row, nullptr);
            if (!row)
                return int(QDialog::Rejected);
            QTest::mouseClick(accounts->List()->viewport(), Qt::LeftButton, {},
                              accounts->List()->visualItemRect(row).center());
            EXPECT_EQ(accounts->CurrentAccountId(), id);
            // 银行未达账 from the menu, then 启用.
            accounts->Action(CAccountManageDlg::ID_BANK_OUTSTANDING)->trigger();
            QTest::mouseClick(accounts->ToolButton(CAccountManageDlg::ID_ENABLE_ACCOUNT), Qt::LeftButton);
            QTest::mouseClick(accounts->ToolButton(CAccountManageDlg::ID_CLOSE), Qt::LeftButton);
            accounts->hide();
            return accounts->result();
        });
        ChooseMenuEntry(Cmd::ID_ACCOUNTS);
        EXPECT_TRUE(edited);
        EXPECT_TRUE(itemAdded);
        EXPECT_TRUE(log.Texts().contains(QStringLiteral("账户一经启用将不能修改，请确认是否要启用该账户?")))
            << log.Texts().join('|').toStdString();
    }
    const int account = theDatabase.QueryValue("SELECT ID FROM AccountBookInfo WHERE BookName = '基本户'").toInt();
    ASSERT_GT(account, 0);
    EXPECT_EQ(theDatabase.QueryValue(CSql("SELECT UsedFlag FROM AccountBookInfo WHERE ID = ?", {account})),
              QStringLiteral("1"));
    EXPECT_TRUE(theDatabase.QueryValue(CSql("SELECT CreateDate FROM AccountBookInfo WHERE ID = ?", {account}))
                    .startsWith(QStringLiteral("2026-02-01")));

    // The journal: February is the open month; closing it opens March.
    RunJournal([&](CBoaDlg& journal) {
        ChooseAccount(journal, kBankBook, account);
        ASSERT_EQ(journal.Model().AccountId(), account);
        EXPECT_EQ(journal.DatePicker().date(), start) << "today lies after the open month";
        KeepTwoMonths(*this, journal, [&] {
            ASSERT_EQ(theDatabase.Execute(CSql("UPDATE AccountBookInfo SET CloseOffDate = '2026-03-01' WHERE ID = ?",
                                               {account})),
                      0);
            QTest::keyClick(journal.Grid().View(), Qt::Key_F5);
        });
    });
    theApp.ExitInstance();
    StartAndLogInOnTheWholeScreen();
    ExpectBothMonths(account, March(), "after a restart");

    // The sample cheque of the account printed with bookkeeping on; the entry
    // window confirmed as it comes.
    const QString number = QStringLiteral("JZ00001");
    const QString payee = QStringLiteral("北京乙商贸有限公司");
    const QString purpose = QStringLiteral("货款");
    ASSERT_EQ(theDatabase.Execute(CSql("INSERT INTO ChequeBook (AcctID, ChequeNo, ChequeTempl, State) "
                                       "VALUES (?, ?, '样张', '未用')",
                                       {account, number})),
              0);
    theApp.MainFrame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(theApp.MainFrame()));
    CFormDoc& form = theApp.Document()->GetFormDoc();
    TypeInto(form, QStringLiteral("支票号码"), number, Typing::Replace);
    TypeInto(form, QStringLiteral("收款人全称"), payee, Typing::Replace);
    TypeInto(form, QStringLiteral("金额"), QStringLiteral("1200.5"), Typing::Replace);
    TypeInto(form, QStringLiteral("用途"), purpose, Typing::Replace);
    {
        const QString queue = QString::fromLatin1(CupsServer::kPostScriptQueue);
        ASSERT_TRUE(server->ClearOutput(queue));
        MessageLog log(IDOK);
        int entryWindows = 0;
        ModalLog dialogs([&](QDialog& d) {
            if (auto* entry = dynamic_cast<CBoaEntryDlg*>(&d)) {
                ++entryWindows;
                entry->show();
                EXPECT_TRUE(QTest::qWaitForWindowExposed(entry));
                EXPECT_EQ(entry->AccountPicker().ChosenAccountId(), account);
                QTest::mouseClick(&entry->OkButton(), Qt::LeftButton);
                entry->hide();
                return entry->result();
            }
            auto* overprint = dynamic_cast<COverprintDlg*>(&d);
            if (!overprint)
                return int(QDialog::Rejected);
            overprint->m_strPrinterName = queue;
            overprint->m_nFeed = 0;
            return int(QDialog::Accepted);
        });
        ChooseMenuEntry(Cmd::ID_PRINT_DIALOG);
        const QByteArray out = server->WaitForOutput(queue);
        EXPECT_TRUE(out.startsWith("%!PS")) << out.left(40).toStdString();
        EXPECT_EQ(entryWindows, 1);
        EXPECT_TRUE(log.Texts().isEmpty()) << log.Texts().join('|').toStdString();
    }

    // The journal shows the cheque in March with its payee, number and amount.
    const SheetRow cheque{kRowEntry, purpose, 0, 120050, 0, false};
    RunJournal([&](CBoaDlg& journal) {
        CGridlet2000& grid = journal.Grid();
        ExpectSheet(grid, March({cheque}, {kToday}), "the printed cheque posted");
        const int row = RowOf(grid, purpose);
        ASSERT_GT(row, 0);
        EXPECT_EQ(grid.GetCellText(kColOppCo, row, kSheet), payee);
        EXPECT_EQ(grid.GetCellText(kColChequeID, row, kSheet), number.right(4));
        EXPECT_EQ(grid.GetCellDisplayText(kColCredit, row, kSheet).remove(QLatin1Char(',')), QStringLiteral("1200.50"));
        EXPECT_TRUE(journal.grab().save(ScreenshotPath(QStringLiteral("journal-cheque"))));
        QTest::keyClick(grid.View(), Qt::Key_Escape);
    });
}

} // namespace
