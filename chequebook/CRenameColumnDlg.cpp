/*
 * Renames one column heading in a grid that belongs to the caller. The constructor already calls
 * OnInitDialog, so the box lists the headings as they are when the dialog is created. OnOK writes
 * the new name straight into the caller's grid, which must outlive the dialog; saving the table is
 * left to the caller.
 */
#include "chequebook/CRenameColumnDlg.h"

#include "chequebook/ChequeLists.h"
#include "controls/CGridlet2000.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CRenameColumnDlg::CRenameColumnDlg(CGridlet2000& grid, QWidget* parent) : QDialog(parent), m_grid(grid)
{
    setWindowTitle(QStringLiteral("修改列名"));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    m_columns = new QComboBox(this);
    m_columns->setObjectName(QStringLiteral("columns"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("name"));
    fields->addRow(QStringLiteral("列名:"), m_columns);
    fields->addRow(QStringLiteral("修改为:"), m_name);
    layout->addLayout(fields);
    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    m_ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(m_ok, &QPushButton::clicked, this, &CRenameColumnDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    OnInitDialog();
}

int CRenameColumnDlg::DoModal()
{
    return RunModal(*this);
}

void CRenameColumnDlg::OnInitDialog()
{
    m_columns->clear();
    // Column 0 is left out, so box positions and grid columns differ by one: position 0 is column
    // 1. Each item carries its column number, which OnOK uses instead of the position.
    for (int col = 1; col < m_grid.GetCols(0); ++col)
        m_columns->addItem(m_grid.GetCellText(col, 0, 0), col);
    // Nothing is selected at first, so the user must choose a column before 确定 is accepted.
    m_columns->setCurrentIndex(-1);
}

void CRenameColumnDlg::OnOK()
{
    const int index = m_columns->currentIndex();
    const QString name = m_name->text();
    if (index < 0 || name.isEmpty()) {
        ShowMessage(ChequeLists::kRenameEmpty, QString(), MB_OK, this);
        return;
    }
    // Headings are the cells of row 0.
    m_grid.SetCellText(m_columns->itemData(index).toInt(), 0, 0, name);
    done(IDOK);
}
