/*
 * Collects one write-off amount, a name and a day, and accepts them once the amount has parsed and
 * passed the check against the rows or the limit word. The caller sets the limit or the rows
 * first, runs DoModal and then reads the answers, which OnOK fills just before it ends the dialog
 * with IDOK. Initialisation happens once, from DoModal or from the first show, whichever comes
 * first.
 */
#include "chequebook/CVerifyChequeDlg.h"

#include "chequebook/ChequeDialogModels.h"
#include "controls/CExtButton.h"
#include "controls/CExtDateTimeCtrl.h"
#include "controls/CExtEdit.h"
#include "controls/CExtGroupBox.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "records/DialogRows.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace ChequeDialogs;

CVerifyChequeDlg::CVerifyChequeDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("核销支票"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new CExtGroupBox(QStringLiteral("请输入核销支票信息"), this);
    auto* fields = new QGridLayout(group);
    m_amount = new CExtEdit(group);
    m_amount->setObjectName(QStringLiteral("amount"));
    m_name = new CExtEdit(group);
    m_name->setObjectName(QStringLiteral("name"));
    m_date = new CExtDateTimeCtrl(group);
    m_date->setObjectName(QStringLiteral("date"));
    fields->addWidget(new QLabel(QStringLiteral("核销金额:"), group), 0, 0);
    fields->addWidget(m_amount, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("核销人:"), group), 1, 0);
    fields->addWidget(m_name, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("日期:"), group), 2, 0);
    fields->addWidget(m_date, 2, 1);
    layout->addWidget(group);

    m_ok = AddOkCancelRow(*layout, QStringLiteral("确定"), QStringLiteral("取消"), *this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &CVerifyChequeDlg::OnOK);
}

int CVerifyChequeDlg::DoModal()
{
    // The flag is never cleared, so a later show or run keeps the picked day and the first opening
    // time.
    if (!m_initialised)
        OnInitDialog();
    return RunModal(*this);
}

void CVerifyChequeDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        OnInitDialog();
    CExtDialog::showEvent(event);
}

void CVerifyChequeDlg::OnInitDialog()
{
    m_initialised = true;
    // The clock is read once, so the day shown and the time kept for OnOK belong to the same
    // moment, even around midnight.
    m_opened = CurrentDateTime();
    m_date->setDate(m_opened.date());
}

void CVerifyChequeDlg::OnOK()
{
    bool number = false;
    const double amount = ParseAmount(m_amount->text(), &number);
    if (!number) {
        ShowMessage(kNotANumber, QString(), MB_OK | MB_ICONWARNING, this);
        m_amount->setFocus();
        return;
    }
    // An empty text means accepted. On a refusal m_answers keeps its former content and the dialog
    // stays open with the focus on the amount.
    const QString refusal = CheckWriteOff(amount, m_limit, m_rows);
    if (!refusal.isEmpty()) {
        ShowMessage(refusal, QString(), MB_OK, this);
        m_amount->setFocus();
        return;
    }
    m_answers.amount = amount;
    m_answers.name = m_name->text();
    // The picker shows the day; the time is the one at which the dialog opened.
    m_answers.date = QDateTime(m_date->date(), m_opened.time());
    done(IDOK);
}
