// Deposits and withdrawals: the two rows written, the refusals, and a failed
// second insert leaving nothing behind.

#include "JournalFixture.h"
#include "journal/CashMoveModel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// GoogleTest builds a new fixture for each TEST_F, so every test starts on its own JournalDb. The
// loops inside a test share that one database and have to empty the tables themselves between
// cases.
class CashMoveTest : public ::testing::Test {
protected:
    JournalDb db;

    // Returns the highest ID in the table as the new row's. This holds while rows are added only
    // here, since no insert sets an ID itself. With the default dates the account starts on
    // 2025-01-01 and its books are closed up to 2025-03-01, so the default day of Input,
    // 2025-03-10, is open.
    int Account(const QString& name, int book, int currency, bool basic, bool used = true,
                const QDate& created = QDate(2025, 1, 1), const QDate& closeOff = QDate(2025, 3, 1))
    {
        EXPECT_TRUE(JournalDb::Run(
            QStringLiteral("INSERT INTO AccountBookInfo (BookName, BookType, MoneyType, IsBasic, UsedFlag, CreateDate, "
                           "CloseOffDate) VALUES (?,?,?,?,?,?,?)"),
            {name, book, currency, basic ? 1 : 0, used ? 1 : 0, created.toString(Qt::ISODate),
             closeOff.toString(Qt::ISODate)}));
        return db.Value(QStringLiteral("SELECT MAX(ID) FROM AccountBookInfo")).toInt();
    }
    int RowCount() const { return db.Value(QStringLiteral("SELECT COUNT(*) FROM BookOfAccount")).toInt(); }

    // Only amount and day vary. The fixed texts are awkward on purpose: the quote in the summary
    // would break SQL put together from strings, and the leading zeros of 00012345 would vanish if
    // the number were stored as an integer.
    static CashMoveInput Input(Fen amount, const QDate& date = QDate(2025, 3, 10))
    {
        return CashMoveInput{date, QStringLiteral("现-1"), QStringLiteral("银-2"), QStringLiteral("备用金'三月"),
                             QStringLiteral("00012345"), amount};
    }
};

struct RowCase {
    const char* name;
    CashMove move;
    bool showOtherCurrency;   // the window shows the currency-1 bank account
    Fen amount;
    // expected: cash account key, bank account key, signed fen, settlement type, cheque number kept
    const char* cashKey;
    const char* bankKey;
    Fen cashMoney;
    int cashDirect;
    Fen bankMoney;
    int bankDirect;
    int bankType;
    bool chequeKept;
};

