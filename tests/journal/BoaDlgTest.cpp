// The journal window's wiring: its menu, toolbar, accelerators, pickers,
// the grid's place, the right-click menu, the commands' states as the
// current row moves, the column widths kept on closing, on a real account
// set's database.
#include "journal/CBoaDlg.h"
#include "ClockAt.h"
#include "JournalAccounts.h"

#include "Interceptors.h"
#include "LoginStateScope.h"
#include "TempProgram.h"
#include "controls/CCalendarHost.h"
#include "controls/CDropCalendar.h"
#include "controls/CExtDateTimeCtrl.h"
#include "controls/CExtMenuBar.h"
#include "controls/CExtToolBar.h"
#include "controls/CGridlet2000.h"
#include "controls/grid/GridTableModel.h"
#include "controls/grid/GridView.h"
#include "core/AccountSetSchema.h"
#include "core/CAdoDatabase.h"
#include "core/CAppState.h"
#include "core/Paths.h"
#include "journal/BoaSheetGrid.h"
#include "journal/CAccountPicker.h"
#include "journal/CAccountTree.h"
#include "controls/CExtButton.h"
#include "controls/CMoneyEdit.h"
#include "journal/CJournalEditDlg.h"
#include "journal/DesktopCalculator.h"
#include "records/CAccountBillsDlg.h"
#include "platform/Clock.h"
#include "platform/Profile.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace BoaCommand;

// Drives the real journal window over a temporary account set whose database, rights and clock are
// prepared for each test. A test usually writes accounts and entries straight into the database,
// stores the account to show with Remember, and then calls Open, which reads them. Actions are
// triggered through menus, toolbar, keys or mouse events, and the results are read back from the
// grid, the model, the settings file or the database. Rows written after Open stay unseen until
// the window reads again, which several tests use to tell whether it did.
const QString kSetName = QStringLiteral("测试");
const QDate kToday(2026, 3, 10);
constexpr int kSheet = 0;

// An account set with a fresh database, logged in with the given rights; the
// clock stands on 10 March 2026.
class BoaDlgTest : public ::testing::Test {
protected:
    // The global login state and database are set up before any window exists. A failed ASSERT in
    // here makes the test body be skipped.
    void SetUp() override
    {
        AppState().m_strAccountSet = kSetName;
        AppState().m_strUserName = QStringLiteral("出纳");
        AppState().m_nRights = RIGHT_BOOKKEEPING | RIGHT_BOOKKEEPING_ADVANCED;
        const QString set = program.MakeAccountSet(kSetName);
        QString error;
        ASSERT_TRUE(CreateAccountSetDatabase(set + QStringLiteral("/记录/DATA.db"), &error)) << error.toStdString();
        // Whatever the global database had open is closed before its path changes, and it is
        // opened again on the new file.
        theDatabase.Close();
        theDatabase.SetDatabasePath(set + QStringLiteral("/记录/DATA.db"));
        ASSERT_TRUE(theDatabase.Open());
        clock.emplace(kToday, QTime(9, 30));
    }
    void TearDown() override
    {
        // The fixture's members are destroyed after this, so the database is already closed when
        // program goes.
        clock.reset();
        theDatabase.Close();
        theDatabase.SetDatabasePath(QString());
    }

    // An enabled bank account opened on 1 January 2026 with 1000.00, open in March.
    static int AddBankAccount(const QString& name = QStringLiteral("基本户"))
    {
        JournalAccountRow row;
        row.name = name;
        // Whole currency units here, while amounts typed as Fen are hundredths: the same balance
        // is 100000 there.
        row.preBalance = 1000;
        row.basic = false;
        return InsertJournalAccount(row);
    }
    // The sign of money chooses the side: zero or more is stored with MoneyDirect 0, a negative
    // amount with 1, so -40 is a credit of 40. The row goes past the window and its model, so an
    // open sheet does not know of it.
    static int AddEntry(int account, const QString& date, const QString& summary, double money, bool posted = false)
    {
        EXPECT_EQ(theDatabase.Execute(CSql("INSERT INTO BookOfAccount (AccountBookID, BookType, Date, Summary, Money, "
                                           "MoneyDirect, Audited) VALUES (?, 1, ?, ?, ?, ?, ?)",
                                           {account, date, summary, money, money >= 0 ? 0 : 1, posted ? 1 : 0})),
                  0);
        // The row just inserted has the highest ID, as nothing else writes to this database
        // meanwhile.
        return theDatabase.QueryValue("SELECT MAX(ID) FROM BookOfAccount").toInt();
    }
    static QString SettingIni() { return GetAccountSetPath() + QLatin1Char('/') + kAccountSetSettingsFile; }
    // Has to run before Open, because the window takes its account from these settings while it
    // starts.
    static void Remember(int account)
    {
        ASSERT_TRUE(Profile::WriteString(SettingIni(), QStringLiteral("BOA"), QStringLiteral("CurAccountType"), "1"));
        ASSERT_TRUE(Profile::WriteString(SettingIni(), QStringLiteral("BOA"), QStringLiteral("CurAccountID"),
                                         QString::number(account)));
    }

