// The cheque-book register on a real account-set database: numbering, the
// state steps and their guards, the print's row, the next unused cheque, the
// look-ups by number and template, reminders.
#include "chequebook/ChequeBook.h"

#include "records/RecordFixtures.h"

using namespace ChequeBook;

namespace {

const QString kTransfer = QStringLiteral("转账支票");
const QString kCash = QStringLiteral("现金支票");

QString Stored(int id, const char* column)
{
    // Values are compared as text, so an amount of 100.50 reads "100.5" and a NULL reads "<null>".
    const QStringList values = RecordDatabase::Column(
        QStringLiteral("SELECT %1 FROM ChequeBook WHERE ID = ?").arg(QLatin1String(column)), {id});
    return values.isEmpty() ? QStringLiteral("<no row>") : values.first();
}

void Set(int id, const char* column, const QVariant& value)
{
    // Writes straight to the table, past the register's checks, so that a test can put a row into
    // a state or limit without taking the steps that lead there.
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("UPDATE ChequeBook SET %1 = ? WHERE ID = ?")
                                           .arg(QLatin1String(column)),
                                       {value, id})),
              0);
}

ReceiveAnswers Answers(int remind = 0)
{
    // The payee has a quote so that the tests using these answers also show that values are stored
    // as they stand. The default remind of 0 sets no reminder, and the date of 2 March 2026, 09:30
    // is the base for the others.
    ReceiveAnswers a;
    a.payee = QStringLiteral("甲'公司");
    a.purpose = QStringLiteral("货款");
    a.date = QDateTime(QDate(2026, 3, 2), QTime(9, 30));
    a.receiver = QStringLiteral("张三");
    a.limit = QStringLiteral("万");
    a.approver = QStringLiteral("李四");
    a.remind = remind;
    return a;
}

} // namespace

