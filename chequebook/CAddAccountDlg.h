#pragma once
// "添加账户" / "账户信息" / "修改账户": one bank account of the cheque book's
// AccountInfo.ini. Mode 0 adds, 1 shows, 2 modifies (the number stays). OK
// checks the fields and writes the account's section; the caller then reads
// the account list again.

#include "chequebook/ChequeFileBook.h"

#include <QDialog>
#include <QMap>
#include <QStringList>

class QLineEdit;
class QPushButton;

class CAddAccountDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 267;
    enum Mode : int { kAdd = 0, kShow = 1, kModify = 2 };
    // Control ids of the fields.
    static constexpr int IDC_ACCOUNT = 1005;
    static constexpr int IDC_ACCOUNT_NAME = 1185;
    static constexpr int IDC_COMPANY = 1003;
    static constexpr int IDC_BANK = 1006;
    static constexpr int IDC_PHONE = 1011;
    static constexpr int IDC_FAX = 1008;
    static constexpr int IDC_CONTACT = 1007;
    static constexpr int IDC_ADDRESS = 1009;
    static constexpr int IDC_EMAIL = 1010;
    static constexpr int IDC_OK = 1184;

    CAddAccountDlg(QWidget* parent, const QString& account);

    // The register's account numbers, which a new account may not repeat.
    void SetRegister(const QStringList& accountNumbers) { m_accounts = accountNumbers; }
    int m_nMode = kAdd;

    int DoModal();
    void OnInitDialog();
    // 确认 / 保存.
    void OnOK();

    // After IDOK: the number written and what was stored under it.
    const QString& AccountNumber() const { return m_strAccount; }
    const CBankAccountInfo& Info() const { return m_info; }

    QLineEdit& Field(int id) const { return *m_fields.value(id); }
    QPushButton& OkButton() const { return *m_ok; }
    QPushButton& CancelButton() const { return *m_cancel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString Text(int id) const;

    QString m_strAccount;
    QStringList m_accounts;
    CBankAccountInfo m_info;
    bool m_initialised = false;
    QMap<int, QLineEdit*> m_fields;  // children of the dialog
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
