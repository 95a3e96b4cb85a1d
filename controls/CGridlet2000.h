#pragma once
// The spreadsheet grid window every table of the program is built on: a
// table view over a GridModel, with sheet tabs below it. Its members keep
// the names, argument order and meanings the program's windows call; the
// grid's events are Qt signals with the same arguments in the same order.
//
// The members on cells, rows, sheets and the selection come from GridCells
// (window-free, so that a dialog's model can fill a grid without the window);
// positions, colours and fonts as GridCells says.
//
// Members that tuned the look of the component this grid stands in for, and
// whose effect no caller relies on, are accepted and do nothing; each says so.

#include "controls/grid/GridCells.h"
#include "controls/grid/GridPrint.h"
#include "platform/Geometry.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class GridView;
class QPrinter;
class QTabBar;

class CGridlet2000 : public QWidget, public GridCells, private GridObserver {
    Q_OBJECT
public:
    // Flags of AddPopupMenuItem.
    static constexpr int kMenuGrayed = 0x1;
    static constexpr int kMenuDisabled = 0x2;
    static constexpr int kMenuChecked = 0x8;
    static constexpr int kMenuSeparator = 0x800;
    // Place code of PopupMenuOpening over the sheet tabs (1 a row, 2 a column label).
    static constexpr int kPlaceSheetTabs = 5;

    explicit CGridlet2000(QWidget* parent = nullptr);
    ~CGridlet2000() override;

    // Places the grid in a parent window, as created by a window of the
    // program: its name, shown or hidden, rectangle and control id.
    bool Create(const QString& windowName, bool visible, const CRect& rect, QWidget* parent, int id);
    int ControlId() const { return m_id; }

    GridView* View() const { return m_view; }
    // Why the last OpenFile or SaveFile failed.
    QString LastFileError() const { return m_lastFileError; }
    // The last workbook read was cancelled with 取消 (LastFileError is empty).
    bool LastReadCancelled() const { return m_lastReadCancelled; }

    // --- Properties ---
    void SetFlagProp2(bool flag);          // look only: no effect
    void SetRedraw(bool redraw);           // repainting on or off
    bool IsRedrawOn() const;
    void SetIntProp4(int value);           // look only: no effect
    void SetColorProp8(COLORREF color);    // look only: no effect
    void SetColorProp9(COLORREF color);    // look only: no effect
    void SetColorProp10(COLORREF color);   // look only: no effect
    void SetColorProp11(COLORREF color);   // look only: no effect
    void SetFlagProp12(bool flag);         // look only: no effect
    void SetIntProp15(int value);          // look only: no effect
    void SetFlagProp16(bool flag);         // look only: no effect
    void SetFlagProp17(bool flag);         // look only: no effect
    bool GetFlagProp20() const { return m_flagProp20; }
    void SetFlagProp20(bool flag) { m_flagProp20 = flag; }  // kept for the caller to read back
    void SetFlagProp31(bool flag);         // look only: no effect
    void SetLocaleId(int lcid);            // the grid is always Chinese (2052): no effect

    // Options that no caller reads back: no effect here.
    void SetCellOption90(int col, int row, int sheet, int value);
    void SetCellOption579(int col, int row, int sheet, int value);

    // --- Current cell, selection, copy, paste, sort, fill ---
    // During CellEditEnd: the cell whose edit it reports (the selection may
    // already be elsewhere); false outside the notification.
    bool GetEditedCell(int* col, int* row) const;
    // 0 free blocks, 1 single cells, 2 whole rows.
    void SetSelectionMode(int n, int mode);
    void CopyRange(int col1, int row1, int col2, int row2);
    // Mode 0 everything, 2 values, 3 looks; the flags are accepted and unused.
    void PasteRange(int col, int row, int mode, int flag1, int flag2);
    void SortRange(int ascending, int keyCol, int col1, int row1, int col2, int row2);
    // Fills the selection from its edge: 1 down, 2 right, 4 up, 8 left.
    void SetOption289(int direction);
    // The series-fill dialog on the selection.
    void FillSeriesDlg();

    // --- Edit history ---
    void Undo();
    void Redo();
    void ResetUndo();
    int CanUndo() const;
    int CanRedo() const;
    void EnableUndo(int flag);

    // --- The document ---
    // 1 when the document was opened, 0 when not (LastFileError says why;
    // the grid then keeps its table). The password is not used.
    int OpenFile(const QString& path, const QString& password);
    // 1 when saved, 0 when not; the flag is accepted and unused.
    int SaveFile(const QString& path, int flag);
    QString GetFilePath() const;
    // Releases the open document: the path is forgotten, the table stays.
    void CloseFile();
    int IsModified() const;
    void SetModified(int flag);

