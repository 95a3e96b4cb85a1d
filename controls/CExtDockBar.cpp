/*
 * Lays out child bars edge to edge in rows, for a horizontal or a vertical strip. m_arrBars holds
 * their order, with null bars as row breaks. CurrentSlots copies it and adds each bar's live
 * visibility, size and position; LayoutSlots computes places on that copy; CalcFixedLayout then
 * moves the widgets and stores the order with its new breaks. The size queries run the same layout
 * and discard the places. Docking, resizing and layout requests each lay the bars out again.
 */
#include "controls/CExtDockBar.h"

#include <QEvent>
#include <QPainter>

namespace {

constexpr int kStretchLength = 32767;

CSize Transposed(const CSize& s) { return CSize(s.cy, s.cx); }
// The rectangle (10,20)-(110,45) becomes (20,10)-(45,110); a second call restores it.
CRect Transposed(const CRect& r) { return CRect(r.top, r.left, r.bottom, r.right); }

} // namespace

CExtDockBar::CExtDockBar(QWidget* parent, bool horizontal) : QWidget(parent), m_bHorz(horizontal)
{
    // This first break sets up the rule that the list ends with one, which the insertion at end()
    // - 1 in DockControlBar relies on.
    m_arrBars.push_back(Slot{});
    setSizePolicy(horizontal ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                  horizontal ? QSizePolicy::Fixed : QSizePolicy::Expanding);
}

void CExtDockBar::DockControlBar(QWidget* bar, bool newRow)
{
    if (!bar)
        return;
    bar->setParent(this);
    // The list always ends with a row break: the bar goes before it.
    const bool lastRowEmpty = m_arrBars.size() < 2 || !m_arrBars[m_arrBars.size() - 2].bar;
    // From [A, break], a new row first gives [A, break, break], and the insertion below then makes
    // it [A, break, B, break]. An empty last row is reused.
    if (newRow && !lastRowEmpty)
        m_arrBars.push_back(Slot{});
    m_arrBars.insert(m_arrBars.end() - 1, Slot{bar});
    // setParent hides the widget, and the layout passes over hidden bars, so it must be shown
    // before CalcFixedLayout runs.
    bar->show();
    updateGeometry();
    CalcFixedLayout(true, m_bHorz);
}

std::vector<CExtDockBar::Slot> CExtDockBar::CurrentSlots() const
{
    std::vector<Slot> slots = m_arrBars;
    for (Slot& slot : slots) {
        if (!slot.bar)
            continue;
        // isHidden rather than !isVisible: a bar counts even while the window around it has not
        // been shown.
        slot.visible = !slot.bar->isHidden();
        const QSize hint = slot.bar->sizeHint();
        slot.size = CSize(hint.width(), hint.height());
        slot.current = CRect::FromQRect(slot.bar->geometry());
    }
    return slots;
}

CSize CExtDockBar::Available() const
{
    if (width() > 0 && height() > 0)
        return CSize(width(), height());
    if (parentWidget())
        return CSize(parentWidget()->width(), parentWidget()->height());
    return CSize(width(), height());
}

