#pragma once
// "导入": copies the records of one table of an Access database file into
// chosen columns of the caller's grid. A thin face over CImportDatabaseModel.
//
// Caller: set the target grid, DoModal; after IDOK read Outcome() (a caller
// that keeps records stores rows FirstWrittenRow..LastWrittenRow).

#include "controls/CExtDialog.h"
#include "records/AccessReadWait.h"
#include "records/CImportDatabaseModel.h"

class CGridlet2000;
class CExtButton;
class CExtComboBox;
class QButtonGroup;

class CImportDatabaseDlg : public CExtDialog {
    Q_OBJECT
public:
    explicit CImportDatabaseDlg(QWidget* parent = nullptr);
    ~CImportDatabaseDlg() override;

    void SetTargetGrid(CGridlet2000* target);
    void SetImportMode(int mode) { m_model.SetMode(mode); }

    // IDOK after an import; IDCANCEL after 取消.
    int DoModal();

    const ImportOutcome& Outcome() const { return m_model.Outcome(); }
    bool IsOverwrite() const { return Outcome().overwrite; }
    const std::vector<std::int16_t>& WrittenColumns() const { return Outcome().columns; }
    int FirstWrittenRow() const { return Outcome().firstRow; }
    int LastWrittenRow() const { return Outcome().lastRow; }

    CImportDatabaseModel& Model() { return m_model; }
    // The note shown while a long read runs.
    const AccessReadWait& ReadWait() const { return m_wait; }
    CExtComboBox& TableCombo() const { return *m_tables; }
    CExtComboBox& TargetCombo() const { return *m_targets; }
    CExtComboBox& FieldCombo() const { return *m_fields; }
    CExtButton& OkButton() const { return *m_ok; }

    void OnInitDialog();
    // "选择数据库...": a file dialog, then OpenDatabase.
    void OnChooseDatabase();
    // Opens a database file and lists its tables; failures are shown.
    bool OpenDatabase(const QString& path);
    void OnTableChanged(int index);
    void OnTargetChanged(int entry);
    void OnFieldChanged(int entry);
    // 确定: the import, then IDOK; a table that cannot be read is reported
    // and the dialog stays open.
    void OnOK();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void UpdateOk();

    CImportDatabaseModel m_model;
    CGridlet2000* m_target = nullptr;  // the caller's grid
    AccessReadWait m_wait{this};
    CExtComboBox* m_tables = nullptr;  // children of the dialog
    CExtComboBox* m_targets = nullptr;
    CExtComboBox* m_fields = nullptr;
    CExtButton* m_ok = nullptr;
    QButtonGroup* m_modes = nullptr;
    bool m_initialised = false;
};
