#include "journal/AccountImages.h"

#include "journal/AccountTreeModel.h"

#include <QPainter>
#include <QPixmap>

namespace {
constexpr int kSize = 16;

QPixmap Draw(int image)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (image) {
    case kImageAccount:  // a ledger
        p.setPen(QColor(40, 60, 120));
        p.setBrush(QColor(90, 130, 200));
        p.drawRect(3, 1, 10, 13);
        p.setPen(Qt::white);
        p.drawLine(5, 5, 11, 5);
        p.drawLine(5, 8, 11, 8);
        break;
    case kImageBankGroup:  // a banknote
        p.setPen(QColor(30, 100, 40));
        p.setBrush(QColor(120, 190, 120));
        p.drawRect(1, 4, 14, 8);
        p.drawEllipse(QPointF(8, 8), 2, 2);
        break;
    case kImageCashGroup:  // a coin
        p.setPen(QColor(150, 110, 0));
        p.setBrush(QColor(240, 200, 60));
        p.drawEllipse(QPointF(8, 8), 6, 6);
        break;
    case kImageNotEnabled:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 30, 30));
        p.drawEllipse(QPointF(8, 8), 4, 4);
        break;
    default:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 180, 30));
        p.drawEllipse(QPointF(8, 8), 4, 4);
        break;
    }
    return pixmap;
}
} // namespace

QIcon AccountImageIcon(int image) { return QIcon(Draw(image)); }
