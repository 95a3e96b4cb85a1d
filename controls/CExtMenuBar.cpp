/*
 * Replaces a window's menu bar with a skinned one. Create takes entries and rectangles from the
 * QMenuBar, BuildItems turns them into CBarItems, and DoPaint draws them on the tiled background.
 * The mouse handlers keep m_nHot and the item states in step, and a left press on an item starts
 * menu mode and TrackItem. TrackItem blocks in QMenu::exec while an application event filter feeds
 * the pop-up's mouse events to OnMenuMessage. That may close the pop-up to switch items, and the
 * next mouse move on the bar opens the new one.
 */
#include "controls/CExtMenuBar.h"

#include "controls/CSkinPopupMenu.h"
#include "controls/Palette.h"
#include "controls/SkinnedMenus.h"
#include "controls/SystemLook.h"
#include "platform/Dc.h"
#include "platform/Folders.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace {

constexpr int kGripFirstY = 6;
constexpr int kGripStep = 4;
constexpr int kGripBottomMargin = 5;
constexpr int kGripDot = 2;
constexpr int kGripX = 5;
constexpr COLORREF kHotFill = RGB(244, 252, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

const char* const kServicePage = "Quillam软件服务商index.htm";

// Asks for menuWidget() because QMainWindow::menuBar() would create an empty menu bar where there
// is none. A menu widget of another class gives null.
QMenuBar* MenuBarOf(QWidget* parent)
{
    if (auto* frame = qobject_cast<QMainWindow*>(parent))
        return qobject_cast<QMenuBar*>(frame->menuWidget());
    return parent ? parent->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

void DrawBarGripper(Dc& dc, int height)
{
    // At the bar's height of 25 the rows are y 6, 10, 14 and 18. The dark square goes on second,
    // so it covers the white one's top-left pixel and leaves the rest as a highlight.
    for (int y = kGripFirstY; y < height - kGripBottomMargin; y += kGripStep) {
        dc.FillSolidRect(kGripX, y, kGripDot, kGripDot, kWhite);
        dc.FillSolidRect(kGripX - 1, y - 1, kGripDot, kGripDot, Palette::kDarkBlue);
    }
}

void CBarItem::Draw(Dc& dc) const
{
    if (m_nState == kHot) {
        dc.FillSolidRect(m_rect, kHotFill);
        dc.FrameRect(m_rect, DcBrush::Solid(Palette::kFrame));
    } else if (m_nState == kOpen) {
        dc.FillSolidRect(m_rect, Palette::kLightBlue);
        dc.FrameRect(m_rect, DcBrush::Solid(Palette::kFrame));
        // The white line covers the frame's bottom edge, so the open item runs into the pop-up,
        // which TrackItem places at m_rect.bottom.
        const DcPen old = dc.SelectPen(DcPen{PS_SOLID, 1, kWhite});
        dc.MoveTo(m_rect.left + 1, m_rect.bottom - 1);
        dc.LineTo(m_rect.right - 1, m_rect.bottom - 1);
        dc.SelectPen(old);
    }
    if (m_strCaption.isEmpty())
        return;
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc.SetTextColor(Palette::kDarkBlue);
    dc.DrawText(m_strCaption, m_rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SetTextColor(oldColour);
    dc.SetBkMode(oldMode);
}

CExtMenuBar::CExtMenuBar(QWidget* parent) : QWidget(parent), m_hMenuFont(SystemLook::MenuFont())
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
}

CExtMenuBar::~CExtMenuBar()
{
    if (m_bTracking)
        qApp->removeEventFilter(this);
}

QSize CExtMenuBar::sizeHint() const { return QSize(0, kHeight); }
QSize CExtMenuBar::minimumSizeHint() const { return QSize(0, kHeight); }

QString CExtMenuBar::ServicePage() { return ProgramFolder() + '/' + QString::fromUtf8(kServicePage); }

bool CExtMenuBar::Create(QWidget* parent)
{
    if (!parent)
        return false;
    // setParent hides the widget, hence the show() at the end.
    if (parentWidget() != parent)
        setParent(parent);
    m_hMenuFont = SystemLook::MenuFont();
    m_hBkgnd = Palette::LoadSkin(QStringLiteral("Bkgnd_Menu.bmp"));

    QList<QAction*> entries;
    QList<QRect> rects;
    if (QMenuBar* system = MenuBarOf(parent)) {
        // The menu bar's own positions, laid out at the window's width.
        system->resize(std::max(parent->width(), system->sizeHint().width()), system->sizeHint().height());
        entries = system->actions();
        for (QAction* entry : entries)
            rects << system->actionGeometry(entry).translated(system->pos());
        // The entries outlive the menu bar they came from.
        for (QAction* entry : entries) {
            if (entry->parent() == system)
                entry->setParent(this);
            // setParent without flags would turn the pop-up into an ordinary child widget, so its
            // window flags are passed along.
            if (QMenu* popup = entry->menu(); popup && popup->parent() == system)
                popup->setParent(this, popup->windowFlags());
        }
        system->clear();
        system->hide();
        if (auto* frame = qobject_cast<QMainWindow*>(parent))
            frame->setMenuWidget(this);   // the old menu bar is deleted
        else if (parent->layout() && parent->layout()->menuBar() == system)
            parent->layout()->setMenuBar(this);
    } else if (auto* frame = qobject_cast<QMainWindow*>(parent)) {
        frame->setMenuWidget(this);
    }
    BuildItems(entries, rects);
    show();
    return true;
}

// rects runs parallel to entries; an entry past its end gets an empty rectangle. A menu bar
// rectangle with x 40, width 50 and height 19 becomes left 49, top 4, right 99, bottom 23; its y
// isn't used. m_nHot is reset because it indexes the items just replaced.
void CExtMenuBar::BuildItems(const QList<QAction*>& entries, const QList<QRect>& rects)
{
    m_arrBarItems.clear();
    m_hMenu = entries;
    for (int i = 0; i < entries.size(); ++i) {
        auto item = std::make_unique<CBarItem>();
        item->m_nIndex = i;
        item->m_pAction = entries[i];
        item->m_strCaption = entries[i]->text();
        const QRect r = i < rects.size() ? rects[i] : QRect();
        item->m_rect = CRect(r.x() + kItemShift, kItemTop, r.x() + r.width() + kItemShift, kItemTop + r.height());
        m_arrBarItems.push_back(std::move(item));
    }
    m_nItems = int(m_arrBarItems.size());
    m_nHot = -1;
    update();
}

int CExtMenuBar::HitTest(const CPoint& point) const
{
    for (const auto& item : m_arrBarItems)
        if (item->m_rect.PtInRect(point))
            return item->m_nIndex;
    return -1;
}

void CExtMenuBar::InvalidateItem(int i)
{
    if (i >= 0 && i < m_nItems)
        update(m_arrBarItems[std::size_t(i)]->m_rect.ToQRect());
}

// Callers update m_nHot themselves. The old item is set before the new, so when both are the same,
// as when a hot item is pressed, the new state wins. Indexes outside the items are ignored.
void CExtMenuBar::SetItemStates(bool menuMode, int oldIndex, int newIndex)
{
    auto set = [this](int i, int state) {
        if (i >= 0 && i < m_nItems) {
            m_arrBarItems[std::size_t(i)]->m_nState = state;
            InvalidateItem(i);
        }
    };
    if (menuMode) {
        if (newIndex == -1) {
            set(oldIndex, CBarItem::kOpen);
        } else {
            if (oldIndex != -1)
                set(oldIndex, CBarItem::kNormal);
            set(newIndex, CBarItem::kOpen);
        }
    } else {
        if (oldIndex != -1)
            set(oldIndex, CBarItem::kNormal);
        if (newIndex != -1)
            set(newIndex, CBarItem::kHot);
    }
}

void CExtMenuBar::DoPaint(Dc& dc) const
{
    const LOGFONT oldFont = dc.SelectFont(m_hMenuFont);
    if (!m_hBkgnd.isNull()) {
        // The picture's top-left corner, copied every 10 pixels across the bar.
        const QImage tile = m_hBkgnd.copy(0, 0, std::min(kBackgroundTile, m_hBkgnd.width()),
                                          std::min(kHeight, m_hBkgnd.height()));
        // A width of 25 gives tiles at x 0, 10 and 20; the widget clips what runs past its edge.
        for (int x = 0; x < width(); x += kBackgroundTile)
            dc.DrawImage(CRect(x, 0, x + tile.width(), tile.height()), tile);
    }
    for (const auto& item : m_arrBarItems)
        item->Draw(dc);
    dc.SelectFont(oldFont);
    DrawBarGripper(dc, height());
}

void CExtMenuBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Dc dc(painter);
    DoPaint(dc);
}

void CExtMenuBar::enterEvent(QEnterEvent*) { HookPopupMenus(); }

void CExtMenuBar::leaveEvent(QEvent*)
{
    if (m_bTracking)
        return;   // the pop-up took the mouse
    // Menu mode keeps its item when the mouse leaves, since the next move needs m_nHot to know
    // which pop-up to open.
    UnhookPopupMenus();
    if (!m_bMenuMode && m_nHot != -1) {
        SetItemStates(false, m_nHot, -1);
        m_nHot = -1;
    }
}

void CExtMenuBar::mouseMoveEvent(QMouseEvent* event)
{
    // Menu mode without an open pop-up follows a switch: OnMenuMessage has closed the old pop-up
    // and put the new item in m_nHot, and this move opens it.
    if (m_bMenuMode) {
        if (m_nHot != -1)
            TrackItem(m_nHot);
        return;
    }
    const int hit = HitTest(CPoint(event->position().toPoint().x(), event->position().toPoint().y()));
    if (hit != m_nHot) {
        SetItemStates(false, m_nHot, hit);
        m_nHot = hit;
    }
}

void CExtMenuBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    OnLButtonDown(CPoint(event->position().toPoint().x(), event->position().toPoint().y()));
}

