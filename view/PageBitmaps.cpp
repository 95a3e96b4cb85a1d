#include "view/PageBitmaps.h"

#include "core/Scaling.h"
#include "model/CFormDoc.h"

#include <QPainter>

CRect PageBitmaps::PageRect(int pageWidth, int pageHeight, double zoom)
{
    RECT r{0, 0, int(pageWidth * zoom), int(pageHeight * zoom)};
    ScaleRectToScreen(r);
    return CRect(r);
}

void PageBitmaps::DrawGridDots(QImage& image, const CRect& rect, COLORREF color, int xStep, int yStep, double zoom)
{
    const double factor = zoom * kScreenUnitsPerTemplateUnit;
    if (xStep <= 0 || yStep <= 0 || factor <= 0)
        return;
    const QRgb rgb = qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
    for (int ty = 0;; ty += yStep) {
        const int y = rect.top + ScalePoint(0, ty, factor).y;
        if (y >= rect.bottom)
            break;
        for (int tx = 0;; tx += xStep) {
            const int x = rect.left + ScalePoint(tx, 0, factor).x;
            if (x >= rect.right)
                break;
            if (image.valid(x, y))
                image.setPixel(x, y, rgb);
        }
    }
}

void PageBitmaps::Build(const CFormDoc& doc, double zoom)
{
    const CRect page = PageRect(doc.m_nPageWidth, doc.m_nPageHeight, zoom);
    const QSize size(std::max(page.Width(), 0), std::max(page.Height(), 0));
    QImage plain(size, QImage::Format_RGB32);
    const COLORREF bk = doc.m_crBackground;
    plain.fill(QColor(GetRValue(bk), GetGValue(bk), GetBValue(bk)));
    if (doc.GetBackground() && !size.isEmpty()) {
        const QImage picture = doc.GetBackground()->ToImage();
        if (!picture.isNull()) {
            QPainter painter(&plain);
            painter.drawImage(QRect(QPoint(0, 0), size), picture);
        }
    }
    m_page = std::move(plain);
    m_zoom = zoom;
    m_pageGrid = QImage();
    m_gridMade = false;
    ++m_builds;
}

const QImage& PageBitmaps::PageGrid() const
{
    if (!m_gridMade) {
        m_pageGrid = m_page.copy();
        DrawGridDots(m_pageGrid, CRect(0, 0, m_page.width(), m_page.height()), kGridColor, kGridStep, kGridStep,
                     m_zoom);
        m_gridMade = true;
    }
    return m_pageGrid;
}
