/*
 * Lets the user edit the payee table through the grid of CChequeListDlg. The base constructor is
 * given the title and the document path, and OpenList says how the table is opened. OnAdd and
 * OnModify each run CAddPayeeDlg, put its three texts into the grid and save at once, while a
 * cancelled dialog changes nothing. All ways of closing the dialog lead to OnClose.
 */
#include "chequebook/CPayeeDlg.h"

#include "chequebook/CAddPayeeDlg.h"
#include "chequebook/CRenameColumnDlg.h"
#include "chequebook/ChequeLists.h"
#include "controls/CGridlet2000.h"
#include "controls/CMenuButton.h"
#include "platform/Messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kHint = QStringLiteral(
    "注：当从支票生成其他关联票据时，如果想得到收付款人的信息，其相应的部件名称应该定义为收款人全称，收款人开户银行，"
    "收款人账号，付款人全称，付款人开户银行，付款人账号。");

} // namespace

CPayeeDlg::CPayeeDlg(QWidget* parent)
    : CChequeListDlg(QStringLiteral("收款人"), ChequeLists::PayeeDocumentPath(), parent)
{
    auto* hint = new QLabel(kHint, this);
    hint->setWordWrap(true);
    MainLayout().addWidget(hint);
    m_rename = new QPushButton(QStringLiteral("修改列名"), this);
    auto* buttons = new QHBoxLayout;
    // The casts give the braced list one element type, without which the loop wouldn't compile.
    // The order here is the order on screen.
    for (QPushButton* b : {m_add, m_modify, m_delete, m_rename, static_cast<QPushButton*>(m_import),
                           static_cast<QPushButton*>(m_export), m_close})
        buttons->addWidget(b);
    MainLayout().addLayout(buttons);
    connect(m_add, &QPushButton::clicked, this, &CPayeeDlg::OnAdd);
    connect(m_modify, &QPushButton::clicked, this, &CPayeeDlg::OnModify);
    connect(m_rename, &QPushButton::clicked, this, &CPayeeDlg::OnRenameColumn);
    connect(m_close, &QPushButton::clicked, this, &CPayeeDlg::OnClose);
}

bool CPayeeDlg::OpenList(QString* error)
{
    return ChequeLists::OpenPayeeList(*m_grid, error);
}

void CPayeeDlg::OnAdd()
{
    CAddPayeeDlg dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    ChequeLists::AppendRow(*m_grid, {dialog.m_strName, dialog.m_strBank, dialog.m_strAccount});
    Save();
}

void CPayeeDlg::OnModify()
{
    const int row = RequireRow();
    // A negative row means there is none to modify.
    if (row < 0)
        return;
    CAddPayeeDlg dialog(this);
    // Columns 1 to 3 hold name, bank and account; the texts go back below in the same order.
    dialog.m_strName = m_grid->GetCellText(1, row, 0);
    dialog.m_strBank = m_grid->GetCellText(2, row, 0);
    dialog.m_strAccount = m_grid->GetCellText(3, row, 0);
    if (dialog.DoModal() != IDOK)
        return;
    ChequeLists::SetRowTexts(*m_grid, row, {dialog.m_strName, dialog.m_strBank, dialog.m_strAccount});
    Save();
}

void CPayeeDlg::OnRenameColumn()
{
    CRenameColumnDlg dialog(*m_grid, this);
    // The rename dialog writes the heading straight into the grid, and unlike OnAdd and OnModify
    // nothing is saved at this point.
    dialog.DoModal();
}

void CPayeeDlg::OnClose()
{
    m_grid->CloseFile();
    // Every other change was saved when it was made; a failure here is
    // reported, and the dialog closes all the same.
    Save();
    // Ends through done, not reject: reject is overridden to call OnClose, so calling it here
    // would never end.
    done(IDCANCEL);
}

void CPayeeDlg::reject()
{
    // Escape and the close box end the dialog as 关闭 does.
    OnClose();
}