    // The window built as the command builds it, shown without a modal loop.
    std::unique_ptr<CBoaDlg> Open()
    {
        auto dialog = std::make_unique<CBoaDlg>();
        // Called by hand because no modal loop runs to do it. The fixed size and the wait for
        // exposure come next, so geometry and mouse positions are settled when a test gets the
        // window.
        dialog->OnInitDialog();
        dialog->resize(1200, 700);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }
    // The first row whose summary (column 5) is text; -1 none.
    static int RowOf(const CGridlet2000& grid, const QString& text)
    {
        // Row 0 holds the titles. When several rows share a summary, the topmost one is returned.
        for (int row = 1; row < grid.GetRows(kSheet); ++row)
            if (grid.GetCellText(kColSummary, row, kSheet) == text)
                return row;
        return -1;
    }
    static QStringList Texts(const QList<QAction*>& actions)
    {
        // Separators become "-", so one list comparison checks the order of the items and their
        // grouping together.
        QStringList texts;
        for (const QAction* a : actions)
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return texts;
    }

    // Members are destroyed in reverse order, so login outlives the program folder and the clock.
    LoginStateScope login;
    TempProgram program;
    // Optional, so that the clock can be set at the end of SetUp and released at the start of
    // TearDown, not with the fixture object.
    std::optional<ClockAt> clock;
};

TEST_F(BoaDlgTest, MenusAndToolbarOfferTheJournalsCommands)
{
    auto dialog = Open();
    const CExtMenuBar* bar = dialog->MenuBar();
    ASSERT_NE(bar, nullptr);
    // Must hold before the three items are indexed below.
    ASSERT_EQ(bar->Items().size(), 3u);
    QMenu* edit = bar->Items()[0]->m_pAction->menu();
    QMenu* operate = bar->Items()[1]->m_pAction->menu();
    QMenu* query = bar->Items()[2]->m_pAction->menu();
    EXPECT_EQ(bar->Items()[0]->m_strCaption, QStringLiteral("编辑&E"));
    EXPECT_EQ(bar->Items()[1]->m_strCaption, QStringLiteral("操作&O"));
    EXPECT_EQ(bar->Items()[2]->m_strCaption, QStringLiteral("查询&S"));
    EXPECT_EQ(Texts(query->actions()), (QStringList{"新建查询...", "删除查询"}));
    EXPECT_EQ(Texts(edit->actions()),
              (QStringList{"添加&A  F2...", "删除&D", "移动&M", "-", "刷新&R  F5", "设定日期&S F3", "-", "打印预览",
                           "打印...", "导入", "导出", "-", "关闭&X"}));
    // Separators count as actions: 添加 is 0, the first separator is 3, and 导入 and 导出 come out as 9
    // and 10.
    EXPECT_EQ(Texts(edit->actions()[9]->menu()->actions()), QStringList{"对账单"});
    EXPECT_EQ(Texts(edit->actions()[10]->menu()->actions()),
              (QStringList{"到gdl格式...", "到Excel格式...", "到Html格式..."}));
    EXPECT_EQ(Texts(operate->actions()), (QStringList{"过账&A", "全部过账&L", "取消过账&U", "-", "从打印记录导入...",
                                                      "-", "存款&C", "取款&Q", "-", "计算器", "初始化列宽"}));
    EXPECT_EQ(Texts(dialog->ToolBar()->actions()),
              (QStringList{"添加", "过账", "-", "刷新", "-", "存款", "取款", "-", "新建", "删除", "-", "计算器", "-", "打印",
                           "预览", "-", "关闭"}));
    QToolButton* deposit = dialog->DepositButton();
    ASSERT_NE(deposit, nullptr);
    EXPECT_EQ(deposit->popupMode(), QToolButton::MenuButtonPopup) << "存款 has its drop-down arrow";
    ASSERT_NE(deposit->menu(), nullptr);
    EXPECT_EQ(Texts(deposit->menu()->actions()), (QStringList{"存款到基本户", "存款到当前银行账户"}));
    EXPECT_EQ(dialog->DatePicker().toolTip(), QStringLiteral("当前操作日期"));
    EXPECT_EQ(dialog->AccountPicker().toolTip(), QStringLiteral("当前操作账户"));
}

