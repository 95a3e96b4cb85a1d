/*
 * Shows the rows of a CSortColumnsModel as pairs of combo boxes and copies the choices back on 确定.
 * The model has to hold its columns and rules before the first show, because OnInitDialog runs
 * then and fills the boxes from it. OnOK goes the other way, from the boxes to the rows and on to
 * the database. Both buttons leave through done(), since accept() and reject() are overridden to
 * do nothing.
 */
#include "records/CSortColumnsDlg.h"

#include "platform/Messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

CSortColumnsDlg::CSortColumnsDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("选择排序列"));
    auto* layout = new QGridLayout(this);
    const QStringList labels{QStringLiteral("第一排序列:"), QStringLiteral("第二排序列:"), QStringLiteral("第三排序列:"),
                             QStringLiteral("第四排序列:"), QStringLiteral("第五排序列:")};
    for (int n = 0; n < kSortRowCount; ++n) {
        m_columns[n] = new QComboBox(this);
        m_rules[n] = new QComboBox(this);
        m_rules[n]->addItems(kSortRules);
        layout->addWidget(new QLabel(labels[n], this), n, 0);
        layout->addWidget(m_columns[n], n, 1);
        layout->addWidget(m_rules[n], n, 2);
    }
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    // Without this, Enter pressed in a combo box could click one of the buttons.
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    layout->addWidget(m_ok, kSortRowCount, 1);
    layout->addWidget(m_cancel, kSortRowCount, 2);
    connect(m_ok, &QPushButton::clicked, this, &CSortColumnsDlg::OnOK);
    connect(m_cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
}

void CSortColumnsDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        OnInitDialog();
    CExtDialog::showEvent(event);
}

void CSortColumnsDlg::OnInitDialog()
{
    m_initialised = true;
    for (int n = 0; n < kSortRowCount; ++n) {
        m_columns[n]->clear();
        for (const MarkedColumn& entry : m_model.Columns())
            m_columns[n]->addItem(entry.shown, entry.mark);
        // findText gives -1 for a text that is not listed, and max turns that into 0: the empty
        // entry for a column, "升序" for a rule. A stored column missing from the list therefore
        // shows as empty and is saved as empty on 确定.
        m_columns[n]->setCurrentIndex(std::max(0, m_columns[n]->findText(m_model.Rows()[n].column)));
        m_rules[n]->setCurrentIndex(std::max(0, m_rules[n]->findText(m_model.Rows()[n].rule)));
    }
}

void CSortColumnsDlg::OnOK()
{
    // The boxes hold shown names; the model puts the suffix back when it saves.
    for (int n = 0; n < kSortRowCount; ++n)
        m_model.Rows()[n] = {m_columns[n]->currentText(), m_rules[n]->currentText()};
    m_model.SaveSortItems();
    done(IDOK);
}
