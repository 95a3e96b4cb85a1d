/*
 * Turns a journal row into field texts and takes the edited fields back into one signed amount
 * with its side. Apply parses both amounts before it changes any member, so an unreadable amount
 * leaves the model as it was, while a zero amount is refused after part of the fields has been
 * stored.
 */
#include "journal/JournalEditModel.h"

#include "core/CChequeTypeList.h"
#include "journal/EntryLookups.h"

int JournalEditModel::ChequeTypeIndex(const CChequeTypeList& types) const
{
    QString name;
    if (!types.GetName(m_nChequeType, name))
        return types.GetCount() > 0 ? 0 : -1;
    QStringList names;
    for (const CChequeTypeList::Entry& entry : types.Entries())
        names << entry.name;
    // Type 0 gives " ", which is no item's name.
    return EntryLookups::WholeNameIndex(names, name);
}

QString JournalEditModel::DebitText() const
{
    return m_nMoneyDirect == kDebitSide ? FenText(m_nMoney) : QStringLiteral("0");
}

QString JournalEditModel::CreditText() const
{
    // Credits are held negative, so the sign is turned for display: -12345 shows as 123.45.
    return m_nMoneyDirect == kCreditSide ? FenText(-m_nMoney) : QStringLiteral("0");
}

std::optional<QString> JournalEditModel::Apply(const JournalEditFields& fields, const CChequeTypeList& types)
{
    const std::optional<Fen> debit = EntryLookups::ParseAmount(fields.debit);
    const std::optional<Fen> credit = EntryLookups::ParseAmount(fields.credit);
    if (!debit || !credit)
        return EntryLookups::kNotANumber;

    m_nChequeType = types.FindId(fields.chequeType);
    m_strChequeId = fields.chequeId;
    m_strVoucherId = fields.voucherId;
    // A debit given wins; a credit beside it is ignored.
    if (*debit != 0) {
        m_nMoneyDirect = kDebitSide;
        m_nMoney = *debit;
    } else {
        m_nMoneyDirect = kCreditSide;
        // A credit of 50.00 is kept as -5000. The side follows the field and not the sign: a debit
        // of -30 stays on the debit side as -3000.
        m_nMoney = -*credit;
    }
    if (m_nMoney == 0)
        return kNoAmount;

    m_strSummary = fields.summary;
    m_strOppCo = fields.oppCo;
    m_strDept = fields.dept;
    m_strItem = fields.item;
    m_strCFItem = fields.cfItem;
    m_strPayee = fields.payee;
    return std::nullopt;
}
