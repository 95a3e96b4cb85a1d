#pragma once
// Skinned pop-up menus: showing a pop-up with the skin's entries below a
// window, and the pop-up hook that gives every pop-up menu opened while it is
// installed the skin's blue-and-white border.

class QMenu;
class QWidget;

// Shows popup with skinned entries at window's bottom-left corner and returns
// the chosen entry's command id (its action's data), 0 when nothing was
// chosen. The entries' own triggered signals are not sent: the caller acts on
// the returned command.
int ShowSkinnedPopupMenu(QWidget* window, QMenu* popup);
// The same with the first pop-up of a menu description; 0 when it has none.
int ShowSkinnedMenuResource(QWidget* window, const QMenu* resource);

// Installs the pop-up hook unless it is installed (one per program).
void HookPopupMenus();
// Removes the pop-up hook when it is installed. Pop-ups already open keep
// their border until they close.
void UnhookPopupMenus();
bool IsPopupHookInstalled();
