// The condition of a journal query run on a real database: which rows each
// range and filter selects, the range it keeps, and user texts that never
// reach the statement's text.

#include "JournalFixture.h"
#include "journal/BoaQueryConditions.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The IDs a query selects, in its order.
std::vector<int> Selected(const BoaQuery& query)
{
    std::vector<int> ids;
    // The statement runs for real on the global connection, so a wrong column name or a syntax
    // error fails here. The checks don't stop the function; after a failure it returns an empty
    // list.
    QSqlQuery q(theDatabase.GetConnection());
    EXPECT_TRUE(q.prepare(query.sql.m_text)) << query.sql.m_text.toStdString();
    // Values are bound by position, so m_params must stand in the order of the placeholders in
    // m_text.
    for (const QVariant& v : query.sql.m_params)
        q.addBindValue(v);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    while (q.next())
        ids.push_back(q.value(QStringLiteral("ID")).toInt());
    return ids;
}

// One bank account with entries around March 2008; the row numbers the
// cases use are the order below (1-based).
struct QueryBook {
    // Declared first because the constructor adds the account and its rows through it.
    JournalDb db{QDate(2008, 4, 10)};
    int account = 0;
    std::vector<int> ids;

    QueryBook()
    {
        account = db.AddAccount({1, 0, 0, 0, 0, QDate(2008, 1, 1), QDate(2008, 3, 1)});
        // The dates sit on the edges of the ranges: the leap day, both ends of March, the 25th and
        // 26th, and 1 April. The summaries come in pairs that a wildcard would mix up: as a
        // pattern 0% would also find 1000付清, and a_b would also find aXb. The sum 0.1 + 0.2 is not
        // exactly 0.3 in a double, yet a search for 0.30 has to find it.
        const struct {
            QDate date;
            double money;
            int direct;
            const char* voucher;
            const char* summary;
            int chequeType;
            const char* column;  // one more text column and its value
            const char* value;
        } rows[] = {
            {QDate(2008, 2, 29), 100, kDebitSide, "V1", "房租", 0, "Dept", ""},
            {QDate(2008, 3, 1), -100, kCreditSide, "V2", "100%付清", 0, "Dept", ""},
            {QDate(2008, 3, 15), 100, kDebitSide, "V3", "a_b", 0, "OppCo", "O'Brien"},
            {QDate(2008, 3, 25), 0.1 + 0.2, kDebitSide, "V4", "aXb", 0, "Item", "工程"},
            {QDate(2008, 3, 26), 50, kDebitSide, "V5", "1000付清", 2, "CFItem", "经营"},
            {QDate(2008, 3, 31), 20, kDebitSide, "V6", "x’y", 0, "Payee", "张三"},
            {QDate(2008, 4, 1), 10, kDebitSide, "V7", "利息", 0, "Dept", "财务部"},
        };
        for (const auto& r : rows) {
            const int id = db.AddRow(account, 1, {r.date, r.money, r.direct, QString::fromUtf8(r.voucher),
                                                  QString::fromUtf8(r.summary), r.chequeType});
            // A column name can't be bound as a value, so it is put into the text; it comes from
            // the fixed table above. The value itself is bound, which lets O'Brien through
            // unchanged.
            EXPECT_TRUE(AccountSetDb::Run(QStringLiteral("UPDATE BookOfAccount SET %1=? WHERE ID=?").arg(QLatin1String(r.column)),
                                          {QString::fromUtf8(r.value), id}));
            ids.push_back(id);
        }
        // The same day in another book and another account: never selected.
        db.AddRow(account, 0, {QDate(2008, 3, 15), 100, kDebitSide, "V3", "a_b"});
        // An account number one higher than the one created, for which no account is added here.
        db.AddRow(account + 1, 1, {QDate(2008, 3, 15), 100, kDebitSide, "V3", "a_b"});
    }
    // Turns the 1-based numbers of the table into database IDs, keeping their order, so comparing
    // with Selected() checks the sorting too. Numbers must lie between 1 and 7; they aren't
    // checked.
    std::vector<int> Rows(std::initializer_list<int> numbers) const
    {
        std::vector<int> out;
        for (int n : numbers)
            out.push_back(ids[std::size_t(n - 1)]);
        return out;
    }
};

// The input the cases start from: book 1, March 2008, no end period, which means a single month.
// Each case changes just the fields it is about.
BoaQueryInput March(int account)
{
    BoaQueryInput in;
    in.accountId = account;
    in.bookType = 1;
    in.periodFrom = QStringLiteral("2008年03月");
    return in;
}

