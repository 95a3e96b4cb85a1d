// A cashier keeps the bank journal on the real main window: 账务处理 > 日记账,
// the account chosen in the picker with the mouse, entries added with F2
// through the row editor over two days of February and in March (the
// operating date changed in the date picker), one posted from the menu and
// one from the right-click menu, one moved to another day, one deleted; the
// sheet shows every running balance, day and month total and year-to-date
// line to the fen, also after the window is opened again and after the
// program started again.

#include "MainWindowFixture.h"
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

#include <algorithm>
#include <functional>
#include <map>

namespace {

using namespace BoaCommand;

constexpr int kSheet = 0;
const QDate kToday(2026, 3, 10);

// Keys as a user types them; Chinese arrives as an input method's commit.
void Type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        QTest::keyClicks(edit, text);
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(edit, &commit);
}

// A day clicked in a month calendar: the arrows to its month, then the day.
void ClickDay(QCalendarWidget& calendar, const QDate& day)
{
    auto* previous = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth"));
    auto* next = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth"));
    ASSERT_TRUE(previous && next);
    for (int guard = 0; guard < 24; ++guard) {
        const QDate shown(calendar.yearShown(), calendar.monthShown(), 1);
        if (shown.year() == day.year() && shown.month() == day.month())
            break;
        QTest::mouseClick(shown > day ? previous : next, Qt::LeftButton);
    }
    auto* view = calendar.findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(view, nullptr);
    const QAbstractItemModel* model = view->model();
    // Days of the neighbouring months show a day above 21 in the first week
    // and below 15 in the last: look from the side where the day is this month's.
    QModelIndex found;
    const int rows = model->rowCount();
    for (int i = 0; i < rows && !found.isValid(); ++i) {
        const int r = day.day() <= 14 ? i : rows - 1 - i;
        for (int c = 0; c < model->columnCount() && !found.isValid(); ++c)
            if (model->data(model->index(r, c), Qt::DisplayRole).toString() == QString::number(day.day()))
                found = model->index(r, c);
    }
    ASSERT_TRUE(found.isValid()) << day.toString(Qt::ISODate).toStdString();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(found).center());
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

Fen CellFen(const CGridlet2000& grid, int col, int row)
{
    return Fen(std::llround(grid.GetCellNumber(col, row, kSheet) * 100.0));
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

class JournalE2e : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        SetClock([] { return QDateTime(kToday, QTime(9, 0)); });
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        SetClock({});
    }

    // A bank account opened on 1 January with 10000.00, its open month March.
    static int AddBankAccount()
    {
        EXPECT_EQ(theDatabase.Execute(CSql("INSERT INTO AccountBookInfo (BookName, BookType, PreBalance, BankAccount, "
                                           "CreateDate, CloseOffDate, UsedFlag, IsBasic) VALUES ('基本户', 1, 10000, "
                                           "'110200300', '2026-01-01', '2026-03-01', 1, 1)")),
                  0);
        return theDatabase.QueryValue("SELECT MAX(ID) FROM AccountBookInfo").toInt();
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

    // The account chosen in the picker's tree with the mouse.
    static void ChooseAccount(CBoaDlg& journal, int book, int accountId)
    {
        CAccountPicker& picker = journal.AccountPicker();
        QTest::mouseClick(&picker, Qt::LeftButton);
        CAccountTree* tree = picker.Tree();
        ASSERT_TRUE(QTest::qWaitFor([&] { return tree->isVisible(); }));
        QTreeWidgetItem* item = tree->FindAccount(book, accountId);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !tree->isVisible(); }));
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
    static int RowOf(const CGridlet2000& grid, const QString& summary)
    {
        for (int row = 1; row < grid.GetRows(kSheet); ++row)
            if (grid.GetCellText(kColSummary, row, kSheet) == summary)
                return row;
        return -1;
    }
    static void ClickRow(CGridlet2000& grid, int row)
    {
        QTest::mouseClick(grid.View()->viewport(), Qt::LeftButton, {}, CellCenter(grid, kColSummary, row));
        ASSERT_EQ(grid.GetCurrentRow(), row);
    }

    // A top-level item of the window's menu bar clicked, then its entry.
    static void ChooseFromMenuBar(CBoaDlg& journal, int item, const QString& entry)
    {
        CExtMenuBar* bar = journal.MenuBar();
        ASSERT_GT(int(bar->Items().size()), item);
        bool chosen = false;
        std::function<void()> choose = [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                QTimer::singleShot(10, choose);
                return;
            }
            for (QAction* action : menu->actions())
                if (action->text() == entry && action->isEnabled()) {
                    chosen = true;
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                    return;
                }
            menu->close();
        };
        QTimer::singleShot(10, choose);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->Items()[std::size_t(item)]->m_rect.ToQRect().center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return chosen; })) << entry.toStdString();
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

