/*
 * Shows a colour as a swatch and lets the user change it through a CColorPopup. OnClicked opens
 * the popup and connects its three signals; the handlers store the colour where needed and pass
 * the news on as the button's own signals. m_bPopupActive is set from the click until either end
 * signal, and paintEvent draws the button pressed meanwhile.
 */
#include "controls/CColorButton.h"

#include "controls/CColorPopup.h"
#include "controls/SkinDrawing.h"
#include "platform/Dc.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace {
constexpr int kEdge = 2;            // a 3-D edge's width
constexpr int kArrowWidth = 4;
constexpr int kArrowHalfHeight = 1;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kHintWidth = 48;
constexpr int kHintHeight = 22;
} // namespace

CColorButton::CColorButton(QWidget* parent)
    : QPushButton(parent),
      m_strDefaultText(QStringLiteral("缺省")),
      m_strCustomText(QStringLiteral("自定义"))
{
    // Keeps a dialog from treating this as its default button when Enter is pressed.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &CColorButton::OnClicked);
}

CColorButton::~CColorButton() = default;

QSize CColorButton::sizeHint() const
{
    return QSize(kHintWidth, kHintHeight);
}

CColorPopup* CColorButton::Popup() const
{
    return m_pPopup;
}

void CColorButton::SetColor(COLORREF color)
{
    // No signal is sent from here. repaint() draws before it returns, so the signals the popup
    // handlers emit afterwards find the new swatch on screen.
    m_crColour = color;
    if (isVisible())
        repaint();
}

void CColorButton::OnClicked()
{
    m_bPopupActive = true;
    CColorPopup* popup = CColorPopup::Open(mapToGlobal(QPoint(0, height())), m_crColour, this, m_strDefaultText,
                                           m_strCustomText);
    m_pPopup = popup;
    connect(popup, &CColorPopup::SelChange, this, &CColorButton::OnPopupSelChange);
    connect(popup, &CColorPopup::SelEndOk, this, &CColorButton::OnPopupSelEndOk);
    connect(popup, &CColorPopup::SelEndCancel, this, &CColorButton::OnPopupSelEndCancel);
    update();
    Q_EMIT DropDown(m_crColour);
}

void CColorButton::OnPopupSelChange(COLORREF color)
{
    // Without tracking the hot colour is only reported, and m_crColour stays as it was.
    if (m_bTrackSelection)
        SetColor(color);
    Q_EMIT SelChange(color);
}

void CColorButton::OnPopupSelEndOk(COLORREF color)
{
    // Read before SetColor overwrites it. With tracking on, m_crColour already follows the hot
    // cell, so picking that cell makes old equal to color and no further SelChange is sent.
    const COLORREF old = m_crColour;
    m_bPopupActive = false;
    SetColor(color);
    Q_EMIT CloseUp(color);
    Q_EMIT SelEndOk(color);
    if (color != old)
        Q_EMIT SelChange(color);
}

void CColorButton::OnPopupSelEndCancel(COLORREF color)
{
    m_bPopupActive = false;
    // The popup hands back the colour it opened with, which undoes whatever tracking changed.
    SetColor(color);
    Q_EMIT CloseUp(color);
    Q_EMIT SelEndCancel(color);
}

void CColorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // While the popup is open the button shows pressed and focused.
    const bool selected = isDown() || m_bPopupActive;
    const bool focused = hasFocus() || m_bPopupActive;

    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.state &= ~QStyle::State_HasFocus;
    if (selected)
        option.state |= QStyle::State_Sunken;
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);

    Dc dc(painter);
    CRect r = CRect::FromQRect(rect());
    r.DeflateRect(kEdge, kEdge);
    if (selected)
        r.OffsetRect(1, 1);
    if (focused)
        dc.DrawFocusRect(CRect(r.left, r.top, r.right - 1, r.bottom));
    r.DeflateRect(kEdge, kEdge);

    // The arrow at the right.
    const int arrowRight = r.right - kEdge / 2;
    const int middle = (r.top + r.bottom) / 2;
    const CRect arrow(arrowRight - kArrowWidth, middle - kArrowHalfHeight, arrowRight, middle + kArrowHalfHeight);
    DrawTriangle(dc, arrow, kTriangleDown,
                 isEnabled() ? kBlack : FromQColor(palette().color(QPalette::Disabled, QPalette::Text)));

    // An etched line between the swatch and the arrow.
    r.right = arrow.left - kEdge / 2;
    dc.FillSolidRect(CRect(r.right - 2, r.top, r.right - 1, r.bottom), FromQColor(palette().color(QPalette::Dark)));
    dc.FillSolidRect(CRect(r.right - 1, r.top, r.right, r.bottom), FromQColor(palette().color(QPalette::Light)));
    // In an unpressed 48 by 22 button r was 4,4 to 44,18, the arrow took 39,10 to 43,12 and the
    // line columns 36 and 37, so the swatch becomes 4,4 to 33,18.
    r.right -= 2 * kEdge + 1;

    if (isEnabled()) {
        dc.FillSolidRect(r, m_crColour == kDefaultColor ? m_crDefaultColour : m_crColour);
        dc.FrameRect(r, DcBrush::Solid(kBlack));
    }
}
