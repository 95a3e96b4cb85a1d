#include "accounts/CProvinceDlg.h"

#include "accounts/AccountSetCreation.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

CProvinceDlg::CProvinceDlg(QWidget* parent) : QDialog(parent), m_arrProvinces(ProvinceNames())
{
    setWindowTitle(QStringLiteral("请选择您需要哪个省份的支票"));
    auto* layout = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    m_list->setColumnCount(1);
    m_list->setHeaderLabels({QStringLiteral("省份")});
    m_list->setRootIsDecorated(false);
    m_list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_list->setColumnWidth(0, kColumnWidth);
    for (const QString& province : m_arrProvinces) {
        auto* item = new QTreeWidgetItem(m_list, {province});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    layout->addWidget(m_list);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setDefault(true);
    auto* all = new QPushButton(QStringLiteral("全选"), this);
    auto* none = new QPushButton(QStringLiteral("全不选"), this);
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &CProvinceDlg::OnOK);
    connect(all, &QPushButton::clicked, this, &CProvinceDlg::OnSelectAll);
    connect(none, &QPushButton::clicked, this, &CProvinceDlg::OnSelectNone);
}

CProvinceDlg::~CProvinceDlg() = default;

void CProvinceDlg::reject()
{
    // The set being created needs its cheque templates: only "确定" closes.
}

void CProvinceDlg::SetAllChecked(bool checked)
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        SetChecked(i, checked);
}

void CProvinceDlg::OnSelectAll() { SetAllChecked(true); }

void CProvinceDlg::OnSelectNone() { SetAllChecked(false); }

void CProvinceDlg::SetChecked(int index, bool checked)
{
    if (QTreeWidgetItem* item = m_list->topLevelItem(index))
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

QStringList CProvinceDlg::CheckedProvinces() const
{
    QStringList checked;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_list->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            checked << item->text(0);
    }
    return checked;
}

void CProvinceDlg::OnOK()
{
    // Without a target there is nothing to copy into.
    if (!m_strTargetFolder.isEmpty())
        CopyProvinceCheques(m_strTargetFolder, CheckedProvinces());
    done(QDialog::Accepted);
}
