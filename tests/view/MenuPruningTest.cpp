// The main window's menu as the start mode, the settings files of the program
// folder and the user's rights leave it: which entries are there and which of
// them are enabled.
#include "view/MenuPruning.h"

#include "TempProgram.h"
#include "app/AppCommands.h"
#include "core/CAppState.h"
#include "core/OnlineUpdateBinding.h"
#include "core/Paths.h"
#include "view/CommandIds.h"
#include "view/CommandRouter.h"

#include <gtest/gtest.h>

using namespace Cmd;

namespace {

// Builds menus with MenuPruning for a view mode and a set of settings, then checks them by command
// id or, through Texts, by the order of one level's entries, where a separator reads as "-". The
// table cases write their files into a TempProgram before FrameSettings::Read runs; the other
// tests pass a FrameSettings directly or start from DesignMenu. Whether an entry is enabled is
// asked of a CCommandRouter, not of the menu. The registered commands and the rights in AppState
// outlive a single test, so the tests that change them put them back at the end.
QStringList Texts(const std::vector<MenuNode>& items)
{
    QStringList texts;
    for (const MenuNode& node : items)
        texts << (node.IsSeparator() ? QStringLiteral("-") : node.text);
    return texts;
}

// What the program folder holds: the two settings files (empty text: no
// file) and whether the service provider's page is there.
struct Fixture {
    const char* menuIni;
    const char* vellixDll;
    bool servicePage;
};

struct PruneCase {
    const char* name;
    int viewMode;
    Fixture files;
    // Ids in neither list go unchecked, so a row names just the entries it is about, and an empty
    // list skips its loop.
    std::vector<int> present;
    std::vector<int> absent;
};

const Fixture kNoFiles{"", "", false};
const Fixture kAllOn{"[Set]\r\nLocalSearch=1\r\n",
                     "[HelpMenu]\r\nCommanProblemsIsShow=1\r\nQuickGuidIsShow=1\r\n[PwdMachine]\r\nMachCount=1\r\n", true};

// Entries every fill-mode menu loses, whatever the settings say.
const std::vector<int> kAlwaysGoneInFill = {ID_NET_SETTINGS, ID_SERVER_TOOLS, ID_BASE_DATA,
                                            ID_LINK_SETTINGS, ID_OPTIONS,      ID_ONLINE_SURVEY};
// The journal's popup, kept in every fill-mode menu.
const std::vector<int> kJournalCommands = {ID_JOURNAL, ID_BANK_RECONCILE, ID_BALANCE_SHEET, ID_CLOSE_PERIOD,
                                           ID_REPORTS};

// Takes the first list by value and appends to that copy, so the shared id lists passed in stay as
// they are.
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Has to stand below the fixtures and id lists it copies from, because objects in one source file
// are initialised in order of definition. Rows that set a single switch leave the other file's
// text empty: "LocalSearch 2" writes the switches file only, so nothing else can account for the
// missing entry.
const PruneCase kPruneCases[] = {
    {"fill mode without settings files drops every optional entry", 1, kNoFiles,
     Join({ID_SELECT_CHEQUE, ID_PRINT_DIALOG, ID_ACCOUNTS, ID_ONLINE_UPDATE, ID_LESSONS, ID_APP_ABOUT, ID_ZOOM_90},
          kJournalCommands),
     Join({ID_LOCAL_SEARCH, ID_SERVICE_PROVIDER, ID_COMMON_PROBLEMS, ID_QUICK_GUIDE, ID_PWD_MACHINE},
          kAlwaysGoneInFill)},
    {"fill mode with every switch on keeps the optional entries", 1, kAllOn,
     Join({ID_LOCAL_SEARCH, ID_SERVICE_PROVIDER, ID_COMMON_PROBLEMS, ID_QUICK_GUIDE, ID_PWD_MACHINE}, kJournalCommands),
     kAlwaysGoneInFill},
    {"LocalSearch 2 removes the local search as 0 does", 1, {"[Set]\r\nLocalSearch=2\r\n", "", false},
     {}, {ID_LOCAL_SEARCH}},
    {"MachCount 0 removes the device settings", 1, {"", "[PwdMachine]\r\nMachCount=0\r\n", false},
     {}, {ID_PWD_MACHINE}},
    {"MachCount 3 keeps the device settings", 1, {"", "[PwdMachine]\r\nMachCount=3\r\n", false}, {ID_PWD_MACHINE}, {}},
    {"help switches read one by one", 1, {"", "[HelpMenu]\r\nCommanProblemsIsShow=0\r\nQuickGuidIsShow=1\r\n", false},
     {ID_QUICK_GUIDE}, {ID_COMMON_PROBLEMS}},
    {"design mode ignores the settings and drops new bill, insert, cut, copy, paste and the tools bar", 0, kAllOn,
     {ID_NEW_CHEQUE, ID_FILE_OPEN, ID_FILE_SAVE, ID_EDIT_UNDO, ID_EDIT_REDO, ID_EDIT_SELECT_ALL, ID_ALIGN_LEFT,
      ID_LOCK, ID_VIEW_FORMAT_BAR, ID_VIEW_RULER, ID_VIEW_TREE_BAR, ID_ZOOM_WHOLE_PAGE, ID_APP_ABOUT},
     {ID_NEW_BILL, ID_TOOL_LINE, ID_TOOL_SPACED_EDIT, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_VIEW_TOOLS_BAR,
      ID_LOCAL_SEARCH, ID_PWD_MACHINE, ID_ACCOUNT_SETS}},
};

class MenuPruningTest : public ::testing::TestWithParam<PruneCase> {};

// Uses EXPECT for each id, so one run reports every wrong entry of a row instead of stopping at
// the first.
TEST_P(MenuPruningTest, EntriesPresentAndAbsent)
{
    const PruneCase& row = GetParam();
    TempProgram program;
    // Looks at the first character: "" ends at once and writes no file, which is a different case
    // from an existing file without the key. The text must therefore not be null.
    if (*row.files.menuIni)
        program.WriteFile(FrameSettings::kSwitchesFile, row.files.menuIni);
    if (*row.files.vellixDll)
        program.WriteFile(FrameSettings::kSettingsFile, row.files.vellixDll);
    if (row.files.servicePage)
        program.WriteFile(kServiceProviderPage, "<html></html>");

    // The files must be in place by now, since the settings are read here and the menu is built
    // from that result.
    const MenuModel menu = MenuPruning::LoadModeMenu(row.viewMode, FrameSettings::Read(GetAppFolder()));
    for (int id : row.present)
        EXPECT_NE(MenuPruning::FindCommand(menu, id), nullptr) << row.name << ": " << id << " should be there";
    for (int id : row.absent)
        EXPECT_EQ(MenuPruning::FindCommand(menu, id), nullptr) << row.name << ": " << id << " should be gone";
}

// No name generator is given, so the cases are numbered; that is why the failure messages carry
// row.name.
INSTANTIATE_TEST_SUITE_P(Table, MenuPruningTest, ::testing::ValuesIn(kPruneCases));

TEST(MenuPruning, FillMenuShowsTheJournalPopupSecond)
{
    // Runs once with default settings and once with every field set, to show that the switches do
    // not shift the first four top entries or the journal popup.
    for (const FrameSettings& settings : {FrameSettings{}, FrameSettings{true, 1, 1, 1, 5}}) {
        const MenuModel menu = MenuPruning::LoadModeMenu(1, settings);
        QStringList top;
        for (const MenuNode& node : menu)
            top << node.text;
        EXPECT_EQ(top.mid(0, 4), (QStringList{QStringLiteral("票据"), QStringLiteral("账务处理"),
                                              QStringLiteral("系统设置"), QStringLiteral("帮助")}));
        // Stops the test before menu[1] is indexed in a menu that is too short.
        ASSERT_GE(menu.size(), 2u);
        EXPECT_EQ(Texts(menu[1].items), (QStringList{QStringLiteral("日记账"), QStringLiteral("银行对账"),
                                                     QStringLiteral("余额调节表"), QStringLiteral("结账"),
                                                     QStringLiteral("报表")}));
    }
}

// Compares the whole edit popup, so a separator left behind by the removed cut, copy and paste
// entries would show up as an extra "-".
TEST(MenuPruning, DesignEditPopupKeepsOneSeparator)
{
    const MenuModel menu = MenuPruning::LoadModeMenu(0, FrameSettings{});
    ASSERT_GE(menu.size(), 3u);
    EXPECT_EQ(Texts(menu[1].items), (QStringList{QStringLiteral("撤消(&U)\tCtrl+Z"), QStringLiteral("重复(&R)\tCtrl+Y"),
                                                 QStringLiteral("-"), QStringLiteral("全选(&A)\tCtrl+A")}));
    // The design popup lost its first entry, the "插入" submenu.
    EXPECT_EQ(Texts(menu[2].items).mid(0, 3),
              (QStringList{QStringLiteral("对齐"), QStringLiteral("平均距离"), QStringLiteral("相同尺寸")}));
}

TEST(MenuPruning, DeletingAnAbsentCommandIsNoError)
{
    MenuModel menu = MenuPruning::DesignMenu();
    const std::size_t before = MenuPruning::Commands(menu).size();
    // The journal belongs to the fill menu, so the design menu has nothing to delete: the call
    // returns false and the command count stays the same.
    EXPECT_FALSE(MenuPruning::DeleteCommand(menu, ID_JOURNAL));
    EXPECT_EQ(MenuPruning::Commands(menu).size(), before);
    // Ids in submenus are found: both zoom popups of the design menu hold 90%.
    EXPECT_TRUE(MenuPruning::DeleteCommand(menu, ID_ZOOM_90));
    // A single delete call has to clear both popups; if it stopped at the first match, this search
    // would still find the second.
    EXPECT_EQ(MenuPruning::FindCommand(menu, ID_ZOOM_90), nullptr);
}

// Rights decide what the application's entries of the fill menu allow.
struct RightsCase {
    const char* name;
    // Bit flags joined with OR. The cashier row sets printing and template design but not
    // RIGHT_ADMINISTRATION, so account sets and users are disabled while changing the password
    // stays enabled.
    int rights;
    bool accountSets, users, changePassword;
};

const RightsCase kRightsCases[] = {
    {"administrator", kAllRights, true, true, true},
    {"exactly 2048", RIGHT_ADMINISTRATION, true, true, true},
    {"cashier who prints and designs", RIGHT_PRINT | RIGHT_TEMPLATE_DESIGN, false, false, true},
    {"no rights at all", 0, false, false, true},
};

TEST(MenuPruning, AdministratorEntriesFollowTheRights)
{
    TempProgram program;
    // Declared before the commands that are constructed from it, so it is destroyed after them.
    COnlineUpdateBinding binding;
    CAppCommands commands(binding);
    SetApplicationCommands(&commands);
    // Has neither a view nor a frame target, which leaves the answers to the commands registered
    // above.
    const CCommandRouter router({}, nullptr);
    const auto oldRights = AppState().m_nRights;
    // Built once, before the rights change: they affect what Query answers, not which entries the
    // menu holds.
    const MenuModel menu = MenuPruning::LoadModeMenu(1, FrameSettings{});
    for (const RightsCase& row : kRightsCases) {
        AppState().m_nRights = std::int16_t(row.rights);
        ASSERT_NE(MenuPruning::FindCommand(menu, ID_ACCOUNT_SETS), nullptr);
        EXPECT_EQ(router.Query(ID_ACCOUNT_SETS).enabled, row.accountSets) << row.name;
        EXPECT_EQ(router.Query(ID_USER_MANAGE).enabled, row.users) << row.name;
        EXPECT_EQ(router.Query(ID_CHANGE_PASSWORD).enabled, row.changePassword) << row.name;
        // Later issues' commands stay in the menu, disabled.
        EXPECT_NE(MenuPruning::FindCommand(menu, ID_PRINT_DIALOG), nullptr);
        EXPECT_FALSE(router.Query(ID_PRINT_DIALOG).enabled) << row.name;
    }
    AppState().m_nRights = oldRights;
    // The commands object is local, so its registration must be cleared before the test returns
    // and leaves a dangling pointer.
    SetApplicationCommands(nullptr);
}

} // namespace

