#pragma once
// The skinned menu bar and toolbar of a journal dialog: each command is one
// menu action by its id; a toolbar button with its own short text triggers
// that action and follows its enabled state, so menu and toolbar agree.

#include <QString>

#include <functional>
#include <map>

class CExtMenuBar;
class CExtToolBar;
class QAction;
class QMenu;
class QMenuBar;
class QVBoxLayout;
class QWidget;

class DialogBars {
public:
    // The bars go to the top of layout, which belongs to dialog.
    DialogBars(QWidget* dialog, QVBoxLayout* layout);

    QMenu* AddMenu(const QString& text);
    QAction* AddCommand(QMenu* menu, int id, const QString& text, std::function<void()> handler);
    // Call after the menus are complete: the skinned bar takes them over and
    // the toolbar is placed below it.
    void CreateBars();
    void AddButton(int id, const QString& text);
    void AddSeparator();

    QAction* Action(int id) const;
    // The toolbar's button of a command; nullptr when it has none.
    QWidget* Button(int id) const;
    void SetEnabled(int id, bool enabled);

private:
    QWidget* m_dialog;
    QVBoxLayout* m_layout;
    QMenuBar* m_menus = nullptr;
    CExtMenuBar* m_menuBar = nullptr;
    CExtToolBar* m_toolBar = nullptr;
    std::map<int, QAction*> m_actions;
    std::map<int, QAction*> m_buttons;
};

// Calls update whenever the event loop is about to wait while window is shown,
// so a window's menu items and toolbar buttons follow its state.
void UpdateWhenIdle(QWidget* window, std::function<void()> update);
