#pragma once
// The bill query window's work on its grid, without the window: the print
// records of one template under the window's default query, with day, month
// and year totals, void marks and the editable remark column, and the
// commands that change records (void, unvoid, delete, remark, reprint) and
// the stored column widths. CBillQueryDlg is a thin face over it: the model
// fills the grid's cells (GridCells), never its window, and shows no message;
// it returns what went wrong, and says what the window is to ask.
//
// Grid layout (sheet 0): row 0 the headings; the label of a record row holds
// the record's ID, a total row holds none, so every record operation leaves
// out rows whose ID is not above 0.

#include "records/RecordGrid.h"
#include "core/SystemForms.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class GridCells;

class CBillQueryModel {
public:
    // The window's own rows of the saved-query tables.
    static constexpr int kUseWhere = 1;
    // The right to write remarks and to delete records.
    static constexpr int kEditRight = 64;
    // How a payment password stands in the grid.
    // What the window asks before a void, and before a reprint (是 deletes
    // the old record, 否 voids it).
    static const QString kVoidQuestion;
    static const QString kReprintQuestion;
    // Refusals the window shows as a warning, and the reprint that did not
    // reach the printer, which it shows as information.
    static const QString kNoDeleteRight;
    static const QString kNotPrinted;

    explicit CBillQueryModel(GridCells& grid);

    const QString& BillPath() const { return m_billPath; }
    void SetBillPath(const QString& path) { m_billPath = path; }
    QString TemplateName() const;
    // The record table of the last load; empty before one succeeded.
    const QString& Table() const { return m_table; }
    QueryColumns& Columns() { return m_columns; }
    const QueryColumns& Columns() const { return m_columns; }
    GridCells& Grid() const { return m_grid; }

    // Loads the records of the bill: the tables it lacks created, the shown
    // columns of the default query, the grid laid out and filled: nullopt.
    // Else the grid is as it was and the text says why: the bill has no
    // tables and none can be made, or (empty text) there is no bill path.
    std::optional<QString> Load();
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
    // "删除行": the refusal when the user may not delete; else the question
    // for the selected rows (nullopt when none is selected); then, once the
    // user agreed, each selected record is deleted: rows whose record could
    // not be deleted stay. The number of grid rows removed.
    std::optional<QString> DeleteRefusal() const;
    std::optional<QString> DeleteQuestion() const;
    int DeleteSelected();
    // "作废" (once the user agreed to kVoidQuestion) and "取消作废" on the
    // selected records; the register's cheque follows through
    // ChequeBookLink. The number of records changed. Unvoiding is refused
    // (UnvoidRefusal says why) while a selected record is not void.
    int VoidSelected();
    std::optional<QString> UnvoidRefusal() const;
    int UnvoidSelected();
    // "关闭": each shown column's width into the default query.
    void StoreColumnWidths();
    // After the column order changed: the total labels back into column 1.
    void RestoreTotalLabels();

    // "重新套打": why the first selected record cannot be printed again in
    // the bill open in the main window (empty text: no bill or no records to
    // say it of); nullopt when it can. Then, with the user's answer to
    // kReprintQuestion, Reprint fills the open bill from that record and
    // prints it; only once the print reached the printer is the old record
    // deleted, or selected alone for the window to void. nullopt when it was
    // printed (the window then closes); else what stopped it (empty text:
    // the bill could not be put in fill mode).
    enum class OldRecord { Delete, Void };
    std::optional<QString> ReprintRefusal() const;
    std::optional<QString> Reprint(OldRecord old);

    // The headings of the bill's payment passwords, masked in the grid.
    const QStringList& PasswordHeadings() const { return m_passwords; }

private:
    void PrepareGrid();
    void FillRows();
    void InsertTotal(int row, int kind, const QStringList& formulas);
    QString FormulaNames(int col, const std::vector<int>& rows, int after) const;
    int ChangeVoid(bool voided);
    bool IsStoredVoid(int id) const;
    void PaintRow(int row, bool voided);
    QDate RowDate(int col, int row) const;

    GridCells& m_grid;
    QString m_billPath;
    QString m_table;
    QueryColumns m_columns;
    QStringList m_passwords;
};