TEST_F(BoaDlgTest, CaptionMarksTheAdvancedRight)
{
    const struct {
        int rights;
        const char* caption;
    } cases[] = {
        {RIGHT_BOOKKEEPING, "日记账"},
        {RIGHT_BOOKKEEPING | RIGHT_BOOKKEEPING_ADVANCED, "『日记账』"},
    };
    for (const auto& c : cases) {
        // Set before Open, and a new window is built for each case. SetUp grants both rights, so
        // the first case takes the advanced one away.
        AppState().m_nRights = std::int16_t(c.rights);
        auto dialog = Open();
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.caption)) << c.rights;
    }
}

TEST_F(BoaDlgTest, ThePickerOffersTheBooksTheUserMayOpen)
{
    AddBankAccount();
    const struct {
        const char* permit;  // PermitExt.ini [user] BOA; empty: no entry
        QStringList groups;
    } cases[] = {
        {"", {"现金账户", "银行账户", "银行对账单"}},
        {"4", {"现金账户"}},
        {"3", {"银行账户", "银行对账单"}},
        {"0", {"现金账户", "银行账户", "银行对账单"}},
    };
    const QString permit = GetAppFolder() + QStringLiteral("/PermitExt.ini");
    for (const auto& c : cases) {
        // Removing the file keeps the value of one case from reaching the next. The entry is
        // written before the window opens, under the user name that SetUp logged in.
        QFile::remove(permit);
        if (*c.permit)
            ASSERT_TRUE(Profile::WriteString(permit, AppState().m_strUserName, QStringLiteral("BOA"),
                                             QString::fromLatin1(c.permit)));
        auto dialog = Open();
        const CAccountTree* tree = dialog->AccountPicker().Tree();
        QStringList groups;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            groups << tree->topLevelItem(i)->text(0);
        EXPECT_EQ(groups, c.groups) << c.permit;
    }
}

TEST_F(BoaDlgTest, GridSitsTenPixelsBelowThePickerAndFillsTheRest)
{
    auto dialog = Open();
    for (const QSize size : {QSize(1200, 700), QSize(900, 500)}) {
        // A second, smaller size shows that the layout follows a resize and is not just right at
        // the start.
        dialog->resize(size);
        QApplication::processEvents();
        const QRect picker = dialog->AccountPicker().geometry();
        const QRect grid = dialog->Grid().geometry();
        const QWidget* body = dialog->Grid().parentWidget();
        // QRect::bottom() is the last pixel inside the rectangle, hence the + 1. A picker ending
        // at pixel 29 with a gap of 10 puts the grid's top at 40.
        EXPECT_EQ(grid.top(), picker.bottom() + 1 + CBoaDlg::kGridGap) << size.width();
        EXPECT_EQ(grid.bottom(), body->rect().bottom()) << size.width();
        EXPECT_EQ(grid.width(), body->width()) << size.width();
        EXPECT_EQ(dialog->DatePicker().geometry().top(), picker.top()) << "the date picker beside the account";
        EXPECT_GT(dialog->DatePicker().geometry().left(), picker.right());
    }
}

