#pragma once
// Draws the entries of one pop-up menu in the skin's colours: white entries
// beside a light-blue strip, an orange highlight, an orange check box with a
// white tick. Attached to a QMenu as its style for as long as the pop-up is
// shown; the entry records live exactly as long.

#include "platform/Geometry.h"

#include <QPointer>
#include <QProxyStyle>

#include <vector>

class Dc;
class QAction;
class QMenu;

// One entry of a skinned pop-up.
struct SkinMenuItem {
    static constexpr int kMaxText = 255;
    int m_nCommandId = 0;     // 0 for a separator
    QString m_strText;        // at most kMaxText characters
    COLORREF m_crSelectedBg = RGB(252, 165, 36);
    COLORREF m_crNormalBg = RGB(255, 255, 255);
    COLORREF m_crText = RGB(0, 0, 0);
};

class CSkinPopupMenu : public QProxyStyle {
public:
    static constexpr int kItemHeight = 22;
    static constexpr int kSeparatorHeight = 6;
    static constexpr int kStripWidth = 22;
    static constexpr int kSeparatorLineLeft = 28;
    static constexpr int kTextGap = 6;           // text starts this far right of the strip's square
    static constexpr int kTickOffset = 7;

    CSkinPopupMenu();
    ~CSkinPopupMenu() override;
    CSkinPopupMenu(const CSkinPopupMenu&) = delete;
    CSkinPopupMenu& operator=(const CSkinPopupMenu&) = delete;

    // Takes the pop-up over: one record per entry, this object its style;
    // subMenus does the same for every pop-up below it.
    void Attach(QMenu* menu, bool subMenus = false);
    // Gives every pop-up back its own style and frees the records.
    void Detach();

    const SkinMenuItem* FindItem(const QAction* action) const;
    // The command of an entry: its own, for a pop-up entry the first command
    // found by descending through first entries.
    static int CommandOf(const QAction* action);

    static CSize MeasureItem(Dc& dc, const SkinMenuItem& item, bool separator);
    static void DrawItem(Dc& dc, const CRect& r, const SkinMenuItem& item, bool separator, bool selected,
                         bool disabled, bool checked);

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;

private:
    struct Taken {
        QPointer<QMenu> menu;
        QPointer<QStyle> oldStyle;
        bool hadOwnStyle = false;
    };
    std::vector<Taken> m_menus;
    std::vector<std::pair<const QAction*, SkinMenuItem>> m_items;
};
