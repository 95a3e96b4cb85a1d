#pragma once
// The journal row editor without its window: the values the journal window
// gives, what the fields show, and the check and hand-back on OK. It never
// touches the database; the journal window writes the row.

#include "journal/JournalMoney.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class CChequeTypeList;

// What the user left in the fields when pressing OK.
struct JournalEditFields {
    QString chequeType;  // the settlement field's text
    QString chequeId;
    QString voucherId;
    QString debit;
    QString credit;
    QString summary;
    QString oppCo;
    QString dept;
    QString item;
    QString cfItem;
    QString payee;
};

class JournalEditModel {
public:
    static inline const QString kNoAmount = QStringLiteral("请输入借贷金额");
    static inline const QString kNoAmountCaption = QStringLiteral("提示");

    QDate m_date;
    QString m_strVoucherId;
    int m_nChequeType = 0;  // 0 none
    QString m_strChequeId;
    Fen m_nMoney = 0;       // debit positive, credit negative
    int m_nMoneyDirect = kDebitSide;
    QString m_strSummary;
    QString m_strOppCo;
    QString m_strDept;
    QString m_strItem;
    QString m_strCFItem;
    QString m_strPayee;
    bool m_bNew = true;        // only the date is shown
    bool m_bReadOnly = false;  // OK is disabled

    // The settlement item to select among names (the types in list order):
    // the one whose whole name is the row's type name ignoring letter case,
    // the first item for a type the list does not know, -1 for none.
    int ChequeTypeIndex(const CChequeTypeList& types) const;
    // What the debit and credit fields show for an existing row.
    QString DebitText() const;
    QString CreditText() const;

    // Takes the fields as OK does. An error text (nothing more taken) when an
    // amount is no number or both are zero; the date, type, numbers and
    // amount are taken before the amount check, the texts only after it.
    std::optional<QString> Apply(const JournalEditFields& fields, const CChequeTypeList& types);
};
