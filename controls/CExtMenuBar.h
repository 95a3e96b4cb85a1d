#pragma once
// A menu bar drawn on the skin: it takes over the menu bar of its parent
// window, shows the top-level captions on "Skins/Bkgnd_Menu.bmp", follows the
// mouse over them and opens their pop-ups with skinned entries. While the
// mouse is over the bar (and while one of its pop-ups is open) the pop-up
// hook is installed, so the pop-ups get the skin's border.

#include "platform/Geometry.h"

#include <QAction>
#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class Dc;
class QMenu;
class QMenuBar;

// The dotted grip at the left of a bar: for y = 6, 10, 14, ... while
// y < height - 5, a white 2 x 2 square at (5, y) and a dark-blue one at (4, y - 1).
void DrawBarGripper(Dc& dc, int height);

// One top-level item of the bar.
struct CBarItem {
    static constexpr int kNormal = 0;
    static constexpr int kHot = 1;
    static constexpr int kOpen = 16;

    int m_nIndex = 0;
    QString m_strCaption;
    CRect m_rect;               // in bar coordinates
    int m_nState = kNormal;
    QPointer<QAction> m_pAction;  // the menu bar's entry; its menu is the pop-up

    void Draw(Dc& dc) const;
};

class CExtMenuBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 25;
    static constexpr int kFixedWidth = 32767;
    static constexpr int kItemShift = 9;    // the captions sit right of the grip
    static constexpr int kItemTop = 4;
    static constexpr int kBackgroundTile = 10;

    explicit CExtMenuBar(QWidget* parent = nullptr);
    ~CExtMenuBar() override;

    // Takes over the menu bar of parent (a main window's menu widget or a menu
    // bar child): its entries become the bar's items at the positions the
    // menu bar gave them, moved 9 pixels right and placed at y 4, and the
    // menu bar leaves the window; in a main window the bar takes its place.
    // A parent without a menu bar gives a bar without items.
    bool Create(QWidget* parent);

    // The bar is as wide as it is given and 25 pixels high.
    CSize CalcFixedLayout() const { return CSize(kFixedWidth, kHeight); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Items from entries and the menu bar's rectangles of them (owner coordinates).
    void BuildItems(const QList<QAction*>& entries, const QList<QRect>& rects);
    const std::vector<std::unique_ptr<CBarItem>>& Items() const { return m_arrBarItems; }
    // The item under a point in bar coordinates, -1 none.
    int HitTest(const CPoint& point) const;
    // Sets the states of two items as menu mode asks and repaints them.
    void SetItemStates(bool menuMode, int oldIndex, int newIndex);
    // Opens item i: its pop-up with skinned entries below it, or, for an item
    // without one, the service providers' page of the program folder.
    void TrackItem(int i);
    // A mouse message bound for an open pop-up, at a point in bar coordinates;
    // true swallows it.
    bool OnMenuMessage(QEvent::Type type, const CPoint& point);

    void DoPaint(Dc& dc) const;

    int HotItem() const { return m_nHot; }
    bool IsMenuMode() const { return m_bMenuMode; }
    // The page a top-level item without a pop-up opens.
    static QString ServicePage();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnLButtonDown(const CPoint& point);
    void CancelMode();
    void InvalidateItem(int i);

    LOGFONT m_hMenuFont;
    int m_nItems = 0;
    int m_nHot = -1;
    QList<QAction*> m_hMenu;
    std::vector<std::unique_ptr<CBarItem>> m_arrBarItems;
    bool m_bMenuMode = false;
    bool m_bTracking = false;       // a pop-up of the bar is open
    bool m_bSwitching = false;      // the open pop-up was closed to open another item's
    QImage m_hBkgnd;
};
