#pragma once
// "基础数据": the base data tables that IndexTable lists, one at a time in a
// grid. A double click on a name shows its table; "保存" (and "退出") rewrite
// the table from the grid in one transaction; "删除" deletes the selected
// records at once. The cash-flow items are listed but edited elsewhere.

#include "controls/CExtDialog.h"

#include <QString>

class CExtButton;
class CGridlet2000;
class QListWidget;

class CBaseDataDlg : public CExtDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 467;
    static constexpr int IDC_ADD_ROW = 1097;
    static constexpr int IDC_DELETE = 1023;
    static constexpr int IDC_SAVE = 1103;
    static constexpr int IDC_IMPORT = 1100;
    static constexpr int IDC_EXPORT = 1099;

    explicit CBaseDataDlg(QWidget* parent = nullptr);

    int DoModal();
    void OnInitDialog();

    // A double click on a list entry; false when the shown table stayed.
    bool ShowTable(const QString& displayName);
    void OnAddRow();
    void OnDelete();
    // Saves the shown table; true also when no table is shown.
    bool OnSave();
    void OnImport();
    void OnExport();
    void RunImport(int command);
    void RunExport(int command);
    // "退出": saves the shown table, then closes.
    void OnExit();
    void reject() override;

    const QString& CurrentTable() const { return m_strTable; }
    bool IsChanged() const { return m_bChanged; }
    QListWidget& ListBox() const { return *m_list; }
    CGridlet2000& Grid() const { return *m_grid; }
    CExtButton* Button(int id) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void EnableButtons(bool enable);

    QString m_strTable;
    bool m_bChanged = false;
    bool m_initialised = false;
    QListWidget* m_list = nullptr;  // children of the dialog
    CGridlet2000* m_grid = nullptr;
    QList<std::pair<int, CExtButton*>> m_buttons;
};
