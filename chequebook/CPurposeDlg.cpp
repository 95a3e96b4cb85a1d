/*
 * Lets the user edit the list of cheque purposes, a table with one text per row, through the grid
 * of CChequeListDlg. OnAdd and OnModify run CAddPurposeDlg, change the grid only after IDOK and
 * save straight away. Closing therefore has nothing left to write and goes directly to reject.
 */
#include "chequebook/CPurposeDlg.h"

#include "chequebook/CAddPurposeDlg.h"
#include "chequebook/ChequeLists.h"
#include "controls/CGridlet2000.h"
#include "controls/CMenuButton.h"
#include "platform/Messages.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

CPurposeDlg::CPurposeDlg(QWidget* parent)
    : CChequeListDlg(QStringLiteral("支票用途"), ChequeLists::PurposeDocumentPath(), parent)
{
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_add, m_modify, m_delete, static_cast<QPushButton*>(m_import),
                           static_cast<QPushButton*>(m_export), m_close})
        buttons->addWidget(b);
    MainLayout().addLayout(buttons);
    connect(m_add, &QPushButton::clicked, this, &CPurposeDlg::OnAdd);
    connect(m_modify, &QPushButton::clicked, this, &CPurposeDlg::OnModify);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

bool CPurposeDlg::OpenList(QString* error)
{
    return ChequeLists::OpenPurposeList(*m_grid, error);
}

void CPurposeDlg::OnAdd()
{
    CAddPurposeDlg dialog(this);
    dialog.m_pGrid = m_grid;
    // A row of -1 stands for a purpose that is not in the grid yet; OnModify passes the real row.
    dialog.m_nRow = -1;
    if (dialog.DoModal() != IDOK)
        return;
    ChequeLists::AppendRow(*m_grid, {dialog.m_strPurpose});
    Save();
}

void CPurposeDlg::OnModify()
{
    const int row = RequireRow();
    if (row < 0)
        return;
    CAddPurposeDlg dialog(this);
    // The purpose is in column 1, and SetRowTexts puts the new text back into the same row.
    dialog.m_strPurpose = m_grid->GetCellText(1, row, 0);
    dialog.m_pGrid = m_grid;
    dialog.m_nRow = row;
    if (dialog.DoModal() != IDOK)
        return;
    ChequeLists::SetRowTexts(*m_grid, row, {dialog.m_strPurpose});
    Save();
}
