/*
 * Asks for a start row and a row count and hands them back through m_start and m_count. DoModal
 * writes the two values into the edits before it shows the dialog, and OnOK stores them only when
 * both edits hold a valid number, so a cancelled dialog leaves the caller's values unchanged.
 */
#include "records/CAddRowsDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtEdit.h"
#include "controls/CExtGroupBox.h"
#include "platform/Messages.h"
#include "records/CRowRangeDlg.h"
#include "records/DialogRows.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

CAddRowsDlg::CAddRowsDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("增加行"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new CExtGroupBox(this);
    auto* fields = new QGridLayout(group);
    m_startEdit = new CExtEdit(group);
    m_startEdit->setObjectName(QStringLiteral("startRow"));
    m_countEdit = new CExtEdit(group);
    m_countEdit->setObjectName(QStringLiteral("rowCount"));
    fields->addWidget(new QLabel(QStringLiteral("开始行:"), group), 0, 0);
    fields->addWidget(m_startEdit, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("行  数:"), group), 1, 0);
    fields->addWidget(m_countEdit, 1, 1);
    layout->addWidget(group);
    CRowRangeDlg::SelectAllOnFocus(*m_startEdit);
    CRowRangeDlg::SelectAllOnFocus(*m_countEdit);

    m_ok = AddOkCancelRow(*layout, QStringLiteral("确定"), QStringLiteral("取消"), *this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &CAddRowsDlg::OnOK);
}

int CAddRowsDlg::DoModal()
{
    m_startEdit->setText(QString::number(m_start));
    m_countEdit->setText(QString::number(m_count));
    return RunModal(*this);
}

void CAddRowsDlg::showEvent(QShowEvent* event)
{
    CExtDialog::showEvent(event);
    m_startEdit->setFocus();
}

void CAddRowsDlg::OnOK()
{
    // Both values are read into locals first: if the second is refused, m_start has not changed
    // either. The || stops at the first refusal, so the user deals with one edit at a time.
    int start = 0;
    int count = 0;
    if (!CRowRangeDlg::ReadRowEdit(*m_startEdit, kMinValue, kMaxValue, &start, this)
        || !CRowRangeDlg::ReadRowEdit(*m_countEdit, kMinValue, kMaxValue, &count, this))
        return;
    m_start = start;
    m_count = count;
    done(IDOK);
}
