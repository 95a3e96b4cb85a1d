#pragma once
// The main window's two menus as data, and their pruning by the start mode
// and the settings files of the program folder. The frame turns the pruned
// model into its menu bar; tests read it directly.

#include <QString>

#include <vector>

// One entry of a menu: a command (id != 0), a pop-up (items, id 0, a text)
// or a separator (no text, id 0).
struct MenuNode {
    QString text;
    int id = 0;
    std::vector<MenuNode> items;

    bool IsSeparator() const { return id == 0 && text.isEmpty(); }
    bool IsPopup() const { return id == 0 && !text.isEmpty(); }
};

// The menu bar's entries, left to right.
using MenuModel = std::vector<MenuNode>;

// What the pruning and the frame's panes read from the program folder. Keys
// that are missing read as 0 or empty.
struct FrameSettings {
    inline static const QString kSettingsFile = QStringLiteral("Vellix.DLL");
    inline static const QString kSwitchesFile = QStringLiteral("menu.ini");

    bool serviceProviderPage = false;   // the service provider's page is in the program folder
    int localSearch = 0;                // menu.ini [Set] LocalSearch
    int commonProblemsIsShow = 0;       // Vellix.DLL [HelpMenu] CommanProblemsIsShow
    int quickGuideIsShow = 0;           // Vellix.DLL [HelpMenu] QuickGuidIsShow
    int machCount = 0;                  // Vellix.DLL [PwdMachine] MachCount

    static FrameSettings Read(const QString& appFolder);
};

namespace MenuPruning {

// The fill-and-print menu and the design menu as stored, before pruning.
MenuModel FillMenu();
MenuModel DesignMenu();

// The menu of a start mode (1 fill and print, any other the design copy's),
// pruned by the settings.
MenuModel LoadModeMenu(int viewMode, const FrameSettings& settings);

// Deletes every entry of the command at any depth; false when none was there.
bool DeleteCommand(MenuModel& menu, int commandId);
// The entry of a command at any depth, null when none.
const MenuNode* FindCommand(const MenuModel& menu, int commandId);
// Every command id of the menu, at any depth, in menu order.
std::vector<int> Commands(const MenuModel& menu);

// The right a command needs to be enabled, 0 when it needs none: the account
// sets and the users are the administrator's.
int RequiredRight(int commandId);

} // namespace MenuPruning
