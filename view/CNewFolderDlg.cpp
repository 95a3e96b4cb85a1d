#include "view/CNewFolderDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CNewFolderDlg::CNewFolderDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("新建文件夹"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 10, 12, 10);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("文件夹名称:"), this);
    m_editName = new CExtEdit(this);
    label->setBuddy(m_editName);
    row->addWidget(label);
    row->addWidget(m_editName, 1);
    outer->addLayout(row);
    const OkCancelButtons closing = AddOkCancelRow(outer, this);
    m_btnOK = closing.ok;
    m_btnCancel = closing.cancel;
    connect(m_btnOK, &QPushButton::clicked, this, &CNewFolderDlg::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

CNewFolderDlg::~CNewFolderDlg() = default;

void CNewFolderDlg::OnOK()
{
    m_strName = m_editName->text();
    accept();
}
