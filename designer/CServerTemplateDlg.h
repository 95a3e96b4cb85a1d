#pragma once
// "模板下载": the templates on the template server in a grid, the current
// account set's or, with "显示所有模板", every account set's; "确定" hands the
// IDs of the selected rows to the caller in m_arrIds.

#include "controls/CExtDialog.h"
#include "designer/ServerTemplateListModel.h"

#include <QList>

class CExtButton;
class CExtCheckBox;
class CGridlet2000;
class CSqlServerConnection;

class CServerTemplateDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 483;
    static constexpr int IDC_GRID = 1309;
    static constexpr int IDC_SHOW_ALL = 1012;

    // Grid columns (column 0 is the row labels).
    static constexpr int kColName = 1;
    static constexpr int kColDate = 2;
    static constexpr int kColHost = 3;
    static constexpr int kColId = 4;
    static constexpr int kColumnCount = 5;

    // The connection stays the caller's; the dialog lists from it at once.
    explicit CServerTemplateDlg(CSqlServerConnection& connection, QWidget* parent = nullptr);
    ~CServerTemplateDlg() override;

    // Lists the templates again as the check box says; a server failure is
    // shown and leaves the list empty.
    void FillList();
    void OnShowAll();
    // The grid's move to another place (its last two arguments the new column and row).
    void OnGridClick(int oldCol, int oldRow, int newCol, int newRow);
    // The selected rows' IDs into m_arrIds, then closes with OK.
    void OnOK();

    ServerTemplateListModel& Model() { return m_model; }

    CSqlServerConnection* m_pConnection = nullptr;
    QList<quint32> m_arrIds;
    CGridlet2000* m_grid = nullptr;
    CExtCheckBox* m_chkShowAll = nullptr;
    CExtButton* m_btnOK = nullptr;
    CExtButton* m_btnCancel = nullptr;

private:
    void PrepareGrid();

    ServerTemplateListModel m_model;
};
