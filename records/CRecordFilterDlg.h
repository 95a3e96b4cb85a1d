#pragma once
// "过滤": the filter dialog of a record window, a thin face over
// CRecordFilterModel. Only "确定(Y)" (write and close with IDOK) and
// "取消(&N)" end it; Enter, Esc and the caption's close button do not.

#include "controls/CExtDialog.h"
#include "records/CRecordFilterModel.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

class CRecordFilterDlg : public CExtDialog {
    Q_OBJECT

public:
    explicit CRecordFilterDlg(QWidget* parent = nullptr);

    CRecordFilterModel& Model() { return m_model; }
    void LoadConditions(const QString& table, int useWhere, const QString& queryName);

    // Shows the model's columns and fields; run before the dialog is shown.
    void OnInitDialog();
    // "确定(Y)": reads the controls, writes, closes with IDOK unless refused.
    void OnOK();
    void UpdateControls();

    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

    void accept() override {}
    void reject() override {}

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ReadControls();

    CRecordFilterModel m_model;
    bool m_initialised = false;
    QGroupBox* m_periodGroup = nullptr;
    QButtonGroup* m_period = nullptr;
    QDateEdit* m_periodFrom = nullptr;
    QDateEdit* m_periodTo = nullptr;
    QButtonGroup* m_printed = nullptr;
    QCheckBox* m_includeVoid = nullptr;
    std::array<QComboBox*, 2> m_textColumn{};
    std::array<QComboBox*, 2> m_textOp{};
    std::array<QLineEdit*, 2> m_text{};
    std::array<QComboBox*, 2> m_numColumn{};
    std::array<QLineEdit*, 2> m_min{};
    std::array<QLineEdit*, 2> m_max{};
    std::array<QComboBox*, 2> m_dateColumn{};
    std::array<QCheckBox*, 2> m_hasFrom{};
    std::array<QDateEdit*, 2> m_from{};
    std::array<QCheckBox*, 2> m_hasTo{};
    std::array<QDateEdit*, 2> m_to{};
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