CSize CExtDockBar::LayoutSlots(std::vector<Slot>& slots, CSize available, bool horizontal, bool stretch)
{
    // A vertical dock bar is the horizontal one with x and y exchanged.
    if (!horizontal) {
        for (Slot& slot : slots) {
            slot.size = Transposed(slot.size);
            slot.current = Transposed(slot.current);
        }
        const CSize size = LayoutSlots(slots, Transposed(available), true, stretch);
        for (Slot& slot : slots) {
            slot.size = Transposed(slot.size);
            slot.current = Transposed(slot.current);
            slot.placed = Transposed(slot.placed);
        }
        return Transposed(size);
    }

    // Stretching starts the length at kStretchLength, so the result is at least that long,
    // whatever the rows take.
    CSize fixed(stretch ? kStretchLength : 0, 0);
    CPoint p(0, 0);
    int rowDepth = 0;
    bool wrapping = false;
    // A row's depth is added only when its break is reached, so a list without a closing break
    // would lose its last row.
    if (slots.empty() || slots.back().bar)
        slots.push_back(Slot{});
    for (std::size_t pos = 0; pos < slots.size(); ++pos) {
        if (slots[pos].bar && slots[pos].visible) {
            Slot& slot = slots[pos];
            CRect r(p, slot.size);
            if (slot.current.left > r.left)
                r.OffsetRect(slot.current.left - r.left, 0);   // a bar keeps a place further right
            if (r.right > available.cx) {
                // Pulls an overhanging bar back to the far edge, but not over its neighbour. With
                // 300 available, a bar 100 wide at 250 moves to 200; if the previous bar ends at
                // 220, it goes to 220 and overhangs.
                const int x = std::max(available.cx - slot.size.cx, p.x);
                r.OffsetRect(x - r.left, 0);
            }
            if (wrapping) {
                wrapping = false;
                r.OffsetRect(-r.left, 0);
            } else if (r.left >= available.cx && pos > 0 && slots[pos - 1].bar) {
                // Wholly beyond the available width: a new row begins here.
                slots.insert(slots.begin() + std::ptrdiff_t(pos), Slot{});
                // The new break now stands at pos, and the test below closes the row in this same
                // pass. The bar returns at pos + 1, where wrapping forces it to x 0. The insertion
                // may have moved the vector's storage, so slot must not be used from here on.
                wrapping = true;
            }
            if (!wrapping) {
                slot.placed = r;
                p.x = r.right;
                rowDepth = std::max(rowDepth, slot.size.cy);
            }
        }
        // Repeated breaks and rows of hidden bars have no depth and take no space.
        if (!slots[pos].bar && rowDepth != 0) {
            fixed.cx = std::max(fixed.cx, p.x);
            p.y += rowDepth;
            fixed.cy = std::max(fixed.cy, p.y);
            p.x = 0;
            rowDepth = 0;
        }
    }
    return fixed;
}

CSize CExtDockBar::CalcFixedLayout(bool stretch, bool horizontal)
{
    std::vector<Slot> slots = CurrentSlots();
    const CSize size = LayoutSlots(slots, Available(), horizontal, stretch);
    for (const Slot& slot : slots)
        if (slot.bar && slot.visible && CRect::FromQRect(slot.bar->geometry()) != slot.placed)
            slot.bar->setGeometry(slot.placed.ToQRect());
    // Keep the row breaks the layout inserted.
    m_arrBars.clear();
    // Only the bar is kept; CurrentSlots reads the other fields anew each time.
    for (const Slot& slot : slots)
        m_arrBars.push_back(Slot{slot.bar});
    return size;
}

int CExtDockBar::heightForWidth(int width) const
{
    std::vector<Slot> slots = CurrentSlots();
    // Always horizontal, matching hasHeightForWidth, which is true only for a horizontal dock bar.
    return LayoutSlots(slots, CSize(width, height()), true, false).cy;
}

QSize CExtDockBar::sizeHint() const
{
    std::vector<Slot> slots = CurrentSlots();
    const CSize size = LayoutSlots(slots, Available(), m_bHorz, false);
    return QSize(size.cx, size.cy);
}

// The length may shrink to nothing, but the depth of the rows is held.
QSize CExtDockBar::minimumSizeHint() const { return m_bHorz ? QSize(0, sizeHint().height()) : QSize(sizeHint().width(), 0); }

void CExtDockBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(kBackground));
}

void CExtDockBar::resizeEvent(QResizeEvent*) { CalcFixedLayout(true, m_bHorz); }

bool CExtDockBar::event(QEvent* event)
{
    // Qt posts this when a child's size hint or visibility changes.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        CalcFixedLayout(true, m_bHorz);
    }
    return QWidget::event(event);
}
