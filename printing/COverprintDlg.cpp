#include "printing/COverprintDlg.h"

#include "platform/Messages.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QVBoxLayout>

COverprintDlg::COverprintDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("套打"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("名称:"), this));
    m_pPrinters = new QComboBox(this);
    m_pPrinters->addItems(QPrinterInfo::availablePrinterNames());
    layout->addWidget(m_pPrinters);
    m_pFeed = new QButtonGroup(this);
    auto* upright = new QRadioButton(QStringLiteral("正向进纸"), this);
    auto* sideways = new QRadioButton(QStringLiteral("侧向进纸"), this);
    m_pFeed->addButton(upright, 0);
    m_pFeed->addButton(sideways, 1);
    layout->addWidget(upright);
    layout->addWidget(sideways);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &COverprintDlg::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int COverprintDlg::DoModal()
{
    const int index = m_pPrinters->findText(m_strPrinterName);
    if (index >= 0)
        m_pPrinters->setCurrentIndex(index);
    if (QAbstractButton* button = m_pFeed->button(m_nFeed))
        button->setChecked(true);
    return RunModal(*this);
}

void COverprintDlg::OnOK()
{
    m_strPrinterName = m_pPrinters->currentText();
    m_nFeed = m_pFeed->checkedId();
    accept();
}
