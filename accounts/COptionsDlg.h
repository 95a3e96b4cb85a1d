#pragma once
// The options dialog "选项" of the bill view's command "参数设置": shows the
// account set's bookkeeping options and closing day (read only) and lets the
// user choose how new field values are recorded as preset data. "确定"
// writes setting.ini and closes; a failed write is reported and the dialog
// stays open. "取消" writes nothing.
//
// The bill view keeps automatic posting and the completion window in members
// of its own: after IDOK the caller takes them from AutoPosting() and
// CompletionWindow().

#include "accounts/COptionsModel.h"
#include "controls/CExtDialog.h"

#include <array>

class CExtButton;
class CExtCheckBox;
class CExtComboBox;
class CExtRadioButton;

class COptionsDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 418;

    // Reads the current account set's options.
    explicit COptionsDlg(QWidget* parent = nullptr);
    ~COptionsDlg() override;

    // The confirmed values for the bill view.
    bool AutoPosting() const { return m_model.AutoPosting(); }
    bool CompletionWindow() const { return m_model.CompletionWindow(); }
    const COptionsModel& Model() const { return m_model; }

    // Controls, for the tests.
    CExtCheckBox* AutoPostingBox() const { return m_pAutoPosting; }            // 1366
    CExtCheckBox* CompletionWindowBox() const { return m_pCompletionWindow; }  // 1015
    CExtCheckBox* LastFourDigitsBox() const { return m_pLastFourDigits; }      // 1395
    CExtRadioButton* RuleButton(int rule) const { return m_ruleButtons.at(size_t(rule)); }  // 1019 + rule
    CExtComboBox* PeriodCombo() const { return m_pPeriod; }                    // 1005
    CExtButton* OkButton() const { return m_pOk; }
    CExtButton* CancelButton() const { return m_pCancel; }

    // "确定": writes the shown values; closes with IDOK once they are written.
    void OnOK();

private:
    // The selected rule button's rule, or kNoRule.
    int SelectedRule() const;
    static constexpr int kNoRule = -1;

    COptionsModel m_model;
    CExtCheckBox* m_pAutoPosting = nullptr;
    CExtCheckBox* m_pCompletionWindow = nullptr;
    CExtCheckBox* m_pLastFourDigits = nullptr;
    std::array<CExtRadioButton*, 3> m_ruleButtons{};
    CExtComboBox* m_pPeriod = nullptr;
    CExtButton* m_pOk = nullptr;
    CExtButton* m_pCancel = nullptr;
};
