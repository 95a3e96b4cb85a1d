#pragma once
// Small helpers of the customer-data choosers: the lists of the account
// set, and whole-text look-ups in a combo box.

#include <QString>
#include <QStringList>

class QComboBox;
class GridModel;

// The titles of the account set's customer-data lists (the .gdl files of
// 客户资料 whose names are safe), sorted.
QStringList CustomerDataListNames();

// The first entry equal to text as a whole, ignoring case; -1 when none is.
int FindWholeEntry(const QComboBox& combo, const QString& text);
// Selects that entry; false (and nothing changed) when there is none.
bool SelectWholeEntry(QComboBox& combo, const QString& text);

// The data column (from 1) whose row-0 title equals text as a whole,
// ignoring case; -1 when none does.
int FindTitledColumn(const GridModel& grid, const QString& text);
