/*
 * Shows the cheques a query found in a grid of the dialog's own, with the sum of their amounts.
 * The constructor only builds an empty grid and the buttons; the rows are filled in by
 * OnInitDialog, which runs from DoModal or from the first show event, whichever comes first. The
 * found rows are held by reference, so the caller's grid must stay alive until the dialog has been
 * filled.
 */
#include "chequebook/CChequeQueryResultDlg.h"

#include "chequebook/ChequeFileQuery.h"
#include "controls/CGridlet2000.h"
#include "platform/Messages.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

CChequeQueryResultDlg::CChequeQueryResultDlg(const CGridlet2000& found, QWidget* parent)
    : QDialog(parent), m_found(found)
{
    setWindowTitle(QStringLiteral("查询结果"));
    auto* layout = new QVBoxLayout(this);
    m_grid = new CGridlet2000(this);
    m_grid->Create(QStringLiteral("grid"), true, CRect(0, 0, 760, 400), this, IDC_GRID);
    layout->addWidget(m_grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_print = new QPushButton(QStringLiteral("打印表格"), this);
    m_print->setObjectName(QStringLiteral("1023"));
    m_close = new QPushButton(QStringLiteral("关闭"), this);
    m_close->setObjectName(QStringLiteral("1022"));
    buttons->addWidget(m_print);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    connect(m_print, &QPushButton::clicked, this, &CChequeQueryResultDlg::OnPrintTable);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    resize(800, 480);
}

int CChequeQueryResultDlg::DoModal()
{
    if (!m_initialised)
        OnInitDialog();
    return RunModal(*this);
}

void CChequeQueryResultDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        OnInitDialog();
    QDialog::showEvent(event);
}

void CChequeQueryResultDlg::OnInitDialog()
{
    // Set before the fill so that the show event, which follows when DoModal has already filled
    // the grid, doesn't fill it a second time.
    m_initialised = true;
    m_total = ChequeFileQuery::FillResultTable(*m_grid, m_found);
}

void CChequeQueryResultDlg::OnPrintTable()
{
    m_grid->SetPrintFlag152(1, 0);
    m_grid->SetPrintFlag139(1);
    m_grid->PrintPreview(0, 0);
}
