// Query sheets filled from a real database: the journal form over three
// months across a new year (every day, month and year line to the fen), the
// list form with the account's true balance and its "合计" line, and the list
// of sheets with its names and indexes.

#include "JournalFixture.h"
#include "core/CChequeTypeList.h"
#include "journal/BoaQueryList.h"
#include "journal/BoaQuerySheet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A result row cut down to what the tests compare. Amounts are whole fen, so the comparisons are
// exact.
struct Line {
    int kind;
    QDate date;
    const char* summary;
    Fen debit, credit, balance;
};

std::vector<Line> Lines(const std::vector<BoaRow>& rows)
{
    std::vector<Line> lines;
    for (const BoaRow& r : rows)
        lines.push_back({r.kind, r.entry.m_date, nullptr, r.entry.m_nDebit, r.entry.m_nCredit, r.balance});
    return lines;
}

// The summary is left out, as Lines() doesn't fill it; the tests check the texts of the total rows
// separately.
bool operator==(const Line& a, const Line& b)
{
    return a.kind == b.kind && a.date == b.date && a.debit == b.debit && a.credit == b.credit && a.balance == b.balance;
}

// GoogleTest finds this function through the argument's namespace and uses it in failure messages;
// without it a Line would be shown as raw bytes.
void PrintTo(const Line& l, std::ostream* os)
{
    *os << "{kind " << l.kind << ", " << l.date.toString(Qt::ISODate).toStdString() << ", D " << l.debit << ", C "
        << l.credit << ", bal " << l.balance << "}";
}

// A bank account opened 1 November 2024 with 1,000.00, opening debit 200.00
// and credit 50.00, an outstanding item from before it, and entries from
// November 2024 to February 2025.
struct ThreeMonths {
    JournalDb db{QDate(2025, 2, 10)};
    int account = 0;
    // The digit separator stands where the decimal point would: 1000'00 is 100000 fen, or 1000.00.
    static constexpr Fen kOpening = 1000'00;
    static constexpr Fen kPreDebit = 200'00;
    static constexpr Fen kPreCredit = 50'00;

    ThreeMonths()
    {
        account = db.AddAccount({1, 1000.00, 0, 200.00, 50.00, QDate(2024, 11, 1), QDate(2024, 11, 1)});
        // On 20 November and 2 January the higher voucher number is inserted first, so sorting by
        // ID would give a different order from sorting by voucher. The sum 0.1 + 10.0 has to come
        // out as exactly 1010 fen.
        const struct {
            QDate date;
            double money;
            int direct;
            const char* voucher;
        } rows[] = {
            {QDate(2024, 10, 20), 999.00, kDebitSide, "V9"},  // outstanding before the account: never counted
            {QDate(2024, 11, 10), 100.00, kDebitSide, "V1"},
            {QDate(2024, 11, 20), -50.25, kCreditSide, "V2"},
            {QDate(2024, 11, 20), 300.00, kDebitSide, "V1"},
            {QDate(2024, 12, 5), -0.75, kCreditSide, "V1"},
            {QDate(2025, 1, 2), 0.01, kDebitSide, "V2"},
            {QDate(2025, 1, 2), 0.1 + 10.0, kDebitSide, "V1"},
            {QDate(2025, 1, 31), -1000.00, kCreditSide, "V3"},
            {QDate(2025, 2, 1), 5.00, kDebitSide, "V1"},
        };
        for (const auto& r : rows)
            db.AddRow(account, 1, {r.date, r.money, r.direct, QString::fromLatin1(r.voucher), QStringLiteral("摘要")});
        // Same account and same day as two rows above, but book 0; its 7.00 must not show in a sum
        // or a balance.
        db.AddRow(account, 0, {QDate(2024, 11, 20), 7.00, kDebitSide, "V1"});  // another book
    }

    // An empty second text leaves the query at the single month of the first.
    BoaQueryInput Input(const char* from, const char* to) const
    {
        BoaQueryInput in;
        in.accountId = account;
        in.bookType = 1;
        in.periodFrom = QString::fromUtf8(from);
        in.periodTo = QString::fromUtf8(to);
        return in;
    }

    // Builds the query and fills the sheet in one step, with calendar months in both calls. The
    // creation date must match the account's, since it limits how early the range may start.
    std::vector<BoaRow> Run(const BoaQueryInput& in) const
    {
        BoaQuery query;
        EXPECT_FALSE(BuildBoaQuery(in, QDate(2024, 11, 1), 0, 0, query));
        std::vector<BoaRow> rows;
        CChequeTypeList types;
        EXPECT_FALSE(BoaQuerySheet::Fill(theDatabase, query, 0, types, rows));
        return rows;
    }
};

