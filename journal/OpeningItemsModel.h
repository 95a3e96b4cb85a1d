#pragma once
// The opening outstanding items of one bank account and one side, without a
// window: side 1 (银行未达账) rows with BookType 1, side 2 (企业未达账) with
// BookType 2, all dated before the account's start date. Amounts in fen;
// texts stored as typed, every value bound.

#include "core/CChequeTypeList.h"
#include "journal/JournalMoney.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// One item as the editor shows it.
struct OpeningItem {
    QDate date;
    int chequeType = 0;  // settlement type ID, 0 none
    QString chequeId;
    QString summary;
    Fen debit = 0;
    Fen credit = 0;
};

// One row of the list with its column texts.
struct OpeningItemRow {
    int id = 0;
    QString date, chequeType, chequeId, summary, debit, credit;
};

class OpeningItemsModel {
public:
    static constexpr int kBankSide = 1;        // 银行未达账
    static constexpr int kEnterpriseSide = 2;  // 企业未达账

    // Reads the account's name and start date; the caption follows from them.
    OpeningItemsModel(int accountId, int side);

    int AccountId() const { return m_accountId; }
    int Side() const { return m_side; }
    QDate StartDate() const { return m_startDate; }
    // "期初未达账--基本账户(银行未达)"; "期初未达账" when the account is gone.
    QString Caption() const;
    const CChequeTypeList& Types() const { return m_types; }

    std::optional<QString> Refresh();
    const std::vector<OpeningItemRow>& Rows() const { return m_rows; }

    // nullopt when there is no such row.
    static std::optional<OpeningItem> Read(int itemId);
    std::optional<QString> Add(const OpeningItem& item);
    std::optional<QString> Modify(int itemId, const OpeningItem& item);
    std::optional<QString> Delete(int itemId);

    // "￥1,234.50", "￥-100.00".
    static QString AmountText(Fen fen);

private:
    int m_accountId;
    int m_side;
    QString m_accountName;
    bool m_found = false;
    QDate m_startDate;
    CChequeTypeList m_types;
    std::vector<OpeningItemRow> m_rows;
};