TEST_F(BoaDlgTest, StartShowsTheRememberedAccountOrNothing)
{
    const int account = AddBankAccount();
    AddEntry(account, QStringLiteral("2026-03-05"), QStringLiteral("收货款"), 250.5);
    const int disabled = AddBankAccount(QStringLiteral("旧户"));
    // AddBankAccount makes enabled accounts, so this one is switched off afterwards.
    ASSERT_EQ(theDatabase.Execute(CSql("UPDATE AccountBookInfo SET UsedFlag = 0 WHERE ID = ?", {disabled})), 0);

    // Nothing remembered: no account, an empty sheet, today's date.
    {
        auto dialog = Open();
        // Id 0 stands for no chosen account, and the one remaining grid row is the title row.
        EXPECT_EQ(dialog->AccountPicker().ChosenAccountId(), 0);
        EXPECT_EQ(dialog->Grid().GetRows(kSheet), 1);
        EXPECT_EQ(dialog->DatePicker().date(), kToday);
        EXPECT_EQ(dialog->Model().OperatingDate(), kToday);
        EXPECT_FALSE(dialog->MenuAction(kAdd)->isEnabled()) << "no journal is shown";
    }
    Remember(account);
    {
        auto dialog = Open();
        EXPECT_EQ(dialog->AccountPicker().ChosenAccountId(), account);
        const CGridlet2000& grid = dialog->Grid();
        EXPECT_EQ(grid.GetCellText(kColSummary, 1, kSheet), QStringLiteral("期初余额"));
        const int row = RowOf(grid, QStringLiteral("收货款"));
        // Row 1 is the opening balance, so an entry can only stand below it.
        ASSERT_GT(row, 1);
        // 1000 brought forward plus 250.50 gives 1250.50. Thousands separators are dropped so that
        // the check rests on the digits alone.
        EXPECT_EQ(grid.GetCellDisplayText(kColBalance, row, kSheet).remove(','), QStringLiteral("1250.50"));
        EXPECT_EQ(dialog->DatePicker().date(), kToday) << "today lies in the open month";
    }
    // A disabled account is not chosen; the window forgets it.
    Remember(disabled);
    {
        auto dialog = Open();
        EXPECT_EQ(dialog->AccountPicker().ChosenAccountId(), 0);
        EXPECT_EQ(dialog->Grid().GetRows(kSheet), 1) << "only the title row";
        // The stored id was written by Remember just before, so reading 0 shows that the window
        // itself replaced it while opening.
        EXPECT_EQ(Profile::GetString(SettingIni(), QStringLiteral("BOA"), QStringLiteral("CurAccountID"), QString()),
                  QStringLiteral("0"));
    }
}

TEST_F(BoaDlgTest, CommandsFollowTheCurrentRow)
{
    const int account = AddBankAccount();
    AddEntry(account, QStringLiteral("2026-03-02"), QStringLiteral("未过账"), 100);
    AddEntry(account, QStringLiteral("2026-03-03"), QStringLiteral("已过账"), -40, true);
    Remember(account);
    auto dialog = Open();
    CGridlet2000& grid = dialog->Grid();
    // An unposted entry can be posted, deleted and moved; a posted one can only be unposted; the
    // opening and total lines allow none of the four.
    const struct {
        const char* row;  // summary of the row
        bool post, unpost, remove, move;
    } cases[] = {
        {"期初余额", false, false, false, false},
        {"未过账", true, false, true, true},
        {"已过账", false, true, false, false},
        {"本日合计", false, false, false, false},
        {"本月合计", false, false, false, false},
    };
    for (const auto& c : cases) {
        const int row = RowOf(grid, QString::fromUtf8(c.row));
        ASSERT_GT(row, 0) << c.row;
        grid.MoveToCell(kColVoucher, row);
        // Called directly, so this test checks the states alone. That they are also refreshed
        // without such a call is tested separately below.
        dialog->UpdateCommands();
        const struct {
            int id;
            bool enabled;
        } states[] = {{kPost, c.post}, {kUnpost, c.unpost}, {kDelete, c.remove}, {kMove, c.move}};
        for (const auto& s : states)
            EXPECT_EQ(dialog->MenuAction(s.id)->isEnabled(), s.enabled) << c.row << " " << s.id;
        EXPECT_EQ(dialog->ToolAction(kPost)->isEnabled(), c.post) << c.row << ": the toolbar follows the menu";
        // Always there.
        for (int id : {kRefresh, kSetDate, kClose, kDeposit, kCalculator, kResetWidths, kPostAll, kAdd})
            EXPECT_TRUE(dialog->MenuAction(id)->isEnabled()) << c.row << " " << id;
    }
}

TEST_F(BoaDlgTest, ButtonsFollowTheCurrentRowWhenTheWindowIsIdle)
{
    const int account = AddBankAccount();
    AddEntry(account, QStringLiteral("2026-03-02"), QStringLiteral("未过账"), 100);
    Remember(account);
    auto dialog = Open();
    CGridlet2000& grid = dialog->Grid();
    QAction* post = dialog->ToolAction(kPost);
    for (const char* summary : {"期初余额", "未过账", "本日合计"}) {
        // The expected state goes off, on, off over the three rows, so the second and third passes
        // each need a real change of the button.
        const bool entry = QByteArray(summary) == "未过账";
        grid.MoveToCell(kColSummary, RowOf(grid, QString::fromUtf8(summary)));
        // The event loop runs until it waits for events; the guard ends it
        // should the button never change.
        QEventLoop idle;
        // The signal is connected before the state is tested below, and it fires for any property
        // of the action, so the handler looks at the enabled state itself.
        QObject::connect(post, &QAction::changed, &idle, [&] {
            if (post->isEnabled() == entry)
                idle.quit();
        });
        // Tied to the loop object, so a timer left over from a finished pass is dropped together
        // with its loop.
        QTimer::singleShot(5000, &idle, &QEventLoop::quit);
        // If the button is already right, no further change may come and the loop would only run
        // into the five second limit.
        if (post->isEnabled() != entry)
            idle.exec();
        EXPECT_EQ(post->isEnabled(), entry) << summary;
        EXPECT_EQ(dialog->MenuAction(kDelete)->isEnabled(), entry) << summary;
    }
}

