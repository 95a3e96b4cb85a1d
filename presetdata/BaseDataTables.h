#pragma once
// The base data tables (partners, departments, claimants, project names,
// cash-flow items, journal summaries) as IndexTable lists them, read into and
// saved from a grid: row 0 the field names, column 0 each row's ID, columns
// 1 onward the other fields, rows 1 onward the records in ID order.
//
// Saving rewrites the table in one transaction: either every grid row is
// stored or the table stays as it was. A row without an ID (added in the
// grid) gets a new one from the database.

#include <QString>
#include <QStringList>

class CGridlet2000;

// The names the partners import hands to the base data dialog.
extern QStringList theImportedNames;

namespace BaseData {

// The display name of the cash-flow items, edited elsewhere.
inline const QString kCashTableName = QStringLiteral("资金性质表");

struct Result {
    bool ok = false;
    QString error;  // for the user, when not ok
};

// The display names of IndexTable in ID order.
QStringList DisplayNames(QString* error = nullptr);
// The table a display name stands for (matched whole, ignoring case);
// empty when IndexTable has no such row.
QString TableOf(const QString& displayName);

// Reads the table into the grid; on failure the grid is left as it was.
Result ReadTable(const QString& table, CGridlet2000& grid);
// Rewrites the table from the grid in one transaction.
Result SaveTable(const QString& table, const CGridlet2000& grid);
// Deletes the records of grid rows row1 to row2 by their IDs and removes
// those rows from the grid; a row whose record could not be deleted stays
// (the first failure is returned). Rows without an ID are only removed.
Result DeleteRows(const QString& table, CGridlet2000& grid, int row1, int row2);
// Appends each name (up to the first empty one) that column 1 of the rows
// present before the call does not hold already, ignoring case; returns how
// many rows were added.
int AppendNames(CGridlet2000& grid, const QStringList& names);

} // namespace BaseData
