#pragma once
// The journal entry dialog without its window: the values its callers set,
// the account's date range, what the fields start with, and the check and
// write of the new entry on OK. Errors come back as values.

#include "journal/JournalMoney.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class CChequeTypeList;

// The first and last day an entry of an account may carry.
struct EntryDateRange {
    QDate first;
    QDate last;
};

// What the user left in the dialog when pressing OK.
struct BoaEntryFields {
    int bookType = 0;    // of the account chosen in the picker
    int accountId = 0;   // 0 when none is chosen
    QDate date;
    QString chequeType;  // the selected settlement item's text, empty for none
    QString chequeId;
    QString debit;
    QString credit;
    QString summary;
    QString oppCo;
    QString dept;
    QString item;
    QString cfItem;
    QString payee;
};

// What went wrong on OK: the first message and, after a failed write, the
// database's description as a second one.
struct BoaEntryError {
    QString text;
    QString caption;
    unsigned flags = 0;
    QString detail;
};

class BoaEntryModel {
public:
    static inline const QString kNoAccountGiven = QStringLiteral("没有指定账户");
    static inline const QString kChooseAccount = QStringLiteral("请选择一个账户");
    static inline const QString kNoAmount = QStringLiteral("请填写借贷金额");
    static inline const QString kWriteFailed = QStringLiteral("登记操作失败");
    static inline const QString kErrorCaption = QStringLiteral("错误");

    BoaEntryModel();

    int m_nBookType = 0;    // 0 cash, 1 bank
    int m_nAccountId = 0;   // 0 is refused
    int m_nChequeType = 0;  // settlement type to preselect, 0 none
    QString m_strOppCo;
    QString m_strDept;
    QString m_strItem;
    QString m_strCFItem;
    QString m_strPayee;
    QString m_strSummary;
    QString m_strChequeId;
    Fen m_nCredit = 0;
    Fen m_nDebit = 0;
    QDate m_date;  // today after construction
    int m_nNewId = 0;  // the written entry's ID

    // The account's days: from its CreateDate to the last day of the month
    // of its CloseOffDate; nullopt when the account has no row.
    static std::optional<EntryDateRange> AccountDateRange(int accountId);
    // The last day of date's month.
    static QDate LastDayOfMonth(const QDate& date);
    // setting.ini [JiZhang] JieSuanHao of the account set (1 when unset).
    static int ShortChequeIdSetting();
    // Only the last four characters of a longer number when setting > 0.
    static QString ShortChequeId(const QString& chequeId, int setting);

    // The settlement items: " " first, then the type names in list order.
    static QStringList ChequeTypeItems(const CChequeTypeList& types);
    // The item of m_nChequeType (0 for none), -1 when the list does not know it.
    int ChequeTypeIndex(const CChequeTypeList& types) const;

    // Checks the fields as OK does and writes the entry (AccountBookID, Date,
    // BookType, Operator, ChequeType, ChequeID, Money, MoneyDirect, the six
    // texts, an empty VoucherID, not posted); the texts are stored as typed.
    std::optional<BoaEntryError> Apply(const BoaEntryFields& fields, const CChequeTypeList& types);
};
