#pragma once
// "票据查询": the print records of one bill on a grid under the window's
// default query, with day, month and year totals; reprint, void and unvoid,
// delete, remarks, imports, exports, the table's print, and the query's
// filter, sort and column order. Its menu and toolbar carry the commands; a
// thin face over CBillQueryModel. Enter and Esc close it without storing
// the column widths; "关闭" stores them first.

#include "controls/CExtDialog.h"
#include "records/CBillQueryModel.h"

#include <QMap>

class CExtMenuBar;
class CExtToolBar;
class CGridlet2000;
class QAction;
class QMenuBar;

class CBillQueryDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 365;
    static constexpr int kGridId = 1309;

    // Commands of the window's menu and toolbar.
    enum Command : int {
        ID_SELECT_BILL = 33009,
        ID_REPRINT = 33005,
        ID_PRINT_TABLE = 33006,
        ID_CLOSE = 32974,
        ID_EXPORT_EXCEL = 32969,
        ID_IMPORT_EXCEL = 32971,
        ID_EXPORT_DATABASE = 32972,
        ID_IMPORT_DATABASE = 32973,
        ID_IMPORT_3X = 33100,
        ID_DELETE_ROWS = 32976,
        ID_VOID = 33007,
        ID_UNVOID = 33008,
        ID_FILTER = 32979,
        ID_SORT = 32980,
        ID_COLUMN_ORDER = 32981,
        ID_CLOSE_ALT = 57634,
    };

    explicit CBillQueryDlg(const QString& billPath, QWidget* parent = nullptr);
    ~CBillQueryDlg() override;

    // Loads the records and shows the window maximised.
    void OnInitDialog();

    // Runs a command of the window; false for an id it does not know.
    bool OnCommand(int id);
    // The menu or toolbar action of a command (the toolbar's where it has one).
    QAction* Action(int id) const;
    QAction* MenuAction(int id) const;

    CBillQueryModel& Model() { return m_model; }
    CGridlet2000& Grid() const { return *m_grid; }
    CExtToolBar* ToolBar() const { return m_toolBar; }
    CExtMenuBar* MenuBar() const { return m_menuBar; }

    void OnSelectBill();
    void OnReprint();
    void OnClose();
    void OnExportDatabase();
    // "导入Excel..." and "导入数据库...": the rows the import dialog wrote into
    // the grid become records (right 64).
    void OnImportExcel();
    void OnImportDatabase();
    void OnImport3x();
    void OnFilter();
    void OnSort();
    void OnColumnOrder();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildMenu(QMenuBar* menu);
    void BuildToolBar();
    QAction* AddMenuItem(QMenu* menu, int id, const QString& text);
    void LoadRecords();
    void ReloadRecords();
    void OnDeleteRows();
    void OnVoid();
    void OnUnvoid();
    void OnCellEditEnd(QString& text, int& reject);

    CGridlet2000* m_grid;                 // children of the window
    CBillQueryModel m_model;              // works on m_grid
    CExtToolBar* m_toolBar = nullptr;
    CExtMenuBar* m_menuBar = nullptr;
    QMap<int, QAction*> m_menuActions;
    QMap<int, QAction*> m_toolActions;
    bool m_initialised = false;
};
