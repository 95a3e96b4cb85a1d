#pragma once
// "批量套打－<bill>": the stored rows of the open bill's record table in a
// grid, worked on as a batch. Every change the user makes here goes to the
// record table at once: a cell edit updates the record and column of the
// edited cell, "增加行" adds records, "删除行" removes them (a row leaves the
// grid only once its record is gone). A double-click on a row label copies
// the row into the open bill and closes the window with IDOK.
//
// The window's saved query is the default query of the batch grid. Payment
// passwords stay masked and read-only in the grid and never leave it through
// an export or a filter. Esc does not close the window; "关闭" stores the
// column widths, the caption's close button does not.

#include "controls/CExtDialog.h"
#include "records/RecordGrid.h"

#include <QHash>
#include <QString>
#include <QStringList>

class CChequeView;
class CExtMenuBar;
class CGridToolBar;
class CGridlet2000;
class QAction;

class CBatchPrintDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 339;
    static constexpr int kGridId = 1309;

    // Commands of the menu and the toolbar.
    static constexpr int ID_PRINT_ROWS = 32966;        // "批量套打"
    static constexpr int ID_CONTINUOUS_PRINT = 33072;  // "连续套打"
    static constexpr int ID_CLOSE_WINDOW = 32974;      // "关闭"
    static constexpr int ID_IMPORT_EXCEL = 32971;      // "导入Excel..."
    static constexpr int ID_EXPORT_EXCEL = 32969;      // "导出Excel..."
    static constexpr int ID_IMPORT_DATABASE = 32973;   // "导入数据库..."
    static constexpr int ID_EXPORT_DATABASE = 32972;   // "导出数据库..."
    static constexpr int ID_DELETE_ROWS = 32976;       // "删除行"
    static constexpr int ID_ADD_ROWS = 32977;          // "增加行"
    static constexpr int ID_FILTER = 32979;            // "过滤条件..."
    static constexpr int ID_SORT_ORDER = 32980;        // "排序方式..."
    static constexpr int ID_COLUMN_ORDER = 32981;      // "调整列顺序..."

    // view is the bill view whose bill a double-click fills (and that
    // prints); null takes the program's view.
    explicit CBatchPrintDlg(CChequeView* view = nullptr, QWidget* parent = nullptr);
    ~CBatchPrintDlg() override;

    // Set by the opener before DoModal.
    QString m_strTemplatePath;

    // Sets the window up (caption, bars, the full load) and runs it; IDOK
    // after a row-label double-click, IDCANCEL otherwise.
    int DoModal();
    // Caption, bars and the full load; run by DoModal, callable by tests.
    void OnInitDialog();

    // The full load: the tables completed where missing, the heading and the
    // rows of the default query.
    void LoadRecords();
    // After a filter or sort change: the rows again under the same heading.
    void ReloadRecords();

    void OnPrintRows();
    void OnContinuousPrint();
    void OnCloseWindow();
    void OnImportExcel();
    void OnExportExcel();
    void OnImportDatabase();
    void OnExportDatabase();
    void OnDeleteRows();
    void OnAddRows();
    // Inserts count empty rows before grid row start and stores each as a
    // new unprinted record (the rows stay unstored without a 已打印 column).
    void AddRows(int start, int count);
    // Stores grid rows firstRow..lastRow that an import wrote into columns
    // `written`: unprinted, 已作废 and 已记账 "是" or "否", a new row saved now
    // and added as a record (its status cells locked when lockInserted), an
    // overwritten row written over its record.
    void StoreImportedRows(const std::vector<std::int16_t>& written, int firstRow, int lastRow, bool overwrite,
                           bool lockInserted);
    void OnFilter();
    void OnSortOrder();
    void OnColumnOrder();
    // The grid's edit-ended notification for the cell being edited.
    void OnCellEdited(QString& text, int& reject);
    void OnRowDblClick(int col, int row);

    CGridlet2000& Grid() const { return *m_grid; }
    const QueryColumns& Columns() const { return m_columns; }
    QString RecordTable() const { return m_table; }
    CExtMenuBar* MenuBar() const { return m_menuBar; }
    CGridToolBar* ToolBar() const { return m_toolBar; }
    // The menu entry of a command (null when there is none).
    QAction* MenuAction(int id) const { return m_menuActions.value(id); }
    // The toolbar button of a command (null when there is none).
    QAction* ToolAction(int id) const { return m_toolActions.value(id); }

protected:
    void reject() override {}
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateBars();
    // The selected data rows (the heading never among them); false, told,
    // when the grid has no rows.
    bool ChooseRows(int& first, int& last) const;
    void RunCommand(int id);
    void ResetGrid();
    bool CompleteTables();
    void FinishLoad();
    void LockStatusCells(int row);
    void LockAllStatusCells();
    void MaskPasswords(int firstRow, int lastRow);
    void DrawBorders();
    void SetCellKinds(int row);
    // Entry of the query's columns for grid column col, -1 none.
    int EntryOfColumn(int col) const;
    // Grid column of a display name, -1 none.
    int ColumnOf(const QString& outerName) const;
    int RowId(int row) const;
    bool IsPasswordColumn(int col) const;
    CChequeView* View() const;

    CChequeView* m_view;
    QString m_table;
    QueryColumns m_columns;
    QStringList m_passwordParts;
    CGridlet2000* m_grid = nullptr;      // children of the window
    CExtMenuBar* m_menuBar = nullptr;
    CGridToolBar* m_toolBar = nullptr;
    QHash<int, QAction*> m_menuActions;
    QHash<int, QAction*> m_toolActions;
    bool m_initialised = false;
};
