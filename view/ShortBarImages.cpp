#include "view/ShortBarImages.h"

#include <QPainter>
#include <QPixmap>

namespace {

// Bill images combine one of three shapes with one of thirteen colours, so
// that all 39 differ at a glance.
constexpr int kShapes = 3;
constexpr int kColours = kShortBarBillImages / kShapes;

QPixmap DrawImage(int image)
{
    QPixmap pixmap(kShortBarImageSize, kShortBarImageSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (image == 0) {
        // "自定义": a sheet with a pencil stroke.
        painter.setPen(QPen(QColor(60, 90, 140), 1.5));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(6.5, 4.5, 18, 23));
        painter.setPen(QPen(QColor(200, 120, 30), 3));
        painter.drawLine(QPointF(14, 22), QPointF(27, 9));
        return pixmap;
    }
    const int shape = (image - 1) / kColours;
    const QColor colour = QColor::fromHsv((image - 1) % kColours * 360 / kColours, 170, 210);
    painter.setPen(QPen(colour.darker(150), 1.5));
    painter.setBrush(colour);
    switch (shape) {
    case 0:  // a cheque: a long slip with two lines
        painter.drawRect(QRectF(2.5, 8.5, 27, 15));
        painter.setPen(QPen(Qt::white, 2));
        painter.drawLine(QPointF(6, 14), QPointF(22, 14));
        painter.drawLine(QPointF(6, 19), QPointF(16, 19));
        break;
    case 1:  // a form: an upright sheet with ruled lines
        painter.drawRect(QRectF(7.5, 3.5, 17, 25));
        painter.setPen(QPen(Qt::white, 2));
        for (int y = 10; y <= 22; y += 6)
            painter.drawLine(QPointF(11, y), QPointF(21, y));
        break;
    default:  // an envelope
        painter.drawRect(QRectF(3.5, 7.5, 25, 17));
        painter.setPen(QPen(Qt::white, 2));
        painter.drawLine(QPointF(5, 9), QPointF(16, 17));
        painter.drawLine(QPointF(16, 17), QPointF(27, 9));
        break;
    }
    return pixmap;
}

} // namespace

QIcon ShortBarImage(int image)
{
    if (image < 0 || image > kShortBarBillImages)
        return QIcon();
    return QIcon(DrawImage(image));
}
