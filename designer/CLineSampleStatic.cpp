/*
 * Paints from the public colour, width and kind fields at each paint event. Writing them does not
 * repaint by itself, and a kind other than line or rectangle shows plain white.
 */
#include "designer/CLineSampleStatic.h"

#include <QPainter>

CLineSampleStatic::CLineSampleStatic(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(80, 50);
}

void CLineSampleStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    QPen pen(ToQColor(m_crColor));
    pen.setWidth(m_nWidth);
    painter.setPen(pen);
    const QRect inner = rect().adjusted(kInset, kInset, -kInset, -kInset);
    if (m_nKind == kRectangle)
        painter.drawRect(inner);
    else if (m_nKind == kLine)
        painter.drawLine(inner.topLeft(), inner.bottomRight());
}
