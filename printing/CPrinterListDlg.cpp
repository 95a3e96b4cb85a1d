/*
 * Lets the user pick one printer from the names that UnlistedPrinters returns. DoModal fills the
 * list before the window runs; OnOK, reached from the button or a double click, leaves the choice
 * in m_strName for the caller to read.
 */
#include "printing/CPrinterListDlg.h"

#include "controls/CExtButton.h"
#include "platform/Messages.h"
#include "printing/CPrinterParamsModel.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

CPrinterListDlg::CPrinterListDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("本地已安装的打印机"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 10, 12, 10);
    m_listPrinters = new QListWidget(this);
    outer->addWidget(m_listPrinters);
    const OkCancelButtons closing = AddOkCancelRow(outer, this);
    m_btnOK = closing.ok;
    m_btnCancel = closing.cancel;
    connect(m_btnOK, &QPushButton::clicked, this, &CPrinterListDlg::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_listPrinters, &QListWidget::itemDoubleClicked, this, &CPrinterListDlg::OnOK);
}

CPrinterListDlg::~CPrinterListDlg() = default;

int CPrinterListDlg::DoModal()
{
    OnInitDialog();
    return RunModal(*this);
}

void CPrinterListDlg::OnInitDialog()
{
    m_listPrinters->clear();
    m_listPrinters->addItems(CPrinterParamsModel::UnlistedPrinters());
    if (m_listPrinters->count() > 0)
        m_listPrinters->setCurrentRow(0);
}

void CPrinterListDlg::OnOK()
{
    const QListWidgetItem* item = m_listPrinters->currentItem();
    // A Ctrl click can deselect the current row, so being current is not enough. The dialog still
    // closes with OK then, and the caller has to test for an empty name.
    m_strName = item && item->isSelected() ? item->text() : QString();
    accept();
}
