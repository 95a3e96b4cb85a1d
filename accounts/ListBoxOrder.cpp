#include "accounts/ListBoxOrder.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace {
const QCollator& Collator()
{
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Chinese, QLocale::China));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}
} // namespace

bool ListBoxLess(const QString& a, const QString& b)
{
    const int order = Collator().compare(a, b);
    // Names the collation cannot tell apart still get one fixed order.
    return order != 0 ? order < 0 : a < b;
}

QStringList SortedForListBox(QStringList names)
{
    std::stable_sort(names.begin(), names.end(), ListBoxLess);
    return names;
}

int InsertSortedForListBox(QStringList& names, const QString& name)
{
    const auto at = std::upper_bound(names.begin(), names.end(), name, ListBoxLess);
    const int index = int(at - names.begin());
    names.insert(index, name);
    return index;
}
