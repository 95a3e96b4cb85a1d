/*
 * Draws a captioned rounded frame around child controls and leaves the background inside it
 * untouched. The frame goes first and the caption second, because the caption's opaque background
 * has to cover the line where the two meet. SetText repaints only the band that FrameBand
 * computes.
 */
#include "controls/CExtGroupBox.h"

#include "controls/Palette.h"
#include "controls/SkinDrawing.h"
#include "platform/Dc.h"

#include <QPainter>

CExtGroupBox::CExtGroupBox(QWidget* parent)
    : CExtGroupBox(QString(), parent)
{
}

CExtGroupBox::CExtGroupBox(const QString& text, QWidget* parent)
    : QWidget(parent),
      m_crFrame(Palette::kFrame),
      m_strText(text)
{
    setContentsMargins(kBandInset.left, kBandInset.top, kBandInset.right, kBandInset.bottom);
}

CExtGroupBox::~CExtGroupBox() = default;

QRegion CExtGroupBox::FrameBand() const
{
    const QRect client = rect();
    // The inset is the one used for the contents margins, so controls placed by a layout lie
    // outside the band.
    const QRect interior = client.adjusted(kBandInset.left, kBandInset.top, -kBandInset.right, -kBandInset.bottom);
    return QRegion(client).subtracted(QRegion(interior));
}

void CExtGroupBox::SetText(const QString& text)
{
    // A null string keeps the old caption, while an empty one that is not null removes it.
    if (text.isNull())
        return;
    m_strText = text;
    // The interior and the controls in it are not repainted.
    repaint(FrameBand());
}

void CExtGroupBox::DrawGroupFrame(Dc& dc, const CRect& client) const
{
    if (m_nFrameStyle != kFrameStyleRounded)
        return;
    const DcPen oldPen = dc.SelectPen(DcPen{PS_SOLID, 1, m_crFrame});
    // A hollow brush stops RoundRect from filling the interior.
    const DcBrush oldBrush = dc.SelectBrush(DcBrush::Hollow());
    dc.RoundRect(client.left + kFrameInset.left, client.top + kFrameInset.top, client.right - kFrameInset.right,
                 client.bottom - kFrameInset.bottom, kCornerEllipse, kCornerEllipse);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

void CExtGroupBox::DrawGroupCaption(Dc& dc, const CRect& client) const
{
    if (m_strText.isEmpty())
        return;
    dc.SelectFont(Skins::LogFontOf(font()));
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(m_crTextBk);
    dc.SetTextColor(m_crText);
    const CPoint origin = m_bCaptionAtEdge ? CPoint(client.left, client.top) : kCaptionOrigin;
    // The added spaces widen the opaque background, leaving a gap between the text and the frame
    // line on either side.
    dc.DrawText(QLatin1Char(' ') + m_strText + QLatin1Char(' '), CRect(origin.x, origin.y, client.right, client.bottom),
                DT_SINGLELINE);
}

void CExtGroupBox::paintEvent(QPaintEvent*)
{
    // Nothing is erased: the dialog's background shows inside the frame.
    QPainter painter(this);
    Dc dc(painter);
    const CRect client = CRect::FromQRect(rect());
    DrawGroupFrame(dc, client);
    DrawGroupCaption(dc, client);
}
