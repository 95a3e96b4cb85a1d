/*
 * Turns the skinned button into a check box that keeps its state in m_nCheck and does not use Qt's
 * own checkable state. The base class's DrawFace asks here for the strip offset, cuts out the box
 * and hands it back to be placed, then calls for the caption. Mouse and key releases change the
 * state before the base class handles them.
 */
#include "controls/CExtCheckBox.h"

#include "controls/SkinDrawing.h"
#include "platform/Dc.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {
constexpr int kCheckStates = 8;
constexpr int kCheckedOffset = 13;       // the checked image of each pair
constexpr int kHotOffset = 26;
constexpr int kPressedOffset = 52;
constexpr int kDisabledOffset = 78;
constexpr int kCaptionGap = 5;
constexpr COLORREF kDisabledText = RGB(128, 128, 128);
} // namespace

CExtCheckBox::CExtCheckBox(QWidget* parent)
    : CExtCheckBox(QString(), parent)
{
}

CExtCheckBox::CExtCheckBox(const QString& text, QWidget* parent)
    : CExtCheckBox(text, parent, QStringLiteral("checkbox.bmp"), false, true, BS_AUTOCHECKBOX)
{
}

CExtCheckBox::CExtCheckBox(const QString& text, QWidget* parent, const QString& skinFile, bool transparentDraw,
                           bool vertical, int origType)
    : CExtButton(text, parent, skinFile, kCheckStates, transparentDraw, vertical, origType)
{
    // Enter in a dialog goes to its default push button, never to a check box.
    setAutoDefault(false);
}

void CExtCheckBox::SetCheck(int check)
{
    // The value is stored as given, so 2 stays 2 and counts as checked. No signal is sent.
    m_nCheck = check;
    update();
}

void CExtCheckBox::Toggle()
{
    SetCheck(m_nCheck ? 0 : 1);
}

int CExtCheckBox::CaptionLeft() const
{
    // A strip 104 wide gives 104 / 8 + 5 = 18. Without a skin the width is 0 and the caption
    // starts at 5.
    return m_hSkin.width() / kCheckStates + kCaptionGap;
}

QSize CExtCheckBox::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    return QSize(CaptionLeft() + fm.horizontalAdvance(text()) + kCaptionGap,
                 std::max(kCheckBoxSize, fm.height()) + 2);
}

QSize CExtCheckBox::minimumSizeHint() const
{
    return sizeHint();
}

CPoint CExtCheckBox::GetStateImageOffset(int, int, int state) const
{
    // Checked and pressed gives 13 + 52 = 65, the sixth image of the strip.
    int x = m_nCheck ? kCheckedOffset : 0;
    switch (state) {
    case kStateHot: x += kHotOffset; break;
    case kStatePressed: x += kPressedOffset; break;
    case kStateDisabled: x += kDisabledOffset; break;
    default: break;
    }
    return CPoint(x, 0);
}

void CExtCheckBox::DrawCheckBox(Dc& dc, const CRect& rect, const QImage& box)
{
    // Centres the box vertically: in a height of 20 it runs from 3 to 16.
    const int top = (rect.Height() - kCheckBoxSize) / 2;
    dc.DrawImage(CRect(0, top, kCheckBoxSize, top + kCheckBoxSize), box);
}

void CExtCheckBox::DrawCaption(Dc& dc, const CRect& rect, int state)
{
    const QString caption = text();
    if (caption.isEmpty())
        return;
    CRect r = rect;
    r.left = CaptionLeft();
    dc.SelectFont(Skins::LogFontOf(font()));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(state == kStateDisabled ? kDisabledText : m_crText);
    dc.DrawText(caption, r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
}

bool CExtCheckBox::IsClickRelease(const QMouseEvent* event) const
{
    return event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && hasFocus();
}

bool CExtCheckBox::IsSpaceRelease(const QKeyEvent* event)
{
    // A held space bar sends repeated releases, and each would flip the state again without the
    // auto-repeat test.
    return event->key() == Qt::Key_Space && !event->isAutoRepeat();
}

void CExtCheckBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (IsClickRelease(event))
        Toggle();
    CExtButton::mouseReleaseEvent(event);
}

void CExtCheckBox::keyReleaseEvent(QKeyEvent* event)
{
    // Toggled first: whoever handles the click reads the new state.
    if (IsSpaceRelease(event))
        Toggle();
    CExtButton::keyReleaseEvent(event);
}
