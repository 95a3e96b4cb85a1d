#include "model/CImageWnd.h"

#include <QPainter>

#include <algorithm>

CImageWnd::CImageWnd(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Picture"));
}

void CImageWnd::SetBitmap(const QImage& bitmap)
{
    m_bitmap = bitmap;
    update();
}

CPoint CImageWnd::PicturePosition(int code, int W, int H, int w, int h)
{
    CPoint p;
    switch (code) {
    case 2:
    case 10: p = CPoint(W - w - 2, 0); break;
    case 4:
    case 12: p = CPoint(W / 2 - w / 2, 0); break;
    case 16: p = CPoint(0, H - h - 2); break;
    case 17: p = CPoint(0, H - h - 1); break;
    case 18: p = CPoint(W - w - 1, H - h - 1); break;
    case 20: p = CPoint(W / 2 - w / 2, H - h - 2); break;
    case 32:
    case 33: p = CPoint(0, H / 2 - h / 2); break;
    case 34: p = CPoint(W - w - 2, H / 2 - h / 2); break;
    case 36: p = CPoint(W / 2 - w / 2, H / 2 - h / 2); break;
    default: return CPoint(0, 0);
    }
    // A picture larger than the window starts just outside its corner.
    p.x = std::max(p.x, -1);
    p.y = std::max(p.y, -1);
    return p;
}

void CImageWnd::Paint(Dc& dc)
{
    if (m_bitmap.isNull())
        return;
    const int W = width(), H = height();
    const int w = m_bitmap.width(), h = m_bitmap.height();
    Dc memory(&m_bitmap);
    if (m_bStretch) {
        dc.DrawImage(CRect(-1, -1, -1 + W - 1, -1 + H - 1), m_bitmap);
        return;
    }
    if (m_bTile) {
        for (int i = 0; i <= W / w; ++i) {
            for (int j = 0; j <= H / h; ++j) {
                const int cx = std::min(w, W - i * w), cy = std::min(h, H - j * h);
                if (cx > 0 && cy > 0)
                    dc.BitBlt(i * w, j * h, cx, cy, memory, 0, 0);
            }
        }
        return;
    }
    const CPoint p = PicturePosition(m_nAlign, W, H, w, h);
    dc.BitBlt(p.x, p.y - 1, std::min(W, w), std::min(H, h), memory, 0, 0);
}

void CImageWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Dc dc(painter);
    Paint(dc);
}
