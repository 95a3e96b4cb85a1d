/*
 * Lets the user pick a first and a last row in two spin boxes; the caller sets m_nFirst and
 * m_nLast before DoModal and reads them back after it, and they change only when the user accepts.
 */
#include "printing/CPrintRangeDlg.h"

#include "platform/Messages.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

namespace {
constexpr int kMinRow = 1;
constexpr int kMaxRow = 60000;
} // namespace

CPrintRangeDlg::CPrintRangeDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("打印范围"));
    auto* layout = new QFormLayout(this);
    m_pFirst = new QSpinBox(this);
    m_pLast = new QSpinBox(this);
    for (QSpinBox* box : {m_pFirst, m_pLast})
        box->setRange(kMinRow, kMaxRow);
    layout->addRow(QStringLiteral("从:"), m_pFirst);
    layout->addRow(QStringLiteral("到:"), m_pLast);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPrintRangeDlg::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
}

int CPrintRangeDlg::DoModal()
{
    // setValue clamps to the box's range, so a field still at its default 0 shows as 1, and 70000
    // would show as 60000.
    m_pFirst->setValue(m_nFirst);
    m_pLast->setValue(m_nLast);
    return RunModal(*this);
}

void CPrintRangeDlg::OnOK()
{
    m_nFirst = m_pFirst->value();
    m_nLast = m_pLast->value();
    accept();
}
