/*
 * Finds the two accounts of a cash move and writes its pair of journal rows. The caller gets the
 * bank side from FindBank, then hands it with the typed input to Write, which looks up the cash
 * side by the bank's currency, tests the date against both accounts and inserts both rows in one
 * batch. Everything runs on the shared theDatabase. FindBank and Write open it themselves, while
 * FindCash and the helpers above it expect an open connection.
 */
#include "journal/CashMoveModel.h"

#include "core/CAdoDatabase.h"
#include "core/Periods.h"
#include "journal/JournalStore.h"
#include "platform/Messages.h"

#include <QSqlQuery>

#include <vector>

namespace {

const QString kNotice = QStringLiteral("提示");
const QString kError = QStringLiteral("错误");

CashMoveMessage Warning(const QString& text) { return CashMoveMessage{text, kNotice, MB_ICONWARNING}; }

struct AccountDates {
    QString name;
    QDate createDate;
    QDate closeOffDate;
};

std::optional<AccountDates> ReadDates(int id)
{
    QSqlQuery query(theDatabase.GetConnection());
    query.prepare(QStringLiteral("SELECT BookName, CreateDate, CloseOffDate FROM AccountBookInfo WHERE ID = ?"));
    query.addBindValue(id);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return AccountDates{query.value(0).toString(), JournalStore::ReadDate(query.value(1)),
                        JournalStore::ReadDate(query.value(2))};
}

// A refusal when date lies before the account's start or in a closed month.
std::optional<QString> DateRefusal(int id, const QDate& date, int period1)
{
    const std::optional<AccountDates> dates = ReadDates(id);
    if (!dates)
        return std::nullopt;
    const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
    // The start date itself is accepted; the day before it is refused.
    if (dates->createDate.isValid() && date < dates->createDate)
        return CashMoveModel::kBeforeStart.arg(day, dates->name, dates->createDate.toString(QStringLiteral("yyyy-MM-dd")));
    // The day that GetPeriodStart leaves in openStart is the first one accepted: if that is 1
    // March, 28 February is refused and 1 March passes. An account without a valid close-off date
    // skips this test.
    if (dates->closeOffDate.isValid()) {
        QDateTime openStart(dates->closeOffDate, QTime(0, 0));
        GetPeriodStart(openStart, period1);
        if (date < openStart.date())
            return CashMoveModel::kClosedMonth.arg(day, dates->name);
    }
    return std::nullopt;
}

// Binds params to the question marks in their order and returns the first column of the first row.
// A failed query and an empty result both give nullopt, so callers cannot tell them apart.
std::optional<int> IntValue(const QString& sql, const QVariantList& params)
{
    QSqlQuery query(theDatabase.GetConnection());
    query.prepare(sql);
    for (const QVariant& v : params)
        query.addBindValue(v);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return query.value(0).toInt();
}

} // namespace

