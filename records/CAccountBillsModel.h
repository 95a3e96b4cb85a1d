#pragma once
// The choice behind "选择要查询其票据的账户": a bank account and the bill
// templates whose print records belong to it, kept per account in the table
// "AcctChe_" + the account's name (made when first shown). Window-free; the
// dialog CAccountBillsDlg is a thin face over it.

#include <QString>
#include <QStringList>

#include <optional>

class CAccountBillsModel {
public:
    // The account whose list is shown (AccountBookInfo ID; 0 none). Reads its
    // list, making the table when the account has none yet.
    void ShowAccount(int accountId);
    int ShownAccountId() const { return m_shownId; }
    // BookName of the shown account; empty when it has none.
    const QString& ShownAccountName() const { return m_shownName; }
    const QStringList& Bills() const { return m_bills; }

    // Bills can be added and removed once a named account is shown.
    // (A name with "]" names no list: it keeps none.)
    bool CanEdit() const
    {
        return m_shownId > 0 && !m_shownName.isEmpty() && !m_shownName.contains(QLatin1Char(']'));
    }

    // Adds the template of a path (its name without folder and ".che") to the
    // shown account's list: nullopt. Else the list stays as stored, and the
    // text says why for the dialog to tell ("该账户的票据中已有…" when the list
    // holds it already; empty when there is nothing to tell).
    std::optional<QString> AddBill(const QString& templatePath);
    // Removes a name from the shown account's list; false when it stays.
    bool RemoveBill(const QString& billName);

private:
    int m_shownId = 0;
    QString m_shownName;
    QStringList m_bills;
};
