/*
 * Fills and searches choosers by whole text, ignoring case, so "ab" finds "AB" but not "ABC"; the
 * searches go from the front and the first match wins.
 */
#include "presetdata/CustomerDataChoosers.h"

#include "controls/grid/GridModel.h"
#include "view/CustomerDataLists.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>

QStringList CustomerDataListNames()
{
    QStringList names;
    const QFileInfoList files =
        QDir(CustomerDataFolder()).entryInfoList({QStringLiteral("*") + kCustomerDataExtension}, QDir::Files);
    for (const QFileInfo& file : files)
        if (IsSafeListName(file.completeBaseName()))
            names << file.completeBaseName();
    names.sort(Qt::CaseInsensitive);
    return names;
}

int FindWholeEntry(const QComboBox& combo, const QString& text)
{
    for (int i = 0; i < combo.count(); ++i)
        if (combo.itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool SelectWholeEntry(QComboBox& combo, const QString& text)
{
    const int index = FindWholeEntry(combo, text);
    // Returns before setCurrentIndex, because passing -1 would clear the combo's present
    // selection.
    if (index < 0)
        return false;
    combo.setCurrentIndex(index);
    return true;
}

int FindTitledColumn(const GridModel& grid, const QString& text)
{
    // Column 0 is left out: with four columns, 1 to 3 are searched.
    for (int c = 1; c < grid.Cols(0); ++c)
        if (grid.CellText(c, 0, 0).compare(text, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}
