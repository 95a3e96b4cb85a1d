#pragma once
// The register of one bank account in a spreadsheet grid, without a window:
// headings from the register's display rows, one row per cheque (its ID in
// the hidden text of its label), a totals row, colours by state, and the
// steps of the window on the rows the grid has selected. The payment
// password never reaches the grid: its cells show a mask. It fills the grid's
// cells (GridCells), never its window, and shows no message: what went wrong
// is returned for the window to show.

#include "records/RecordGrid.h"
#include "core/SystemForms.h"

#include <QList>
#include <QString>

#include <optional>

class GridCells;

class CChequeBookModel {
public:
    static constexpr int kSheet = 0;
    // Grid columns by their place in the register's display rows.
    enum Column : int {
        kColTemplate = 1,
        kColNumber = 2,
        kColPayee = 3,
        kColAmount = 4,
        kColPurpose = 5,
        kColUseDate = 6,
        kColVerifyDate = 7,
        kColState = 8,
        kColReceiver = 9,
        kColLimit = 10,
        kColPassword = 11,
        kColRemark = 12,
        kColRemind = 13,
    };
    static const QString kTotals;       // "合计"
    static const QString kDefaultQuery; // "默认查询"

    explicit CChequeBookModel(GridCells& grid);

    // Reads the display columns and lays out the headings; false (and the
    // grid left without rows) when the register has no display rows.
    bool LoadColumns();
    const QueryColumns& Columns() const { return m_columns; }

    // The condition that picks the shown rows of an account: its saved filter.
    static CSql RowsCondition(int accountId);

    // Empties the rows, then (account above 0) reads the account's rows with
    // the totals row, colours and borders.
    void Load(int accountId);
    int AccountId() const { return m_accountId; }

    // Rows below the headings that are cheques (the totals row excluded).
    int ChequeRows() const;
    bool HasTotalsRow() const;
    void RemoveTotalsRow();
    void AddTotalsRow();
    // Colours of every row after a load (all read-only), or of one row after
    // a step (an unused row becomes editable but for its state).
    void ColourRows();
    void ColourRow(int row, bool afterStep);

    // The register's ID of a grid row; 0 for the headings and the totals row.
    int RowId(int row) const;
    int RowOfId(int id) const;
    // The selected cheque rows, first to last; empty when the selection does
    // not start on a cheque row.
    QList<int> SelectedRows() const;
    QList<int> SelectedIds() const;

    // Registers a run of new cheques of the account and shows them; the
    // number of cheques added.
    int AddCheques(const QString& templ, const QString& prefix, const QString& start, int count);
    // Reads the rows again from the register, keeping the selection; the
    // rows of these IDs get the colours of a step.
    void RefreshRows(const QList<int>& ids);
    // Removes the grid rows of these IDs.
    void RemoveRows(const QList<int>& ids);

    // A cell edited in the grid: written at once to its row. nullopt when
    // stored; else it cannot be stored (the grid then keeps the stored value)
    // and the text says why, empty when there is nothing to tell the user.
    std::optional<QString> SaveEditedCell(int col, int row, const QString& text);

    // Writes the grid's column widths to the display rows.
    void SaveColumnWidths();

    // Writes a grid row as a new cheque of the account (the listed grid
    // columns, the account, state taken from the grid); its new ID or -1.
    int InsertChequeRow(int row, const std::vector<std::int16_t>& gridColumns);
    // Writes the listed grid columns over the row's cheque; true when stored.
    bool UpdateChequeRow(int row, const std::vector<std::int16_t>& gridColumns);
    // Shows the mask in place of the password cells of rows first..last.
    void MaskPasswords(int first, int last);

    // The grid column of a display name; 0 when none.
    int ColumnOf(const QString& outerName) const;
    int StateColumn() const;
    QString CellText(int col, int row) const;
    void SetCellText(int col, int row, const QString& text);

private:
    void FillRow(int row, int id);
    void DrawBorders();

    GridCells& m_grid;
    QueryColumns m_columns;
    int m_accountId = -1;
};
