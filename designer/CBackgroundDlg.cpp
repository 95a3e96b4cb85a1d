#include "designer/CBackgroundDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtGroupBox.h"

#include <QGridLayout>
#include <QVBoxLayout>

CBackgroundDlg::CBackgroundDlg(const BackgroundChoice& choice, QWidget* parent) : CExtDialog(parent), m_choice(choice)
{
    setWindowTitle(QStringLiteral("设置背景"));
    auto* outer = new QVBoxLayout(this);
    auto* group = new CExtGroupBox(QStringLiteral("选择票据背景"), this);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(12, 24, 12, 12);
    m_back = PageDialogWidgets::AddBackgroundControls(grid, QStringLiteral("浏览(&B)..."), group);
    m_back.Show(m_choice);
    outer->addWidget(group);
    const OkCancelButtons buttons = AddOkCancelRow(outer, this);
    m_btnOK = buttons.ok;
    m_btnCancel = buttons.cancel;
    connect(m_btnOK, &QPushButton::clicked, this, &CBackgroundDlg::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

CBackgroundDlg::~CBackgroundDlg() = default;

void CBackgroundDlg::OnOK()
{
    m_back.Read(m_choice);
    accept();
}
