#pragma once
// "核销支票": the real amount of the drawn cheques, who writes them off and
// when. Refuses an amount that is not a number or not below the limit.
// Writes nothing; the caller reads Answers() after IDOK.

#include "chequebook/ChequeBook.h"
#include "controls/CExtDialog.h"

class CExtButton;
class CExtDateTimeCtrl;
class CExtEdit;

class CVerifyChequeDlg : public CExtDialog {
    Q_OBJECT
public:
    explicit CVerifyChequeDlg(QWidget* parent = nullptr);

    // In before DoModal. The rows, when given, are checked each against its
    // own limit; otherwise the limit word is.
    void SetLimit(const QString& word) { m_limit = word; }
    void SetRows(const QList<int>& ids) { m_rows = ids; }
    const QString& Limit() const { return m_limit; }

    int DoModal();
    void OnInitDialog();
    void OnOK();

    const ChequeBook::WriteOffAnswers& Answers() const { return m_answers; }

    CExtEdit& AmountEdit() const { return *m_amount; }
    CExtEdit& NameEdit() const { return *m_name; }
    CExtDateTimeCtrl& DatePicker() const { return *m_date; }
    CExtButton& OkButton() const { return *m_ok; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_limit;
    QList<int> m_rows;
    ChequeBook::WriteOffAnswers m_answers;
    QDateTime m_opened;
    bool m_initialised = false;
    CExtEdit* m_amount = nullptr;  // children of the dialog
    CExtEdit* m_name = nullptr;
    CExtDateTimeCtrl* m_date = nullptr;
    CExtButton* m_ok = nullptr;
};
