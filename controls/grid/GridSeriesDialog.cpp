/*
 * Builds a small form with two radio buttons and a step field, and closes with OK only when the
 * step can be parsed. The OK check and the caller reading the result both go through Step().
 */
#include "controls/grid/GridSeriesDialog.h"

#include "controls/grid/GridFormat.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

GridSeriesDialog::GridSeriesDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("序列"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("序列产生在"), this);
    auto* groupLayout = new QVBoxLayout(group);
    m_rows = new QRadioButton(QStringLiteral("行(&R)"), group);
    m_cols = new QRadioButton(QStringLiteral("列(&C)"), group);
    // Radio buttons with the same parent exclude each other, so one is always checked and
    // AlongRows needs to ask only m_rows.
    m_cols->setChecked(true);
    groupLayout->addWidget(m_rows);
    groupLayout->addWidget(m_cols);
    layout->addWidget(group);
    auto* form = new QFormLayout;
    m_step = new QLineEdit(QStringLiteral("1"), this);
    form->addRow(QStringLiteral("步长值(&S)："), m_step);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Not connected straight to accept(): input that is not a number leaves the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        double step = 0;
        if (Step(step))
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

bool GridSeriesDialog::AlongRows() const
{
    return m_rows->isChecked();
}

bool GridSeriesDialog::Step(double& step) const
{
    return Grid::ParseNumberInput(m_step->text(), step);
}