TEST(BoaQuerySheet, JournalFormTotalsEveryDayMonthAndYearAcrossTheNewYear)
{
    ThreeMonths book;
    BoaQueryInput in = book.Input("2024年11月", "2025年01月");
    // Date mode takes the place of the two periods, so the sheet starts on 15 November, in the
    // middle of a month, and the entry of the 10th has to be carried into the opening.
    in.byDate = true;
    in.dateFrom = QDate(2024, 11, 15);
    in.dateTo = QDate(2025, 1, 31);
    const std::vector<BoaRow> rows = book.Run(in);

    // At 15 November: the opening plus what came after the account opened;
    // the year's debit holds the opening debit (the account's first year).
    const Fen atStart = ThreeMonths::kOpening + 100'00;
    const Fen yearDebitAtStart = ThreeMonths::kPreDebit + 100'00;
    const Fen yearCreditAtStart = ThreeMonths::kPreCredit;
    // In figures the balance runs from 1100.00 at the start to 1349.75, then 1349.00, 1359.11 and
    // 359.11 at the end of January.
    const Fen nov20 = atStart + 300'00 - 50'25;
    // Amounts below one yuan are written as plain fen: 0'75 would start with a zero and be read as
    // octal.
    const Fen dec5 = nov20 - 75;
    const Fen jan2 = dec5 + 10'10 + 1;
    const Fen jan31 = jan2 - 1000'00;
    // Month sums count the entries within the range, so November shows 300.00 without the 100.00
    // of the 10th, while the year line includes it: 200.00 + 100.00 + 300.00 = 600.00. Month and
    // year lines carry the last day of the month, 30 November, although the last entry is on the
    // 20th. They close each month even when the year goes on.
    const std::vector<Line> expected = {
        {kRowOpening, {2024, 11, 15}, nullptr, yearDebitAtStart, yearCreditAtStart, atStart},
        {kRowEntry, {2024, 11, 20}, nullptr, 300'00, 0, atStart + 300'00},
        {kRowEntry, {2024, 11, 20}, nullptr, 0, 50'25, nov20},
        {kRowDayTotal, {2024, 11, 20}, nullptr, 300'00, 50'25, nov20},
        {kRowMonthTotal, {2024, 11, 30}, nullptr, 300'00, 50'25, nov20},
        {kRowYearTotal, {2024, 11, 30}, nullptr, yearDebitAtStart + 300'00, yearCreditAtStart + 50'25, nov20},
        {kRowEntry, {2024, 12, 5}, nullptr, 0, 75, dec5},
        {kRowDayTotal, {2024, 12, 5}, nullptr, 0, 75, dec5},
        {kRowMonthTotal, {2024, 12, 31}, nullptr, 0, 75, dec5},
        {kRowYearTotal, {2024, 12, 31}, nullptr, yearDebitAtStart + 300'00, yearCreditAtStart + 50'25 + 75, dec5},
        // A new year: the year sums start again.
        {kRowEntry, {2025, 1, 2}, nullptr, 10'10, 0, dec5 + 10'10},
        {kRowEntry, {2025, 1, 2}, nullptr, 1, 0, jan2},
        {kRowDayTotal, {2025, 1, 2}, nullptr, 10'11, 0, jan2},
        {kRowEntry, {2025, 1, 31}, nullptr, 0, 1000'00, jan31},
        {kRowDayTotal, {2025, 1, 31}, nullptr, 0, 1000'00, jan31},
        {kRowMonthTotal, {2025, 1, 31}, nullptr, 10'11, 1000'00, jan31},
        {kRowYearTotal, {2025, 1, 31}, nullptr, 10'11, 1000'00, jan31},
    };
    EXPECT_EQ(Lines(rows), expected);
    // Comes before the indexing below, since the EXPECT above doesn't stop the test when rows are
    // short.
    ASSERT_EQ(rows.size(), expected.size());
    EXPECT_EQ(rows[1].entry.m_strVoucherID, QStringLiteral("V1"));  // voucher order within the day
    EXPECT_EQ(rows[3].entry.m_strSummary, BoaSheet::kDayTotalText);
    EXPECT_EQ(rows[4].entry.m_strSummary, BoaSheet::kMonthTotalText);
    EXPECT_EQ(rows[5].entry.m_strSummary, BoaSheet::kYearTotalText);
}

TEST(BoaQuerySheet, MonthsClosingOnThe25thStartTheYearInDecember)
{
    JournalDb db(QDate(2024, 2, 1));
    // The same two days are passed again to BuildBoaQuery, and the first one to Fill; the three
    // places must agree.
    db.SetPeriods(26, 25);
    const int account = db.AddAccount({1, 100.00, 0, 0, 0, QDate(2023, 11, 1), QDate(2023, 11, 1)});
    db.AddRow(account, 1, {QDate(2023, 11, 10), 5.00, kDebitSide, "V1"});
    db.AddRow(account, 1, {QDate(2023, 12, 1), 10.00, kDebitSide, "V1"});
    db.AddRow(account, 1, {QDate(2023, 12, 26), 1.00, kDebitSide, "V1"});
    BoaQueryInput in;
    in.accountId = account;
    in.bookType = 1;
    in.periodFrom = QStringLiteral("2023年12月");
    in.periodTo = QStringLiteral("2024年01月");
    BoaQuery query;
    ASSERT_FALSE(BuildBoaQuery(in, QDate(2023, 11, 1), 26, 25, query));
    // December 2023 runs from 26 November to 25 December and January 2024 ends on the 25th, so the
    // entry of 10 November lies before the range.
    ASSERT_EQ(query.dateFrom, QDate(2023, 11, 26));
    ASSERT_EQ(query.dateTo, QDate(2024, 1, 25));
    std::vector<BoaRow> rows;
    CChequeTypeList types;
    ASSERT_FALSE(BoaQuerySheet::Fill(theDatabase, query, 26, types, rows));

    // The accounting year 2024 starts on 26 December: its year line holds
    // only what came after.
    const Fen opening = 100'00 + 5'00;
    const std::vector<Line> expected = {
        {kRowOpening, {2023, 11, 26}, nullptr, 5'00, 0, opening},
        {kRowEntry, {2023, 12, 1}, nullptr, 10'00, 0, opening + 10'00},
        {kRowDayTotal, {2023, 12, 1}, nullptr, 10'00, 0, opening + 10'00},
        {kRowMonthTotal, {2023, 12, 25}, nullptr, 10'00, 0, opening + 10'00},
        {kRowYearTotal, {2023, 12, 25}, nullptr, 5'00 + 10'00, 0, opening + 10'00},
        {kRowEntry, {2023, 12, 26}, nullptr, 1'00, 0, opening + 11'00},
        {kRowDayTotal, {2023, 12, 26}, nullptr, 1'00, 0, opening + 11'00},
        {kRowMonthTotal, {2024, 1, 25}, nullptr, 1'00, 0, opening + 11'00},
        {kRowYearTotal, {2024, 1, 25}, nullptr, 1'00, 0, opening + 11'00},
    };
    EXPECT_EQ(Lines(rows), expected);
}

TEST(BoaQuerySheet, ListFormShowsTheTrueBalanceAndTheListedTotal)
{
    ThreeMonths book;
    BoaQueryInput in = book.Input("2024年11月", "2025年01月");
    // A filter turns the sheet into the list form: no opening, day, month or year lines, just the
    // entries found and one total.
    in.voucher = QStringLiteral("V1");
    const std::vector<BoaRow> rows = book.Run(in);

    // Each balance is the account's after that entry in journal order, the
    // unlisted entries included; the total's balance is debit minus credit.
    // Within a day the lower voucher number comes first: V1 before V2.
    const Fen nov20 = ThreeMonths::kOpening + 100'00 + 300'00;
    // The unlisted V2 of 50.25 still lowers the balance: 1400.00 - 50.25 - 0.75 = 1349.00. On 2
    // January V1 comes before V2, so the 0.01 isn't in jan2 yet, which is 1359.10.
    const Fen dec5 = nov20 - 50'25 - 75;
    const Fen jan2 = dec5 + 10'10;
    // The total's balance is 410.10 - 0.75 = 409.35, with no link to the account's own balance,
    // and its date is null because it belongs to no day.
    const std::vector<Line> expected = {
        {kRowEntry, {2024, 11, 10}, nullptr, 100'00, 0, ThreeMonths::kOpening + 100'00},
        {kRowEntry, {2024, 11, 20}, nullptr, 300'00, 0, nov20},
        {kRowEntry, {2024, 12, 5}, nullptr, 0, 75, dec5},
        {kRowEntry, {2025, 1, 2}, nullptr, 10'10, 0, jan2},
        {kRowListTotal, {}, nullptr, 410'10, 75, 410'10 - 75},
    };
    EXPECT_EQ(Lines(rows), expected);
    EXPECT_EQ(rows.back().entry.m_strSummary, BoaQuerySheet::kListTotalText);
}

TEST(BoaQuerySheet, AQueryOfAnAccountThatIsGoneSaysSo)
{
    ThreeMonths book;
    BoaQuery query;
    ASSERT_FALSE(BuildBoaQuery(book.Input("2024年11月", ""), QDate(2024, 11, 1), 0, 0, query));
    // The query is built for an existing account and then pointed at an ID that none has, as if
    // the account had been removed in the meantime.
    query.accountId = book.account + 50;
    std::vector<BoaRow> rows;
    CChequeTypeList types;
    EXPECT_EQ(BoaQuerySheet::Fill(theDatabase, query, 0, types, rows), BoaQuerySheet::kNoAccountText);
    EXPECT_TRUE(rows.empty());
}

TEST(BoaQuerySheet, MonthsAndYearsFollowTheFirstDay)
{
    // A day ends the month when the next day starts a new one. With a first day of 31, February
    // 2025 starts its new month on the 28th, so the 27th is the end; March has a 31st, so its
    // month ends on the 30th.
    const struct {
        QDate day;
        int period1;
        bool endsMonth;
    } cases[] = {
        {{2025, 1, 31}, 0, true},  {{2025, 1, 30}, 0, false}, {{2024, 2, 29}, 0, true},
        {{2025, 3, 25}, 26, true}, {{2025, 3, 26}, 26, false},
        // No 31st in February: the month starts on its last day instead.
        {{2025, 2, 27}, 31, true}, {{2025, 2, 28}, 31, false}, {{2025, 3, 30}, 31, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BoaQuerySheet::EndsMonth(c.day, c.period1), c.endsMonth)
            << c.day.toString(Qt::ISODate).toStdString() << " " << c.period1;
    EXPECT_EQ(BoaQuerySheet::YearStart(QDate(2025, 3, 26), 0), QDate(2025, 1, 1));
    // With months starting on the 26th, the accounting year 2025 starts with its January, on 26
    // December 2024. That day already belongs to the new year, as the next line shows.
    EXPECT_EQ(BoaQuerySheet::YearStart(QDate(2025, 3, 26), 26), QDate(2024, 12, 26));
    EXPECT_EQ(BoaQuerySheet::YearStart(QDate(2024, 12, 26), 26), QDate(2024, 12, 26));
}

TEST(BoaQueryList, NamesOnlyGrowAndSheetsMoveDownWhenOneIsRemoved)
{
    BoaQueryList list;
    BoaQueryEntry journal;
    journal.name = BoaQueryList::kJournalName;
    // UpdateOrAdd returns true when it adds an entry and false when it replaces the one with the
    // same sheet number.
    EXPECT_TRUE(list.UpdateOrAdd(journal));
    for (int sheet = 1; sheet <= 3; ++sheet) {
        BoaQuery q;
        q.accountId = 10 + sheet;
        EXPECT_TRUE(list.UpdateOrAdd(list.NewQuery(sheet, q)));
    }
    // Sheet 2, with account 12, goes, and sheet 3 moves down to index 2 but keeps its name 查询3.
    EXPECT_TRUE(list.Remove(2));
    EXPECT_FALSE(list.Remove(0));  // the journal stays
    EXPECT_FALSE(list.Remove(7));
    // Index 3 is free again, but the name isn't reused: numbering goes on with 查询4. The default
    // query has account 0.
    EXPECT_TRUE(list.UpdateOrAdd(list.NewQuery(3, BoaQuery())));
    // Updating an existing sheet replaces its values, adds nothing.
    BoaQueryEntry again = *list.Get(0);
    again.query.accountId = 99;
    EXPECT_FALSE(list.UpdateOrAdd(again));

    const struct {
        int sheet;
        const char* name;
        int account;
    } expected[] = {{0, "日记账", 99}, {1, "查询1", 11}, {2, "查询3", 13}, {3, "查询4", 0}};
    ASSERT_EQ(list.Count(), 4);
    for (const auto& e : expected) {
        const std::optional<BoaQueryEntry> got = list.Get(e.sheet);
        // Asserted because got is dereferenced next; an empty optional must not be.
        ASSERT_TRUE(got) << e.sheet;
        EXPECT_EQ(got->name, QString::fromUtf8(e.name)) << e.sheet;
        EXPECT_EQ(got->query.accountId, e.account) << e.sheet;
    }
    // Four entries occupy the indexes 0 to 3, so 4 is the first one not found.
    EXPECT_FALSE(list.Find(4));
}

} // namespace
