/*
 * Checks the fields of one account book entry and stores it through JournalStore, and supplies
 * what an entry form needs around that: the account's date range, the cheque type items and the
 * shortened cheque ID. Apply is the centre; it validates, inserts and then keeps the accepted
 * values in the model, where ChequeTypeIndex finds the type used last.
 */
#include "journal/BoaEntryModel.h"

#include "core/CAdoDatabase.h"
#include "core/CAppState.h"
#include "core/CChequeTypeList.h"
#include "core/Paths.h"
#include "journal/CBoaEntry.h"
#include "journal/EntryLookups.h"
#include "journal/JournalStore.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Profile.h"

#include <QSqlQuery>

namespace {

constexpr int kShortChequeIdLength = 4;
const QString kJournalSection = QStringLiteral("JiZhang");
const QString kShortChequeIdKey = QStringLiteral("JieSuanHao");

// Takes the first ten characters, so "2025-03-31 00:00:00" gives 2025-03-31. A null or unreadable
// value gives an invalid date.
QDate StoredDate(const QVariant& value)
{
    const QString text = value.toString();
    return QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
}

} // namespace

BoaEntryModel::BoaEntryModel() : m_date(CurrentDateTime().date()) {}

// Gives nullopt when the database does not open or the account has no row. A row with unreadable
// dates still gives a range, with invalid dates in it.
std::optional<EntryDateRange> BoaEntryModel::AccountDateRange(int accountId)
{
    if (!theDatabase.Open())
        return std::nullopt;
    QSqlQuery query(theDatabase.GetConnection());
    query.prepare(QStringLiteral("SELECT CreateDate, CloseOffDate FROM AccountBookInfo WHERE ID = ?"));
    query.addBindValue(accountId);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return EntryDateRange{StoredDate(query.value(0)), LastDayOfMonth(StoredDate(query.value(1)))};
}

// 2024-02-10 gives 2024-02-29. An invalid date passes through unchanged.
QDate BoaEntryModel::LastDayOfMonth(const QDate& date)
{
    if (!date.isValid())
        return date;
    return QDate(date.year(), date.month(), date.daysInMonth());
}

int BoaEntryModel::ShortChequeIdSetting()
{
    const QString settings = GetAccountSetPath() + QLatin1Char('/') + kAccountSetSettingsFile;
    return Profile::GetInt(settings, kJournalSection, kShortChequeIdKey, 1);
}

// With a setting above 0, "12345678" becomes "5678"; four characters or fewer stay whole.
QString BoaEntryModel::ShortChequeId(const QString& chequeId, int setting)
{
    if (setting > 0 && chequeId.size() > kShortChequeIdLength)
        return chequeId.right(kShortChequeIdLength);
    return chequeId;
}

QStringList BoaEntryModel::ChequeTypeItems(const CChequeTypeList& types)
{
    // The one-space item comes first, so the first type stands at index 1. ChequeTypeIndex
    // searches this same list to keep its result in step with it.
    QStringList items{QStringLiteral(" ")};
    for (const CChequeTypeList::Entry& entry : types.Entries())
        items << entry.name;
    return items;
}

int BoaEntryModel::ChequeTypeIndex(const CChequeTypeList& types) const
{
    QString name;
    if (!types.GetName(m_nChequeType, name))
        return -1;
    return EntryLookups::WholeNameIndex(ChequeTypeItems(types), name);
}

std::optional<BoaEntryError> BoaEntryModel::Apply(const BoaEntryFields& fields, const CChequeTypeList& types)
{
    const std::optional<Fen> debit = EntryLookups::ParseAmount(fields.debit);
    const std::optional<Fen> credit = EntryLookups::ParseAmount(fields.credit);
    // Nothing is stored in the model until both amounts parse.
    if (!debit || !credit)
        return BoaEntryError{EntryLookups::kNotANumber, QString(), MB_OK, QString()};
    m_strChequeId = fields.chequeId;
    m_nDebit = *debit;
    m_nCredit = *credit;
    m_date = fields.date;
    m_nBookType = fields.bookType;
    m_nAccountId = fields.accountId;
    if (m_nAccountId == 0)
        return BoaEntryError{kChooseAccount, QString(), MB_OK, QString()};
    // Only two zero amounts are refused here; a debit and a credit together pass.
    if (m_nDebit == 0 && m_nCredit == 0)
        return BoaEntryError{kNoAmount, QString(), MB_OK, QString()};
    m_nChequeType = types.FindId(fields.chequeType);
    if (!theDatabase.Open())
        return BoaEntryError{JournalStore::kConnectError, QString(), MB_OK, QString()};

    CBoaEntry entry;
    entry.m_date = m_date;
    entry.m_nChequeType = m_nChequeType;
    entry.m_strChequeID = m_strChequeId;
    entry.m_nDebit = m_nDebit;
    entry.m_nCredit = m_nCredit;
    entry.m_strSummary = fields.summary;
    entry.m_strOppCo = fields.oppCo;
    entry.m_strDept = fields.dept;
    entry.m_strItem = fields.item;
    entry.m_strCFItem = fields.cfItem;
    entry.m_strPayee = fields.payee;
    JournalStore store(theDatabase);
    if (const std::optional<QString> error = store.Insert(m_nAccountId, m_nBookType, AppState().m_strUserName, entry))
        return BoaEntryError{kWriteFailed, kErrorCaption, MB_ICONERROR, *error};
    // Reached only after a successful insert, so a failed one leaves the former ID and texts in
    // place, although the date, amounts and account above have already changed.
    m_nNewId = entry.m_nID;
    m_strSummary = fields.summary;
    m_strOppCo = fields.oppCo;
    m_strDept = fields.dept;
    m_strItem = fields.item;
    m_strCFItem = fields.cfItem;
    m_strPayee = fields.payee;
    return std::nullopt;
}
