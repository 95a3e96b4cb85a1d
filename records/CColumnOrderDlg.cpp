/*
 * Shows a grid's columns in a list and moves the chosen one up or down. Each move passes the
 * list's current row to the column order model, lets the model do the work, then rebuilds the list
 * and takes the current row back from the model. The model belongs to the derived classes and is
 * reached through Model(), so they make the first FillList call, not the base constructor.
 */
#include "records/CColumnOrderDlg.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CColumnOrderDlgBase::CColumnOrderDlgBase(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("调整列顺序"));
    auto* layout = new QHBoxLayout(this);
    m_list = new QListWidget(this);
    layout->addWidget(m_list);
    auto* buttons = new QVBoxLayout;
    m_up = new QPushButton(QStringLiteral("上移"), this);
    m_down = new QPushButton(QStringLiteral("下移"), this);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    ok->setDefault(true);
    for (auto* b : {m_up, m_down, ok, cancel})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(m_up, &QPushButton::clicked, this, &CColumnOrderDlgBase::MoveUp);
    connect(m_down, &QPushButton::clicked, this, &CColumnOrderDlgBase::MoveDown);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CColumnOrderDlgBase::FillList()
{
    m_list->clear();
    for (const MarkedColumn& entry : Model().Entries()) {
        // Giving the list as parent also appends the item, so the rows stand in the order of
        // Entries().
        auto* item = new QListWidgetItem(entry.shown, m_list);
        item->setData(Qt::UserRole, entry.mark);
    }
}

void CColumnOrderDlgBase::MoveUp()
{
    Model().Select(m_list->currentRow());
    Model().MoveUp();
    FillList();
    m_list->setCurrentRow(Model().Selected());
}

void CColumnOrderDlgBase::MoveDown()
{
    Model().Select(m_list->currentRow());
    Model().MoveDown();
    // Refilling clears the list and its current row, so the row must be set again afterwards from
    // the model's selection.
    FillList();
    m_list->setCurrentRow(Model().Selected());
}

CColumnOrderDlg::CColumnOrderDlg(QWidget* parent) : CColumnOrderDlgBase(parent) {}

void CColumnOrderDlg::SetGrid(CGridlet2000* grid)
{
    m_model.SetGrid(grid);
    FillList();
}

CQueryColumnOrderDlg::CQueryColumnOrderDlg(CGridlet2000& grid, const QString& templatePath, int useWhere,
                                           const QString& queryName, QueryColumns& columns, QWidget* parent)
    : CColumnOrderDlgBase(parent), m_model(grid, templatePath, useWhere, queryName, columns)
{
    FillList();
}
