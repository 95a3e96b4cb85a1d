/*
 * Asks for a number of rows in a spin box and closes through the standard accept and reject of
 * QDialog. The count can be read after either, so the caller has to look at the result first.
 */
#include "records/CInsertRowsDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

CInsertRowsDlg::CInsertRowsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("插入"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("插入行"), this));
    // The spin box itself keeps the count within its range; OK always inserts a row.
    m_count = new QSpinBox(this);
    // Set before the value, because a spin box limits setValue to its current range.
    m_count->setRange(kMinCount, kMaxCount);
    m_count->setValue(kMinCount);
    row->addWidget(m_count);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int CInsertRowsDlg::Count() const { return m_count->value(); }
// Out-of-range counts are limited, not refused: 0 becomes 1 and 70000 becomes 65535.
void CInsertRowsDlg::SetCount(int count) { m_count->setValue(count); }
