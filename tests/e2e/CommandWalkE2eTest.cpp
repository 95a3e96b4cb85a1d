// Every item of the main window's menus and toolbars, walked in each of the
// four modes by users holding different rights: each item is enabled exactly
// when its rule allows it, and when chosen it opens its window or says why it
// cannot. The rules are written out here, one row per item; none is read from
// the program. The commands no menu or button carries are run through the
// main window's command routing and must open their windows too.

#include "MainWindowFixture.h"
#include "UrlCatcher.h"
#include "accounts/AccountSetUsers.h"
#include "accounts/UserStore.h"
#include "app/SecondCopyDesign.h"
#include "controls/CExtMenuBar.h"
#include "view/CChequeDoc.h"
#include "view/CommandIds.h"
#include "view/ViewModeRules.h"

#include <QMenu>
#include <QScopeGuard>

#include <algorithm>
#include <set>

using namespace Cmd;

namespace {

const QString kWalker = QStringLiteral("巡查员");
const QString kWalkerPassword = QStringLiteral("walk1");

// Modes as bits.
constexpr int D = 1 << kModeDesign;
constexpr int F = 1 << kModeFill;
constexpr int B = 1 << kModeBatch;
constexpr int R = 1 << kModeRecord;
constexpr int kEveryMode = D | F | B | R;

// What keeps an item disabled apart from the mode.
enum class Gate {
    None,
    Admin,         // right 2048
    Bookkeeping,   // the journal level from right 16 or 32
    Advanced,      // journal level 2: right 32
};

// What choosing an enabled item does.
enum class Effect {
    Window,        // a window with the given title (its class says nothing here)
    Message,       // exactly this message and no window
    Url,           // the desktop is asked to open an address ending so
    Quiet,         // neither a window nor a message
    BarToggle,     // the item's check mark flips (chosen twice to restore it)
    Zoom,          // the item becomes the checked zoom
    ExitQuestion,  // the exit question; cancelled, the window stays
    Login,         // the login window "用户登录"; cancelled, the user stays
    SecondCopy,    // a second copy of the program is started to design the bill
};

struct Item {
    int id;
    const char* text;    // the menu entry or button text
    bool toolbar;        // false: the menu bar
    int shownIn;         // toolbar buttons: modes that show them
    int enabledIn;       // modes in which the item is enabled when the gate allows
    Gate gate;
    Effect effect;
    // Window titles by mode (design, fill, batch, record) or the message/url.
    const char* outcome[4];
    int right = 0;                 // the right the command asks when chosen...
    const char* refusal = nullptr; // ...and what it says to a user without it
    int refusedIn = kEveryMode;    // ...in these modes
};

constexpr int kQuery = 8;
constexpr int kPrint = 2;
constexpr int kBooks = 4;
const char* const kNoPrintRight = "对不起，你没有打印权限，请跟管理员联系！";
const char* const kNoRecordRight = "对不起，你没有记录票据的权限，请跟管理员联系！";
const char* const kNoBillQueryRight = "对不起,你没有查询票据的权限.";
const char* const kNoBooksRight = "对不起，你没有支票管理的权限，请跟管理员联系！";
const char* const kJournalCaption = "日记账";
const char* const kAdvancedJournalCaption = "『日记账』";

#define ALL4(x) {x, x, x, x}

// The fill-and-print copy's menu bar (after its pruning by the settings the
// test writes, which keep every optional entry) and its toolbars.
const Item kItems[] = {
    // 票据
    {ID_SELECT_CHEQUE, "选择票据...", false, kEveryMode, kEveryMode, Gate::None, Effect::Window, ALL4("请选择票据")},
    {ID_PRINT_DIALOG, "打印...", false, kEveryMode, kEveryMode, Gate::None, Effect::Window,
     {"打印设置", "套打", "套打页数", "打印"}, kPrint, kNoPrintRight, F | B},
    {ID_FILE_PRINT_PREVIEW, "打印预览", false, kEveryMode, kEveryMode, Gate::None, Effect::Window, ALL4("打印预览")},
    // The walk's machine has no printer; the wizard with one is CalibrationWizardE2e's.
    {ID_CALIBRATION_WIZARD, "打印头误差校正向导...", false, kEveryMode, kEveryMode, Gate::None, Effect::Message,
     ALL4("没有打印机，请安装打印机！")},
    {ID_PRE_ISSUE, "预开票", false, kEveryMode, F, Gate::None, Effect::Quiet, {}},
    {ID_NEW_FORM, "新开票", false, kEveryMode, F, Gate::None, Effect::Quiet, {}},
    {ID_MAKE_BILL, "生成票据...", false, kEveryMode, F, Gate::None, Effect::Window, ALL4("生成关联票据")},
    {ID_RECORD_BILL, "记录票据(&R)", false, kEveryMode, F | B, Gate::None, Effect::Quiet, {}, kPrint,
     kNoRecordRight},
    {ID_LOCAL_SEARCH, "本地票据查询", false, kEveryMode, kEveryMode, Gate::None, Effect::Window,
     ALL4("票据查询"), kQuery, kNoBillQueryRight},
    {ID_ZOOM_300, "300%", false, kEveryMode, D | F, Gate::None, Effect::Zoom, {}},
    {ID_ZOOM_200, "200%", false, kEveryMode, D | F, Gate::None, Effect::Zoom, {}},
    {ID_ZOOM_150, "150%", false, kEveryMode, D | F, Gate::None, Effect::Zoom, {}},
    {ID_ZOOM_100, "100%", false, kEveryMode, D | F, Gate::None, Effect::Zoom, {}},
    {ID_ZOOM_90, "90%", false, kEveryMode, D | F, Gate::None, Effect::Zoom, {}},
    {ID_ZOOM_80, "80%", false, kEveryMode, D | F, Gate::None, Effect::Zoom, {}},
    {ID_ZOOM_50, "50%", false, kEveryMode, D | F, Gate::None, Effect::Zoom, {}},
    {ID_ZOOM_20, "20%", false, kEveryMode, D | F, Gate::None, Effect::Zoom, {}},
    {ID_ZOOM_WHOLE_PAGE, "整页", false, kEveryMode, D | F, Gate::None, Effect::Zoom, {}},
    {ID_VIEW_TREE_BAR, "票据管理栏", false, kEveryMode, kEveryMode, Gate::None, Effect::BarToggle, {}},
    {ID_VIEW_QUICK_BAR, "快速选择栏", false, kEveryMode, kEveryMode, Gate::None, Effect::BarToggle, {}},
    {ID_APP_EXIT, "退出", false, kEveryMode, kEveryMode, Gate::None, Effect::ExitQuestion, {}},
    // 账务处理
    {ID_JOURNAL, "日记账", false, kEveryMode, kEveryMode, Gate::Bookkeeping, Effect::Window, {}},
    {ID_BANK_RECONCILE, "银行对账", false, kEveryMode, kEveryMode, Gate::Bookkeeping, Effect::Window,
     ALL4("银行对账")},
    {ID_BALANCE_SHEET, "余额调节表", false, kEveryMode, kEveryMode, Gate::Bookkeeping, Effect::Window,
     ALL4("余额调节表")},
    {ID_CLOSE_PERIOD, "结账", false, kEveryMode, kEveryMode, Gate::Bookkeeping, Effect::Window, ALL4("结账")},
    {ID_REPORTS, "报表", false, kEveryMode, kEveryMode, Gate::Bookkeeping, Effect::Window, ALL4("报表")},
    // 系统设置
    {ID_ACCOUNT_SETS, "账套管理(&C)...", false, kEveryMode, kEveryMode, Gate::Admin, Effect::Window,
     ALL4("账套管理")},
    {ID_USER_MANAGE, "用户管理(&U)...", false, kEveryMode, kEveryMode, Gate::Admin, Effect::Window, ALL4("用户管理")},
    {ID_CHANGE_PASSWORD, "更改口令(&P)...", false, kEveryMode, kEveryMode, Gate::None, Effect::Window,
     ALL4("更改口令")},
    {ID_RELOGIN, "重新登录(&R)...", false, kEveryMode, kEveryMode, Gate::None, Effect::Login, {}},
    {ID_ACCOUNTS, "账户管理...", false, kEveryMode, kEveryMode, Gate::Advanced, Effect::Window, ALL4("账户管理")},
    {ID_PWD_MACHINE, "密码器设置", false, kEveryMode, kEveryMode, Gate::None, Effect::Window, ALL4("密码器设置")},
    // 帮助
    {ID_HELP_CONTENTS, "帮助(&H)...", false, kEveryMode, kEveryMode, Gate::None, Effect::Url, ALL4("/help.chm")},
    {ID_QUICK_GUIDE, "快速指南", false, kEveryMode, kEveryMode, Gate::None, Effect::Url, ALL4("/guide.htm")},
    {ID_COMMON_PROBLEMS, "常见问题(&P)...", false, kEveryMode, kEveryMode, Gate::None, Effect::Url,
     ALL4("/faq.htm")},
    {ID_ONLINE_UPDATE, "在线升级", false, kEveryMode, kEveryMode, Gate::None, Effect::Message, {}},
    {ID_LESSONS, "入门学习", false, kEveryMode, kEveryMode, Gate::None, Effect::Url,
     ALL4("/lesson_download.asp")},
    {ID_APP_ABOUT, "关于(&A)...", false, kEveryMode, kEveryMode, Gate::None, Effect::Window, {}},

    // The fill-and-print copy's main toolbar.
    {ID_SELECT_CHEQUE, "选择票据", true, kEveryMode, kEveryMode, Gate::None, Effect::Window, ALL4("请选择票据")},
    {ID_DESIGN_CHEQUE, "设计票据", true, kEveryMode, kEveryMode, Gate::None, Effect::SecondCopy, {}},
    {ID_PRESET_DATA, "预置数据", true, kEveryMode, kEveryMode, Gate::None, Effect::Window, ALL4("预置数据管理")},
    {ID_PRE_ISSUE, "预开票", true, F, F, Gate::None, Effect::Quiet, {}},
    {ID_NEW_FORM, "新开票", true, kEveryMode, F, Gate::None, Effect::Quiet, {}},
    {ID_BATCH_PRINT, "批量套打", true, kEveryMode, kEveryMode, Gate::None, Effect::Window, ALL4("批量套打－样张")},
    {ID_MAKE_BILL, "生成票据", true, F, F, Gate::None, Effect::Window, ALL4("生成关联票据")},
    {ID_CHEQUE_BOOK, "支票簿", true, kEveryMode, kEveryMode, Gate::None, Effect::Window, ALL4("支票簿"), kBooks,
     kNoBooksRight},
    {ID_QUERY_RECORDS, "票据查询", true, kEveryMode, kEveryMode, Gate::None, Effect::Window,
     ALL4("票据查询"), kQuery, kNoBillQueryRight},
    {ID_FILE_PRINT_PREVIEW, "预览", true, kEveryMode, kEveryMode, Gate::None, Effect::Window, ALL4("打印预览")},
    {ID_OVERPRINT, "打印", true, F | B, F | B, Gate::None, Effect::Window, {nullptr, "套打", "套打页数", nullptr},
     kPrint, kNoPrintRight, F | B},
    {ID_HELP_CONTENTS, "帮助", true, kEveryMode, kEveryMode, Gate::None, Effect::Url, ALL4("/help.chm")},
    // The quick selection bar's own button.
    {9000, "自定义", true, kEveryMode, kEveryMode, Gate::None, Effect::Window, ALL4("自定义票据快速选择栏")},
};

struct RightsCase {
    const char* name;
    int rights;
};

const RightsCase kRightsCases[] = {
    {"none", 0},          {"chequeBooks", 4},      {"query", 8},           {"bookkeeping", 16},
    {"advancedBooks", 32}, {"administrator", 2048}, {"everything", 4095},
};

int JournalLevel(int rights) { return rights & 32 ? 2 : rights & 16 ? 1 : 0; }

bool GateAllows(Gate gate, int rights)
{
    switch (gate) {
    case Gate::None: return true;
    case Gate::Admin: return rights & 2048;
    case Gate::Bookkeeping: return JournalLevel(rights) > 0;
    case Gate::Advanced: return JournalLevel(rights) == 2;
    }
    return false;
}

// The mode a user ends in when he clicks a tab, and what he is told.
struct TabOutcome {
    int mode;
    QString message;
};

TabOutcome TabFor(int mode, int rights)
{
    if (mode == kModeDesign && !(rights & 1))
        return {kModeFill, QStringLiteral("对不起，你没有权限修改模板，请跟管理员联系！")};
    if (mode == kModeRecord && !(rights & kQuery))
        return {kModeFill, QStringLiteral("对不起，你没有权限查询记录，请跟管理员联系！")};
    return {mode, QString()};
}

QString Describe(const Item& item, int mode)
{
    return QStringLiteral("%1 %2 \"%3\" in mode %4")
        .arg(item.toolbar ? QStringLiteral("button") : QStringLiteral("menu"))
        .arg(item.id)
        .arg(QString::fromUtf8(item.text))
        .arg(mode);
}

// Every command entry below a menu, with its text.
void CollectMenu(QMenu* menu, QList<QAction*>& out)
{
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        if (action->menu())
            CollectMenu(action->menu(), out);
        else
            out << action;
    }
}

