// The bill kept as a record row that is not printed yet, the marking of a
// batch row as printed, and the pre-issue command that hands such a row to
// the pre-issue program: on a real account set's database and program folder.
#include "records/UnprintedRecord.h"

#include "RecordFixtures.h"
#include "core/Paths.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignEdit.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "printing/PrintSequence.h"
#include "records/PreIssueCommand.h"
#include "records/PrintRecord.h"
#include "records/RecordTables.h"
#include "view/CChequeView.h"
#include "view/CommandIds.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace {

// An edit box that is not recorded: the unprinted row writes it all the same.
CDesignEdit* AddEdit(CFormDoc& form, const QString& name, bool numeric, const QString& text)
{
    // The leading :: picks the fixtures' helper of the same name; the final false makes the box
    // one that is not recorded.
    return ::AddEdit(form, name, numeric, text, false);
}

TEST(UnprintedRecord, EveryPartWithAColumnIsWrittenNotPrintedAndWithoutPrintDate)
{
    RecordDatabase db;
    FixedClock clock;
    SavedBill bill(db);
    // The quote and the whole SQL statement inside the text come back unchanged only if the value
    // never becomes part of the statement that writes it. The table named here is looked up at the
    // end.
    AddEdit(bill.Form(), "用途", false, "O'Brien's 货款'); DROP TABLE ChequeTblNames; --");
    AddEdit(bill.Form(), "备用", false, QString());
    AddEdit(bill.Form(), "数量", true, "12.5");
    AddEdit(bill.Form(), "空数", true, QString());
    AddPart(bill.Form(), kKindDropdown, "收款人")->SetText("甲公司");
    AddPart(bill.Form(), kKindCurrency, "金额");
    // A label has no column, so it must be passed over without stopping the save.
    AddPart(bill.Form(), kKindLabel, "标题");
    CChequeView& view = bill.View();
    const int id = SaveUnprintedRecord(view);
    ASSERT_GT(id, 0);
    EXPECT_EQ(bill.Stored(id, "用途_str").toString(), "O'Brien's 货款'); DROP TABLE ChequeTblNames; --");
    // An empty text box writes the empty text; empty numbers stay empty.
    EXPECT_FALSE(bill.Stored(id, "备用_str").isNull());
    // A NULL also reads as an empty string, so this check means something only together with the
    // one for NULL before it.
    EXPECT_EQ(bill.Stored(id, "备用_str").toString(), QString());
    EXPECT_DOUBLE_EQ(bill.Stored(id, "数量_num").toDouble(), 12.5);
    // A numeric box fills its _num column and leaves the _str one NULL; a text box uses _str, and
    // a dropdown the plain name.
    EXPECT_TRUE(bill.Stored(id, "数量_str").isNull());
    EXPECT_TRUE(bill.Stored(id, "空数_num").isNull());
    EXPECT_TRUE(bill.Stored(id, "金额").isNull());
    EXPECT_EQ(bill.Stored(id, "收款人").toString(), "甲公司");
    EXPECT_EQ(bill.Stored(id, "已打印").toString(), "否");
    EXPECT_TRUE(bill.Stored(id, "打印日期").isNull());
    EXPECT_TRUE(theDatabase.HasTable("ChequeTblNames"));
}

TEST(UnprintedRecord, ANumberThatIsNoNumberLeavesOnlyItsColumnEmpty)
{
    RecordDatabase db;
    SavedBill bill(db);
    // Kept so that the loop can change the text between saves; each round writes a new row and
    // reads it by its own ID.
    CDesignEdit* count = AddEdit(bill.Form(), "数量", true, QString());
    AddPart(bill.Form(), kKindDropdown, "收款人")->SetText("甲");
    CChequeView& view = bill.View();
    for (const char* text : {"1,200", "1e3", "12a", "."}) {
        SCOPED_TRACE(text);
        count->SetText(QString::fromUtf8(text));
        // If the box had altered or refused the text, the NULL below would say nothing about how
        // the save treats it.
        ASSERT_EQ(count->RawText(), QString::fromUtf8(text));
        const int id = SaveUnprintedRecord(view);
        ASSERT_GT(id, 0);
        EXPECT_EQ(bill.Stored(id, "收款人").toString(), "甲");
        EXPECT_TRUE(bill.Stored(id, "数量_num").isNull());
    }
}

TEST(UnprintedRecord, WithoutAnyColumnNothingIsWritten)
{
    RecordDatabase db;
    SavedBill bill(db);
    AddPart(bill.Form(), kKindLabel, "标题");
    CChequeView& view = bill.View();
    EXPECT_EQ(SaveUnprintedRecord(view), -1);
    EXPECT_EQ(RecordDatabase::Count(bill.Table()), 0);
}

