#include "printing/FeedPictures.h"

#include <QPainter>
#include <QWidget>

namespace {

constexpr int kCursorSize = 32;
constexpr int kLensRadius = 8;

constexpr int kFeedPictureWidth = 120;
constexpr int kFeedPictureHeight = 90;

} // namespace

QCursor MagnifierCursor()
{
    QPixmap pixmap(kCursorSize, kCursorSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(kMagnifierHotSpot, kMagnifierHotSpot);
    // The handle, dark with a light rim so it shows on any background.
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 16), QPointF(26, 26));
    p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 16), QPointF(26, 26));
    // The lens.
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawEllipse(centre, kLensRadius, kLensRadius);
    // The plus sign.
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(QPointF(kMagnifierHotSpot - 4, kMagnifierHotSpot), QPointF(kMagnifierHotSpot + 4, kMagnifierHotSpot));
    p.drawLine(QPointF(kMagnifierHotSpot, kMagnifierHotSpot - 4), QPointF(kMagnifierHotSpot, kMagnifierHotSpot + 4));
    p.end();
    return QCursor(pixmap, kMagnifierHotSpot, kMagnifierHotSpot);
}

QPixmap GenericFeedPicture(bool sideways)
{
    QPixmap pixmap(kFeedPictureWidth, kFeedPictureHeight);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The printer's body and its paper slot.
    p.setPen(QPen(QColor(80, 80, 80), 1.5));
    p.setBrush(QColor(210, 214, 220));
    p.drawRoundedRect(QRectF(10, 50, 100, 32), 4, 4);
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(QRectF(20, 50, 80, 4));
    // The form above the slot: tall for upright feed, wide for sideways.
    const QRectF form = sideways ? QRectF(22, 22, 76, 30) : QRectF(42, 6, 36, 46);
    p.setBrush(QColor(250, 240, 200));
    p.drawRect(form);
    // Lines of text show which way up the form goes in.
    p.setPen(QPen(QColor(150, 120, 60), 1));
    if (sideways) {
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(form.left() + 6 + i * 9, form.top() + 5), QPointF(form.left() + 6 + i * 9, form.bottom() - 5));
    } else {
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(form.left() + 5, form.top() + 8 + i * 9), QPointF(form.right() - 5, form.top() + 8 + i * 9));
    }
    // The arrow of the feed.
    p.setPen(QPen(QColor(200, 40, 40), 2));
    p.drawLine(QPointF(104, 12), QPointF(104, 40));
    p.drawLine(QPointF(104, 40), QPointF(100, 34));
    p.drawLine(QPointF(104, 40), QPointF(108, 34));
    p.end();
    return pixmap;
}

void ApplyHoverCursor(std::initializer_list<QWidget*> pictures, bool hover)
{
    for (QWidget* picture : pictures) {
        if (!picture)
            continue;
        if (hover)
            picture->setCursor(MagnifierCursor());
        else
            picture->unsetCursor();
    }
}
