#pragma once
// Every statement on the journal's entries (BookOfAccount) and the account
// figures the sheet needs (AccountBookInfo). Values are always bound; texts
// are stored as typed. Failures come back as text; nothing is shown here.

#include "journal/CBoaEntry.h"
#include "journal/JournalMoney.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class CAdoDatabase;

// Book types of the journal.
inline constexpr int kCashBook = 0;
inline constexpr int kBankBook = 1;
inline constexpr int kStatementBook = 2;

// What the journal reads of one account.
struct JournalAccount {
    int id = 0;
    int bookType = 0;           // 0 cash, 1 bank
    Fen preBalance = 0;         // opening balance of the journal (books 0 and 1)
    Fen bankPreBalance = 0;     // opening balance of the statement (book 2)
    Fen preDebit = 0;
    Fen preCredit = 0;
    QDate createDate;
    QDate closeOffDate;
    bool isBasic = false;
};

// The sums a sheet needs from before the month shown, in fen.
struct JournalSums {
    Fen moneyBefore = 0;  // Money from CreateDate up to the day before the month
    Fen debitYear = 0;    // debits (MoneyDirect 0) of the year before the month
    Fen creditYear = 0;   // minus the credits (MoneyDirect 1) of the same days
};

class QSqlQuery;

class JournalStore {
public:
    explicit JournalStore(CAdoDatabase& db);

    // "连接数据库错误" when the database cannot be opened.
    static const QString kConnectError;

    // The account's row; nullopt with error empty when there is no such row.
    std::optional<JournalAccount> ReadAccount(int accountId, QString* error = nullptr);
    // The sums for a month starting on monthStart, the year starting on yearStart.
    std::optional<JournalSums> ReadSums(int accountId, int book, const QDate& createDate, const QDate& monthStart,
                                        const QDate& yearStart, QString* error = nullptr);
    // Entries dated first..last (both included) by [Date], VoucherID, ID.
    std::optional<QList<CBoaEntry>> ReadEntries(int accountId, int book, const QDate& first, const QDate& last,
                                               QString* error = nullptr);
    // The same entries, read one by one from q (built on the open account
    // set's connection) with ReadRow, so a year of entries is not held
    // twice; false with error set when it cannot run.
    bool SelectEntries(QSqlQuery& q, int accountId, int book, const QDate& first, const QDate& last,
                       QString* error = nullptr);

    // One entry by ID; nullopt when it cannot be read (error says why).
    std::optional<CBoaEntry> ReadEntry(int id, QString* error = nullptr);
    // CheckOffFlag of an entry; nullopt when it cannot be read.
    std::optional<int> CheckOffFlag(int id);

    // Inserts the entry (Audited false) and sets entry.m_nID to the insert's own
    // row ID. The error text on failure.
    std::optional<QString> Insert(int accountId, int book, const QString& user, CBoaEntry& entry);
    // Writes date, operator, settlement, amount, texts and voucher of an entry.
    std::optional<QString> Update(const CBoaEntry& entry, const QString& user);
    std::optional<QString> Post(int id, const QString& user);
    std::optional<QString> Unpost(int id, const QString& user);
    // Posts every ID in one transaction: all or none.
    std::optional<QString> PostAll(const QList<int>& ids, const QString& user);
    std::optional<QString> Delete(int id);
    std::optional<QString> Move(int id, const QDate& date, const QString& user);

    // 'yyyy-MM-dd', the form dates are stored in.
    static QString DateText(const QDate& date);
    // A stored date (with or without a time of day) to a date.
    static QDate ReadDate(const QVariant& value);
    // Prepares sql on q, binds params in order and runs it; false with error set.
    static bool RunBound(QSqlQuery& q, const QString& sql, const QVariantList& params, std::optional<QString>& error);
    // The entry columns a select names for ReadRow, and one row of it read.
    static const QString kEntryColumns;
    static CBoaEntry ReadRow(const QSqlQuery& query);

private:
    std::optional<QString> Run(const QString& sql, const QVariantList& params, bool mustChangeRow);

    CAdoDatabase& m_db;
};
