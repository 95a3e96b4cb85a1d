/*
 * Shows account rows as a flat list built on a tree widget, with one top-level item per account.
 * Fill throws away the old items and builds new ones, storing the account ID in column 0 beside
 * the visible texts. AccountIdOf and ItemOfAccount translate between item and ID, so code that
 * must remember an account across a Fill has to keep the ID, not the item pointer.
 */
#include "journal/CAccountListCtrl.h"

#include "journal/AccountImages.h"
#include "journal/AccountTreeModel.h"

#include <QHeaderView>

namespace {
// Fill writes the ID under this role in column 0 and AccountIdOf reads it from there; the two must
// stay in step.
constexpr int kIdRole = Qt::UserRole;
// Both arrays are indexed by Column and need kColumnCount entries, at present 8. A new column
// needs an entry in each at the same position, or the constructor's loop reads past the end of the
// widths.
const int kWidths[] = {200, 150, 60, 100, 100, 80, 0, 0};
const char* const kHeaders[] = {"名称", "描述", "货币", "期初余额", "启用日期", "是否启用", "BookType", "IsBasic"};
const QColor kSelectedRow(240, 240, 144);
} // namespace

CAccountListCtrl::CAccountListCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("accountList"));
    setColumnCount(kColumnCount);
    QStringList headers;
    for (const char* h : kHeaders)
        headers << QString::fromUtf8(h);
    setHeaderLabels(headers);
    for (int c = 0; c < kColumnCount; ++c) {
        setColumnWidth(c, kWidths[c]);
        headerItem()->setTextAlignment(c, Qt::AlignCenter);
    }
    // The last two columns hold raw values for code rather than for the user, hence their width of
    // 0.
    setColumnHidden(kBookType, true);
    setColumnHidden(kIsBasic, true);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setFont(QFont(QStringLiteral("宋体"), 9));
    // The selected row gets a pale yellow background, so its text keeps the normal text colour
    // instead of the usual highlighted one.
    QPalette p = palette();
    p.setColor(QPalette::Highlight, kSelectedRow);
    p.setColor(QPalette::HighlightedText, p.color(QPalette::Text));
    setPalette(p);
}

void CAccountListCtrl::Fill(const std::vector<AccountListRow>& rows)
{
    // Deletes every item, which can also emit currentItemChanged; a listener has to be ready for
    // that while the list is being filled.
    clear();
    for (const AccountListRow& row : rows) {
        auto* item = new QTreeWidgetItem(this);
        item->setData(0, kIdRole, row.id);
        item->setText(kName, row.NameText());
        // Book type 0 is the cash book; any other value gets the bank picture.
        item->setIcon(kName, AccountImageIcon(row.bookType == 0 ? kImageCashGroup : kImageBankGroup));
        item->setText(kDescription, row.description);
        item->setText(kCurrency, row.currency);
        item->setTextAlignment(kCurrency, Qt::AlignCenter);
        item->setText(kBalance, row.balance);
        item->setTextAlignment(kBalance, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(kStartDate, row.startDate);
        item->setTextAlignment(kStartDate, Qt::AlignCenter);
        item->setText(kEnabled, row.EnabledText());
        item->setIcon(kEnabled, AccountImageIcon(row.enabled ? kImageEnabled : kImageNotEnabled));
        item->setTextAlignment(kEnabled, Qt::AlignCenter);
        item->setText(kBookType, QString::number(row.bookType));
        item->setText(kIsBasic, row.isBasic ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

// A null item gives 0, so callers can pass currentItem() unchecked and test for an ID above 0.
int CAccountListCtrl::AccountIdOf(const QTreeWidgetItem* item) { return item ? item->data(0, kIdRole).toInt() : 0; }

QTreeWidgetItem* CAccountListCtrl::ItemOfAccount(int accountId) const
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (AccountIdOf(topLevelItem(i)) == accountId)
            return topLevelItem(i);
    }
    return nullptr;
}