TEST(BoaQueryConditions, RangesAndFiltersSelectTheirRows)
{
    QueryBook book;
    const int a = book.account;
    const QDate created(2008, 1, 1);
    // The cases pin these rules. An account created on 16 March moves the start of the range to
    // that day. An end before the start selects nothing and is no error. In date mode the
    // accounting months play no part. Debit and credit are given in fen, so 30 is 0.30, and a
    // credit is searched as a positive 10000 although it is stored as -100. A straight apostrophe
    // finds the typographic one in x’y. Blanks around a voucher are dropped. A range alone doesn't
    // count as a condition.
    const struct {
        const char* name;
        BoaQueryInput input;
        int period1, period2;
        QDate createDate;
        QDate from, to;
        bool conditions;
        std::vector<int> rows;
    } cases[] = {
        {"calendar month", March(a), 0, 0, created, {2008, 3, 1}, {2008, 3, 31}, false, book.Rows({2, 3, 4, 5, 6})},
        {"months closing on the 25th", March(a), 26, 25, created, {2008, 2, 26}, {2008, 3, 25}, false,
         book.Rows({1, 2, 3, 4})},
        // February 2008 has no 31st: its last day starts the month.
        {"first day beyond February", March(a), 31, 30, created, {2008, 2, 29}, {2008, 3, 30}, false,
         book.Rows({1, 2, 3, 4, 5})},
        {"start before the account", March(a), 0, 0, {2008, 3, 16}, {2008, 3, 16}, {2008, 3, 31}, false,
         book.Rows({4, 5, 6})},
        {"two months", [&] { auto in = March(a); in.periodTo = QStringLiteral("2008年04月"); return in; }(), 0, 0,
         created, {2008, 3, 1}, {2008, 4, 30}, false, book.Rows({2, 3, 4, 5, 6, 7})},
        {"to before from", [&] { auto in = March(a); in.periodFrom = QStringLiteral("2008年04月"); in.periodTo = QStringLiteral("2008年03月"); return in; }(),
         0, 0, created, {2008, 4, 1}, {2008, 3, 31}, false, {}},
        {"two dates", [&] { auto in = March(a); in.byDate = true; in.dateFrom = {2008, 3, 15}; in.dateTo = {2008, 3, 25}; return in; }(),
         26, 25, created, {2008, 3, 15}, {2008, 3, 25}, false, book.Rows({3, 4})},
        {"summary with a percent sign", [&] { auto in = March(a); in.summary = QStringLiteral("0%"); return in; }(), 0, 0,
         created, {2008, 3, 1}, {2008, 3, 31}, true, book.Rows({2})},
        {"summary with an underscore", [&] { auto in = March(a); in.summary = QStringLiteral("a_b"); return in; }(), 0, 0,
         created, {2008, 3, 1}, {2008, 3, 31}, true, book.Rows({3})},
        {"summary with an apostrophe", [&] { auto in = March(a); in.summary = QStringLiteral("x'y"); return in; }(), 0, 0,
         created, {2008, 3, 1}, {2008, 3, 31}, true, book.Rows({6})},
        {"debit of 0.30", [&] { auto in = March(a); in.debit = 30; return in; }(), 0, 0, created, {2008, 3, 1},
         {2008, 3, 31}, true, book.Rows({4})},
        {"debit of 100.00", [&] { auto in = March(a); in.debit = 10000; return in; }(), 0, 0, created, {2008, 3, 1},
         {2008, 3, 31}, true, book.Rows({3})},
        {"credit of 100.00", [&] { auto in = March(a); in.credit = 10000; return in; }(), 0, 0, created, {2008, 3, 1},
         {2008, 3, 31}, true, book.Rows({2})},
        {"voucher with blanks", [&] { auto in = March(a); in.voucher = QStringLiteral("  V5 "); return in; }(), 0, 0,
         created, {2008, 3, 1}, {2008, 3, 31}, true, book.Rows({5})},
        {"settlement type", [&] { auto in = March(a); in.chequeType = 2; return in; }(), 0, 0, created, {2008, 3, 1},
         {2008, 3, 31}, true, book.Rows({5})},
        {"counterparty with an apostrophe", [&] { auto in = March(a); in.oppCo = QStringLiteral("O'Brien"); return in; }(),
         0, 0, created, {2008, 3, 1}, {2008, 3, 31}, true, book.Rows({3})},
        {"department", [&] { auto in = March(a); in.periodTo = QStringLiteral("2008年04月"); in.dept = QStringLiteral("财务部"); return in; }(),
         0, 0, created, {2008, 3, 1}, {2008, 4, 30}, true, book.Rows({7})},
        {"project", [&] { auto in = March(a); in.item = QStringLiteral("工程"); return in; }(), 0, 0, created,
         {2008, 3, 1}, {2008, 3, 31}, true, book.Rows({4})},
        {"nature of funds", [&] { auto in = March(a); in.cfItem = QStringLiteral("经营"); return in; }(), 0, 0, created,
         {2008, 3, 1}, {2008, 3, 31}, true, book.Rows({5})},
        {"claimant", [&] { auto in = March(a); in.payee = QStringLiteral("张三"); return in; }(), 0, 0, created,
         {2008, 3, 1}, {2008, 3, 31}, true, book.Rows({6})},
        {"counterparty that tries to widen the statement",
         [&] { auto in = March(a); in.oppCo = QStringLiteral("x' OR '1'='1"); return in; }(), 0, 0, created,
         {2008, 3, 1}, {2008, 3, 31}, true, {}},
        {"summary that tries a second statement",
         [&] { auto in = March(a); in.summary = QStringLiteral("'; DELETE FROM BookOfAccount; --"); return in; }(), 0, 0,
         created, {2008, 3, 1}, {2008, 3, 31}, true, {}},
    };
    for (const auto& c : cases) {
        BoaQuery query;
        // A false result means the query was built; otherwise it carries the message for the user,
        // as the refusal test below shows.
        ASSERT_FALSE(BuildBoaQuery(c.input, c.createDate, c.period1, c.period2, query)) << c.name;
        EXPECT_EQ(query.dateFrom, c.from) << c.name;
        EXPECT_EQ(query.dateTo, c.to) << c.name;
        EXPECT_EQ(query.hasConditions, c.conditions) << c.name;
        EXPECT_EQ(query.accountId, a) << c.name;
        EXPECT_EQ(query.bookType, 1) << c.name;
        // Both the rows and their order must match.
        EXPECT_EQ(Selected(query), c.rows) << c.name;
        // Typed texts are values, never part of the statement.
        for (const QString& typed : {c.input.summary, c.input.oppCo, c.input.voucher.trimmed()})
            if (!typed.isEmpty())
                EXPECT_FALSE(query.sql.m_text.contains(typed)) << c.name;
    }
    // The seven rows of the table plus the two for another book and another account: the statement
    // typed as a summary was compared as text and deleted nothing.
    EXPECT_EQ(book.db.Value(QStringLiteral("SELECT COUNT(*) FROM BookOfAccount")).toInt(), 9);
}