class CommandWalkE2eTest : public MainWindowFixture, public ::testing::WithParamInterface<RightsCase> {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Settings that keep every optional entry of the menu, and the help
        // files the help entries open.
        program.WriteFile(QStringLiteral("menu.ini"), "[Set]\r\nLocalSearch=1\r\n");
        program.WriteFile(QStringLiteral("Vellix.DLL"),
                          "[HelpMenu]\r\nCommanProblemsIsShow=1\r\nQuickGuidIsShow=1\r\n"
                          "CommanProblemsShowFile=/faq.htm\r\nQuickGuidShowFile=/guide.htm\r\n"
                          "[PwdMachine]\r\nMachCount=1\r\n");
        for (const char* name : {"help.chm", "faq.htm", "guide.htm", "Quillam软件服务商index.htm"})
            program.WriteFile(QString::fromUtf8(name), "<html></html>");
        ASSERT_TRUE(WriteUser(kWalker, kWalkerPassword));
        ASSERT_TRUE(WriteAccountSetUserList(kSet, {{kWalker, GetParam().rights}}));
        ModalLog login([](QDialog& d) { return LogIn(d, kWalker, kWalkerPassword); });
        ASSERT_TRUE(theApp.InitInstance({}));
        ASSERT_EQ(login.Dialogs(), QStringList{QStringLiteral("CLoginDlg")});
        frame = theApp.MainFrame();
        ASSERT_NE(frame, nullptr);
        frame->setGeometry(frame->screen()->availableGeometry());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        ASSERT_FALSE(theApp.Document()->GetPathName().isEmpty()) << "the sample bill is open";
    }

    // Clicks a mode tab as a user does; the view ends in the mode the rights allow.
    void ChooseMode(int mode)
    {
        const TabOutcome expected = TabFor(mode, GetParam().rights);
        MessageLog messages;
        // Leave first (batch mode needs no right), so that the click changes the tab.
        ClickModeTab(mode == kModeBatch ? kModeFill : kModeBatch);
        messages.Clear();
        CModeTabCtrl* tabs = frame->ModeTab();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(mode).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return GetChequeView()->GetViewMode() == expected.mode; }));
        EXPECT_EQ(messages.Texts(),
                  expected.message.isEmpty() ? QStringList() : QStringList{expected.message})
            << "tab " << mode;
    }

    // The menu's entries as they stand when their pop-up opens.
    QList<QAction*> OpenMenusAndRead()
    {
        QList<QAction*> entries;
        for (QMenu* popup : frame->MenuPopups()) {
            popup->popup(frame->mapToGlobal(QPoint(40, 40)));
            EXPECT_TRUE(QTest::qWaitForWindowExposed(popup));
            for (QAction* action : popup->actions()) {
                if (QMenu* sub = action->menu()) {
                    sub->popup(frame->mapToGlobal(QPoint(240, 40)));
                    EXPECT_TRUE(QTest::qWaitForWindowExposed(sub));
                    sub->close();
                }
            }
            popup->close();
            CollectMenu(popup, entries);
        }
        return entries;
    }

    // The visible toolbar buttons that carry a command.
    QList<QAction*> VisibleButtons() const
    {
        QList<QAction*> buttons;
        for (QToolBar* bar : frame->findChildren<QToolBar*>()) {
            if (!bar->isVisible())
                continue;
            for (QAction* action : bar->actions())
                if (!action->isSeparator() && action->data().toInt() != 0 && action->isVisible()
                    && bar->widgetForAction(action) && bar->widgetForAction(action)->isVisible())
                    buttons << action;
        }
        return buttons;
    }

    QWidget* ButtonOf(QAction* action) const
    {
        for (QToolBar* bar : frame->findChildren<QToolBar*>())
            if (QWidget* w = bar->widgetForAction(action); w && w->isVisible())
                return w;
        return nullptr;
    }

    // Chooses the item as a user does: a click on its button, or on its
    // entry in its open pop-up.
    void Choose(const Item& item, QAction* action)
    {
        if (item.toolbar) {
            QWidget* button = ButtonOf(action);
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
        auto* menu = qobject_cast<QMenu*>(action->parent());
        ASSERT_NE(menu, nullptr);
        menu->popup(frame->mapToGlobal(QPoint(40, 40)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        menu->close();
    }

    void Check(const Item& item, QAction* action, int mode)
    {
        const int rights = GetParam().rights;
        const QString where = Describe(item, mode);
        const bool enabled = (item.enabledIn & (1 << mode)) && GateAllows(item.gate, rights);
        EXPECT_EQ(action->isEnabled(), enabled) << where.toStdString() << " with rights " << rights;
        if (!enabled || !action->isEnabled())
            return;

        QStringList titles;
        MessageLog messages(IDCANCEL);
        ModalLog windows([&](QDialog& d) {
            titles << d.windowTitle();
            return IDCANCEL;
        });
        UrlCatcher urls({QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file")});
        // The second copy is not started: the request is recorded (a copy
        // that cannot start says nothing).
        QStringList starts;
        CSecondCopyDesign::SetStarterForTests([&](const QString&, const QStringList& arguments, const QString&) {
            starts << arguments;
            return false;
        });
        const auto starterBack = qScopeGuard([] { CSecondCopyDesign::SetStarterForTests({}); });
        const bool checkedBefore = action->isChecked();
        const int modeBefore = GetChequeView()->GetViewMode();
        Choose(item, action);
        if (HasFatalFailure())
            return;

        if (item.right && !(rights & item.right) && (item.refusedIn & (1 << mode))) {
            EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(item.refusal)}) << where.toStdString();
            EXPECT_TRUE(titles.isEmpty()) << where.toStdString() << ": " << titles.join(',').toStdString();
            return;
        }
        const QString outcome = QString::fromUtf8(item.outcome[mode] ? item.outcome[mode] : "");
        switch (item.effect) {
        case Effect::Window: {
            QString title = outcome;
            if (item.id == ID_JOURNAL)
                title = QString::fromUtf8(JournalLevel(rights) == 2 ? kAdvancedJournalCaption : kJournalCaption);
            if (item.id == ID_APP_ABOUT) {
                ASSERT_EQ(titles.size(), 1) << where.toStdString();
                EXPECT_TRUE(titles[0].startsWith(QStringLiteral("关于"))) << titles[0].toStdString();
                break;
            }
            ASSERT_FALSE(titles.isEmpty()) << where.toStdString() << " opened no window; messages: "
                                           << messages.Texts().join('|').toStdString();
            EXPECT_EQ(titles.first().toStdString(), title.toStdString()) << where.toStdString();
            break;
        }
        case Effect::Message: {
            if (!outcome.isEmpty()) {
                EXPECT_EQ(messages.Texts(), QStringList{outcome}) << where.toStdString();
                EXPECT_TRUE(titles.isEmpty()) << where.toStdString();
                break;
            }
            // The online update says the machine is offline, or, online, that
            // the update library did not start: the test's program folder has none.
            const QStringList offline{QStringLiteral("该机器没有连接网络，无法升级程序！")};
            const QStringList failed{QStringLiteral("手动升级失败!")};
            EXPECT_TRUE(messages.Texts() == offline || messages.Texts() == failed)
                << where.toStdString() << ": " << messages.Texts().join('|').toStdString();
            EXPECT_TRUE(titles.isEmpty()) << where.toStdString();
            break;
        }
        case Effect::Url:
            ASSERT_EQ(urls.opened.size(), 1) << where.toStdString() << "; messages: "
                                             << messages.Texts().join('|').toStdString();
            EXPECT_TRUE(urls.opened[0].toString().endsWith(outcome)) << urls.opened[0].toString().toStdString();
            EXPECT_TRUE(messages.Texts().isEmpty()) << where.toStdString();
            break;
        case Effect::Quiet:
            EXPECT_TRUE(titles.isEmpty()) << where.toStdString() << ": " << titles.join(',').toStdString();
            EXPECT_TRUE(messages.Texts().isEmpty()) << where.toStdString() << ": "
                                                    << messages.Texts().join('|').toStdString();
            break;
        case Effect::BarToggle: {
            frame->UpdateMenuStates(qobject_cast<QMenu*>(action->parent()));
            EXPECT_NE(action->isChecked(), checkedBefore) << where.toStdString();
            Choose(item, action);  // back as it was
            frame->UpdateMenuStates(qobject_cast<QMenu*>(action->parent()));
            EXPECT_EQ(action->isChecked(), checkedBefore) << where.toStdString();
            break;
        }
        case Effect::Zoom:
            frame->UpdateMenuStates(qobject_cast<QMenu*>(action->parent()));
            EXPECT_TRUE(action->isChecked()) << where.toStdString();
            break;
        case Effect::ExitQuestion:
            EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("确定要退出本系统吗？")}) << where.toStdString();
            EXPECT_TRUE(frame->isVisible());
            break;
        case Effect::SecondCopy:
            ASSERT_EQ(starts.size(), 1) << where.toStdString();
            EXPECT_TRUE(starts[0].startsWith(QStringLiteral("-LoadByVellix("))) << starts[0].toStdString();
            EXPECT_TRUE(titles.isEmpty()) << where.toStdString();
            break;
        case Effect::Login:
            EXPECT_EQ(titles, QStringList{QStringLiteral("用户登录")}) << where.toStdString();
            EXPECT_EQ(GetLoginUserName(), kWalker);
            break;
        }
        EXPECT_EQ(GetChequeView()->GetViewMode(), modeBefore) << where.toStdString();
    }

    CMainFrame* frame = nullptr;
};

