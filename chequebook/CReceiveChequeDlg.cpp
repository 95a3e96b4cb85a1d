/*
 * Asks for the details of drawing cheques and gathers them in m_answers, which the caller reads
 * after IDOK. OnInitDialog runs once, from DoModal or the first show event, and takes the moment
 * of opening into m_opened. That moment sets the first date shown, the reminder choices and the
 * time of day in the answer. OnOK checks the receiver first and fills the answers only when it is
 * accepted.
 */
#include "chequebook/CReceiveChequeDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtDateTimeCtrl.h"
#include "controls/CExtEdit.h"
#include "controls/CExtGroupBox.h"
#include "core/CAdoDatabase.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "records/DialogRows.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace ChequeDialogs;

namespace {

CExtComboBox* NewCombo(QWidget* parent, bool editable, const char* name)
{
    auto* combo = new CExtComboBox(parent);
    combo->setEditable(editable);
    combo->setObjectName(QLatin1String(name));
    // Typed texts are read as they stand, never added to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

} // namespace

CReceiveChequeDlg::CReceiveChequeDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("领用支票"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new CExtGroupBox(QStringLiteral("请输入支票信息"), this);
    auto* fields = new QGridLayout(group);

    m_limit = NewCombo(group, false, "limit");
    m_date = new CExtDateTimeCtrl(group);
    m_date->setObjectName(QStringLiteral("date"));
    m_receiver = NewCombo(group, true, "receiver");
    m_approver = new CExtEdit(group);
    m_approver->setObjectName(QStringLiteral("approver"));
    // The preset purpose and payee lists are not kept yet: both take typed text.
    m_purpose = NewCombo(group, true, "purpose");
    m_payee = NewCombo(group, true, "payee");
    m_reminder = NewCombo(group, true, "reminder");

    const struct {
        const char* label;
        QWidget* control;
    } rows[] = {{"支票限额:", m_limit},   {"日期:", m_date},   {"领用人/公司:", m_receiver}, {"审批人:", m_approver},
                {"用途:", m_purpose},     {"收款单位:", m_payee}, {"核销提醒:", m_reminder}};
    int row = 0;
    for (const auto& r : rows) {
        fields->addWidget(new QLabel(QString::fromUtf8(r.label), group), row, 0);
        fields->addWidget(r.control, row, 1);
        ++row;
    }
    layout->addWidget(group);

    m_ok = AddOkCancelRow(*layout, QStringLiteral("确定"), QStringLiteral("取消"), *this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &CReceiveChequeDlg::OnOK);
}

int CReceiveChequeDlg::DoModal()
{
    if (!m_initialised)
        OnInitDialog();
    return RunModal(*this);
}

void CReceiveChequeDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        OnInitDialog();
    CExtDialog::showEvent(event);
}

void CReceiveChequeDlg::OnInitDialog()
{
    m_initialised = true;
    m_opened = CurrentDateTime();
    m_date->setDate(m_opened.date());

    m_limit->clear();
    m_limit->addItems(kLimitWords);
    // No limit is chosen beforehand; if the user picks none, the answer's limit is an empty
    // string.
    m_limit->setCurrentIndex(-1);

    // The choices are kept as a member because OnOK needs the same list to turn the reminder's
    // text back into its number.
    m_choices = ReminderChoices(m_opened);
    m_reminder->clear();
    for (const ReminderChoice& c : m_choices)
        m_reminder->addItem(c.text, c.number);
    m_reminder->setCurrentIndex(0);

    m_receiver->clear();
    // With no database open the list of receivers stays empty, but a name can still be typed. The
    // condition 1=1 holds for every row, so no unit is filtered out.
    if (theDatabase.IsOpen())
        theDatabase.FillComboBox(*m_receiver, QStringLiteral("ID"), QStringLiteral("Name"),
                                 QStringLiteral("ChequeUseUnit"), CSql(QStringLiteral("1=1")));
    // Any entry selected by the filling is taken back, so the user has to name a receiver;
    // otherwise the first one listed could pass the check in OnOK unnoticed.
    m_receiver->setCurrentIndex(-1);
    m_receiver->setEditText(QString());
}

void CReceiveChequeDlg::OnOK()
{
    const QString receiver = m_receiver->currentText();
    // An empty refusal means the receiver is accepted. On a refusal nothing has been written to
    // m_answers yet.
    const QString refusal = CheckReceiver(receiver);
    if (!refusal.isEmpty()) {
        ShowMessage(refusal, QString(), MB_OK, this);
        m_receiver->setFocus();
        return;
    }
    m_answers.purpose = m_purpose->currentText();
    // The payee is stored without surrounding blanks; the other texts are stored as typed.
    m_answers.payee = m_payee->currentText().trimmed();
    m_answers.limit = m_limit->currentText();
    m_answers.approver = m_approver->text();
    m_answers.receiver = receiver;
    // The picker shows the day; the time is the one at which the dialog opened.
    m_answers.date = QDateTime(m_date->date(), m_opened.time());
    m_answers.remind = ReminderNumber(m_choices, m_reminder->currentText());
    done(IDOK);
}
