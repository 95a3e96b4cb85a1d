#pragma once
// "修改支票": edits every field of one cheque. The caller sets the fields
// from its row, runs the dialog and after IDOK writes them back (each caller
// decides which). The payment password is never shown: the dialog shows a
// mask while the cheque has one, and m_strPassword changes only when the
// user types a new password (or clears the field).

#include "controls/CExtDialog.h"
#include "core/SystemForms.h"

#include <QString>

class CExtButton;
class CExtComboBox;
class CExtDateTimeCtrl;
class CExtEdit;
class CListCombo;

class CModifyChequeDlg : public CExtDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 299;
    // What the password field shows for a stored password.
    static inline const QString kUnusedToPrinted = QStringLiteral("未用状态不能修改为套打状态");

    explicit CModifyChequeDlg(QWidget* parent = nullptr);
    ~CModifyChequeDlg() override;

    // The fields; dates are day numbers (day 0 = 30 December 1899).
    double m_dUseDate = 0;
    double m_dVerifyDate = 0;
    QString m_strChequeNo;
    QString m_strState;
    double m_dCash = 0;
    QString m_strTemplate;
    QString m_strPassword;
    QString m_strReceiver;
    QString m_strPurpose;
    QString m_strLimit;
    QString m_strPayee;
    QString m_strRemark;

    int DoModal();
    // Fills the lists and shows the fields; run before the dialog is shown.
    void OnInitDialog();
    // Refuses 套打 for a cheque that was 未用 when the dialog opened.
    void OnStateChanged();
    // The first edit of the password field replaces the mask.
    void OnPasswordEdited(const QString& text);
    // The payee typed is looked up by full name in the payee list.
    void OnPayeeFocusLost();
    void OnOK();

    CExtDateTimeCtrl& UseDatePicker() const { return *m_useDate; }
    CExtDateTimeCtrl& VerifyDatePicker() const { return *m_verifyDate; }
    CExtEdit& NumberEdit() const { return *m_number; }
    CExtComboBox& StateList() const { return *m_state; }
    CExtEdit& CashEdit() const { return *m_cash; }
    CListCombo& TemplateList() const { return *m_template; }
    CExtEdit& PasswordEdit() const { return *m_password; }
    CExtEdit& ReceiverEdit() const { return *m_receiver; }
    CExtComboBox& PurposeBox() const { return *m_purpose; }
    CExtComboBox& LimitList() const { return *m_limit; }
    CExtComboBox& PayeeBox() const { return *m_payee; }
    CExtEdit& RemarkEdit() const { return *m_remark; }
    CExtButton& OkButton() const { return *m_ok; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_initialised = false;
    bool m_passwordTyped = false;
    QString m_strOpenedUnused;  // "未用" when the cheque was unused at opening
    CExtDateTimeCtrl* m_useDate = nullptr;  // children of the dialog
    CExtDateTimeCtrl* m_verifyDate = nullptr;
    CExtEdit* m_number = nullptr;
    CExtComboBox* m_state = nullptr;
    CExtEdit* m_cash = nullptr;
    CListCombo* m_template = nullptr;
    CExtEdit* m_password = nullptr;
    CExtEdit* m_receiver = nullptr;
    CExtComboBox* m_purpose = nullptr;
    CExtComboBox* m_limit = nullptr;
    CExtComboBox* m_payee = nullptr;
    CExtEdit* m_remark = nullptr;
    CExtButton* m_ok = nullptr;
};
