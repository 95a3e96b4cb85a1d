/*
 * Asks for one purpose text and returns it in m_strPurpose. DoModal puts the caller's text into
 * the edit, and OnOK stores the new one only when no check objects. The caller's grid is read for
 * the check but not changed here.
 */
#include "chequebook/CAddPurposeDlg.h"

#include "chequebook/ChequeLists.h"
#include "platform/Messages.h"
#include "platform/Text.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CAddPurposeDlg::CAddPurposeDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("添加支票用途"));
    auto* layout = new QVBoxLayout(this);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("用途："), this));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("purpose"));
    line->addWidget(m_edit);
    layout->addLayout(line);
    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    m_ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(m_ok, &QPushButton::clicked, this, &CAddPurposeDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int CAddPurposeDlg::DoModal()
{
    // Must come before the modal loop; showEvent sets only the focus and not the text.
    m_edit->setText(m_strPurpose);
    return RunModal(*this);
}

void CAddPurposeDlg::showEvent(QShowEvent* event)
{
    // Puts the cursor into the edit each time the dialog appears, so typing can start at once.
    m_edit->setFocus();
    QDialog::showEvent(event);
}

void CAddPurposeDlg::OnOK()
{
    const QString purpose = m_edit->text();
    // With a grid, CheckPurpose decides and is told which row is being edited. Without one only
    // the byte length is tested, so an empty purpose passes.
    const QString refusal = m_pGrid ? ChequeLists::CheckPurpose(*m_pGrid, purpose, m_nRow)
                                    : (Gb18030Length(purpose) > ChequeLists::kPurposeMaxBytes
                                           ? ChequeLists::kPurposeTooLong
                                           : QString());
    // An empty refusal means accepted. Otherwise m_strPurpose keeps the caller's text and the user
    // can correct the entry.
    if (!refusal.isEmpty()) {
        ShowMessage(refusal, QString(), MB_OK, this);
        m_edit->setFocus();
        return;
    }
    m_strPurpose = purpose;
    done(IDOK);
}