// A double-click acts as a second press.
void CExtMenuBar::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void CExtMenuBar::OnLButtonDown(const CPoint& point)
{
    const int hit = HitTest(point);
    if (hit == -1 || m_bMenuMode)
        return;
    HookPopupMenus();
    m_bMenuMode = true;
    SetItemStates(true, m_nHot, hit);
    // Must be stored before TrackItem, whose exec doesn't return until the pop-up closes:
    // OnMenuMessage compares with m_nHot meanwhile.
    m_nHot = hit;
    TrackItem(hit);
}

void CExtMenuBar::TrackItem(int i)
{
    if (i < 0 || i >= m_nItems)
        return;
    CBarItem& item = *m_arrBarItems[std::size_t(i)];
    QMenu* popup = item.m_pAction ? item.m_pAction->menu() : nullptr;
    if (!popup) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(ServicePage()));
        m_bMenuMode = false;
        return;
    }
    CSkinPopupMenu skin;
    skin.Attach(popup, true);
    m_bTracking = true;
    // Cleared for this run. A move to another item sets it while exec runs, which tells the code
    // below to keep menu mode.
    m_bSwitching = false;
    qApp->installEventFilter(this);
    // A command run from the pop-up's event loop may destroy the bar; after that no member may be
    // touched.
    QPointer<CExtMenuBar> alive(this);
    // Commands go to the entries' own actions, as the window's menu would send them.
    popup->exec(mapToGlobal(QPoint(item.m_rect.left, item.m_rect.bottom)));
    if (!alive)
        return;
    qApp->removeEventFilter(this);
    m_bTracking = false;
    skin.Detach();
    // Closed otherwise than by moving to another item (a key, a choice, a
    // click): menu mode ends, or the next mouse move would open it again.
    if (!m_bSwitching) {
        m_bMenuMode = false;
        // A press on the open item has already made it hot, and a press off the items has made it
        // normal. What is left is an item still open, as after Escape.
        if (item.m_nState == CBarItem::kOpen) {
            SetItemStates(false, i, -1);
            m_nHot = -1;
        }
    }
}

