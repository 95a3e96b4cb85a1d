/*
 * Shows the accounts with their accounting months and closes the month of the chosen one.
 * OnInitDialog reads the period days and fills the list, storing each account's ID and closing
 * date in its item. The selection handler keeps m_nCurRow in step, and OnOK reads the stored
 * values back from that row and passes them on with the period days.
 */
#include "journal/CBoaCloseDlg.h"

#include "controls/CExtButton.h"
#include "core/Periods.h"
#include "journal/MonthCloseModel.h"
#include "platform/Messages.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QTreeWidget>

CBoaCloseDlg::CBoaCloseDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(QStringLiteral("结账"));
    auto* layout = new QGridLayout(this);
    m_list = new QTreeWidget(this);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setHeaderLabels({QStringLiteral("账户信息"), QStringLiteral("会计期间")});
    m_list->setColumnWidth(0, 220);
    m_list->setColumnWidth(1, 100);
    m_closeMonth = new CExtButton(QStringLiteral("结账"), this);
    m_cancel = new CExtButton(QStringLiteral("关闭"), this);
    layout->addWidget(m_list, 0, 0, 1, 2);
    layout->addWidget(m_closeMonth, 1, 0);
    layout->addWidget(m_cancel, 1, 1);
    resize(360, 300);
    // A cleared list or selection arrives here as a null item and becomes -1, which OnOK takes as
    // nothing chosen.
    connect(m_list, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { m_nCurRow = item ? m_list->indexOfTopLevelItem(item) : -1; });
    connect(m_closeMonth, &QAbstractButton::clicked, this, &CBoaCloseDlg::OnOK);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { done(IDCANCEL); });
}

void CBoaCloseDlg::OnInitDialog()
{
    GetPeriodDays(m_period1, m_period2);
    m_list->clear();
    m_nCurRow = -1;
    QString error;
    const auto accounts = MonthCloseModel::ReadAccounts(&error);
    if (!accounts) {
        ShowMessage(error, QString(), MB_ICONERROR, this);
        return;
    }
    for (const CloseAccountRow& account : *accounts) {
        auto* item = new QTreeWidgetItem(m_list, {account.name, MonthCloseModel::MonthText(account.closeOffDate)});
        item->setData(0, kIdRole, account.id);
        item->setData(0, kCloseOffRole, account.closeOffDate);
    }
    // No account starts out chosen, so 结账 does nothing until the user picks a row.
    m_list->setCurrentItem(nullptr);
    m_nCurRow = -1;
}

int CBoaCloseDlg::DoModal()
{
    OnInitDialog();
    return RunModal(*this);
}

void CBoaCloseDlg::OnOK()
{
    QTreeWidgetItem* item = m_nCurRow < 0 ? nullptr : m_list->topLevelItem(m_nCurRow);
    if (!item)
        return;
    const int id = item->data(0, kIdRole).toInt();
    const QDate closeOff = item->data(0, kCloseOffRole).toDate();
    const QString question = MonthCloseModel::kQuestion.arg(item->text(0), MonthCloseModel::MonthText(closeOff));
    if (ShowMessage(question, QStringLiteral("提示"), MB_YESNO | MB_ICONQUESTION, this) != IDYES)
        return;
    const CloseOutcome outcome = MonthCloseModel::Close(id, closeOff, m_period1, m_period2);
    // The stored date and the visible month change together, and only after a successful close.
    // The dialog stays open, so the next click on the same row must start from the new date.
    if (outcome.closed) {
        item->setData(0, kCloseOffRole, outcome.closeOffDate);
        item->setText(1, MonthCloseModel::MonthText(outcome.closeOffDate));
    }
    ShowMessage(outcome.text, outcome.caption, outcome.flags, this);
}