namespace CashMoveModel {

QString OperationText(CashMove move)
{
    return move == CashMove::Withdraw ? QStringLiteral("取款") : QStringLiteral("存款");
}

std::optional<CashMoveBank> FindBank(CashMove move, int shownAccount, CashMoveMessage* refusal)
{
    // Lets each refusal be a single return; the message is dropped when the caller passed no place
    // for it.
    auto refuse = [refusal](const QString& text) -> std::optional<CashMoveBank> {
        if (refusal)
            *refusal = Warning(text);
        return std::nullopt;
    };
    if (!theDatabase.Open())
        return refuse(JournalStore::kConnectError);
    QSqlQuery query(theDatabase.GetConnection());
    // The BookType condition makes a shown cash account end in the same refusal as no account at
    // all.
    if (move == CashMove::DepositToCurrent) {
        query.prepare(QStringLiteral("SELECT ID, MoneyType, BookName FROM AccountBookInfo WHERE ID = ? AND BookType = 1"));
        query.addBindValue(shownAccount);
        if (shownAccount == 0 || !query.exec() || !query.next())
            return refuse(kNoShownAccount);
        return CashMoveBank{query.value(0).toInt(), query.value(1).toInt(), query.value(2).toString()};
    }
    // Basic accounts are kept per currency: the shown account's currency first.
    query.prepare(QStringLiteral(
        "SELECT ID, MoneyType, BookName FROM AccountBookInfo WHERE IsBasic = 1 AND UsedFlag = 1 "
        "ORDER BY (MoneyType = (SELECT MoneyType FROM AccountBookInfo WHERE ID = ?)) DESC, ID ASC"));
    // The comparison in the ORDER BY is 1 for a matching currency and 0 otherwise, so DESC puts
    // matches first. With basic accounts 3 in currency 1 and 5 in currency 2, a shown account in
    // currency 2 picks 5. For an ID that no account has, the subquery is null, all rows tie and
    // the smallest ID wins.
    query.addBindValue(shownAccount);
    if (!query.exec() || !query.next())
        return refuse(kNoBasicAccount);
    return CashMoveBank{query.value(0).toInt(), query.value(1).toInt(), query.value(2).toString() + kBasicSuffix};
}

int FindCash(int currency)
{
    return IntValue(QStringLiteral("SELECT ID FROM AccountBookInfo WHERE BookType = 0 AND MoneyType = ? AND UsedFlag = 1 "
                                   "ORDER BY ID ASC"),
                    {currency})
        .value_or(0);
}

CashMoveMessage Write(CashMove move, const CashMoveBank& bank, const CashMoveInput& input, const QString& user, bool* ok)
{
    // Cleared before the first test, so each early return reports that nothing was written.
    if (ok)
        *ok = false;
    const bool withdraw = move == CashMove::Withdraw;
    if (!theDatabase.Open())
        return Warning(JournalStore::kConnectError);
    const int cash = FindCash(bank.currency);
    if (cash == 0)
        return Warning(withdraw ? kNoCashForWithdraw : kNoCashForDeposit);
    // A row in a closed month or before an account's start would change
    // balances already carried forward.
    int period1 = 0;
    int period2 = 0;
    GetPeriodDays(period1, period2);
    // Both accounts must accept the date before either row is built. The cash account is tested
    // first, so its refusal is the one shown when both would refuse.
    for (int account : {cash, bank.id}) {
        if (const std::optional<QString> refused = DateRefusal(account, input.date, period1))
            return Warning(*refused);
    }
    // Bound, so stored as typed.
    const QString summary = input.summary;
    const QString date = JournalStore::DateText(input.date);
    // The input amount is unsigned by side; the sign is added per row. Withdrawing 50000 fen gives
    // 500.00, stored as +500.00 debit in the cash book and -500.00 credit in the bank book. A
    // deposit swaps both signs and sides, so the pair sums to zero either way.
    const double amount = ToYuan(input.amount);
    // Stored as an empty text, never null.
    const QString cheque = withdraw && !input.cashCheque.isNull() ? input.cashCheque : QStringLiteral("");
    const QString insert = QStringLiteral(
        "INSERT INTO BookOfAccount (AccountBookID, [Date], VoucherID, ChequeType, ChequeID, Summary, [Money], Operator, "
        "BookType, MoneyDirect) VALUES (?,?,?,?,?,?,?,?,?,?)");
    // Withdrawal: cash debit, bank credit by cash cheque; deposit the other way.
    const std::vector<CSql> rows{
        CSql(insert, {cash, date, input.cashVoucher, 0, cheque, summary, withdraw ? amount : -amount, user, kCashBook,
                      withdraw ? kDebitSide : kCreditSide}),
        CSql(insert, {bank.id, date, input.bankVoucher, withdraw ? 1 : 0, cheque, summary, withdraw ? -amount : amount,
                      user, kBankBook, withdraw ? kCreditSide : kDebitSide}),
    };
    if (theDatabase.ExecuteBatch(rows) != 0)
        return CashMoveMessage{withdraw ? kWithdrawFailed : kDepositFailed, kError, MB_ICONERROR};
    if (ok)
        *ok = true;
    return CashMoveMessage{kDone, kNotice, MB_ICONINFORMATION};
}

} // namespace CashMoveModel
