/*
 * Resets and compares journal rows, and keeps their two displayed sides in step with the one
 * signed amount that is stored. SetMoney splits that amount into debit or credit, and Money()
 * joins the sides again.
 */
#include "journal/CBoaEntry.h"

#include "platform/Clock.h"

CBoaEntry::CBoaEntry()
{
    Clear();
}

CBoaEntry::CBoaEntry(const QDate& date) : m_date(date) {}

CBoaEntry::~CBoaEntry() = default;

void CBoaEntry::Clear()
{
    m_date = CurrentDateTime().date();
    m_dateRead = QDate();
    m_strVoucherID.clear();
    m_strChequeID.clear();
    m_strSummary.clear();
    m_nDebit = 0;
    m_nCredit = 0;
    m_nChequeType = 0;
    m_nID = 0;
    m_bAudited = false;
}

// The credit is the negated amount, so Money() gives back what was stored: -500 without a side
// becomes credit 500, and 300 marked as credit becomes credit -300. Zero without a side counts as
// debit.
void CBoaEntry::SetMoney(Fen money, std::optional<int> moneyDirect)
{
    const int side = moneyDirect ? *moneyDirect : (money >= 0 ? kDebitSide : kCreditSide);
    m_nDebit = side == kCreditSide ? 0 : money;
    m_nCredit = side == kCreditSide ? -money : 0;
}

// m_dateRead isn't compared, so rows that differ only in it are equal.
bool CBoaEntry::operator==(const CBoaEntry& o) const
{
    return m_nID == o.m_nID && m_date == o.m_date && m_strVoucherID == o.m_strVoucherID &&
           m_nChequeType == o.m_nChequeType && m_strChequeID == o.m_strChequeID && m_strSummary == o.m_strSummary &&
           m_nDebit == o.m_nDebit && m_nCredit == o.m_nCredit && m_strOppCo == o.m_strOppCo &&
           m_strDept == o.m_strDept && m_strPayee == o.m_strPayee && m_strItem == o.m_strItem &&
           m_strCFItem == o.m_strCFItem && m_bAudited == o.m_bAudited;
}
