#pragma once
// "预置数据管理": lists the customer-data lists of the account set and edits
// one at a time in the grid (rows, columns, column names, sorting, import
// and export). Changes reach the list's file only by "保存" or by answering
// 是 to the save question; no change is dropped without that question.

#include "controls/CExtDialog.h"
#include "platform/Geometry.h"

#include <QString>

class CExtButton;
class CExtGroupBox;
class CGridlet2000;
class QListWidget;
class QListWidgetItem;

class CPresetDataDlg : public CExtDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 164;
    // Controls, by their numbers.
    static constexpr int IDC_LIST = 1004;
    static constexpr int IDC_ADD_LIST = 1094;
    static constexpr int IDC_DELETE_LIST = 1023;
    static constexpr int IDC_GRID = 1096;
    static constexpr int IDC_ADD_COLUMN = 1101;
    static constexpr int IDC_DELETE_COLUMN = 1102;
    static constexpr int IDC_RENAME_COLUMN = 1107;
    static constexpr int IDC_ADD_ROW = 1097;
    static constexpr int IDC_DELETE_ROWS = 1105;
    static constexpr int IDC_SORT = 1098;
    static constexpr int IDC_EXPORT = 1099;
    static constexpr int IDC_IMPORT = 1100;
    static constexpr int IDC_SAVE = 1103;
    // The name cells of the data columns.
    static constexpr COLORREF kNameCellColor = RGB(255, 255, 225);

    explicit CPresetDataDlg(QWidget* parent = nullptr);
    ~CPresetDataDlg() override;

    int DoModal();
    void OnInitDialog();

    // The list box entries.
    void OnSelectEntry();
    // Opens the list of an entry (a double click); false when it stayed on
    // the open list (the user cancelled, or the document could not be read).
    bool OpenList(const QString& name);
    void OnAddList();
    void OnDeleteList();
    void OnAddColumn();
    void OnDeleteColumns();
    void OnRenameColumn();
    void OnAddRow();
    void OnDeleteRows();
    void OnSort();
    // Saves the open list; false (and the reason shown) when it failed.
    bool OnSave();
    void OnImport();
    void OnExport();
    // "退出": asks about unsaved changes; 取消 keeps the dialog open.
    void OnExit();
    void reject() override;

    // The commands of the menu under the buttons (PresetImportExport.h).
    void RunImport(int command);
    void RunExport(int command);

    const QString& CurrentList() const { return m_strCurrent; }
    int SortDirection() const { return m_nSortDirection; }
    bool IsLocked() const { return m_bLocked; }
    QListWidget& ListBox() const { return *m_list; }
    CGridlet2000& Grid() const { return *m_grid; }
    CExtGroupBox& GroupBox() const { return *m_group; }
    CExtButton* Button(int id) const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The save question before the open list is left: true to go on (saved
    // or dropped), false to stay.
    bool ConfirmLeave();
    // Empties the grid to one row and one column, unchanged, without a file.
    void ResetGrid();
    // Colours the name cells and makes the data cells text.
    void FormatList();
    void SetTextType(int col1, int row1, int col2, int row2);
    void EnableListButtons(bool enable);
    void ApplyLock(bool locked);
    void ShowCaption();
    QString ListPathOf(const QString& name) const;

    QString m_strCurrent;
    int m_nSortDirection = 1;
    bool m_bLocked = false;
    bool m_initialised = false;
    QListWidget* m_list = nullptr;  // children of the dialog
    CGridlet2000* m_grid = nullptr;
    CExtGroupBox* m_group = nullptr;
    CExtButton* m_addList = nullptr;
    CExtButton* m_deleteList = nullptr;
    QList<std::pair<int, CExtButton*>> m_buttons;
};