TEST_P(CommandWalkE2eTest, EveryItemFollowsItsRuleInEveryMode)
{
    ASSERT_NE(frame, nullptr);
    for (int mode = kModeDesign; mode < kViewModeCount; ++mode) {
        SCOPED_TRACE(mode);
        ChooseMode(mode);
        if (HasFatalFailure())
            return;
        const int actual = GetChequeView()->GetViewMode();

        const QList<QAction*> entries = OpenMenusAndRead();
        frame->UpdateCommandStates();
        const QList<QAction*> buttons = VisibleButtons();

        // Every entry and visible button is one of the table's, and every
        // table item is there.
        std::set<const Item*> seen;
        for (const auto& [list, isToolbar] : {std::pair{entries, false}, std::pair{buttons, true}}) {
            for (QAction* action : list) {
                const int id = action->data().toInt();
                const auto it = std::find_if(std::begin(kItems), std::end(kItems), [&](const Item& item) {
                    return item.id == id && item.toolbar == isToolbar;
                });
                if (it == std::end(kItems)) {
                    ADD_FAILURE() << (isToolbar ? "button " : "menu entry ") << id << " \""
                                  << action->text().toStdString() << "\" has no rule";
                    continue;
                }
                EXPECT_EQ(action->text().section('\t', 0, 0), QString::fromUtf8(it->text)) << id;
                seen.insert(&*it);
                Check(*it, action, actual);
            }
        }
        for (const Item& item : kItems) {
            const bool expected = !item.toolbar || (item.shownIn & (1 << actual));
            EXPECT_EQ(seen.count(&item) == 1, expected) << Describe(item, actual).toStdString()
                                                        << (expected ? " is missing" : " should be hidden");
        }
    }
}