TEST_F(JournalE2e, ACashierKeepsTheBankJournalOverTwoMonths)
{
    StartAndLogInOnTheWholeScreen();
    const int account = AddBankAccount();
    const Fen opening = 1000000;

    // February: two entries on the 27th, one on the 28th; March: two.
    const Typed e1{QDate(2026, 2, 27), "记-01", "收货款甲", "500.00", ""};
    const Typed e2{QDate(2026, 2, 27), "记-02", "付运费", "", "120.35"};
    const Typed e3{QDate(2026, 2, 28), "记-03", "收货款乙", "80.1", ""};
    const Typed e4{QDate(2026, 3, 2), "记-04", "付房租", "", "300"};
    const Typed e5{QDate(2026, 3, 5), "记-05", "利息收入", "45.67", ""};
    const QDate movedTo(2026, 3, 3);

    const auto row = [](const Typed& t, bool posted = false) {
        return SheetRow{kRowEntry, t.summary, TypedFen(t.debit), TypedFen(t.credit), 0, posted};
    };
    // February after e2 was deleted and e1 posted; March after e4 was posted
    // and e5 moved to the 3rd.
    const std::vector<SheetRow> february =
        ExpectedMonth(opening, 0, 0, {row(e1, true), row(e3)}, {e1.date, e3.date});
    const Fen februaryNet = TypedFen(e1.debit) + TypedFen(e3.debit);
    const std::vector<SheetRow> march = ExpectedMonth(opening + februaryNet, februaryNet, 0, {row(e4, true), row(e5)},
                                                      {e4.date, movedTo});

    RunJournal([&](CBoaDlg& journal) {
        CGridlet2000& grid = journal.Grid();
        EXPECT_EQ(grid.GetRows(kSheet), 1) << "no account yet: the title row only";
        ChooseAccount(journal, kBankBook, account);
        ASSERT_EQ(journal.Model().AccountId(), account);
        EXPECT_EQ(journal.DatePicker().date(), kToday);
        ExpectSheet(grid, ExpectedMonth(opening + 0, 0, 0, {}, {}), "March before any entry");

        // February.
        PickDate(journal, e1.date);
        ExpectSheet(grid, ExpectedMonth(opening, 0, 0, {}, {}), "February before any entry");
        AddWithF2(journal, e1);
        AddWithF2(journal, e2);
        PickDate(journal, e3.date);
        AddWithF2(journal, e3);
        ExpectSheet(grid, ExpectedMonth(opening, 0, 0, {row(e1), row(e2), row(e3)}, {e1.date, e2.date, e3.date}),
                    "February as typed");

        // e1 posted from the menu, e2 deleted after 删除确认.
        ClickRow(grid, RowOf(grid, e1.summary));
        ChooseFromMenuBar(journal, 1, QStringLiteral("过账&A"));
        messages->Clear();
        ClickRow(grid, RowOf(grid, e2.summary));
        ChooseFromMenuBar(journal, 0, QStringLiteral("删除&D"));
        ASSERT_EQ(messages->Messages().size(), 1);
        EXPECT_EQ(messages->Messages()[0].text, QStringLiteral("删除确认"));
        EXPECT_EQ(messages->Messages()[0].flags, unsigned(MB_YESNO | MB_ICONQUESTION));
        ExpectSheet(grid, february, "February after posting and deleting");

        // March: the operating date back in the open month.
        PickDate(journal, e4.date);
        ExpectSheet(grid, ExpectedMonth(opening + februaryNet, februaryNet, 0, {}, {}), "March carries February");
        AddWithF2(journal, e4);
        PickDate(journal, e5.date);
        AddWithF2(journal, e5);
        ChooseFromRowMenu(journal, RowOf(grid, e4.summary), QStringLiteral("过账"));
        move = [&](CBoaMoveDlg& m) {
            m.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&m));
            EXPECT_EQ(m.m_date, e5.date);
            ClickDay(m.Calendar(), movedTo);
            QTest::mouseClick(&m.OkButton(), Qt::LeftButton);
            m.hide();
            return m.result();
        };
        ChooseFromRowMenu(journal, RowOf(grid, e5.summary), QStringLiteral("移动"));
        move = {};
        ExpectSheet(grid, march, "March after posting and moving");
        EXPECT_EQ(messages->Texts(), QStringList{QStringLiteral("删除确认")}) << "nothing else was said";
        EXPECT_TRUE(journal.grab().save(ScreenshotPath(QStringLiteral("journal-march"))));
        QTest::mouseClick(journal.ToolBar()->widgetForAction(journal.ToolAction(kClose)), Qt::LeftButton);
    });

    // Every change is in the database.
    EXPECT_EQ(theDatabase.QueryValue(CSql("SELECT COUNT(*) FROM BookOfAccount WHERE AccountBookID = ?", {account})),
              QStringLiteral("4"));
    EXPECT_EQ(theDatabase.QueryValue(CSql("SELECT COUNT(*) FROM BookOfAccount WHERE Audited = 1")), QStringLiteral("2"));

    // Opened again: the account is remembered, the sheet is the same.
    const auto expectBothMonths = [&](const char* when) {
        RunJournal([&](CBoaDlg& journal) {
            EXPECT_EQ(journal.AccountPicker().ChosenAccountId(), account) << when;
            ExpectSheet(journal.Grid(), march, when);
            PickDate(journal, e1.date);
            ExpectSheet(journal.Grid(), february, when);
            QTest::keyClick(journal.Grid().View(), Qt::Key_Escape);
        });
    };
    expectBothMonths("opened again");

    // The program started again.
    theApp.ExitInstance();
    StartAndLogInOnTheWholeScreen();
    expectBothMonths("after a restart");
}

} // namespace
