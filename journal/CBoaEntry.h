#pragma once
// One journal row (a BookOfAccount row) in memory. Amounts are whole fen; the
// debit and credit are the two sides a display shows, worked out from Money
// and MoneyDirect when the row is read.

#include "journal/JournalMoney.h"

#include <QDate>
#include <QString>

class CBoaEntry {
public:
    CBoaEntry();
    // A record for a row read back: dated date, everything else cleared,
    // without reading the clock (rows are read by the thousand).
    explicit CBoaEntry(const QDate& date);
    virtual ~CBoaEntry();
    CBoaEntry(const CBoaEntry&) = default;
    CBoaEntry& operator=(const CBoaEntry&) = default;
    CBoaEntry(CBoaEntry&&) noexcept = default;
    CBoaEntry& operator=(CBoaEntry&&) noexcept = default;

    // Today's date, no voucher, settlement number or summary, amounts, type and
    // ID 0, not posted. The five preset texts keep what they hold.
    void Clear();

    // Debit and credit from a stored Money and MoneyDirect. A missing side
    // (null MoneyDirect, rows posted from elsewhere) follows the sign of Money.
    void SetMoney(Fen money, std::optional<int> moneyDirect);
    // The signed amount stored in Money: debit minus credit.
    Fen Money() const { return m_nDebit - m_nCredit; }
    // The side stored in MoneyDirect: the debit's when the debit is not zero.
    int MoneyDirect() const { return m_nDebit != 0 ? kDebitSide : kCreditSide; }

    bool operator==(const CBoaEntry& other) const;

    int m_nID = 0;
    QDate m_date;
    QDate m_dateRead;  // the date when the row was read, to notice a change
    QString m_strVoucherID;
    int m_nChequeType = 0;
    QString m_strChequeID;
    QString m_strSummary;
    Fen m_nDebit = 0;
    Fen m_nCredit = 0;
    QString m_strOppCo;
    QString m_strDept;
    QString m_strPayee;
    QString m_strItem;
    QString m_strCFItem;
    bool m_bAudited = false;
};