// Closes the active pop-up until none is left, so submenus go too. One that refuses close() is
// hidden, and if it stays active even so, the loop ends rather than spin.
void CExtMenuBar::CancelMode()
{
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        if (QApplication::activePopupWidget() == popup) {
            popup->hide();
            if (QApplication::activePopupWidget() == popup)
                break;
        }
    }
}

bool CExtMenuBar::OnMenuMessage(QEvent::Type type, const CPoint& point)
{
    const int a = HitTest(point);
    switch (type) {
    case QEvent::MouseMove:
        m_bMenuMode = true;
        // With item 0 open and the mouse reaching item 2, item 0 turns normal, item 2 open and
        // m_nHot 2. TrackItem then returns with menu mode still on.
        if (a != -1 && a != m_nHot) {
            m_bSwitching = true;
            CancelMode();
            SetItemStates(true, m_nHot, a);
            m_nHot = a;
        }
        return false;
    case QEvent::MouseButtonPress:
        if (!rect().contains(point.ToQPoint()))
            UnhookPopupMenus();
        if (a == -1) {
            m_bMenuMode = false;
            SetItemStates(false, m_nHot, -1);
            m_nHot = -1;
            return false;   // the click closes the pop-up
        }
        if (a != m_nHot)
            return false;
        // A second press on the open item closes it. The item stays hot, as the mouse is over it,
        // and the press is swallowed so that the closed pop-up doesn't handle it as well.
        CancelMode();
        m_bMenuMode = false;
        m_arrBarItems[std::size_t(a)]->m_nState = CBarItem::kHot;
        InvalidateItem(a);
        return true;
    case QEvent::MouseButtonRelease:
        // The release of the click that opened the pop-up falls on its item and leaves menu mode
        // on; one over the pop-up or elsewhere ends it.
        if (a == -1) {
            if (IsPopupHookInstalled())
                UnhookPopupMenus();
            m_bMenuMode = false;
        }
        return false;
    default:
        return false;
    }
}

// The filter sits on the application and sees other objects' events too, so whatever isn't bound
// for a QMenu passes through.
bool CExtMenuBar::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_bTracking || !qobject_cast<QMenu*>(watched))
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    // A move carries no button of its own, so the test is for presses and releases: left ones
    // count, and right presses but not right releases.
    if (type != QEvent::MouseMove && mouse->button() != Qt::LeftButton
        && !(type == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton))
        return false;
    // The event's own position is relative to the pop-up, so the global one is mapped to the bar.
    const QPoint p = mapFromGlobal(mouse->globalPosition().toPoint());
    return OnMenuMessage(type, CPoint(p.x(), p.y()));
}
