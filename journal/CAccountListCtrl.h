#pragma once
// The account list of the account management: one row per account with its
// picture (banknote or coin), name ("(基本户)" after the basic one),
// description, currency, opening balance, start date and a red or green dot
// before "未启用"/"已启用". Each item carries the account's ID.

#include "journal/AccountManageModel.h"

#include <QTreeWidget>

class CAccountListCtrl : public QTreeWidget {
    Q_OBJECT

public:
    enum Column { kName, kDescription, kCurrency, kBalance, kStartDate, kEnabled, kBookType, kIsBasic, kColumnCount };

    explicit CAccountListCtrl(QWidget* parent = nullptr);

    void Fill(const std::vector<AccountListRow>& rows);
    static int AccountIdOf(const QTreeWidgetItem* item);
    QTreeWidgetItem* ItemOfAccount(int accountId) const;
};