namespace {

// A target that handles one command and records who ran.
class OneCommand : public ICommandTarget {
public:
    OneCommand(int id, bool enabled, std::vector<const OneCommand*>& ran) : m_id(id), m_enabled(enabled), m_ran(ran) {}
    bool OnCommand(int id) override
    {
        // Returning false without recording anything lets the router try its next target.
        if (id != m_id)
            return false;
        m_ran.push_back(this);
        return true;
    }
    bool QueryCommand(int id, CommandState& state) const override
    {
        if (id != m_id)
            return false;
        // A disabled target still claims the query by returning true, so "disabled" is its answer
        // and no later target is asked.
        state.enabled = m_enabled;
        return true;
    }

private:
    int m_id;
    bool m_enabled;
    // A reference to the list shared by all targets of a test, so the list must be declared before
    // them and outlive them.
    std::vector<const OneCommand*>& m_ran;
};

} // namespace

TEST(CommandRouter, SubsystemsComeAfterTheViewAndBeforeTheFrame)
{
    std::vector<const OneCommand*> ran;
    // Three targets take id 2, so the recorded pointer tells which was reached first. Only second
    // is disabled, which makes its answer to a query distinguishable from those of first and
    // frameSame.
    OneCommand view(1, true, ran), first(2, true, ran), second(2, false, ran), frame(3, true, ran), frameSame(2, true, ran);
    OneCommand* viewTarget = &view;
    AddSubsystemCommands(&first);
    AddSubsystemCommands(&second);
    AddSubsystemCommands(&first);  // a second registration changes nothing
    {
        const CCommandRouter router([&] { return static_cast<ICommandTarget*>(viewTarget); }, &frameSame);
        EXPECT_TRUE(router.Route(2));
        ASSERT_EQ(ran.size(), 1u);
        EXPECT_EQ(ran.back(), &first);
        // One removal must be enough despite the double registration. Were first still listed, the
        // query below would come back enabled; were second skipped, frameSame would also say
        // enabled.
        RemoveSubsystemCommands(&first);
        EXPECT_FALSE(router.Query(2).enabled);  // now the second subsystem answers
        RemoveSubsystemCommands(&second);
        EXPECT_TRUE(router.Route(2));
        EXPECT_EQ(ran.back(), &frameSame);
        EXPECT_TRUE(router.Route(1));
        EXPECT_EQ(ran.back(), &view);
    }
    // With both subsystems removed, no view, and a frame that takes only id 3, nothing handles id
    // 2: Route returns false and the state stays disabled.
    const CCommandRouter router({}, &frame);
    EXPECT_FALSE(router.Route(2));
    EXPECT_FALSE(router.Query(2).enabled);
}