TEST_F(BoaDlgTest, RightClickOffersTheRowsItems)
{
    const int account = AddBankAccount();
    AddEntry(account, QStringLiteral("2026-03-02"), QStringLiteral("未过账"), 100);
    AddEntry(account, QStringLiteral("2026-03-03"), QStringLiteral("已过账"), -40, true);
    Remember(account);
    auto dialog = Open();
    CGridlet2000& grid = dialog->Grid();
    // The row without items comes last, so it also shows that the menus of the earlier rows are
    // gone.
    const struct {
        const char* row;
        QStringList items;
    } cases[] = {
        {"未过账", {"过账", "移动", "删除"}},
        {"已过账", {"取消过账"}},
        {"本日合计", {}},
    };
    for (const auto& c : cases) {
        const int row = RowOf(grid, QString::fromUtf8(c.row));
        ASSERT_GT(row, 0);
        grid.MoveToCell(kColSummary, row);
        GridView* view = grid.View();
        // Brings the view up to date before the cell's rectangle is taken from it, as the event is
        // aimed at the middle of that rectangle.
        view->Refresh();
        const QRect cell = view->visualRect(view->TableModel()->IndexOf(kColSummary, row));
        QContextMenuEvent event(QContextMenuEvent::Mouse, cell.center(), view->viewport()->mapToGlobal(cell.center()));
        // sendEvent returns only after the event is handled, so a menu the window pops up is
        // already the active popup on the next line.
        QApplication::sendEvent(view->viewport(), &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (c.items.isEmpty()) {
            EXPECT_EQ(menu, nullptr) << c.row;
            continue;
        }
        ASSERT_NE(menu, nullptr) << c.row;
        EXPECT_EQ(Texts(menu->actions()), c.items) << c.row;
        // A menu left open would be found again as the active popup of the next row.
        menu->close();
    }
}

TEST_F(BoaDlgTest, AcceleratorsRunAddSetDateAndRefresh)
{
    const int account = AddBankAccount();
    Remember(account);
    auto dialog = Open();
    dialog->activateWindow();
    // Shortcuts work only in the active window, so the keys below would do nothing without this
    // wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    CGridlet2000& grid = dialog->Grid();
    grid.View()->setFocus();

    // F5: an entry written elsewhere appears.
    AddEntry(account, QStringLiteral("2026-03-04"), QStringLiteral("别处记的"), 10);
    // Shows that the row is missing before the key is pressed; otherwise the check after F5 would
    // prove nothing.
    EXPECT_EQ(RowOf(grid, QStringLiteral("别处记的")), -1);
    QTest::keyClick(grid.View(), Qt::Key_F5);
    EXPECT_GT(RowOf(grid, QStringLiteral("别处记的")), 0);

    // F3: the date picker takes the focus.
    QTest::keyClick(grid.View(), Qt::Key_F3);
    EXPECT_TRUE(dialog->DatePicker().hasFocus());

    // F2: the row editor opens for a new entry on the operating date.
    QDate editorDate;
    bool editorNew = false;
    // The callback answers for each modal dialog. Another kind of dialog would leave the date
    // invalid and the flag false, and Rejected means that no entry is added.
    ModalLog dialogs([&](QDialog& d) {
        if (auto* editor = dynamic_cast<CJournalEditDlg*>(&d)) {
            editorDate = editor->Model().m_date;
            editorNew = editor->Model().m_bNew;
        }
        return int(QDialog::Rejected);
    });
    // Sent to the date picker, which F3 has just focused, so the key is shown to work away from
    // the grid as well.
    QTest::keyClick(&dialog->DatePicker(), Qt::Key_F2);
    EXPECT_EQ(dialogs.Dialogs(), QStringList{QStringLiteral("CJournalEditDlg")});
    EXPECT_EQ(editorDate, kToday);
    EXPECT_TRUE(editorNew);
}

TEST_F(BoaDlgTest, DepositAsksForTheWayToDeposit)
{
    auto dialog = Open();
    MessageLog messages;
    ASSERT_TRUE(dialog->ToolAction(kDeposit)->isEnabled());
    // Triggers the button itself rather than an item of its drop-down menu, so no way of
    // depositing has been chosen yet.
    dialog->ToolAction(kDeposit)->trigger();
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].text, QStringLiteral("请选择存款方式"));
    EXPECT_EQ(messages.Messages()[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(messages.Messages()[0].flags, unsigned(MB_ICONINFORMATION));
}

TEST_F(BoaDlgTest, ColumnWidthsAreKeptOnClosingAndReset)
{
    const int account = AddBankAccount();
    Remember(account);
    const QString ini = BoaSheetGrid::BoaIniPath();
    {
        auto dialog = Open();
        // The widths are stored on closing, so the change is made in the grid first and the window
        // is then closed through its own command.
        dialog->Grid().SetColWidth(1, 300, kColSummary, kSheet);
        dialog->MenuAction(kClose)->trigger();
        EXPECT_EQ(dialog->result(), int(IDOK));
    }
    // The number in the key is the column's index. The default of -1 tells a missing key from a
    // stored width.
    EXPECT_EQ(Profile::GetInt(ini, QStringLiteral("TableWidth"), QStringLiteral("Col5"), -1), 300);
    {
        auto dialog = Open();
        // A new window picks up the stored width, which proves the round trip before the reset is
        // tried.
        EXPECT_EQ(dialog->Grid().GetColWidth(1, kColSummary, kSheet), 300);
        dialog->MenuAction(kResetWidths)->trigger();
        // Checked while the window is still open, since closing it stores the widths again.
        EXPECT_FALSE(QFileInfo::exists(ini));
        EXPECT_EQ(dialog->Grid().GetColWidth(1, kColSummary, kSheet), BoaSheetGrid::BuiltInWidth(kColSummary));
        EXPECT_GT(RowOf(dialog->Grid(), QStringLiteral("期初余额")), 0) << "the sheet is read again";
    }
}

TEST_F(BoaDlgTest, PickingADayMovesTheCursorOrReadsAnotherMonth)
{
    const int account = AddBankAccount();
    AddEntry(account, QStringLiteral("2026-03-02"), QStringLiteral("二日"), 100);
    AddEntry(account, QStringLiteral("2026-03-06"), QStringLiteral("六日"), 20);
    AddEntry(account, QStringLiteral("2026-02-11"), QStringLiteral("二月"), 7);
    Remember(account);
    auto dialog = Open();
    CGridlet2000& grid = dialog->Grid();
    // Chooses a day through the drop-down calendar, as a user would. An ASSERT in here ends only
    // the lambda, not the test.
    const auto pick = [&](const QDate& day) {
        CCalendarHost* host = dialog->DatePicker().OpenCalendar();
        ASSERT_NE(host, nullptr);
        host->Calendar()->OnSelect(day);
        QApplication::processEvents();
    };
    // Same month: the cursor goes to the day's first row, nothing is read.
    AddEntry(account, QStringLiteral("2026-03-06"), QStringLiteral("后记的"), 1);
    pick(QDate(2026, 3, 6));
    EXPECT_EQ(grid.GetCurrentRow(), RowOf(grid, QStringLiteral("六日")));
    EXPECT_EQ(grid.GetCurrentCol(), kColVoucher);
    EXPECT_EQ(RowOf(grid, QStringLiteral("后记的")), -1);
    // Another month: that month is shown.
    pick(QDate(2026, 2, 20));
    EXPECT_GT(RowOf(grid, QStringLiteral("二月")), 0);
    EXPECT_EQ(RowOf(grid, QStringLiteral("二日")), -1);
    // February has no entry on the 20th, yet the operating date becomes exactly the day picked.
    EXPECT_EQ(dialog->Model().OperatingDate(), QDate(2026, 2, 20));
}

// Records the progress bar of the window's fills: where it stood, its
// caption, and every position it took.
class ProgressWatch : public QObject {
public:
    // The watch must be destroyed before or together with its use of the window; Qt removes an
    // event filter when its object goes, so it is declared after the dialog.
    explicit ProgressWatch(QWidget* body) { body->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // ChildAdded comes while a child may still be under construction, when a cast to
        // QProgressBar can fail. ChildPolished comes later, when the bar is complete and has its
        // place.
        if (event->type() == QEvent::ChildPolished)
            if (auto* bar = qobject_cast<QProgressBar*>(static_cast<QChildEvent*>(event)->child())) {
                bars << bar->geometry();
                body = static_cast<QWidget*>(watched)->rect();
                // The caption is looked up by its object name, the id written as a number, so it
                // has to exist by the time the bar is polished.
                if (auto* caption = watched->findChild<QLabel*>(QString::number(CBoaDlg::kProgressCaptionId)))
                    captions << std::make_pair(caption->text(), caption->geometry());
                // valueChanged fires only when the value differs from the last one, so repeated
                // positions are recorded once.
                connect(bar, &QProgressBar::valueChanged, this, [this](int v) { positions << v; });
            }
        // The event is only observed; returning true would keep it from the widget.
        return false;
    }
    QList<QRect> bars;
    QRect body;
    QList<std::pair<QString, QRect>> captions;
    QList<int> positions;
};

TEST_F(BoaDlgTest, AProgressBarShowsWhileTheSheetIsRead)
{
    const int account = AddBankAccount();
    // The day is put after a fixed 0, so this pattern gives valid dates for days 1 to 9 only.
    for (int day = 1; day <= 4; ++day)
        AddEntry(account, QStringLiteral("2026-03-0%1").arg(day), QStringLiteral("第%1笔").arg(day), day);
    Remember(account);
    auto dialog = Open();
    // Installed after Open, so the fill of the first showing is not recorded and one bar is
    // expected.
    ProgressWatch watch(dialog->Grid().parentWidget());
    dialog->MenuAction(kRefresh)->trigger();
    ASSERT_EQ(watch.bars.size(), 1);
    EXPECT_EQ(watch.bars[0].size(), QSize(CBoaDlg::kProgressWidth, CBoaDlg::kProgressHeight));
    // Centred in the client area (to the pixel an odd width allows).
    const QRect bar = watch.bars[0];
    // Compares the free space on both sides. With 901 spare pixels the left gets 450 and the right
    // 451, a difference of 1 that is still centred.
    EXPECT_LE(std::abs(bar.left() - (watch.body.width() - 1 - bar.right())), 1);
    EXPECT_LE(std::abs(bar.top() - (watch.body.height() - 1 - bar.bottom())), 1);
    ASSERT_EQ(watch.captions.size(), 1);
    EXPECT_EQ(watch.captions[0].first, QStringLiteral("正在读取数据，请稍后..."));
    // One pixel past the caption's last line, plus the gap, is where the bar begins.
    EXPECT_EQ(watch.captions[0].second.bottom() + 1 + CBoaDlg::kProgressCaptionGap, watch.bars[0].top())
        << "the caption 20 pixels above the bar";
    EXPECT_EQ(watch.positions, (QList<int>{25, 50, 75, 100})) << "after each of the four entries";
    EXPECT_EQ(dialog->Progress(), nullptr) << "gone once the sheet is shown";
    EXPECT_EQ(dialog->ProgressCaption(), nullptr);
}

TEST_F(BoaDlgTest, DoubleClickEditsAnEntryOrShowsAPostedOneReadOnly)
{
    const int account = AddBankAccount();
    AddEntry(account, QStringLiteral("2026-03-02"), QStringLiteral("未过账"), 100);
    AddEntry(account, QStringLiteral("2026-03-03"), QStringLiteral("已过账"), -40, true);
    Remember(account);
    auto dialog = Open();
    CGridlet2000& grid = dialog->Grid();
    GridView* view = grid.View();
    // Refreshes the view first so the rectangle fits the current rows, then sends a plain click
    // ahead of the double click at the same point.
    const auto doubleClick = [&](int row) {
        view->Refresh();
        const QPoint at = view->visualRect(view->TableModel()->IndexOf(kColSummary, row)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    };
    const auto balance = [&](const char* summary) {
        // Rounds to whole hundredths, so the comparisons below are between integers: 1150.25
        // becomes 115025.
        return Fen(std::llround(grid.GetCellNumber(kColBalance, RowOf(grid, QString::fromUtf8(summary)), kSheet) * 100));
    };

    // A posted row opens read-only; nothing changes.
    bool readOnly = false;
    {
        ModalLog dialogs([&](QDialog& d) {
            // A cast to a reference throws if some other dialog opens, so the test cannot pass on
            // the wrong one.
            auto& editor = dynamic_cast<CJournalEditDlg&>(d);
            // Run by hand so that the dialog's controls are set up before the OK button's state is
            // read.
            editor.OnInitDialog();
            readOnly = !editor.OkButton().isEnabled();
            return int(QDialog::Rejected);
        });
        doubleClick(RowOf(grid, QStringLiteral("已过账")));
        EXPECT_EQ(dialogs.Dialogs(), QStringList{QStringLiteral("CJournalEditDlg")});
    }
    EXPECT_TRUE(readOnly);

    // The unposted row's debit typed again: its balance, the posted row's
    // below it, the day, month and year lines follow.
    Fen opened = 0;
    {
        // Plays the user's part: the old amount is selected so that the typed one replaces it, and
        // the result of clicking OK is handed back to the window.
        ModalLog dialogs([&](QDialog& d) {
            auto& editor = dynamic_cast<CJournalEditDlg&>(d);
            opened = editor.Model().m_nMoney;
            EXPECT_FALSE(editor.Model().m_bNew);
            editor.show();
            editor.DebitEdit().selectAll();
            QTest::keyClicks(&editor.DebitEdit(), "150.25");
            QTest::mouseClick(&editor.OkButton(), Qt::LeftButton);
            editor.hide();
            return editor.result();
        });
        doubleClick(RowOf(grid, QStringLiteral("未过账")));
    }
    EXPECT_EQ(opened, 10000);
    // With these figures the edited row ends at 115025 and the posted row below it at 111025. The
    // month line carries 111025 too, but its debit column is 15025 alone.
    const Fen debit = 15025, credit = 4000, start = 100000;
    EXPECT_EQ(balance("未过账"), start + debit);
    EXPECT_EQ(balance("已过账"), start + debit - credit);
    EXPECT_EQ(balance("本月合计"), start + debit - credit);
    const int month = RowOf(grid, QStringLiteral("本月合计"));
    EXPECT_EQ(std::llround(grid.GetCellNumber(kColDebit, month, kSheet) * 100), debit);
    // The database keeps whole units with decimals. 150.25 has an exact binary form, so comparing
    // the doubles directly is reliable.
    EXPECT_EQ(theDatabase.QueryValue(CSql("SELECT Money FROM BookOfAccount WHERE Summary = '未过账'")).toDouble(),
              150.25);
}

TEST_F(BoaDlgTest, ImportFromPrintRecordsAsksForTheBankAccountsBills)
{
    const int account = AddBankAccount();
    Remember(account);
    auto dialog = Open();
    QAction* import = dialog->MenuAction(kImportPrintRecords);
    EXPECT_TRUE(import->isEnabled()) << "a bank journal is shown";
    // -1 is no account's id, so it would remain if the bills dialog never opened.
    int shownAccount = -1;
    ModalLog dialogs([&](QDialog& d) {
        if (auto* bills = dynamic_cast<CAccountBillsDlg*>(&d))
            shownAccount = bills->m_nShownAccountId;
        return int(QDialog::Rejected);
    });
    import->trigger();
    EXPECT_EQ(dialogs.Dialogs(), QStringList{QStringLiteral("CAccountBillsDlg")})
        << "the bills are asked for at once; cancelling closes the account query";
    EXPECT_EQ(shownAccount, account);
}

TEST_F(BoaDlgTest, CalculatorStartsTheDesktopsProgramOrSaysThereIsNone)
{
    auto dialog = Open();
    QTemporaryDir folder;
    const QByteArray oldPath = qgetenv("PATH");
    // PATH now names just one empty folder, so no calculator installed on the machine can be
    // found.
    qputenv("PATH", folder.path().toLocal8Bit());
    {
        MessageLog messages;
        dialog->ToolAction(kCalculator)->trigger();
        EXPECT_EQ(messages.Texts(), QStringList{kNoCalculatorText});
    }
    // A calculator in PATH is run.
    const QString ran = folder.filePath(QStringLiteral("ran"));
    QFile program(folder.filePath(QStringLiteral("galculator")));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    // The script uses only the shell's built-in : and a redirection, because PATH offers no other
    // commands. Running it leaves an empty file behind as its trace.
    program.write(QStringLiteral("#!/bin/sh\n: > '%1'\n").arg(ran).toUtf8());
    // Closed before it is run, since the system may refuse to execute a file that is still open
    // for writing.
    program.close();
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    {
        MessageLog messages;
        dialog->MenuAction(kCalculator)->trigger();
        EXPECT_TRUE(messages.Texts().isEmpty());
    }
    qputenv("PATH", oldPath);
    // The calculator runs as a separate process, so its trace file may appear some time after the
    // command returns. The wait also comes before the temporary folder is removed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(ran); }));
}

} // namespace
