#include "controls/SkinnedMenus.h"

#include "controls/CSkinPopupMenu.h"
#include "controls/Palette.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QSignalBlocker>

#include <memory>
#include <vector>

namespace {

constexpr int kBorderLines = 3;   // the blue outline and two white lines inside it

// Lies over a pop-up menu and draws its border on top; removes itself when
// the pop-up closes, as the border went with the closed menu window.
class MenuBorder : public QWidget {
public:
    explicit MenuBorder(QMenu* menu) : QWidget(menu)
    {
        setObjectName(QStringLiteral("MenuBorder"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(menu->rect());
        menu->installEventFilter(this);
        show();
        raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            setGeometry(static_cast<QWidget*>(watched)->rect());
        else if (event->type() == QEvent::Hide)
            deleteLater();
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setBrush(Qt::NoBrush);
        p.setPen(ToQColor(Palette::kFrame));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.setPen(Qt::white);
        for (int i = 1; i < kBorderLines; ++i)
            p.drawRect(rect().adjusted(i, i, -i - 1, -i - 1));
    }
};

// The hook: every pop-up menu shown while it is installed gets a border.
class PopupHook : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* menu = qobject_cast<QMenu*>(watched);
            if (menu && menu->isWindow() && !menu->findChild<MenuBorder*>(QString(), Qt::FindDirectChildrenOnly))
                new MenuBorder(menu);   // a child of the menu, gone when it closes
        }
        return false;
    }
};

QPointer<PopupHook> g_popupHook;

void BlockSignals(QMenu* menu, std::vector<std::unique_ptr<QSignalBlocker>>& blockers)
{
    for (QAction* action : menu->actions()) {
        blockers.push_back(std::make_unique<QSignalBlocker>(action));
        if (action->menu())
            BlockSignals(action->menu(), blockers);
    }
}

} // namespace

int ShowSkinnedPopupMenu(QWidget* window, QMenu* popup)
{
    if (!window || !popup)
        return 0;
    CSkinPopupMenu skin;
    skin.Attach(popup);
    QAction* chosen = nullptr;
    {
        std::vector<std::unique_ptr<QSignalBlocker>> blockers;
        BlockSignals(popup, blockers);
        chosen = popup->exec(window->mapToGlobal(QPoint(0, window->height())));
    }
    skin.Detach();
    return chosen ? chosen->data().toInt() : 0;
}

int ShowSkinnedMenuResource(QWidget* window, const QMenu* resource)
{
    if (!resource)
        return 0;
    for (QAction* action : resource->actions())
        if (action->menu())
            return ShowSkinnedPopupMenu(window, action->menu());
    return 0;
}

void HookPopupMenus()
{
    if (g_popupHook || !qApp)
        return;
    g_popupHook = new PopupHook(qApp);   // owned by the application
    qApp->installEventFilter(g_popupHook);
}

void UnhookPopupMenus() { delete g_popupHook.data(); }

bool IsPopupHookInstalled() { return !g_popupHook.isNull(); }
