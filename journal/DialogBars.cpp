/*
 * Keeps one QAction per command id, which holds the handler and the enabled state; a toolbar
 * button is a second action that forwards its click to the first. Menus and commands are added
 * first, then CreateBars, then buttons, since AddButton does nothing without a toolbar or a known
 * command.
 */
#include "journal/DialogBars.h"

#include "controls/CExtMenuBar.h"
#include "controls/CExtToolBar.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

DialogBars::DialogBars(QWidget* dialog, QVBoxLayout* layout) : m_dialog(dialog), m_layout(layout)
{
    m_menus = new QMenuBar(dialog);
    layout->setMenuBar(m_menus);
}

QMenu* DialogBars::AddMenu(const QString& text) { return m_menus->addMenu(text); }

QAction* DialogBars::AddCommand(QMenu* menu, int id, const QString& text, std::function<void()> handler)
{
    QAction* action = menu->addAction(text);
    action->setData(id);
    // The dialog is the connection's context, so the handler is no longer called once the dialog
    // is destroyed.
    QObject::connect(action, &QAction::triggered, m_dialog, [handler = std::move(handler)] { handler(); });
    m_actions[id] = action;
    return action;
}

void DialogBars::CreateBars()
{
    m_menuBar = new CExtMenuBar(m_dialog);
    m_menuBar->Create(m_dialog);
    m_toolBar = new CExtToolBar(m_dialog);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_layout->addWidget(m_toolBar);
}

void DialogBars::AddButton(int id, const QString& text)
{
    QAction* command = Action(id);
    if (!m_toolBar || !command)
        return;
    QAction* button = m_toolBar->addAction(text);
    button->setData(id);
    QObject::connect(button, &QAction::triggered, command, &QAction::trigger);
    // Only the enabled state is copied, which lets the button keep its own shorter text.
    QObject::connect(command, &QAction::changed, button, [button, command] { button->setEnabled(command->isEnabled()); });
    m_buttons[id] = button;
}

void DialogBars::AddSeparator()
{
    if (m_toolBar)
        m_toolBar->addSeparator();
}

QAction* DialogBars::Action(int id) const
{
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

QWidget* DialogBars::Button(int id) const
{
    const auto it = m_buttons.find(id);
    return it == m_buttons.end() || !m_toolBar ? nullptr : m_toolBar->widgetForAction(it->second);
}

void DialogBars::SetEnabled(int id, bool enabled)
{
    // Ids without a command are ignored. Setting the menu action is enough, as its changed signal
    // carries the state to the button.
    if (QAction* action = Action(id))
        action->setEnabled(enabled);
}

void UpdateWhenIdle(QWidget* window, std::function<void()> update)
{
    // The signal comes each time the loop runs out of work, so update has to be quick; one that
    // posts an event every time would keep the loop from sleeping.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, window,
                         [window, update = std::move(update)] {
                             if (window->isVisible())
                                 update();
                         });
}
