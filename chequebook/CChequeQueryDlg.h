#pragma once
// "支票查询": edits the saved filter of one bank account's cheques. The
// cheque-book window sets m_nAcctID, calls LoadConditions and runs the dialog;
// "确定" saves (IDOK), "取消" leaves the rows as they were (IDCANCEL).
// A thin face over ChequeBookFilter. The payment password is no condition.

#include "chequebook/ChequeBookFilter.h"
#include "controls/CExtDialog.h"

#include <array>
#include <map>

class CExtButton;
class CExtCheckBox;
class CExtComboBox;
class CExtDateTimeCtrl;
class CExtEdit;
class CExtRadioButton;
class QWidget;

class CChequeQueryDlg : public CExtDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 416;

    explicit CChequeQueryDlg(QWidget* parent = nullptr);
    ~CChequeQueryDlg() override;

    // The account whose filter is edited (-1 none).
    int m_nAcctID = -1;

    // Reads the account's saved conditions into the controls; a database
    // error is shown and the dialog keeps what was read.
    void LoadConditions();
    // Writes the controls over the account's rows; false (and the reason
    // shown) when they could not be written.
    bool SaveConditions();

    int DoModal();
    // 确定: saves and ends with IDOK; a failed save keeps the dialog open.
    void OnOK();
    // "...": the template picker fills the template's text.
    void OnPickTemplate();
    // Enables each group by its check box (and a date's pickers by its choice).
    void UpdateGroups();

    // The values the controls show, and putting values into them.
    ChequeBookFilter::FilterValues Values() const;
    void SetValues(const ChequeBookFilter::FilterValues& values);

    // Controls, for the window's tests. Text conditions by InnerName.
    struct TextRow {
        CExtCheckBox* check = nullptr;
        CExtComboBox* op = nullptr;
        QWidget* value = nullptr;  // CExtEdit or an editable CExtComboBox
    };
    struct DateRow {
        CExtCheckBox* check = nullptr;
        std::array<CExtRadioButton*, 5> choices{};
        CExtDateTimeCtrl* from = nullptr;
        CExtDateTimeCtrl* to = nullptr;
    };
    const TextRow& TextControls(const QString& innerName) const { return m_texts.at(innerName); }
    CExtCheckBox& CashCheck() const { return *m_cashCheck; }
    CExtEdit& CashMin() const { return *m_cashMin; }
    CExtEdit& CashMax() const { return *m_cashMax; }
    CExtCheckBox& StateCheck() const { return *m_stateCheck; }
    CExtComboBox& StateList() const { return *m_state; }
    const DateRow& UseDateControls() const { return m_useDate; }
    const DateRow& VerifyDateControls() const { return m_verifyDate; }
    CExtButton& PickButton() const { return *m_pick; }
    CExtButton& OkButton() const { return *m_ok; }
    CExtButton& CancelButton() const { return *m_cancel; }

private:
    void BuildDateRow(DateRow& row, const QString& title, QWidget* parent, class QGridLayout* grid, int line);
    static QString ValueText(const QWidget* value);
    static void SetValueText(QWidget* value, const QString& text);

    std::map<QString, TextRow> m_texts;
    CExtCheckBox* m_cashCheck = nullptr;
    CExtEdit* m_cashMin = nullptr;
    CExtEdit* m_cashMax = nullptr;
    CExtCheckBox* m_stateCheck = nullptr;
    CExtComboBox* m_state = nullptr;
    DateRow m_useDate;
    DateRow m_verifyDate;
    CExtButton* m_pick = nullptr;
    CExtButton* m_ok = nullptr;
    CExtButton* m_cancel = nullptr;
    QDateTime m_built;
};