TEST(UnprintedRecord, ReturnsItsOwnRowsIdAlsoWhenAnotherRowFollows)
{
    RecordDatabase db;
    SavedBill bill(db);
    CDesignObject* payee = AddPart(bill.Form(), kKindDropdown, "收款人");
    payee->SetText("第一");
    const int first = SaveUnprintedRecord(bill.View());
    ASSERT_GT(first, 0);
    const QString table = bill.Table();
    // From here on another row follows the bill's insert, so the newest ID in the table is no
    // longer the ID to return.
    ASSERT_EQ(AddOtherWriter(table), 0);
    payee->SetText("第二");
    const int second = SaveUnprintedRecord(bill.View());
    ASSERT_GT(second, 0);
    EXPECT_EQ(bill.Stored(second, "收款人").toString(), "第二");
    EXPECT_TRUE(bill.Stored(second, "备注").isNull());
    // The first save adds one row, the second its own and the other writer's: three.
    EXPECT_EQ(RecordDatabase::Count(table), 3);
}

TEST(UnprintedRecord, AMissingPrintedColumnWritesNothing)
{
    RecordDatabase db;
    SavedBill bill(db);
    AddPart(bill.Form(), kKindDropdown, "收款人")->SetText("甲");
    CChequeView& view = bill.View();
    // Shows that the save works before the change, so the -1 below comes from the missing map
    // entry.
    ASSERT_EQ(SaveUnprintedRecord(view), 1);
    // Only the field map's entry goes; the column itself stays in the record table.
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("DELETE FROM %1 WHERE OuterName = '已打印'")
                                           .arg(GetFieldMapTableName(bill.Table())))),
              0);
    EXPECT_EQ(SaveUnprintedRecord(view), -1);
    EXPECT_EQ(RecordDatabase::Count(bill.Table()), 1);
}

TEST(UpdateCheque2DB, MarksThatRowPrintedWithTheTimeOfTheUpdate)
{
    RecordDatabase db;
    FixedClock clock;
    SavedBill bill(db);
    AddPart(bill.Form(), kKindDropdown, "收款人")->SetText("甲");
    CChequeView& view = bill.View();
    // Two rows with the same content, so only the ID can tell which one is marked.
    const int first = SaveUnprintedRecord(view);
    const int second = SaveUnprintedRecord(view);
    ASSERT_GT(second, first);
    EXPECT_TRUE(UpdateCheque2DB(view, second));
    EXPECT_EQ(bill.Stored(second, "已打印").toString(), "是");
    // This is the time of the FixedClock, which is why the test creates one.
    EXPECT_EQ(bill.Stored(second, "打印日期").toString(), "2024-03-15 14:30:05");
    EXPECT_EQ(bill.Stored(first, "已打印").toString(), "否");
    // A row without an ID changes nothing.
    EXPECT_FALSE(UpdateCheque2DB(view, 0));
    EXPECT_EQ(bill.Stored(first, "已打印").toString(), "否");
}

// The pre-issue command with the steps around it kept as a list of calls.
class PreIssue : public testing::Test {
protected:
    void SetUp() override
    {
        // The steps are shared by the whole process, so any left from an earlier test are dropped
        // first.
        PrintSequence::Clear();
        // Answer 0 lets the command go on, 1 stops it.
        PrintSequence::SetPaymentPasswordStep([this](CChequeView&) {
            calls << QStringLiteral("password");
            return m_passwordAnswer;
        });
        PrintSequence::SetChequeBookStep([this](CChequeView&, const QString& no, int printed, int id) {
            // Keeps number, printed flag and row ID in one entry, for example "cheque 10203040 0
            // 1".
            calls << QStringLiteral("cheque %1 %2 %3").arg(no).arg(printed).arg(id);
        });
        PrintSequence::SetCustomerDataStep([this](CChequeView&) { calls << QStringLiteral("customer"); });
    }
    // The steps hold a pointer to this fixture and must be gone before it is destroyed.
    void TearDown() override { PrintSequence::Clear(); }

