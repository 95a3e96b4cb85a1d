#pragma once
// The working data of the account query "账户查询": for one bank account, the
// print records of every bill assigned to it are copied into the working
// table AcctChe and shown in a grid grouped by bill, with a subtotal per run
// of one bill and a grand total. Selected rows are posted into the journal
// (BookOfAccount) and their source records marked "已记账".
//
// Window-free apart from the grid it fills: CAccountQueryDlg is a thin face
// over it. The grid's columns are the shown columns of the window's saved
// query (UseWhere 2, "默认查询") of AcctChe.

#include "records/RecordGrid.h"
#include "records/SavedQueries.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class CChequeTypeList;
class GridCells;

// What a row of the grid gives a journal entry.
struct AccountQueryEntry {
    int recordId = 0;  // the source record's ID; 0 for subtotal and total rows
    QDate date;        // the print date's day; invalid when the row has none
    QString billName;
    QString number;
    QString purpose;
    QString counterParty;
    double debit = 0.0;
    double credit = 0.0;
    bool shownPosted = false;  // "已记账" reads "是" in the grid
};

// The journal entry dialog as the journal registers it: shows the entry for
// the account, writes one BookOfAccount row and returns true on OK.
struct JournalEntryRequest {
    int accountId = 0;
    int bookType = 1;  // bank
    QDate date;
    QString settlementNumber;
    QString summary;
    QString counterParty;
    double debit = 0.0;
    double credit = 0.0;
};
using JournalEntryDialog = std::function<bool(const JournalEntryRequest&)>;
void SetJournalEntryDialog(JournalEntryDialog dialog);
const JournalEntryDialog& GetJournalEntryDialog();

// What a posting without prompts did.
struct PostingResult {
    int posted = 0;
    int alreadyPosted = 0;  // passed over: posted before
    int undated = 0;        // passed over: no print date to post on
    bool failed = false;    // a statement failed: nothing was posted
    QString error;
};

class CAccountQueryModel {
public:
    static constexpr int kUseWhere = kUseAccountQuery;
    static constexpr int kBankBook = 1;

    explicit CAccountQueryModel(GridCells& grid);

    // The shown columns of the saved query and the grid's heading row.
    void LoadColumns();
    QueryColumns& Columns() { return m_columns; }
    const QueryColumns& Columns() const { return m_columns; }

    int AccountId() const { return m_accountId; }
    const QString& AccountName() const { return m_accountName; }
    const QStringList& BillNames() const { return m_billNames; }
    void SetAccount(int accountId, const QString& accountName, const QStringList& billNames);

    // Empties AcctChe, copies the records of every registered bill of the
    // account into it and fills the grid from it: the rows copied, and why
    // a bill's records could not be read, for the window to tell.
    RowsDone Gather();
    // Copies the records of one bill into AcctChe: the rows copied, or the
    // reason its records could not be read.
    RowsDone CopyBillRecords(const QString& billName, const QString& bankAccount);
    // The grid again from the rows AcctChe holds, under the saved filter and order.
    void Refill();
    void MarkPostedRows();
    void InsertSubtotals();

    // The grid column of a shown column, -1 when it is not shown.
    int GridColumn(const QString& outerName) const;
    AccountQueryEntry ReadEntry(int row) const;
    // True when the source record of the row is marked posted in its record table.
    bool IsSourcePosted(const AccountQueryEntry& entry) const;

    // Posts rows first to last without asking: subtotals, totals, rows posted
    // before and rows without a date are passed over; the journal rows and
    // the marks are written in one transaction, so a failure posts nothing.
    PostingResult PostRows(int first, int last, const CChequeTypeList& types);
    // Posts one row through the entry dialog; the dialog's journal row and the
    // marks stand or fall together. nullopt when posted; else the text says
    // why not ("标记已记账失败…"; empty: the dialog was cancelled or nothing
    // could be begun).
    std::optional<QString> PostRowWithDialog(int row, const JournalEntryDialog& dialog);

    // Stores the widths of the shown columns in the saved query.
    void SaveColumnWidths();

private:
    bool MarkSourcePosted(const AccountQueryEntry& entry);
    void ShowRowPosted(int row);
    void SetRowBackground(int row, int firstCol, unsigned color);
    void InsertSubtotal(int at, int from, const QString& billName);
    void InsertGrandTotal(int at, const std::vector<int>& subtotalRows);
    void ClearRows();
    void DrawBorders();

    GridCells& m_grid;
    QueryColumns m_columns;
    int m_accountId = 0;
    QString m_accountName;
    QStringList m_billNames;
};

// A table name proposed from an account name for the export: characters
// other than letters, digits and "_" become "_".
QString SafeTableName(const QString& name);
