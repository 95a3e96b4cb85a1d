#pragma once
// The bill query window's work on its grid, without the window: the print
// records of one template under the window's default query, with day, month
// and year totals, void marks and the editable remark column, and the
// commands that change records (void, unvoid, delete, remark, reprint) and
// the stored column widths. CBillQueryDlg is a thin face over it.
//
// Grid layout (sheet 0): row 0 the headings; the label of a record row holds
// the record's ID, a total row holds none, so every record operation leaves
// out rows whose ID is not above 0.

#include "records/RecordGrid.h"

#include <QDate>
#include <QString>
#include <QStringList>

class CChequeView;
class CGridlet2000;

class CBillQueryModel {
public:
    // The window's own rows of the saved-query tables.
    static constexpr int kUseWhere = 1;
    // The right to write remarks and to delete records.
    static constexpr int kEditRight = 64;
    // How a payment password stands in the grid.
    static const QString kPasswordMask;

    explicit CBillQueryModel(CGridlet2000& grid);

    const QString& BillPath() const { return m_billPath; }
    void SetBillPath(const QString& path) { m_billPath = path; }
    QString TemplateName() const;
    // The record table of the last load; empty before one succeeded.
    const QString& Table() const { return m_table; }
    QueryColumns& Columns() { return m_columns; }
    const QueryColumns& Columns() const { return m_columns; }
    CGridlet2000& Grid() const { return m_grid; }

    // Loads the records of the bill: the tables it lacks created, the shown
    // columns of the default query, the grid laid out and filled. False (with
    // the message shown) when the bill has no tables and none can be made;
    // the grid is then as it was. Nothing happens without a bill path.
    bool Load();
    // The record rows again under the query's current condition and order,
    // after the filter or the sort changed.
    void Reload();

    // The finishing steps of every fill: password masks, date totals, remark
    // editability, void marks and the borders.
    void FinishGrid();
    void InsertDateTotals();
    void SetRemarkEditability();
    void MarkVoidRows();
    void MaskPasswords();

    // The first grid column (from 1) headed text; 0 when none.
    int HeadingColumn(const QString& text) const;
    // The record ID in a row's label; 0 for a total row or any other row.
    int RecordId(int row) const;
    // The first and last selected rows, held to the data rows; false when the
    // selection holds none.
    bool SelectedRows(int& first, int& last) const;

    // A remark edited in the grid: stored as typed in the record of the row.
    // False when the position is no remark of a record, the user may not
    // edit remarks, or the statement failed (the grid then keeps the old text).
    bool SaveRemark(int col, int row, const QString& text);
    // "删除行": the right, the question, then each selected record; rows whose
    // record could not be deleted stay. The number of grid rows removed.
    int DeleteSelected();
    // "作废" (with its question) and "取消作废" on the selected records; the
    // register's cheque follows through ChequeBookLink. The number of records changed.
    int VoidSelected(bool ask = true);
    int UnvoidSelected();
    // "关闭": each shown column's width into the default query.
    void StoreColumnWidths();
    // After the column order changed: the total labels back into column 1.
    void RestoreTotalLabels();

    // "重新套打": fills the open bill from the first selected record and
    // prints it; only once the print reached the printer is the old record
    // deleted or voided, as the user chose. True when the window should close.
    bool Reprint();

    // The view's bill takes the values of a grid row (by part name).
    void FillBillFromRow(CChequeView& view, int row) const;

private:
    void PrepareGrid();
    void FillRows();
    void InsertTotal(int row, int kind, const QStringList& formulas);
    QString FormulaNames(int col, const std::vector<int>& rows, int after) const;
    int ChangeVoid(bool voided);
    bool IsStoredVoid(int id) const;
    void PaintRow(int row, bool voided);
    QDate RowDate(int col, int row) const;

    CGridlet2000& m_grid;
    QString m_billPath;
    QString m_table;
    QueryColumns m_columns;
    QStringList m_passwords;
};
