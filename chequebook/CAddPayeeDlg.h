#pragma once
// "添加收款人": a payee's full name, bank and account number. The caller
// presets the three texts when it edits a row and reads them after IDOK;
// any texts are accepted, empty ones too.

#include <QDialog>

class QLineEdit;
class QPushButton;

class CAddPayeeDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 294;

    explicit CAddPayeeDlg(QWidget* parent = nullptr);

    QString m_strName;
    QString m_strBank;
    QString m_strAccount;

    int DoModal();
    void OnOK();

    QLineEdit& NameEdit() const { return *m_name; }
    QLineEdit& BankEdit() const { return *m_bank; }
    QLineEdit& AccountEdit() const { return *m_account; }
    QPushButton& OkButton() const { return *m_ok; }

private:
    QLineEdit* m_name = nullptr;
    QLineEdit* m_bank = nullptr;
    QLineEdit* m_account = nullptr;
    QPushButton* m_ok = nullptr;
};