// Runs FindBank and then Write as the window would, and compares both stored rows column by
// column. Money into an account is positive with direction 0, money out is negative with direction
// 1: a withdrawal of 50000 fen gives the cash row +50000 and 0, the bank row -50000 and 1.
TEST_F(CashMoveTest, WritesTheCashRowAndTheBankRowOnOppositeSides)
{
    const RowCase cases[] = {
        {"withdraw from basic", CashMove::Withdraw, false, 50000, "cash0", "basic0", 50000, 0, -50000, 1, 1, true},
        {"deposit to basic", CashMove::DepositToBasic, false, 123456, "cash0", "basic0", -123456, 1, 123456, 0, 0, false},
        {"deposit to shown", CashMove::DepositToCurrent, true, 1, "cash1", "bank1", -1, 1, 1, 0, 0, false},
        {"basic of shown currency", CashMove::DepositToBasic, true, 999, "cash1", "basic1", -999, 1, 999, 0, 0, false},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs empty tables: the check below counts exactly two rows, and accounts left
        // from the case before would be found ahead of the new ones.
        JournalDb::Run(QStringLiteral("DELETE FROM BookOfAccount"));
        JournalDb::Run(QStringLiteral("DELETE FROM AccountBookInfo"));
        std::map<std::string, int> ids;
        ids["basic0"] = Account(QStringLiteral("基本账户"), 1, 0, true);
        ids["cash0"] = Account(QStringLiteral("现金"), 0, 0, false);
        // A second enabled cash account of the same currency. The expected id is cash0, so the one
        // added first has to be taken.
        Account(QStringLiteral("现金二"), 0, 0, false);
        // A disabled cash account of currency 1, added before the enabled one. Choosing by
        // currency and lowest ID alone would pick it instead of cash1.
        Account(QStringLiteral("停用现金"), 0, 1, false, false);
        ids["cash1"] = Account(QStringLiteral("美元现金"), 0, 1, false);
        ids["bank1"] = Account(QStringLiteral("美元户"), 1, 1, false);
        ids["basic1"] = Account(QStringLiteral("美元基本户"), 1, 1, true);
        // With bank1 shown, a deposit to the basic account is expected to go to basic1 and take
        // its cash from cash1; with cash0 shown, the accounts of currency 0 are used.
        const int shown = c.showOtherCurrency ? ids["bank1"] : ids["cash0"];

        CashMoveMessage refusal;
        const std::optional<CashMoveBank> bank = CashMoveModel::FindBank(c.move, shown, &refusal);
        // Has to be an ASSERT, because the optional is dereferenced below. A failure here ends the
        // whole test, not just this case.
        ASSERT_TRUE(bank) << refusal.text.toStdString();
        EXPECT_EQ(bank->id, ids[c.bankKey]);
        bool ok = false;
        const CashMoveMessage done = CashMoveModel::Write(c.move, *bank, Input(c.amount), JournalDb::kUser, &ok);
        EXPECT_TRUE(ok) << done.text.toStdString();
        EXPECT_EQ(done.text, CashMoveModel::kDone);

        // Money is a floating-point number of yuan. It is rounded before the cast because a
        // product such as 0.29 * 100 can come out just under 29 and would be cut to 28. Ordering
        // by ID also fixes that the cash row is written first.
        const auto rows = JournalDb::Rows(QStringLiteral(
            "SELECT AccountBookID, [Date], VoucherID, ChequeType, ChequeID, Summary, CAST(ROUND(Money * 100) AS INTEGER), "
            "Operator, BookType, MoneyDirect, Audited, CheckOffFlag FROM BookOfAccount ORDER BY ID"));
        ASSERT_EQ(rows.size(), 2u);
        const QString cheque = c.chequeKept ? QStringLiteral("00012345") : QString();
        const QVariantList expectedCash{ids[c.cashKey], QStringLiteral("2025-03-10"), QStringLiteral("现-1"), 0, cheque,
                                        QStringLiteral("备用金'三月"), qlonglong(c.cashMoney), JournalDb::kUser, 0, c.cashDirect,
                                        0, 0};
        const QVariantList expectedBank{ids[c.bankKey], QStringLiteral("2025-03-10"), QStringLiteral("银-2"), c.bankType,
                                        cheque, QStringLiteral("备用金'三月"), qlonglong(c.bankMoney), JournalDb::kUser, 1,
                                        c.bankDirect, 0, 0};
        // Compared as text, so that an int in the expectation matches the wider integer type the
        // driver returns.
        for (int i = 0; i < expectedCash.size(); ++i) {
            EXPECT_EQ(rows[0][i].toString(), expectedCash[i].toString()) << "cash column " << i;
            EXPECT_EQ(rows[1][i].toString(), expectedBank[i].toString()) << "bank column " << i;
        }
        // Column 4 is ChequeID. The loop above can't tell null from empty, since both turn into an
        // empty text, hence this separate check for the deposits.
        EXPECT_FALSE(rows[0][4].isNull()) << "the settlement number is a text, never null";
    }
}

