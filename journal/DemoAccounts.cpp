/*
 * Fills two sets of account fields, then creates and enables each in turn, the bank account first.
 * The first step to fail ends the run with its reason, and what earlier steps did stays.
 */
#include "journal/DemoAccounts.h"

#include "journal/AccountManageModel.h"

namespace {
constexpr Fen kDemoOpeningBalance = 10000000;  // 100,000.00 on both sides, so the account may be enabled
}

std::optional<QString> AddDemoAccounts(const QDate& today, const QString& companyName)
{
    const QDate start(today.year(), today.month(), 1);
    AccountFields bank;
    bank.name = QStringLiteral("基本账户");
    bank.bookType = 1;
    bank.startDate = start;
    bank.isBasic = true;
    bank.preBalance = kDemoOpeningBalance;
    bank.bankPreBalance = kDemoOpeningBalance;
    bank.bankAccount = QStringLiteral("110200300400500");
    bank.bankName = QStringLiteral("中国工商银行北京分行");
    bank.companyName = companyName;
    // No balances or bank details are set here, so the cash account keeps the defaults of
    // AccountFields.
    AccountFields cash;
    cash.name = QStringLiteral("现金");
    cash.bookType = 0;
    cash.startDate = start;
    cash.companyName = companyName;

    AccountManageModel model;
    for (const AccountFields& fields : {bank, cash}) {
        QString error;
        const std::optional<int> id = AccountManageModel::CreateAccount(fields, &error);
        // Enable needs the ID that creation returns, so the order is fixed.
        if (!id)
            return error;
        if (const std::optional<QString> failed = model.Enable(*id))
            return failed;
    }
    return std::nullopt;
}
