#include "controls/CSkinPopupMenu.h"

#include "controls/CIconMenu.h"
#include "controls/Palette.h"
#include "controls/SystemLook.h"
#include "platform/Dc.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>

namespace {

constexpr int kMenuFrame = 3;   // the pop-up's frame: a blue line and two white ones
const COLORREF kWhite = RGB(255, 255, 255);

} // namespace

CSkinPopupMenu::CSkinPopupMenu() = default;

CSkinPopupMenu::~CSkinPopupMenu() { Detach(); }

int CSkinPopupMenu::CommandOf(const QAction* action)
{
    while (action && action->menu()) {
        const QList<QAction*> actions = action->menu()->actions();
        if (actions.isEmpty())
            return 0;
        action = actions.first();
    }
    return action && !action->isSeparator() ? action->data().toInt() : 0;
}

void CSkinPopupMenu::Attach(QMenu* menu, bool subMenus)
{
    if (!menu)
        return;
    for (const QAction* action : menu->actions()) {
        SkinMenuItem item;
        if (!action->isSeparator()) {
            item.m_nCommandId = CommandOf(action);
            item.m_strText = action->text().left(SkinMenuItem::kMaxText);
        }
        m_items.emplace_back(action, item);
        if (subMenus && action->menu())
            Attach(action->menu(), true);
    }
    m_menus.push_back(Taken{menu, menu->style(), menu->style() != QApplication::style()});
    menu->setStyle(this);
}

void CSkinPopupMenu::Detach()
{
    for (const Taken& taken : m_menus)
        if (taken.menu)
            taken.menu->setStyle(taken.hadOwnStyle ? taken.oldStyle.data() : nullptr);
    m_menus.clear();
    m_items.clear();
}

const SkinMenuItem* CSkinPopupMenu::FindItem(const QAction* action) const
{
    for (const auto& [a, item] : m_items)
        if (a == action)
            return &item;
    return nullptr;
}

CSize CSkinPopupMenu::MeasureItem(Dc& dc, const SkinMenuItem& item, bool separator)
{
    if (separator)
        return CSize(0, kSeparatorHeight);
    return CSize(dc.GetTextExtent(item.m_strText).cx + kStripWidth, kItemHeight);
}

void CSkinPopupMenu::DrawItem(Dc& dc, const CRect& r, const SkinMenuItem& item, bool separator, bool selected,
                              bool disabled, bool checked)
{
    const CRect strip(r.left, r.top, r.left + kStripWidth, r.bottom);
    auto drawCheck = [&] {
        const DcPen oldPen = dc.SelectPen(DcPen{PS_SOLID, 1, kWhite});
        const DcBrush oldBrush = dc.SelectBrush(DcBrush::Solid(Palette::kOrange));
        dc.Rectangle(r.left + 1, r.top + 1, r.left + r.Height() - 1, r.bottom - 1);
        dc.SelectPen(oldPen);
        dc.SelectBrush(oldBrush);
        CIconMenu::DrawTick(dc, r.left + kTickOffset, r.top + kTickOffset, kWhite);
    };

    COLORREF textColour = item.m_crText;
    if (disabled) {
        dc.FillSolidRect(r, item.m_crNormalBg);
        dc.FillSolidRect(strip, Palette::kLightBlue);
        textColour = Palette::kDisabledText;
    } else if (selected) {
        if (separator)
            return;
        dc.FillSolidRect(r, item.m_crSelectedBg);
        if (checked)
            drawCheck();
        textColour = kWhite;
    } else {
        dc.FillSolidRect(r, item.m_crNormalBg);
        dc.FillSolidRect(strip, Palette::kLightBlue);
        if (checked)
            drawCheck();
        if (separator) {
            const int y = r.top + r.Height() / 2;
            dc.FillSolidRect(CRect(r.left + kSeparatorLineLeft, y, r.right, y + 1), Palette::kLightBlue);
            return;
        }
    }
    if (separator || item.m_strText.isEmpty())
        return;
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(textColour);
    dc.DrawText(item.m_strText, CRect(r.left + r.Height() + kTextGap, r.top, r.right, r.bottom),
                DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    dc.SetBkMode(oldMode);
}

QSize CSkinPopupMenu::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                       const QWidget* widget) const
{
    const auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuItem || !mi)
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    SkinMenuItem item;
    item.m_strText = mi->text.left(SkinMenuItem::kMaxText);
    Dc& dc = Dc::ScreenDc();
    const LOGFONT old = dc.SelectFont(SystemLook::MenuFont());
    const CSize s = MeasureItem(dc, item, mi->menuItemType == QStyleOptionMenuItem::Separator);
    dc.SelectFont(old);
    // The desktop widens an owner-drawn entry by a check mark's width.
    return QSize(s.cx + SystemLook::GetSystemMetrics(SystemLook::SM_CXMENUCHECK) - 1, s.cy);
}

void CSkinPopupMenu::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    const auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    const auto* menu = qobject_cast<const QMenu*>(widget);
    if (element != CE_MenuItem || !mi || !menu) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QAction* action = menu->actionAt(mi->rect.center());
    SkinMenuItem fallback;
    fallback.m_strText = mi->text;
    const SkinMenuItem* item = FindItem(action);
    const bool separator = mi->menuItemType == QStyleOptionMenuItem::Separator;
    {
        Dc dc(*painter);
        dc.SelectFont(SystemLook::MenuFont());
        DrawItem(dc, CRect::FromQRect(mi->rect), item ? *item : fallback, separator,
                 (mi->state & State_Selected) != 0, !(mi->state & State_Enabled), mi->checked);
    }
    if (mi->menuItemType == QStyleOptionMenuItem::SubMenu) {
        // The desktop marks an entry that opens a pop-up with an arrow.
        QStyleOption arrow(*option);
        const int side = mi->rect.height() / 2;
        arrow.rect = QRect(mi->rect.right() - side, mi->rect.top() + side / 2, side, side);
        QProxyStyle::drawPrimitive(PE_IndicatorArrowRight, &arrow, painter, widget);
    }
}

void CSkinPopupMenu::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const
{
    if (element == PE_PanelMenu) {
        painter->fillRect(option->rect, Qt::white);
        return;
    }
    if (element == PE_FrameMenu) {
        // White under the frame; the pop-up hook draws the blue outline on it.
        painter->save();
        painter->setPen(Qt::white);
        painter->setBrush(Qt::NoBrush);
        for (int i = 0; i < kMenuFrame; ++i)
            painter->drawRect(option->rect.adjusted(i, i, -i - 1, -i - 1));
        painter->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

int CSkinPopupMenu::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_MenuPanelWidth: return kMenuFrame;
    case PM_MenuHMargin:
    case PM_MenuVMargin: return 0;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}