TEST(BoaQueryConditions, PeriodTextsFollowTheRangeInDateMode)
{
    // March() sets the period 2008年03月, which has to give way here: in date mode the period texts
    // are derived from the two dates, so 30 December 2007 gives 2007年12月.
    BoaQueryInput in = March(1);
    in.byDate = true;
    in.dateFrom = QDate(2007, 12, 30);
    in.dateTo = QDate(2008, 2, 3);
    BoaQuery query;
    // The creation date lies before dateFrom, so it doesn't move the start of the range.
    ASSERT_FALSE(BuildBoaQuery(in, QDate(2007, 1, 1), 0, 0, query));
    EXPECT_EQ(query.periodFrom, QStringLiteral("2007年12月"));
    EXPECT_EQ(query.periodTo, QStringLiteral("2008年02月"));
}

TEST(BoaQueryConditions, MissingAccountOrPeriodIsRefused)
{
    // Each case leaves out one of the two required inputs and gives the other, so the message
    // shows which check refused it. An account ID of 0 stands for none chosen.
    const struct {
        const char* name;
        int account;
        const char* period;
        const char* message;
    } cases[] = {
        {"no account", 0, "2008年03月", "请选择账户"},
        {"no period", 3, "", "请选择会计期间"},
    };
    for (const auto& c : cases) {
        BoaQueryInput in;
        in.accountId = c.account;
        in.periodFrom = QString::fromUtf8(c.period);
        BoaQuery query;
        EXPECT_EQ(BuildBoaQuery(in, QDate(2008, 1, 1), 0, 0, query), QString::fromUtf8(c.message)) << c.name;
    }
}

TEST(BoaQueryConditions, PeriodsRunFromTheFirstAccountToThisMonth)
{
    // Both end months are included and the days don't matter: 20 November to 10 February gives
    // four months, across the new year.
    EXPECT_EQ(BoaQueryPeriods(QDate(2007, 11, 20), QDate(2008, 2, 10)),
              (QStringList{QStringLiteral("2007年11月"), QStringLiteral("2007年12月"), QStringLiteral("2008年01月"),
                           QStringLiteral("2008年02月")}));
    // A null first date, meaning no account yet, gives an empty list and not a list starting at
    // some default month.
    EXPECT_TRUE(BoaQueryPeriods(QDate(), QDate(2008, 2, 10)).isEmpty());
}

} // namespace
