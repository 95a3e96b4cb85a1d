/*
 * Asks how automatic matching pairs entries and whether each pair needs a confirmation. DoModal
 * copies the public members into the controls and OnOK copies the controls back, so a caller sets
 * the members first and reads them after IDOK. After a cancel they keep the values they had.
 */
#include "journal/CBankCheckCondDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtCheckBox.h"
#include "controls/CExtGroupBox.h"
#include "controls/CExtRadioButton.h"
#include "platform/Messages.h"

#include <QGridLayout>
#include <QVBoxLayout>

CBankCheckCondDlg::CBankCheckCondDlg(QWidget* parent) : CExtDialog(parent)
{
    setObjectName(QStringLiteral("CBankCheckCondDlg"));
    setWindowTitle(QStringLiteral("对账条件"));
    auto* layout = new QGridLayout(this);
    auto* group = new CExtGroupBox(QString(), this);
    auto* modes = new QVBoxLayout(group);
    m_byNumber = new CExtRadioButton(QStringLiteral("按照结算号对账"), group);
    m_byAmount = new CExtRadioButton(QStringLiteral("按照发生金额对账"), group);
    modes->addWidget(m_byNumber);
    modes->addWidget(m_byAmount);
    layout->addWidget(group, 0, 0, 1, 2);
    m_confirmEach = new CExtCheckBox(QStringLiteral("需要逐条确认"), this);
    layout->addWidget(m_confirmEach, 1, 0, 1, 2);
    m_ok = new CExtButton(QStringLiteral("确定"), this);
    m_cancel = new CExtButton(QStringLiteral("取消"), this);
    m_ok->setDefault(true);
    layout->addWidget(m_ok, 2, 0);
    layout->addWidget(m_cancel, 2, 1);
    connect(m_ok, &QAbstractButton::clicked, this, &CBankCheckCondDlg::OnOK);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { done(IDCANCEL); });
}

// Only mode 1 selects the amount button; any other value, say 5, shows the settlement number
// button and comes back as 0 on OK.
int CBankCheckCondDlg::DoModal()
{
    (m_nCheckMode == 1 ? m_byAmount : m_byNumber)->SetCheck(1);
    (m_nCheckMode == 1 ? m_byNumber : m_byAmount)->SetCheck(0);
    m_confirmEach->SetCheck(m_bConfirmEach ? 1 : 0);
    return RunModal(*this);
}

void CBankCheckCondDlg::OnOK()
{
    // One button decides the mode: if the amount button is not checked, the result is 0.
    m_nCheckMode = m_byAmount->GetCheck() ? 1 : 0;
    m_bConfirmEach = m_confirmEach->GetCheck() != 0;
    done(IDOK);
}
