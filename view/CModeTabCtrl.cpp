#include "view/CModeTabCtrl.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>

namespace {

constexpr int kIconSize = 16;

// A small picture per mode: a pencil, a printed sheet, a stack of sheets, a
// magnifier.
QIcon ModeIcon(int mode)
{
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(12, 59, 111);
    p.setPen(QPen(ink, 1.2));
    switch (mode) {
    case 0:
        p.setBrush(QColor(250, 210, 90));
        p.drawPolygon(QPolygonF({QPointF(3, 13), QPointF(4, 10), QPointF(11, 3), QPointF(13, 5), QPointF(6, 12)}));
        break;
    case 1:
        p.setBrush(Qt::white);
        p.drawRect(3, 2, 10, 12);
        p.drawLine(5, 6, 11, 6);
        p.drawLine(5, 9, 11, 9);
        break;
    case 2:
        p.setBrush(Qt::white);
        p.drawRect(5, 1, 9, 10);
        p.drawRect(3, 3, 9, 10);
        p.drawRect(1, 5, 9, 10);
        break;
    default:
        p.setBrush(QColor(200, 230, 255));
        p.drawEllipse(2, 2, 8, 8);
        p.drawLine(9, 9, 14, 14);
        break;
    }
    return QIcon(pixmap);
}

} // namespace

CModeTabCtrl::CModeTabCtrl(QWidget* parent) : QTabBar(parent)
{
    setObjectName(QStringLiteral("CModeTabCtrl"));
    setShape(QTabBar::RoundedSouth);
    setExpanding(false);
    setDrawBase(false);
    setIconSize(QSize(kIconSize, kIconSize));
    QFont tabFont(QStringLiteral("宋体"));
    tabFont.setPixelSize(kFontPixelHeight);
    setFont(tabFont);
    const QString texts[] = {QStringLiteral("模板设计"), QStringLiteral("票据套打"), QStringLiteral("批量套打"),
                             QStringLiteral("记录查询")};
    for (int mode = 0; mode < 4; ++mode)
        addTab(ModeIcon(mode), texts[mode]);
    setCurrentIndex(1);
    connect(this, &QTabBar::currentChanged, this, &CModeTabCtrl::ModeChosen);
}

void CModeTabCtrl::SelectMode(int mode)
{
    if (mode < 0 || mode >= count())
        return;
    const QSignalBlocker quiet(this);
    setCurrentIndex(mode);
}

QSize CModeTabCtrl::tabSizeHint(int) const { return QSize(kTabWidth, kTabHeight); }
