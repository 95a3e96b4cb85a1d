/*
 * Stores a kind and a text without asking for a repaint; each paint event draws them afresh
 * through Paint at the widget's current size.
 */
#include "controls/CBarcodeWnd.h"

#include "controls/Barcodes.h"

#include <QPainter>

CBarcodeWnd::CBarcodeWnd(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Barcode"));
}

void CBarcodeWnd::SetBarcode(int kind, const QString& text)
{
    m_nKind = kind;
    m_strText = text;
}

bool CBarcodeWnd::Paint(Dc& dc)
{
    return DrawBarcode(dc, m_nKind, m_strText, CRect(0, 0, width(), height()));
}

void CBarcodeWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Dc dc(painter);
    Paint(dc);
}
