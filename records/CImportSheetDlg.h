#pragma once
// The twin dialogs "导入gdl文件" and "导入Excel文件": a grid showing the
// chosen spreadsheet, the combo "导入到" that maps the selected source column
// to a column of the caller's grid, the three import modes, 确定 and 取消.
// They differ only in where the spreadsheet comes from (see the two
// subclasses). A thin face over CImportSheetModel.
//
// Caller: set the target grid (and, when it keeps records, the typed import
// with its columns' kinds and decimals), DoModal; after IDOK read Outcome().

#include "controls/CExtDialog.h"
#include "records/CImportSheetModel.h"

#include <memory>

class CExtButton;
class CExtComboBox;
class CGridlet2000;
class QButtonGroup;

class CImportSheetDlg : public CExtDialog {
    Q_OBJECT
public:
    ~CImportSheetDlg() override;

    // The grid that receives the rows (not owned); set before DoModal.
    void SetTargetGrid(CGridlet2000* target);
    // Typed import: kinds (1 text, 2 number, 3 date) and decimals of the
    // target's columns, entry c-1 for column c. Without it: text import.
    void SetTypedImport(std::vector<std::int16_t> kinds, std::vector<std::int16_t> digits)
    {
        m_model->SetTyped(std::move(kinds), std::move(digits));
    }
    // The mode checked when the dialog opens (append by default).
    void SetImportMode(int mode) { m_model->SetMode(mode); }

    // IDOK only after an import ran; IDCANCEL leaves the target untouched.
    int DoModal();

    // After IDOK.
    const ImportOutcome& Outcome() const { return m_model->Outcome(); }
    bool IsOverwrite() const { return Outcome().overwrite; }
    const std::vector<std::int16_t>& WrittenColumns() const { return Outcome().columns; }
    int FirstWrittenRow() const { return Outcome().firstRow; }
    int LastWrittenRow() const { return Outcome().lastRow; }

    CImportSheetModel& Model() { return *m_model; }
    CGridlet2000& SourceGrid() const { return *m_source; }
    CExtComboBox& MapCombo() const { return *m_combo; }
    CExtButton& OkButton() const { return *m_ok; }

    // Fills the combo and checks the mode; run before the dialog is shown.
    void OnInitDialog();
    // Button 1028: choose and open the spreadsheet.
    virtual void OnSelectSource() = 0;
    // Opens a spreadsheet file in the source grid; false (and the reason
    // shown) when it cannot be read.
    virtual bool OpenSource(const QString& path) = 0;
    // Combo 1297 changed to `entry`.
    void OnMapChanged(int entry);
    // 确定: the row range, the import, IDOK.
    void OnOK();

protected:
    CImportSheetDlg(const QString& caption, const QString& sourceButton, const QString& mapLabel,
                    const QString& modeLabel, const QString& columnsLabel, bool redHint, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    void UpdateOk();
    // The combo shows `entry` without mapping anything.
    void ShowEntry(int entry);

    CGridlet2000* m_source = nullptr;  // child of the dialog
    CGridlet2000* m_target = nullptr;  // the caller's grid
    std::unique_ptr<CImportSheetModel> m_model;
    CExtComboBox* m_combo = nullptr;  // children of the dialog
    CExtButton* m_ok = nullptr;
    QButtonGroup* m_modes = nullptr;
    bool m_initialised = false;
};
