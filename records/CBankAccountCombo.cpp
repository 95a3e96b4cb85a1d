/*
 * Fills a combo box from the enabled bank accounts and keeps each account's ID as item data beside
 * its name. Without a choice the ID is 0 and the name empty. It has no entries until Fill runs.
 */
#include "records/CBankAccountCombo.h"

#include "core/CAdoDatabase.h"

#include <QSqlQuery>

namespace {
constexpr int kBankBook = 1;
}

CBankAccountCombo::CBankAccountCombo(QWidget* parent) : QComboBox(parent)
{
    // activated fires on the user's choice only, so Fill and SelectAccount do not raise
    // accountPicked.
    connect(this, &QComboBox::activated, this, [this] { Q_EMIT accountPicked(); });
}

void CBankAccountCombo::Fill()
{
    clear();
    if (!theDatabase.Open())
        return;
    QSqlQuery query(theDatabase.GetConnection());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT ID, BookName FROM AccountBookInfo WHERE BookType = ? AND UsedFlag = 1 ORDER BY ID"));
    query.addBindValue(kBankBook);
    if (!query.exec())
        return;
    while (query.next())
        addItem(query.value(1).toString(), query.value(0).toInt());
    // QComboBox selects the first item added to an empty list; -1 takes that choice back.
    setCurrentIndex(-1);
}

bool CBankAccountCombo::SelectAccount(int accountId)
{
    const int index = findData(accountId);
    if (index < 0)
        return false;
    setCurrentIndex(index);
    return true;
}

int CBankAccountCombo::CurrentAccountId() const { return currentIndex() < 0 ? 0 : currentData().toInt(); }

QString CBankAccountCombo::CurrentAccountName() const { return currentIndex() < 0 ? QString() : currentText(); }
