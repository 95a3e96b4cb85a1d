#include "model/CTextStatic.h"

#include "core/DrawHelpers.h"

#include <QPainter>

namespace {
constexpr int kDefaultFontHeight = 18;
} // namespace

CTextStatic::CTextStatic(QWidget* parent, int controlId) : QWidget(parent), m_nControlId(controlId)
{
    m_lf = LOGFONT{};
    m_lf.lfHeight = kDefaultFontHeight;
    m_lf.lfWeight = 0;
}

void CTextStatic::SetBkColor(COLORREF colour)
{
    m_crBk = colour;
    update();
}

void CTextStatic::SetDrawFormat(unsigned format)
{
    m_nFormat = format;
    update();
}

void CTextStatic::SetVerticalAlign(unsigned align)
{
    if (align <= kAlignBottom)
        m_nVertAlign = align;
}

void CTextStatic::SetWindowText(const QString& text)
{
    m_strText = text;
    update();
}

void CTextStatic::Paint(Dc& dc)
{
    const CRect client(0, 0, width(), height());
    PaintBackgroundAndText(dc, client);
    PaintBorder(dc, client);
}

void CTextStatic::PaintBackgroundAndText(Dc& dc, const CRect& c)
{
    if (m_bTransparent) {
        dc.SetBkMode(TRANSPARENT);
    } else {
        const DcPen oldPen = dc.SelectPen(StockPen(NULL_PEN));
        const DcBrush oldBrush = dc.SelectBrush(DcBrush::Solid(m_crBk));
        dc.Rectangle(c.left, c.top, c.right + 1, c.bottom + 1);
        dc.SelectBrush(oldBrush);
        dc.SelectPen(oldPen);
        dc.SetBkColor(m_crBk);
    }
    const LOGFONT oldFont = dc.SelectFont(m_lf);

    if (m_bSpread) {
        DrawSpacedText(dc, c.left, c.top, c.right, c.bottom, m_strText);
    } else {
        m_nFormat |= DT_NOPREFIX;
        CRect r = c;
        dc.DrawText(m_strText, r, m_nFormat | DT_CALCRECT);
        const int freeHeight = c.Height() - r.Height();
        if (freeHeight >= 1) {
            if (m_nVertAlign == kAlignMiddle)
                r.OffsetRect(0, freeHeight / 2);
            else if (m_nVertAlign == kAlignBottom)
                r.OffsetRect(0, freeHeight);
        } else {
            r.top = c.top;
            r.bottom = c.bottom;
        }
        const int freeWidth = c.Width() - r.Width();
        if (freeWidth >= 1) {
            if (m_nFormat & DT_CENTER)
                r.OffsetRect(freeWidth / 2, 0);
            else if (m_nFormat & DT_RIGHT)
                r.OffsetRect(freeWidth, 0);
        } else {
            r.left = c.left;
            r.right = c.right;
        }
        dc.DrawText(m_strText, r, m_nFormat);
    }
    dc.SelectFont(oldFont);
}

void CTextStatic::PaintBorder(Dc& dc, const CRect& c)
{
    if (!m_bBorder)
        return;
    // The last row and column inside the window: its right and bottom edges
    // lie outside it and would never show.
    const int right = c.right - 1;
    const int bottom = c.bottom - 1;
    const CPoint outline[] = {{c.left, c.top}, {right, c.top}, {right, bottom}, {c.left, bottom}, {c.left, c.top}};
    dc.Polyline(outline);
}

void CTextStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Dc dc(painter);
    Paint(dc);
}