    QString HandOverFile() const { return GetAppFolder() + QStringLiteral("/dp.ini"); }
    // A pre-issue program that notes the folder it runs in and the ID it read.
    void InstallProgram(const QString& name)
    {
        QFile program(GetAppFolder() + QLatin1Char('/') + name);
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        // The ID is written to a temporary file and then renamed, so dp-ran appears only when
        // complete and can be read as soon as it exists.
        program.write("#!/bin/sh\nsed -n 's/^ID=//p' dp.ini > dp-ran.tmp && mv dp-ran.tmp dp-ran\n");
        // Closed before anything starts it, since Linux refuses to run a file that is still open
        // for writing.
        program.close();
        program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Polls every 20 ms for up to ten seconds, since the program runs as a process of its own. A
    // program that never ran gives "<not run>", which cannot be mistaken for an empty ID.
    QByteArray WaitForProgram() const
    {
        const QString marker = GetAppFolder() + QStringLiteral("/dp-ran");
        QElapsedTimer timer;
        timer.start();
        while (!QFile::exists(marker) && timer.elapsed() < 10000)
            QThread::msleep(20);
        QFile f(marker);
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray("<not run>");
    }

    // Members are built in this order, and the bill needs the database to exist first.
    RecordDatabase db;
    SavedBill bill{db};
    QStringList calls;
    int m_passwordAnswer = 0;
};

TEST_F(PreIssue, WithoutTheProgramTheRowAndTheChequeBookAreStillWritten)
{
    bill.Form().m_bCheque = 1;
    AddPart(bill.Form(), kKindDropdown, "收款人")->SetText("甲");
    AddPart(bill.Form(), kKindDropdown, "支票号码")->SetText("10203040");
    CChequeView& view = bill.View();
    OnPreIssue(view);
    EXPECT_EQ(RecordDatabase::Count(bill.Table()), 1);
    // The list also fixes the order: password first, then the cheque book with printed 0 and row
    // ID 1, then the customer data.
    EXPECT_EQ(calls, (QStringList{"password", "cheque 10203040 0 1", "customer"}));
    EXPECT_FALSE(QFile::exists(HandOverFile()));
}

TEST_F(PreIssue, TheProgramGetsTheDatabaseTheBillAndTheRowsId)
{
    AddPart(bill.Form(), kKindDropdown, "收款人")->SetText("甲");
    CChequeView& view = bill.View();
    // A key the command does not write; it survives only if the file is updated key by key and not
    // replaced.
    ASSERT_TRUE(Profile::WriteString(HandOverFile(), "SET", "Other", "kept"));
    InstallProgram("dp");
    OnPreIssue(view);
    EXPECT_EQ(Profile::GetString(HandOverFile(), "SET", "DBFile", QString(), 1000), GetDatabasePath());
    EXPECT_EQ(Profile::GetString(HandOverFile(), "SET", "ChequeName", QString(), 1000), "转账支票");
    EXPECT_EQ(Profile::GetString(HandOverFile(), "SET", "ID", QString(), 1000), "1");
    EXPECT_EQ(Profile::GetString(HandOverFile(), "SET", "Other", QString(), 1000), "kept");
    // Started in the program folder, it read the hand-over.
    EXPECT_EQ(WaitForProgram(), "1");
    // Not a cheque template: the cheque book is left alone.
    EXPECT_EQ(calls, (QStringList{"password", "customer"}));
}

TEST_F(PreIssue, ABillWithoutARowHandsOverMinusOne)
{
    bill.Form().m_bCheque = 1;
    AddPart(bill.Form(), kKindLabel, "标题");
    CChequeView& view = bill.View();
    // The program is also found under this name, not just as "dp".
    InstallProgram("dp.exe");
    OnPreIssue(view);
    // The -1 of the failed save is passed on as it is, and the program still starts.
    EXPECT_EQ(Profile::GetString(HandOverFile(), "SET", "ID", QString(), 1000), "-1");
    EXPECT_EQ(WaitForProgram(), "-1");
    // A cheque template without a cheque number leaves the cheque book alone.
    EXPECT_EQ(calls, (QStringList{"password", "customer"}));
}

TEST_F(PreIssue, ARefusedPasswordStopsEverything)
{
    bill.Form().m_bCheque = 1;
    AddPart(bill.Form(), kKindDropdown, "支票号码")->SetText("10203040");
    CChequeView& view = bill.View();
    InstallProgram("dp");
    // Read by the step at the moment it is called, so it can be set after SetUp.
    m_passwordAnswer = 1;
    OnPreIssue(view);
    EXPECT_EQ(calls, QStringList{"password"});
    EXPECT_FALSE(QFile::exists(HandOverFile()));
    // The password is asked before the save, so a refusal leaves no row behind.
    EXPECT_EQ(RecordDatabase::Count(bill.Table()), 0);
}

TEST_F(PreIssue, TheCommandIsForASavedBillInFillMode)
{
    CPreIssueCommands commands;
    CommandState state;
    // The return value says whether the command belongs to this handler; whether it can be used
    // now is in state.enabled.
    ASSERT_TRUE(commands.QueryCommand(Cmd::ID_PRE_ISSUE, state));
    EXPECT_FALSE(state.enabled);  // no path yet
    CChequeView& view = bill.View();
    view.m_nViewMode = kModeFill;
    ASSERT_TRUE(commands.QueryCommand(Cmd::ID_PRE_ISSUE, state));
    EXPECT_TRUE(state.enabled);
    // Same bill, other mode: a saved path alone does not enable the command.
    view.m_nViewMode = kModeBatch;
    ASSERT_TRUE(commands.QueryCommand(Cmd::ID_PRE_ISSUE, state));
    EXPECT_FALSE(state.enabled);
    // A command of another handler is turned down, so its state is left to others.
    EXPECT_FALSE(commands.QueryCommand(Cmd::ID_NEW_FORM, state));
}

} // namespace
