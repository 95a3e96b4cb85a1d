#pragma once
// The order of the sorted list boxes of the user and account-set dialogs:
// Chinese collation (pinyin), Latin letters without case. The dialogs keep
// their names in this order so a list index is a list-box row.

#include <QString>
#include <QStringList>

bool ListBoxLess(const QString& a, const QString& b);
QStringList SortedForListBox(QStringList names);
// Inserts the name at its sorted place and returns that index.
int InsertSortedForListBox(QStringList& names, const QString& name);