// A refusal may come from either step: FindBank returns nothing and fills the message, or Write
// clears ok and returns it. The test accepts both ways, but in each case requires the expected
// text, the caption and an empty journal.
TEST_F(CashMoveTest, RefusesWithItsMessageAndWritesNothing)
{
    struct Case {
        const char* name;
        CashMove move;
        bool basic;          // an enabled basic account exists
        bool cash;           // an enabled cash account of currency 0 exists
        int periods;         // Period2 (Period1 = +1), 0 calendar months
        QDate date;
        QString expected;
        QString who = QString();   // the account the message names
    };
    const QString closed = QStringLiteral("所在的会计期间已经结账");
    const QString early = QStringLiteral("的启用日期");
    // The dates also fix the order of the checks. On 2025-02-20 both accounts are closed, and a
    // withdrawal names the cash account. 2025-02-14 lies in a closed month as well as before the
    // cash account's start on 2025-02-15, and the start date is what is reported.
    const Case cases[] = {
        {"no basic account", CashMove::Withdraw, false, true, 0, {2025, 3, 10}, CashMoveModel::kNoBasicAccount},
        {"no shown bank account", CashMove::DepositToCurrent, true, true, 0, {2025, 3, 10}, CashMoveModel::kNoShownAccount},
        {"no cash for a withdrawal", CashMove::Withdraw, true, false, 0, {2025, 3, 10}, CashMoveModel::kNoCashForWithdraw},
        {"no cash for a deposit", CashMove::DepositToBasic, true, false, 0, {2025, 3, 10}, CashMoveModel::kNoCashForDeposit},
        {"closed month of the bank", CashMove::DepositToBasic, true, true, 0, {2025, 3, 10}, closed, QStringLiteral("基本账户")},
        {"closed month of the cash", CashMove::Withdraw, true, true, 0, {2025, 2, 20}, closed, QStringLiteral("现金")},
        {"closed with period days", CashMove::Withdraw, true, true, 25, {2025, 2, 25}, closed, QStringLiteral("现金")},
        {"before the cash account's start", CashMove::Withdraw, true, true, 0, {2025, 2, 14}, early, QStringLiteral("现金")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JournalDb::Run(QStringLiteral("DELETE FROM AccountBookInfo"));
        // 25 gives periods from the 26th to the 25th, which makes 2025-02-25 the last closed day;
        // 0 writes 0 for both settings.
        db.SetPeriods(c.periods ? c.periods + 1 : 0, c.periods);
        // Closed one month further than the cash account, so on 2025-03-10 only the bank side
        // refuses.
        Account(QStringLiteral("基本账户"), 1, 0, c.basic, true, {2025, 1, 1}, {2025, 4, 1});
        // When the case wants no cash account, the row gets currency 1 and no longer fits the
        // basic account's currency 0.
        Account(QStringLiteral("现金"), 0, c.cash ? 0 : 1, false, true, {2025, 2, 15}, {2025, 3, 1});
        const int cashOnly = db.Value(QStringLiteral("SELECT MAX(ID) FROM AccountBookInfo")).toInt();
        CashMoveMessage message;
        std::optional<CashMoveBank> bank = CashMoveModel::FindBank(c.move, cashOnly, &message);
        if (bank) {
            // Starts as true, so a Write that refuses without setting the flag fails the test.
            bool ok = true;
            message = CashMoveModel::Write(c.move, *bank, Input(50000, c.date), JournalDb::kUser, &ok);
            EXPECT_FALSE(ok);
        }
        EXPECT_TRUE(message.text.contains(c.expected)) << message.text.toStdString();
        // Cases that name no account leave who empty, and every text contains the empty string.
        EXPECT_TRUE(message.text.contains(c.who)) << message.text.toStdString();
        EXPECT_EQ(message.caption, QStringLiteral("提示"));
        EXPECT_EQ(RowCount(), 0);
    }
}

TEST_F(CashMoveTest, TheFirstDayOfTheOpenPeriodIsAccepted)
{
    // With these settings 2025-02-26 opens the March period, so it is accepted although the
    // accounts are closed up to 2025-03-01. By calendar months the same day would be closed.
    db.SetPeriods(26, 25);
    Account(QStringLiteral("基本账户"), 1, 0, true, true, {2025, 1, 1}, {2025, 3, 1});
    Account(QStringLiteral("现金"), 0, 0, false, true, {2025, 1, 1}, {2025, 3, 1});
    const std::optional<CashMoveBank> bank = CashMoveModel::FindBank(CashMove::DepositToBasic, 0, nullptr);
    ASSERT_TRUE(bank);
    bool ok = false;
    CashMoveModel::Write(CashMove::DepositToBasic, *bank, Input(100, QDate(2025, 2, 26)), JournalDb::kUser, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(RowCount(), 2);
}

TEST_F(CashMoveTest, AFailedBankRowLeavesNoCashRow)
{
    Account(QStringLiteral("基本账户"), 1, 0, true);
    Account(QStringLiteral("现金"), 0, 0, false);
    // Refuses only rows of BookType 1. The cash row, written first, goes in, so a count of 0
    // afterwards shows that it was taken back together with the failed bank row.
    db.Exec(QStringLiteral("CREATE TRIGGER refuse_bank BEFORE INSERT ON BookOfAccount WHEN NEW.BookType = 1 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    for (CashMove move : {CashMove::Withdraw, CashMove::DepositToBasic}) {
        const std::optional<CashMoveBank> bank = CashMoveModel::FindBank(move, 0, nullptr);
        ASSERT_TRUE(bank);
        bool ok = true;
        const CashMoveMessage failed = CashMoveModel::Write(move, *bank, Input(50000), JournalDb::kUser, &ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(failed.text, move == CashMove::Withdraw ? CashMoveModel::kWithdrawFailed : CashMoveModel::kDepositFailed);
        EXPECT_EQ(failed.caption, QStringLiteral("错误"));
        EXPECT_EQ(RowCount(), 0);
    }
}

} // namespace
