#pragma once
// "支票查询": up to nine conditions over the cheques of the cheque book kept
// in grid documents. OK runs the query and shows what it found (or says that
// nothing was found) and leaves the dialog open for the next query.

#include "chequebook/ChequeFileQuery.h"

#include <QDialog>
#include <QMap>
#include <QStringList>

#include <memory>

class CExtDateTimeCtrl;
class CGridlet2000;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class CChequeFileQueryDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 283;
    // Check boxes of the condition lines.
    static constexpr int IDC_ACCOUNT_ON = 1016;
    static constexpr int IDC_NUMBER_ON = 1017;
    static constexpr int IDC_AMOUNT_ON = 1018;
    static constexpr int IDC_PAYEE_ON = 1019;
    static constexpr int IDC_PURPOSE_ON = 1020;
    static constexpr int IDC_STATE_ON = 1021;
    static constexpr int IDC_TEMPLATE_ON = 1022;
    static constexpr int IDC_USE_DATE_ON = 1023;
    static constexpr int IDC_WRITE_OFF_DATE_ON = 1024;
    // Operator lists.
    static constexpr int IDC_ACCOUNT_OP = 1246;
    static constexpr int IDC_NUMBER_OP = 1248;
    static constexpr int IDC_AMOUNT_OP = 1010;
    static constexpr int IDC_PAYEE_OP = 1006;
    static constexpr int IDC_PURPOSE_OP = 1008;
    static constexpr int IDC_TEMPLATE_OP = 1009;
    // Value controls.
    static constexpr int IDC_ACCOUNT = 1007;
    static constexpr int IDC_NUMBER = 1001;
    static constexpr int IDC_AMOUNT = 1241;
    static constexpr int IDC_PAYEE = 1011;
    static constexpr int IDC_PURPOSE = 1012;
    static constexpr int IDC_TEMPLATE = 1015;
    static constexpr int IDC_STATE = 1014;
    static constexpr int IDC_USE_FROM = 1240;
    static constexpr int IDC_USE_TO = 1243;
    static constexpr int IDC_WRITE_OFF_FROM = 1242;
    static constexpr int IDC_WRITE_OFF_TO = 1244;

    explicit CChequeFileQueryDlg(QWidget* parent = nullptr);
    ~CChequeFileQueryDlg() override;

    int DoModal();
    void OnInitDialog();
    // 确定: runs the query; the dialog stays open.
    void OnOK();
    // The payee typed is looked up in the payee list and takes its full name.
    void OnPayeeEdited();

    // The conditions as the controls hold them.
    ChequeFileQuery::Conditions Conditions() const;
    // The rows of the last query (headings in row 0).
    const CGridlet2000& Found() const { return *m_found; }
    // The account numbers read when the dialog opened, in ascending byte order.
    const QStringList& Accounts() const { return m_accounts; }

    QCheckBox& Check(int id) const { return *m_checks.value(id); }
    QComboBox& Combo(int id) const { return *m_combos.value(id); }
    QLineEdit& Edit(int id) const { return *m_edits.value(id); }
    CExtDateTimeCtrl& Date(int id) const { return *m_dates.value(id); }
    QPushButton& OkButton() const { return *m_ok; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void EnableLine(int checkId, bool enable);
    QString ValueText(int id) const;

    QStringList m_accounts;
    bool m_initialised = false;
    std::unique_ptr<CGridlet2000> m_found;  // hidden
    QMap<int, QCheckBox*> m_checks;         // children of the dialog
    QMap<int, QComboBox*> m_combos;
    QMap<int, QLineEdit*> m_edits;
    QMap<int, CExtDateTimeCtrl*> m_dates;
    QMap<int, QList<QWidget*>> m_lines;  // the controls each check box enables
    QPushButton* m_ok = nullptr;
};
