#include "view/StyleIcons.h"

#include <QApplication>
#include <QHash>
#include <QPointer>

QIcon StyleIcon(QStyle::StandardPixmap sp)
{
    static QPointer<QStyle> cachedStyle;
    static QHash<int, QIcon> icons;
    QStyle* style = QApplication::style();
    if (cachedStyle != style) {
        icons.clear();
        cachedStyle = style;
    }
    const auto it = icons.constFind(int(sp));
    if (it != icons.constEnd())
        return *it;
    const QIcon icon = style->standardIcon(sp);
    icons.insert(int(sp), icon);
    return icon;
}