// "我的服务商" stands on the menu bar itself and opens the provider's page.
TEST_P(CommandWalkE2eTest, TheServiceProviderEntryOpensItsPage)
{
    ASSERT_NE(frame, nullptr);
    auto* bar = frame->findChild<CExtMenuBar*>();
    ASSERT_NE(bar, nullptr);
    const CBarItem* provider = nullptr;
    for (const auto& item : bar->Items())
        if (item->m_strCaption == QStringLiteral("我的服务商"))
            provider = item.get();
    ASSERT_NE(provider, nullptr);
    UrlCatcher urls({QStringLiteral("file")});
    QTest::mouseClick(bar, Qt::LeftButton, {}, QRect(provider->m_rect.left, provider->m_rect.top,
                                                     provider->m_rect.Width(), provider->m_rect.Height())
                                                   .center());
    ASSERT_EQ(urls.opened.size(), 1);
    EXPECT_EQ(urls.opened[0].toLocalFile(), GetAppFolder() + QStringLiteral("/Quillam软件服务商index.htm"));
}

INSTANTIATE_TEST_SUITE_P(Rights, CommandWalkE2eTest, ::testing::ValuesIn(kRightsCases),
                         [](const ::testing::TestParamInfo<RightsCase>& info) { return info.param.name; });