TEST(ChequeBookNumbers, RunsCountTheLastFiveCharactersAndNeverCarryIntoThePrefix)
{
    // Only the last five characters of the start are counted; whatever stands before them joins
    // the prefix. AB99998 therefore keeps AB, counts 99998 and 99999, and stops short of a sixth
    // digit. The width of the counted part is kept as well, so 98 ends at 99 although five were
    // asked for. From 12a the digits 12 are read and padded to three places, giving 012. A count
    // of 0 or an empty start gives no numbers.
    const struct {
        const char* prefix;
        const char* start;
        int count;
        QStringList expected;
    } cases[] = {
        {"NO", "0098", 5, {"NO0098", "NO0099", "NO0100", "NO0101", "NO0102"}},
        {"", "98", 5, {"98", "99"}},
        {"", "999", 5, {"999"}},
        {"", "12345678", 3, {"12345678", "12345679", "12345680"}},
        {"X", "AB99998", 4, {"XAB99998", "XAB99999"}},
        {"", "7", 0, {}},
        {"NO", "", 5, {}},
        {"", "12a", 2, {"012", "013"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberRun(c.prefix, c.start, c.count), c.expected) << c.prefix << " " << c.start;
}

TEST(ChequeBookNumbers, TheNextNumberCountsUpTheTrailingDigits)
{
    // Unlike a run, this count may grow wider: 99 becomes 100 and A99 becomes A100. Leading zeros
    // stay, a text without trailing digits gets a 1, and an empty one stays empty.
    const struct {
        const char* last;
        const char* next;
    } cases[] = {
        {"12", "13"},   {"A09", "A10"},   {"0099", "0100"}, {"99", "100"}, {"A99", "A100"},
        {"ABC", "ABC1"}, {"NO.9", "NO.10"}, {"", ""},        {"9", "10"},   {"00123", "00124"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IncrementNumber(QString::fromUtf8(c.last)), QString::fromUtf8(c.next)) << c.last;
}

TEST(ChequeBookRules, LimitsRefuseAnAmountAtOrAboveThemAndTheEmptyWordNone)
{
    // The word names the first amount that is refused, so the comparison is strict: 万 accepts
    // 9999.99 but not 10000.
    const struct {
        const char* word;
        double amount;
        bool accepted;
    } cases[] = {
        {"万", 10000, false},     {"万", 9999.99, true},    {"", 1e12, true},         {"十亿", 1e9, false},
        {"十亿", 999999999.99, true}, {"十", 10, false},    {"十", 9.99, true},       {"百万", 1e6, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithinLimit(c.amount, QString::fromUtf8(c.word)), c.accepted) << c.word << " " << c.amount;
    EXPECT_EQ(LimitAmount(QStringLiteral("千万")), 1e7);
}

TEST(ChequeBookRules, RemindersAndWriteOffAmounts)
{
    const QDateTime base(QDate(2026, 3, 2), QTime(9, 30));
    // The choice counts tenths of a day from the start of the base day, whose 09:30 is dropped. So
    // 5 is noon of the same day, 10 the next midnight, 70 seven days on and 300 thirty days on,
    // from 2 March to 1 April. A choice of 0 gives an invalid date, meaning no reminder.
    const struct {
        int choice;
        QDateTime expected;
    } cases[] = {
        {0, QDateTime()},
        {5, QDateTime(QDate(2026, 3, 2), QTime(12, 0))},
        {10, QDateTime(QDate(2026, 3, 3), QTime(0, 0))},
        {70, QDateTime(QDate(2026, 3, 9), QTime(0, 0))},
        {300, QDateTime(QDate(2026, 4, 1), QTime(0, 0))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReminderDate(base, c.choice), c.expected) << c.choice;

    // Trailing zeros go, and the point goes with them when nothing follows it.
    EXPECT_EQ(AmountText(100.50), "100.5");
    EXPECT_EQ(AmountText(100.00), "100");
    EXPECT_EQ(AmountText(1200.25), "1200.25");
    EXPECT_EQ(AmountText(0.1), "0.1");
}

TEST(ChequeBookRegister, AddingARunWritesUnusedRowsAndReturnsTheirOwnIds)
{
    RecordDatabase db;
    const QList<int> ids = AddCheques(3, kTransfer, "NO", "0098", 3);
    // ASSERT, because the loop below takes the IDs by index.
    ASSERT_EQ(ids.size(), 3);
    const QStringList numbers{"NO0098", "NO0099", "NO0100"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Stored(ids[i], "ChequeNo"), numbers[i]);
        EXPECT_EQ(Stored(ids[i], "ChequeTempl"), kTransfer);
        EXPECT_EQ(Stored(ids[i], "AcctID"), "3");
        EXPECT_EQ(Stored(ids[i], "State"), kUnused);
        // A new cheque has its account, template, number and state; the columns for its use stay
        // NULL until a later step fills them.
        EXPECT_EQ(Stored(ids[i], "UseDate"), "<null>");
        EXPECT_EQ(Stored(ids[i], "RecvCo"), "<null>");
    }
    // A number with a quote is stored as it stands.
    const int quoted = AddCheque(1, "x'y", "1'2");
    EXPECT_EQ(Stored(quoted, "ChequeNo"), "1'2");
    EXPECT_EQ(RecordDatabase::Count("ChequeBook"), 4);
}

TEST(ChequeBookRegister, ANewRowsIdIsItsOwnWhenAnotherRowFollowsIt)
{
    RecordDatabase db;
    // Another writer's row lands right after each new one, with a larger ID.
    ASSERT_EQ(theDatabase.Execute(CSql("CREATE TRIGGER Follower AFTER INSERT ON ChequeBook WHEN NEW.ChequeNo <> '后' "
                                       "BEGIN INSERT INTO ChequeBook (AcctID, ChequeNo, State) VALUES (9, '后', '未用'); END")),
              0);
    // The trigger adds a row 后 with a larger ID before the call returns, so taking the largest ID
    // would hand back the follower. The trigger's WHEN keeps it from firing on its own row.
    const int first = AddCheque(3, kTransfer, "NO0001");
    const int second = AddCheque(3, kTransfer, "NO0002");
    EXPECT_EQ(Stored(first, "ChequeNo"), "NO0001");
    EXPECT_EQ(Stored(second, "ChequeNo"), "NO0002");
    // Two cheques and a follower for each.
    EXPECT_EQ(RecordDatabase::Count("ChequeBook"), 4);
}

TEST(ChequeBookRegister, ReceiveWritesEverySelectedUnusedRowOrNothing)
{
    RecordDatabase db;
    MessageLog messages;
    const QList<int> ids = AddCheques(1, kTransfer, "", "101", 3);
    ASSERT_EQ(ids.size(), 3);
    Set(ids[2], "State", kVoid);

    // One void row in the selection is enough to refuse it as a whole. The two checks that follow
    // look at an unused row that comes before the void one, which must not have been written by
    // then.
    EXPECT_EQ(Receive(ids, Answers(10)), kSelectUnused);
    EXPECT_EQ(Stored(ids[0], "State"), kUnused);
    EXPECT_EQ(Stored(ids[0], "RecvCo"), "<null>");
    EXPECT_EQ(Receive({}, Answers()), kSelectFirst);

    // The old remark must be gone afterwards: receiving replaces the text with the approver's,
    // while writing off adds to it.
    Set(ids[0], "Remark", "旧备注");
    // An empty string means that all went well; a refusal returns its message.
    EXPECT_EQ(Receive({ids[0], ids[1]}, Answers(5)), QString());
    for (int id : {ids[0], ids[1]}) {
        EXPECT_EQ(Stored(id, "State"), kReceived);
        EXPECT_EQ(Stored(id, "RecvCo"), "甲'公司");
        EXPECT_EQ(Stored(id, "Purpose"), "货款");
        EXPECT_EQ(Stored(id, "UseMan"), "张三");
        EXPECT_EQ(Stored(id, "CashLimit"), "万");
        EXPECT_EQ(Stored(id, "Remark"), "审批人：李四");
        EXPECT_EQ(Stored(id, "UseDate"), "2026-03-02 09:30:00");
        EXPECT_EQ(Stored(id, "RemindDate"), "2026-03-02 12:00:00");
    }
    EXPECT_EQ(Stored(ids[2], "State"), kVoid);

    const int other = AddCheque(1, kTransfer, "200");
    EXPECT_EQ(Receive({other}, Answers(0)), QString());
    // With choice 0 the invalid reminder date is stored as NULL.
    EXPECT_EQ(Stored(other, "RemindDate"), "<null>");
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST(ChequeBookRegister, WriteOffChecksTheLimitOfEachSelectedRow)
{
    RecordDatabase db;
    const QList<int> ids = AddCheques(1, kTransfer, "", "301", 3);
    ASSERT_EQ(Receive(ids, Answers()), QString());
    // The three rows now differ in limit alone: 万 from the answers, 千 set here, and no limit at
    // all. For 5000 the first and third agree, and the second refuses because 5000 is not below
    // 1000.
    Set(ids[1], "CashLimit", "千");
    Set(ids[2], "CashLimit", "");

    WriteOffAnswers a;
    a.amount = 5000;
    a.date = QDateTime(QDate(2026, 3, 5), QTime(8, 0));
    a.name = QStringLiteral("王五");
    // The first row allows 5000; the second row's own limit does not.
    EXPECT_EQ(RowRefusingAmount(ids, a.amount), ids[1]);
    // The refusal of one row holds back the whole write-off, so the loop below finds the three
    // cheques still received.
    EXPECT_EQ(WriteOff(ids, a), kOverLimit);
    for (int id : ids)
        EXPECT_EQ(Stored(id, "State"), kReceived);

    a.amount = 100.50;
    // 100.50 lies below the lowest limit, so no row refuses and the answer is -1 instead of an ID.
    EXPECT_EQ(RowRefusingAmount(ids, a.amount), -1);
    EXPECT_EQ(WriteOff(ids, a), QString());
    for (int id : ids) {
        EXPECT_EQ(Stored(id, "State"), kWrittenOff);
        EXPECT_EQ(Stored(id, "Cash"), "100.5");
        EXPECT_EQ(Stored(id, "VerifyDate"), "2026-03-05 08:00:00");
        // The name of the person writing off goes behind the approver's, with nothing between
        // them.
        EXPECT_EQ(Stored(id, "Remark"), "审批人：李四核销人：王五");
    }
    // Written-off rows are not drawn any more.
    EXPECT_EQ(WriteOff({ids[0]}, a), kSelectReceived);
}

TEST(ChequeBookRegister, VoidAndCancelKeepTheColumnsAndMarkAPrintedChequesRecord)
{
    RecordDatabase db;
    MessageLog messages;
    const QString path = db.TemplatePath(kTransfer);
    SavePasswordTemplate(path);
    // The three fields become Col7, Col8 and Col9 in this order, which is the order addRecord
    // fills them in.
    const QString table = MakeRecordTable(path, {{"收款人全称", GetTextColumnType(), 1, 1, 0},
                                                 {"用途", GetTextColumnType(), 1, 1, 0},
                                                 {"支票号码", GetTextColumnType(), 1, 1, 0}});
    const auto addRecord = [&](const char* payee, const char* purpose, const char* number) {
        EXPECT_EQ(theDatabase.Execute(CSql(QStringLiteral("INSERT INTO %1 (Col1, Col4, Col7, Col8, Col9) VALUES "
                                                          "('是', '否', ?, ?, ?)")
                                               .arg(table),
                                           {payee, purpose, number})),
                  0);
        // Read straight after the insert, since a further insert on this connection would replace
        // the value.
        return theDatabase.QueryValue("SELECT last_insert_rowid()").toInt();
    };
    const int printedRecord = addRecord("甲'公司", "货款", "501");
    // Same payee and number as the first record, but another purpose. Only a match on all three
    // tells the two records apart.
    const int otherRecord = addRecord("甲'公司", "房租", "501");

    const QList<int> ids = AddCheques(1, kTransfer, "", "501", 2);
    PrintedValues v;
    v.payee = QStringLiteral("甲'公司");
    v.purpose = QStringLiteral("货款");
    // The payee and purpose printed here are those of the first record, which is how the void
    // finds its way back to it later.
    ASSERT_EQ(MarkPrinted("501", kTransfer, v, 1), ids[0]);
    Set(ids[1], "Remark", "备用");

    EXPECT_EQ(CancelVoid(ids), kSelectVoid);
    // Both cheques become void, but only the one that had been printed is returned, because only
    // that one has a print record to mark.
    EXPECT_EQ(Void(ids), QList<int>{ids[0]});
    // Marking the record is a step of its own, taken with an ID that Void returned; 0 means
    // success.
    EXPECT_EQ(MarkPrintRecordVoid(ids[0]), 0);
    const QString voided = QStringLiteral("SELECT Col4 FROM %1 WHERE ID = ?").arg(table);
    EXPECT_EQ(RecordDatabase::Column(voided, {printedRecord}), QStringList{"是"});
    EXPECT_EQ(RecordDatabase::Column(voided, {otherRecord}), QStringList{"否"});
    for (int id : ids)
        EXPECT_EQ(Stored(id, "State"), kVoid);

    // Both rows return to unused, including the one that was printed before, and their other
    // columns keep what they held.
    EXPECT_EQ(CancelVoid(ids), QString());
    EXPECT_EQ(Stored(ids[0], "State"), kUnused);
    EXPECT_EQ(Stored(ids[0], "RecvCo"), "甲'公司");
    EXPECT_EQ(Stored(ids[1], "Remark"), "备用");
    // The print record stays void.
    EXPECT_EQ(RecordDatabase::Column(voided, {printedRecord}), QStringList{"是"});
    EXPECT_TRUE(messages.Messages().isEmpty());
}

TEST(ChequeBookRegister, APrintFillsTheRowOfItsNumberAndTemplateOnly)
{
    RecordDatabase db;
    const int transfer = AddCheque(1, kTransfer, "001");
    const int cash = AddCheque(2, kCash, "001");
    // An amount is put in first, so that the print with no amount can be seen to keep it.
    Set(transfer, "Cash", 7.5);

    // A string left null stands for a part the bill does not have, and its column is not written.
    // An empty string that is not null stands for a part without text, and it empties the column.
    PrintedValues v;
    v.purpose = QStringLiteral("差旅'费");
    v.payee = QStringLiteral("乙公司");
    v.remark = QString(QLatin1String(""));  // an existing empty part is written
    v.date = QDateTime(QDate(2026, 4, 1), QTime(10, 0));
    // A pre-issue fills the row and keeps its state; an empty amount keeps Cash.
    EXPECT_EQ(MarkPrinted("001", kTransfer, v, 0), transfer);
    // The last argument was 0. The later call with 1 writes the same values and moves the state to
    // printed.
    EXPECT_EQ(Stored(transfer, "State"), kUnused);
    EXPECT_EQ(Stored(transfer, "Purpose"), "差旅'费");
    EXPECT_EQ(Stored(transfer, "Remark"), "");
    EXPECT_EQ(Stored(transfer, "UseMan"), "<null>");
    EXPECT_EQ(Stored(transfer, "Cash"), "7.5");
    EXPECT_EQ(Stored(transfer, "UseDate"), "2026-04-01 10:00:00");

    v.amount = QStringLiteral("1234.5");
    EXPECT_EQ(MarkPrinted("001", kTransfer, v, 1), transfer);
    EXPECT_EQ(Stored(transfer, "State"), kPrinted);
    EXPECT_EQ(Stored(transfer, "Cash"), "1234.5");
    // The other template's cheque of the same number is untouched.
    EXPECT_EQ(Stored(cash, "State"), kUnused);
    EXPECT_EQ(Stored(cash, "Purpose"), "<null>");

    // No row has this number under the template, so nothing is written and -1 comes back in place
    // of an ID.
    EXPECT_EQ(MarkPrinted("002", kTransfer, v, 1), -1);
    // The template name is compared as plain text. If it became part of the statement, its OR
    // would match every row, the cash cheque included.
    EXPECT_EQ(MarkPrinted("001", "x' OR '1'='1", v, 1), -1);
    EXPECT_EQ(Stored(cash, "State"), kUnused);
}

TEST(ChequeBookRegister, TheNextUnusedChequeIsTheLowestIdOfTheTemplate)
{
    RecordDatabase db;
    const int five = AddCheque(1, kTransfer, "5");
    AddCheque(1, kTransfer, "7");
    AddCheque(1, kCash, "1");
    const int two = AddCheque(1, kTransfer, "2");
    // Printing does not ask for an unused cheque: the received one is found and marked as well.
    Set(two, "State", kReceived);
    ASSERT_EQ(MarkPrinted("2", kTransfer, PrintedValues(), 1), two);
    // By ID the order is 5, 7 and then 2, so the lowest ID wins and not the lowest number. The
    // template 现金支票 has its own answer.
    EXPECT_EQ(NextUnused(kTransfer), "5");
    EXPECT_EQ(NextUnused(kCash), "1");

    // An unused row with a use date counts only for the register's own read.
    Set(five, "UseDate", "2026-01-01 00:00:00");
    // By default a use date rules a row out even when its state is unused, so 7 follows. With
    // false as second argument the state alone counts and 5 is back.
    EXPECT_EQ(NextUnused(kTransfer), "7");
    EXPECT_EQ(NextUnused(kTransfer, false), "5");
    EXPECT_EQ(NextUnused(QStringLiteral("没有")), QString());
}

TEST(ChequeBookRegister, PasswordAndAccountAreLookedUpByNumberAndTemplate)
{
    RecordDatabase db;
    const int transfer = AddCheque(1, kTransfer, "888");
    const int cash = AddCheque(2, kCash, "888");
    // Two cash cheques now share number and template and differ in account alone, which the
    // account argument of the look-up has to resolve.
    const int otherAccount = AddCheque(3, kCash, "888");
    Set(transfer, "PsWd", "111111");
    Set(cash, "PsWd", "222222");
    Set(otherAccount, "PsWd", "333333");

    // Account 0 means that any account will do, and the cheque added first is taken: 222222, not
    // 333333. A given account has to match, so the transfer cheque of account 1 yields nothing for
    // account 2. An unknown or empty number gives an empty password.
    const struct {
        const char* number;
        QString templ;
        int account;
        const char* password;
    } cases[] = {
        {"888", kTransfer, 0, "111111"}, {"888", kCash, 0, "222222"},  {"888", kCash, 3, "333333"},
        {"888", kCash, 2, "222222"},     {"888", kTransfer, 2, ""},    {"889", kTransfer, 0, ""},
        {"", kTransfer, 0, ""},          {"888' OR '1'='1", kCash, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PasswordOf(c.number, c.templ, c.account), QString::fromUtf8(c.password))
            << c.number << " " << c.templ.toStdString() << " " << c.account;

    EXPECT_EQ(AccountOf("888", kTransfer), 1);
    // Accounts 2 and 3 both have this cheque; the one added first answers, as in the password
    // look-up. An unknown number gives 0.
    EXPECT_EQ(AccountOf("888", kCash), 2);
    EXPECT_EQ(AccountOf("999", kCash), 0);
}

TEST(ChequeBookRegister, TheBillQueryVoidsOnlyTheOneRowOfABill)
{
    RecordDatabase db;
    const int only = AddCheque(1, kTransfer, "10");
    // A bill names its cheque by template and number without an account, so these two rows in
    // different accounts cannot be told apart.
    const int twinA = AddCheque(1, kCash, "20");
    const int twinB = AddCheque(2, kCash, "20");

    // Cancelling applies to a void cheque only; an unused one is reported and left as it is.
    EXPECT_EQ(CancelVoidForBill(kTransfer, "10"), BillLink::NotVoid);
    EXPECT_EQ(Stored(only, "State"), kUnused);
    EXPECT_EQ(VoidForBill(kTransfer, "10"), BillLink::Done);
    EXPECT_EQ(Stored(only, "State"), kVoid);
    EXPECT_EQ(CancelVoidForBill(kTransfer, "10"), BillLink::Done);
    EXPECT_EQ(Stored(only, "State"), kUnused);

    // With two matches neither is chosen, and both cheques stay unused.
    EXPECT_EQ(VoidForBill(kCash, "20"), BillLink::SeveralRows);
    EXPECT_EQ(CancelVoidForBill(kCash, "20"), BillLink::SeveralRows);
    EXPECT_EQ(Stored(twinA, "State"), kUnused);
    EXPECT_EQ(Stored(twinB, "State"), kUnused);
    EXPECT_EQ(VoidForBill(kTransfer, "99"), BillLink::NoRow);
    EXPECT_EQ(VoidForBill("x' OR '1'='1", "10"), BillLink::NoRow);
    EXPECT_EQ(Stored(only, "State"), kUnused);
}

TEST(ChequeBookRegister, ARemindersNewTimeIsCountedFromNow)
{
    RecordDatabase db;
    const int id = AddCheque(1, kTransfer, "1");
    ASSERT_EQ(Receive({id}, Answers(10)), QString());
    EXPECT_EQ(Stored(id, "RemindDate"), "2026-03-03 00:00:00");

    const QDateTime now(QDate(2026, 5, 10), QTime(15, 20));
    EXPECT_EQ(DueReminders(now), QList<int>{id});
    // The reminder falls at midnight on 3 March, one hour after this moment, so it is not yet due.
    EXPECT_TRUE(DueReminders(QDateTime(QDate(2026, 3, 2), QTime(23, 0))).isEmpty());

    EXPECT_EQ(RemindAgain(id, 20, now), 0);
    // Choice 20 means two days, counted from now, 10 May, and not from the old reminder in March.
    // The time 15:20 is dropped.
    EXPECT_EQ(Stored(id, "RemindDate"), "2026-05-12 00:00:00");
    EXPECT_TRUE(DueReminders(now).isEmpty());
    EXPECT_EQ(Stored(id, "State"), kReceived);

    // Choice 0 takes the reminder away, so that even a date years ahead finds nothing due. The
    // cheque itself stays received.
    EXPECT_EQ(RemindAgain(id, 0, now), 0);
    EXPECT_EQ(Stored(id, "RemindDate"), "<null>");
    EXPECT_TRUE(DueReminders(QDateTime(QDate(2030, 1, 1), QTime(0, 0))).isEmpty());
}

TEST(ChequeBookRegister, DeleteRemovesTheRowsOrTheAccountsCheques)
{
    RecordDatabase db;
    const QList<int> first = AddCheques(1, kTransfer, "", "1", 3);
    const QList<int> second = AddCheques(2, kTransfer, "", "11", 2);
    // The first and third rows go and number 2 between them stays, so the IDs are taken one by one
    // and not as a range.
    EXPECT_EQ(Delete({first[0], first[2]}), 0);
    EXPECT_EQ(RecordDatabase::Column("SELECT ChequeNo FROM ChequeBook ORDER BY ID"), QStringList({"2", "11", "12"}));
    // Goes by account, so cheques 11 and 12 leave together while account 1 keeps its own.
    EXPECT_EQ(DeleteAccountCheques(2), 0);
    EXPECT_EQ(RecordDatabase::Column("SELECT ChequeNo FROM ChequeBook ORDER BY ID"), QStringList({"2"}));
}

TEST(ChequeBookRegister, AnEditWritesTheDatesItsStateAllowsAndAReturnToUnusedEmptiesTheRow)
{
    RecordDatabase db;
    const QList<int> ids = AddCheques(1, kTransfer, QString(), "1", 3);
    ASSERT_EQ(ids.size(), 3);
    ASSERT_EQ(Receive({ids[1], ids[2]}, Answers()), QString());
    // One set of fields serves all three edits and only the state in it changes. Both dates are
    // filled throughout, so a date that ends up NULL was held back because of the state.
    ChequeFields f;
    f.templ = kCash;
    f.number = QStringLiteral("X'1");
    f.payee = QStringLiteral("丁公司");
    f.amount = 88.5;
    f.useDate = QDateTime(QDate(2026, 5, 6), QTime(8, 0));
    f.verifyDate = QDateTime(QDate(2026, 5, 7), QTime(9, 0));
    f.receiver = QStringLiteral("赵六");
    f.password = QStringLiteral("4321");

    // An unused cheque keeps no use or write-off date.
    f.state = kUnused;
    // The cheque was unused before and stays unused. Its password and other texts are written, and
    // just the dates are dropped.
    EXPECT_EQ(Modify(ids[0], f), QString());
    EXPECT_EQ(Stored(ids[0], "ChequeNo"), "X'1");
    EXPECT_EQ(Stored(ids[0], "ChequeTempl"), kCash);
    EXPECT_EQ(Stored(ids[0], "PsWd"), "4321");
    EXPECT_EQ(Stored(ids[0], "UseDate"), "<null>");
    // A drawn cheque takes the use date, not the write-off date.
    f.state = kReceived;
    EXPECT_EQ(Modify(ids[1], f), QString());
    EXPECT_EQ(Stored(ids[1], "UseDate"), "2026-05-06 08:00:00");
    EXPECT_EQ(Stored(ids[1], "VerifyDate"), "<null>");
    EXPECT_EQ(Stored(ids[1], "Cash"), "88.5");
    // Back to unused: only template, number and state stay.
    f.state = kUnused;
    // This cheque was received before, so the change of state empties it, although the fields
    // passed in hold a payee and a password. The first cheque, unused all along, kept its password
    // after an edit with the same fields.
    EXPECT_EQ(Modify(ids[2], f), QString());
    EXPECT_EQ(Stored(ids[2], "State"), kUnused);
    // Emptied texts become empty strings, while the dates become NULL.
    EXPECT_EQ(Stored(ids[2], "RecvCo"), "");
    EXPECT_EQ(Stored(ids[2], "PsWd"), "");
    EXPECT_EQ(Stored(ids[2], "UseDate"), "<null>");
    EXPECT_EQ(Stored(ids[2], "ChequeNo"), "X'1");
    // A row that is gone is not written.
    ASSERT_EQ(Delete({ids[0]}), 0);
    // The ID no longer has a row, and the edit reports this with its message instead of passing as
    // saved.
    EXPECT_EQ(Modify(ids[0], f), kNotSaved);
}