    // --- Imports and exports (1 done, 0 not: LastFileError says why) ---
    // A workbook (.xls or .xlsx), one sheet per worksheet, replacing the grid;
    // a long read shows its progress with 取消.
    int ImportExcelFile(const QString& path);
    // Every sheet as an .xlsx workbook.
    int ExportExcelFile(const QString& path);
    int ExportHtmlFile(const QString& path);
    // A delimited text file into sheet 0, replacing the grid: separator kind
    // 0 tab, 1 space, 2 comma, 3 semicolon, 4 "|", 5 the other text; n is
    // accepted and unused (callers pass -1).
    int ImportTextFile(int separatorKind, const QString& otherSeparator, const QString& path, int n);
    // The grid's own file dialogs: the shown sheet as a text file, the grid
    // as an .xlsx workbook, a workbook read in. Failures are shown here.
    int SaveAsTextDlg();
    int SaveAsExcelDlg();
    int OpenExcelFileDlg();

    // --- Printing ---
    // Flag 1 asks for the printer first; 1 when printed, 0 when cancelled or
    // failed (LastFileError says why).
    int PrintSheet(int flag, int sheet);
    void PrintPreview(int flag, int sheet);
    void PageSetupDlg();
    // Tenths of a millimetre.
    void SetPrintMargins(int left, int top, int right, int bottom);
    // Title above the table, text on the left under it, page text under the
    // table ("&P" the page, "&S" the page count).
    void SetPrintHeaderFooter(const QString& title, const QString& left, const QString& page);
    const GridPrintSettings& PrintSettings() const { return m_printSettings; }
    // The printer the grid prints on, kept with its page set-up.
    QPrinter& Printer();
    // Print options that no caller relies on: no effect here.
    void SetPrintFlag139(int n);
    void SetPrintFlag145(int n, int sheet);
    void SetPrintFlag148(int n, int sheet);
    void SetPrintFlag152(int n, int sheet);

    // --- The right-click menu ---
    // Adds an item while PopupMenuOpening is being handled.
    void AddPopupMenuItem(int commandId, const QString& text, int flags);

    // --- Operations the program calls that have no effect here ---
    void InvokeOp117();
    void InvokeSheetOp120(int sheet);
    void InvokeOp164();
    void InvokeSheetOp244(int value);
    void InvokeOp265();
    void InvokeOp323(int a, int b);
    void SetSheetFlag232(int flag, int sheet);
    void SetSheetFlag234(int flag, int sheet);
    void SetSheetFlag236(int flag, int sheet);
    void SetSheetFlag240(int flag, int sheet);
    void SetSizeOption250(int a, int b, int c);
    void SetOption253(int a, int b);
    void SetOption288(int value);

Q_SIGNALS:
    // 11: a column label was clicked.
    void HeadingClick(int col, int row, int sheet);
    // 12: a right click on a cell; keys 1 shift, 2 control, 4 alt.
    void RightClick(int col, int row, int keys);
    // 13: a double click on a cell (column 0: a row label).
    void GridDblClick(int col, int row);
    // 15: the user ended editing the current cell with text (a date cell:
    // its day number as text); setting reject non-zero keeps the old value.
    void CellEditEnd(QString& text, int& reject);
    // 17: another sheet is shown.
    void CurrentSheetChanged(int oldSheet, int newSheet);
    // 23: another cell became current.
    void CurrentCellChanged(int oldCol, int oldRow, int newCol, int newRow);
    // 25: the right-click menu is being built (place 1 a row, 2 a column
    // label, 5 the sheet tabs); handlers add items with AddPopupMenuItem.
    void PopupMenuOpening(int col, int row, int place);
    // 26: an item of that menu was chosen.
    void PopupMenuCommand(int col, int row, int commandId);

private:
    struct MenuItem {
        int id = 0;
        QString text;
        int flags = 0;
    };

    // GridObserver
    void GridReset() override;
    void GridCurrentSheetChanged(int oldSheet, int newSheet) override;
    void GridCurrentCellChanged(int oldCol, int oldRow, int newCol, int newRow) override;

    void UpdateTabs();
    void OpenMenu(int col, int row, int place, const QPoint& globalPos);

    GridView* m_view = nullptr;   // child widget
    QTabBar* m_tabs = nullptr;    // child widget
    QList<MenuItem> m_menuItems;
    bool m_buildingMenu = false;
    bool m_syncingTabs = false;
    bool m_flagProp20 = false;
    int m_id = 0;
    QString m_lastFileError;
    bool m_lastReadCancelled = false;
    GridPrintSettings m_printSettings;
    std::unique_ptr<QPrinter> m_printer;
};