// The commands no menu, button or key carries: reached through the main
// window's command routing, each opens its window or refuses with its message.
struct RoutedCommand {
    int id;
    const char* title;      // the window it opens
    int right;              // the right it asks when run...
    const char* refusal;    // ...and its message without it
    bool journalLevel;      // disabled below journal level 1
};

const RoutedCommand kRouted[] = {
    {32918, "支票管理", kBooks, "对不起，你没有支票管理的权限，请跟管理员联系！", false},
    {32924, "支票查询", kQuery, "对不起，你没有权限查询支票，请跟管理员联系！", false},
    {32920, "支票用途", 0, nullptr, false},
    {32922, "收款人", 0, nullptr, false},
    {ID_PRINTER_REFERENCE, "打印机内置参数管理", 0, nullptr, false},
    {143, "账户查询", 0, nullptr, false},
    {ID_OPTIONS, "选项", 0, nullptr, false},
    {ID_BASE_DATA, "基础数据", 0, nullptr, true},
    {33167, "日记账摘要表", 0, nullptr, true},
    {ID_NET_SETTINGS, "网络配置", 0, nullptr, false},
    {ID_LINK_SETTINGS, "挂接设置", 0, nullptr, false},
};

TEST_P(CommandWalkE2eTest, CommandsNoMenuCarriesStillRun)
{
    ASSERT_NE(frame, nullptr);
    const int rights = GetParam().rights;
    for (const RoutedCommand& c : kRouted) {
        SCOPED_TRACE(c.id);
        const bool enabled = !c.journalLevel || JournalLevel(rights) > 0;
        ASSERT_EQ(frame->Router().Query(c.id).enabled, enabled);
        QStringList titles;
        MessageLog messages(IDCANCEL);
        ModalLog windows([&](QDialog& d) {
            titles << d.windowTitle();
            return IDCANCEL;
        });
        frame->Router().Route(c.id);
        if (!enabled) {  // a disabled command does nothing, even when sent
            EXPECT_TRUE(titles.isEmpty()) << titles.join(',').toStdString();
            EXPECT_TRUE(messages.Texts().isEmpty());
            continue;
        }
        if (c.right && !(rights & c.right)) {
            EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(c.refusal)});
            EXPECT_TRUE(titles.isEmpty());
            continue;
        }
        ASSERT_FALSE(titles.isEmpty()) << "messages: " << messages.Texts().join('|').toStdString();
        EXPECT_EQ(titles.first().toStdString(), std::string(c.title));
    }
}

} // namespace
