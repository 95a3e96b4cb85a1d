// The account query: gathering an account's print records into AcctChe and
// its grid with subtotals, the saved filter and order of its window, posting
// rows into the journal, the per-account bill lists and the window's wiring,
// on a real account set's database.
#include "records/CAccountQueryModel.h"

#include "RecordFixtures.h"
#include "controls/CExtButton.h"
#include "controls/CGridlet2000.h"
#include "core/CChequeTypeList.h"
#include "platform/OleDate.h"
#include "records/AccountBookLookups.h"
#include "records/AccountQueryCommands.h"
#include "records/CAccountBillsDlg.h"
#include "records/CAccountBillsModel.h"
#include "records/CAccountQueryDlg.h"
#include "journal/CAccountPicker.h"
#include "records/CRecordFilterModel.h"
#include "records/CSortColumnsModel.h"
#include "records/ColumnOrder.h"
#include "records/RecordTables.h"
#include "records/SavedQueries.h"
#include "view/CommandRouter.h"

#include <QAction>
#include <QListWidget>

#include <map>

namespace {

// The name serves twice: as the working table that gathering fills, and as the key under which the
// window's filter, sort order and column order are saved.
const QString kAcctChe = QStringLiteral("AcctChe");
const QString kTransfer = QStringLiteral("转账支票");   // also a settlement type (ID 2)
const QString kRemit = QStringLiteral("电汇'凭\"证");    // quotes in a bill name

// A field of a bill beyond the six every record table has.
struct BillField {
    // The outer name as the field map stores it, with its suffix where it has one. MakeBill gives
    // kind 2 a number column and any other kind a text column.
    const char* name;
    int kind;
};
// The gathering copies several of these under other headings: 支票号码 arrives as 票据号码, 收款人全称 as 对方单位
// and 金额_num as the credit, 贷方. Renaming a field here would leave its target column empty in the
// tests below.
const BillField kChequeFields[] = {
    {"支票号码", 1}, {"用途", 1}, {"金额_num", 2}, {"收款人全称", 1}, {"收款人账号", 1},
};

using Values = std::map<QString, QVariant>;

// Gives the tests a database, a bare grid for the model and a log of the messages shown. TwoBills
// fills the table names and IDs at the end of the class; tests that do not call it see them empty
// or 0.
class AccountQueryTest : public ::testing::Test {
protected:
    // The account choosers of the record windows, as the program registers them.
    AccountQueryTest() { RegisterAccountPicker(); }
    ~AccountQueryTest() override { UnregisterAccountPicker(); }
    // A registered bill with the given fields; its record table.
    QString MakeBill(const QString& name, const std::vector<BillField>& fields)
    {
        const QString path = db.TemplatePath(name);
        // Registers the bill and creates its record table and field map. GetRecordTableName is
        // asked afterwards because the name is looked up for a registered bill.
        EXPECT_EQ(CreateRecordTables(path), 1);
        const QString table = GetRecordTableName(path);
        for (const BillField& f : fields) {
            EXPECT_EQ(AddRecordColumn(table, GetFieldMapTableName(table), QString::fromUtf8(f.name),
                                      f.kind == 2 ? GetNumberColumnType() : GetTextColumnType(), 1, f.kind, 0),
                      1);
        }
        return table;
    }
    QString MakeCheque(const QString& name)
    {
        return MakeBill(name, std::vector<BillField>(std::begin(kChequeFields), std::end(kChequeFields)));
    }
    // A record of a bill by field names; its ID.
    static int AddRecord(const QString& table, const Values& values)
    {
        // The map's keys are outer field names, which the field map turns into column names. All
        // three lists grow in the same pass, so the n-th mark belongs to the n-th column and
        // value, whatever order std::map iterates in.
        QStringList columns, marks;
        QVariantList params;
        for (const auto& [field, value] : values) {
            columns << GetFieldInnerName(GetFieldMapTableName(table), field);
            marks << "?";
            params << value;
        }
        EXPECT_EQ(theDatabase.Execute(CSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                               .arg(CAdoDatabase::QuoteName(table), columns.join(", "), marks.join(", ")),
                                           params)),
                  0);
        // last_insert_rowid() belongs to the connection and changes with the next insert, so it
        // has to be read directly after the INSERT above.
        return theDatabase.QueryValue("SELECT last_insert_rowid()").toInt();
    }
    // The account gets BookType 1, which the posting test finds again in the second field of its
    // journal row.
    static int AddAccount(const QString& name, const QString& number)
    {
        EXPECT_EQ(theDatabase.Execute(CSql("INSERT INTO AccountBookInfo (BookName, BookType, BankAccount, UsedFlag) "
                                           "VALUES (?, 1, ?, 1)",
                                           {name, number})),
                  0);
        return theDatabase.QueryValue("SELECT last_insert_rowid()").toInt();
    }
    // Reads the posted mark from the bill's own record. The same mark is also held in AcctChe and
    // in the grid, and the tests check the three places separately.
    static QString Posted(const QString& table, int id)
    {
        return theDatabase.QueryValue(CSql(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?")
                                               .arg(GetFieldInnerName(GetFieldMapTableName(table), "已记账"), table),
                                           {id}));
    }
    // Each grid row below the headings as "tag|day or total|票据名称|贷方".
    QStringList GridRows(const CAccountQueryModel& model) const
    {
        QStringList rows;
        const int dateColumn = model.GridColumn("打印日期");
        for (int row = 1; row < grid.GetRows(0); ++row) {
            // Column 0 carries the source record's ID as its tag. Subtotals and the grand total
            // have no tag, and their label stands as text in the date column, where a record row
            // holds an OLE date number.
            const QString tag = grid.GetCellTag(0, row, 0);
            const QString label = tag.isEmpty()
                                      ? grid.GetCellText(dateColumn, row, 0)
                                      : FromOleDate(grid.GetCellNumber(dateColumn, row, 0)).toString("yyyy-MM-dd HH:mm");
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(tag, label, grid.GetCellText(model.GridColumn("票据名称"), row, 0))
                        .arg(grid.GetCellNumber(model.GridColumn("贷方"), row, 0));
        }
        return rows;
    }
    // Two cheques of one account: three records, the second one posted before.
    void TwoBills(CAccountQueryModel& model)
    {
        // Leaves three records: t1 with 100.25 and t2 with 200.5 in the first bill, r1 with 50.1
        // in the second. By print date r1 falls between t1 and t2, which the sorting test relies
        // on.
        transfer = MakeCheque(kTransfer);
        remit = MakeCheque(kRemit);
        t1 = AddRecord(transfer, {{"打印日期", "2026-03-02 14:30:00"}, {"支票号码", "10001"}, {"用途", "货款"},
                                  {"金额_num", 100.25}, {"收款人全称", "甲公司"}});
        t2 = AddRecord(transfer, {{"打印日期", "2026-03-05 09:00:00"}, {"支票号码", "10002"}, {"金额_num", 200.5},
                                  {"已记账", "是"}});
        r1 = AddRecord(remit, {{"打印日期", "2026-03-03 10:00:00"}, {"支票号码", "20001"}, {"金额_num", 50.1}});
        account = AddAccount("基本户", "6222-01");
        // The columns must be loaded before the account is set, and the account with its bills
        // before Gather, which reads all of them.
        model.LoadColumns();
        model.SetAccount(account, "基本户", {kTransfer, kRemit});
        model.Gather();
    }

    // Members are destroyed in reverse order, so the database declared first outlives the grid and
    // the message log.
    RecordDatabase db;
    CGridlet2000 grid;
    MessageLog messages;
    QString transfer, remit;
    int t1 = 0, t2 = 0, r1 = 0, account = 0;
};

// The expected layout is rows 1 and 2 for the first bill, row 3 its subtotal, row 4 the second
// bill's record, row 5 its subtotal and row 6 the grand total. The row numbers in the formulas and
// colours below follow from it.
TEST_F(AccountQueryTest, GathersAnAccountsRecordsGroupedWithSubtotalsAndAGrandTotal)
{
    CAccountQueryModel model(grid);
    TwoBills(model);
    EXPECT_EQ(RecordDatabase::Count(kAcctChe), 3);
    EXPECT_EQ(GridRows(model), (QStringList{
                                   QStringLiteral("%1|2026-03-02 14:30|%2|100.25").arg(t1).arg(kTransfer),
                                   QStringLiteral("%1|2026-03-05 09:00|%2|200.5").arg(t2).arg(kTransfer),
                                   QStringLiteral("|票据合计|%1|300.75").arg(kTransfer),
                                   QStringLiteral("%1|2026-03-03 10:00|%2|50.1").arg(r1).arg(kRemit),
                                   QStringLiteral("|票据合计|%1|50.1").arg(kRemit),
                                   QStringLiteral("|总合计||350.85"),
                               }));
    // "贷方" is grid column 8 (H) of the premade query; "借方" column 7 (G).
    ASSERT_EQ(model.GridColumn("贷方"), 8);
    // Formula row numbers equal grid row numbers because the heading is row 0: H1:H2 covers the
    // two records above the subtotal in row 3, giving 100.25 + 200.5 = 300.75.
    EXPECT_EQ(grid.Model().CellFormula(8, 3, 0), "SUM(H1:H2)");
    EXPECT_EQ(grid.Model().CellFormula(7, 5, 0), "SUM(G4:G4)");
    // The grand total adds the subtotals, 300.75 + 50.1 = 350.85. A SUM over the whole column
    // would count every record twice.
    EXPECT_EQ(grid.Model().CellFormula(8, 6, 0), "H3+H5");
    // Copied values: the account's number and the bill, the posted mark, the number.
    const int bankColumn = model.GridColumn("银行账号");
    EXPECT_EQ(grid.GetCellText(bankColumn, 1, 0), "6222-01");
    EXPECT_EQ(grid.GetCellText(model.GridColumn("票据号码"), 1, 0), "10001");
    EXPECT_EQ(grid.GetCellText(model.GridColumn("对方单位"), 1, 0), "甲公司");
    EXPECT_EQ(grid.GetCellText(model.GridColumn("已记账"), 1, 0), "否");
    EXPECT_EQ(grid.GetCellText(model.GridColumn("已记账"), 2, 0), "是");
    // Cells store a palette index, not an RGB value, so the expected colours are first turned into
    // the grid's own indexes. The posted colour marks the row label of row 2 and must be absent
    // from row 1.
    const int posted = grid.FindColorIndex(RGB(240, 190, 50), 0);
    EXPECT_EQ(grid.GetCellBackColor(0, 2, 0), posted);
    EXPECT_NE(grid.GetCellBackColor(0, 1, 0), posted);
    EXPECT_EQ(grid.GetCellBackColor(3, 3, 0), grid.FindColorIndex(RGB(255, 202, 228), 0));
    EXPECT_EQ(grid.GetCellBackColor(3, 6, 0), grid.FindColorIndex(RGB(216, 217, 252), 0));

    // Gathering again starts from an empty working table.
    model.Gather();
    // Still three and not six: the old rows are removed before copying. The grid's 7 rows are the
    // heading, three records, two subtotals and the grand total.
    EXPECT_EQ(RecordDatabase::Count(kAcctChe), 3);
    EXPECT_EQ(grid.GetRows(0), 7);
}

TEST_F(AccountQueryTest, BillsThatCannotContributeArePassedOver)
{
    // A field map with one mapped field only ("用途"): nothing; an unregistered name: nothing, no message.
    const QString sparse = MakeBill("进账单", {{"用途", 1}});
    AddRecord(sparse, {{"用途", "x"}});
    // Removes the two entries from the field map while the record table keeps its columns, so the
    // copy has to go by the map and not by the table.
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("DELETE FROM %1 WHERE OuterName IN ('打印日期', '已记账')")
                                           .arg(GetFieldMapTableName(sparse)))),
              0);
    // Without a print-date field the record still comes with its other fields.
    const QString bare = MakeBill("本票", {{"支票号码", 1}, {"金额_num", 2}});
    AddRecord(bare, {{"支票号码", "7"}, {"金额_num", 3}});
    const int id = AddAccount("一般户", "9");
    CAccountQueryModel model(grid);
    model.LoadColumns();
    // Called directly on the sparse bill to show that it copies nothing by itself, before the same
    // bill takes part in a whole gathering.
    EXPECT_EQ(model.CopyBillRecords("进账单", "9").done, 0);
    model.SetAccount(id, "一般户", {"进账单", "不存在的票据", "本票"});
    const RowsDone gathered = model.Gather();
    // The one record comes from 本票. Neither the sparse bill nor the unregistered name counts as a
    // failure, so both are skipped without stopping the bills after them.
    EXPECT_EQ(gathered.done, 1);
    EXPECT_TRUE(gathered.failures.isEmpty()) << gathered.failures.join('\n').toStdString();
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
    EXPECT_EQ(RecordDatabase::Column("SELECT Col3 || '|' || Col2 FROM AcctChe"), QStringList{"7|本票"});
    EXPECT_EQ(grid.GetRows(0), 4);  // headings, the record, its subtotal, the grand total
}

TEST_F(AccountQueryTest, FilterAndOrderComeFromTheWindowsSavedQuery)
{
    CAccountQueryModel model(grid);
    TwoBills(model);
    // Order by print date: the bills interleave, one subtotal per run of one bill.
    CSortColumnsModel sort;
    // A saved order is found by table, place of use and query name together. All three must match
    // what the account query's model reads, or Refill would show the rows in their former order.
    sort.SetTemplatePath(kAcctChe);
    sort.SetUseWhere(kUseAccountQuery);
    sort.SetColumns(model.Columns().outerNames);
    sort.LoadSortItems(kAcctChe, kUseAccountQuery, kDefaultQuery);
    sort.Rows()[0] = {"打印日期", "升序"};
    sort.SaveSortItems();
    // Refill reads the saved query again and redraws from AcctChe without gathering.
    model.Refill();
    // By date the bills run 转账支票 on 2 March, 电汇 on 3 March and 转账支票 on 5 March. That makes three
    // runs with a subtotal after each, so 1 heading + 3 records + 3 subtotals + 1 grand total = 8
    // rows.
    ASSERT_EQ(grid.GetRows(0), 8);
    EXPECT_EQ(grid.GetCellText(2, 1, 0), kTransfer);
    EXPECT_EQ(grid.GetCellText(1, 2, 0), "票据合计");
    EXPECT_EQ(grid.GetCellText(2, 3, 0), kRemit);
    EXPECT_EQ(grid.GetCellText(1, 4, 0), "票据合计");
    EXPECT_EQ(grid.GetCellText(2, 5, 0), kTransfer);
    EXPECT_EQ(grid.GetCellText(1, 6, 0), "票据合计");
    EXPECT_EQ(grid.GetCellText(1, 7, 0), "总合计");
    EXPECT_EQ(grid.Model().CellFormula(8, 7, 0), "H2+H4+H6");

    // A text filter on the bill's name keeps its rows only; nothing is copied again.
    CRecordFilterModel filter;
    filter.SetTemplatePath(kAcctChe);
    filter.SetColumns(model.Columns().outerNames, model.Columns().kinds);
    filter.LoadConditions(kAcctChe, kUseAccountQuery, kDefaultQuery);
    // The value holds both a single and a double quote, so the condition has to survive being
    // saved and then used in the query.
    filter.Fields().texts[0] = {"票据名称", "=", kRemit};
    ASSERT_EQ(filter.SaveConditions(), std::nullopt);
    model.Refill();
    // The heading, the one matching record, its subtotal and the grand total. AcctChe keeps its
    // three records, as the filter limits what is shown and not what is stored.
    ASSERT_EQ(grid.GetRows(0), 4);
    EXPECT_EQ(grid.GetCellTag(0, 1, 0).toInt(), r1);
    EXPECT_EQ(RecordDatabase::Count(kAcctChe), 3);
}

TEST_F(AccountQueryTest, PostingWithoutPromptsSkipsPostedRowsAndMarksTheRest)
{
    CAccountQueryModel model(grid);
    TwoBills(model);
    const CChequeTypeList types;
    // Posted from elsewhere since the gathering, while the grid still shows "否".
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("UPDATE %1 SET %2 = '是' WHERE ID = ?")
                                           .arg(CAdoDatabase::QuoteName(remit),
                                                GetFieldInnerName(GetFieldMapTableName(remit), "已记账")),
                                       {r1})),
              0);
    // Every row, subtotals and the grand total among them.
    PostingResult result = model.PostRows(1, grid.GetRows(0) - 1, types);
    // Of rows 1 to 6, t1 is posted, t2 shows "是" already, and r1 still shows "否" but its record
    // says "是". So the source record decides, not the grid. The subtotal and total rows add to
    // neither count.
    EXPECT_FALSE(result.failed);
    EXPECT_EQ(result.posted, 1);
    EXPECT_EQ(result.alreadyPosted, 2);
    // Whole days, money with its decimals on the credit side, the bill's settlement type.
    EXPECT_EQ(RecordDatabase::Column("SELECT AccountBookID || '|' || BookType || '|' || Date || '|' || ChequeType || '|' || "
                                     "ChequeID || '|' || COALESCE(Summary, '') || '|' || Money || '|' || MoneyDirect "
                                     "FROM BookOfAccount ORDER BY ID"),
              QStringList{QStringLiteral("%1|1|2026-03-02|2|10001|货款|-100.25|1").arg(account)});
    // A posting writes its mark in three places: the source record, the working table and the grid
    // row.
    EXPECT_EQ(Posted(transfer, t1), "是");
    // Col10 holds the posted mark and Col1 the print date, which puts r1 in the middle. It keeps
    // its old "否" here because it was skipped, not posted, by this run.
    EXPECT_EQ(RecordDatabase::Column("SELECT Col10 FROM AcctChe ORDER BY Col1"), (QStringList{"是", "否", "是"}));
    EXPECT_EQ(grid.GetCellText(model.GridColumn("已记账"), 1, 0), "是");

    // Posting them again posts nothing twice, also after a refill.
    model.Refill();
    // The refilled grid takes r1's stale "否" from AcctChe again, yet it is still counted as
    // already posted, because the check goes back to its record.
    result = model.PostRows(1, grid.GetRows(0) - 1, types);
    EXPECT_EQ(result.posted, 0);
    EXPECT_EQ(result.alreadyPosted, 3);
    EXPECT_EQ(RecordDatabase::Count("BookOfAccount"), 1);
}

TEST_F(AccountQueryTest, TheSideOfTheAmountFollowsTheDebit)
{
    CAccountQueryModel model(grid);
    TwoBills(model);
    // A debit typed into the grid: the entry goes on the debit side, debit minus credit.
    grid.SetCellNumber(model.GridColumn("借方"), 1, 0, 300.5);
    const CChequeTypeList types;
    ASSERT_EQ(model.PostRows(1, 1, types).posted, 1);
    EXPECT_EQ(theDatabase.QueryValue("SELECT Money || '|' || MoneyDirect FROM BookOfAccount"), "200.25|0");
}

TEST_F(AccountQueryTest, APostingThatFailsPostsNothing)
{
    CAccountQueryModel model(grid);
    TwoBills(model);
    // The second source record refuses its mark.
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON %1 WHEN NEW.ID = %2 "
                                                      "BEGIN SELECT RAISE(ABORT, 'locked'); END")
                                           .arg(CAdoDatabase::QuoteName(remit))
                                           .arg(r1))),
              0);
    const CChequeTypeList types;
    // t1 comes first and could be posted by itself; the trigger then refuses the mark of r1. The
    // whole run is one unit, so the failure also takes back the entry and mark of t1.
    const PostingResult result = model.PostRows(1, grid.GetRows(0) - 1, types);
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.posted, 0);
    EXPECT_TRUE(result.error.contains("locked")) << result.error.toStdString();
    EXPECT_EQ(RecordDatabase::Count("BookOfAccount"), 0);
    EXPECT_EQ(Posted(transfer, t1), "否");
    // The grid must not run ahead of the database: after a failed run even the row that had gone
    // through still reads "否".
    EXPECT_EQ(grid.GetCellText(model.GridColumn("已记账"), 1, 0), "否");
}

TEST_F(AccountQueryTest, RowsWithoutAPrintDateAreNotPostedOnAMadeUpDay)
{
    const QString bill = MakeCheque(kTransfer);
    // The record has no 打印日期, which leaves the journal entry without a day. Such a row is counted
    // as undated and stays unposted, and its record keeps "否".
    const int id = AddRecord(bill, {{"支票号码", "1"}, {"金额_num", 9.99}});
    const int acct = AddAccount("基本户", "1");
    CAccountQueryModel model(grid);
    model.LoadColumns();
    model.SetAccount(acct, "基本户", {kTransfer});
    model.Gather();
    const CChequeTypeList types;
    const PostingResult result = model.PostRows(1, 1, types);
    EXPECT_EQ(result.undated, 1);
    EXPECT_EQ(result.posted, 0);
    EXPECT_EQ(RecordDatabase::Count("BookOfAccount"), 0);
    EXPECT_EQ(Posted(bill, id), "否");
}

TEST_F(AccountQueryTest, PostingThroughTheEntryDialogStandsOrFallsWithTheMark)
{
    // PostRowWithDialog has three outcomes: nullopt when the entry and the mark are stored, an
    // empty string when the user cancelled and there is nothing to tell, and a text when something
    // failed.
    CAccountQueryModel model(grid);
    TwoBills(model);
    std::vector<JournalEntryRequest> asked;
    const auto journal = [&](bool ok) {
        return JournalEntryDialog([&asked, ok](const JournalEntryRequest& r) {
            asked.push_back(r);
            if (!ok)
                return false;
            return theDatabase.Execute(CSql("INSERT INTO BookOfAccount (AccountBookID, BookType, Date, Money, MoneyDirect) "
                                            "VALUES (?, ?, ?, ?, 1)",
                                            {r.accountId, r.bookType, r.date.toString("yyyy-MM-dd"), r.debit - r.credit})) == 0;
        });
    };
    // Cancelled: nothing stored, nothing marked.
    EXPECT_EQ(model.PostRowWithDialog(1, journal(false)), std::optional<QString>(QString()));
    // The request carries the row's values for the dialog to start from, with the print time of
    // 14:30 dropped so that a plain date remains.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].accountId, account);
    EXPECT_EQ(asked[0].date, QDate(2026, 3, 2));
    EXPECT_EQ(asked[0].settlementNumber, "10001");
    EXPECT_EQ(asked[0].summary, "货款");
    EXPECT_EQ(asked[0].counterParty, "甲公司");
    EXPECT_DOUBLE_EQ(asked[0].credit, 100.25);
    EXPECT_EQ(Posted(transfer, t1), "否");
    // OK: the entry and the mark.
    EXPECT_EQ(model.PostRowWithDialog(1, journal(true)), std::nullopt);
    EXPECT_EQ(Posted(transfer, t1), "是");
    EXPECT_EQ(RecordDatabase::Count("BookOfAccount"), 1);
    // OK but the mark fails: the entry is taken back.
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON %1 "
                                                      "BEGIN SELECT RAISE(ABORT, 'locked'); END")
                                           .arg(CAdoDatabase::QuoteName(remit)))),
              0);
    // The error travels back in the return value and is not shown by the model, so the number of
    // messages has to stay the same across the call.
    const qsizetype shown = messages.Texts().size();
    // Row 4 is the second bill's record, as row 3 is the first bill's subtotal.
    const std::optional<QString> refused = model.PostRowWithDialog(4, journal(true));
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(refused->startsWith(QStringLiteral("标记已记账失败，本条未记账：\n"))) << refused->toStdString();
    EXPECT_TRUE(refused->contains(QStringLiteral("locked")));
    EXPECT_EQ(messages.Texts().size(), shown);
    EXPECT_EQ(RecordDatabase::Count("BookOfAccount"), 1);
    EXPECT_EQ(grid.GetCellText(model.GridColumn("已记账"), 4, 0), "否");
}

TEST_F(AccountQueryTest, EachAccountKeepsItsOwnBillList)
{
    const int first = AddAccount("基本户", "100");
    // The double quote would close a quoted table name and let the rest run as SQL. The check
    // further down that AcctChe still exists shows that the name is quoted as a whole.
    const int second = AddAccount("x\"; DROP TABLE AcctChe; --", "200");
    const int unnamed = AddAccount("", "300");
    const int bracketed = AddAccount("工行]", "400");
    CAccountBillsModel model;
    model.ShowAccount(first);
    // Showing an account for the first time creates its bill list, which starts empty.
    EXPECT_TRUE(TableExists("AcctChe_基本户"));
    EXPECT_TRUE(model.Bills().isEmpty());
    // AddBill takes a template path but stores the bare bill name, which is what Bills gives back.
    // nullopt means that the bill was added.
    EXPECT_EQ(model.AddBill(db.TemplatePath(kTransfer)), std::nullopt);
    EXPECT_EQ(model.AddBill(db.TemplatePath("进账单")), std::nullopt);
    // A name the list holds already is refused with the reason, for the dialog to show.
    const qsizetype shown = messages.Texts().size();
    EXPECT_EQ(model.AddBill(db.TemplatePath(kTransfer)),
              std::optional<QString>(QStringLiteral("该账户的票据中已有“%1”。").arg(kTransfer)));
    EXPECT_EQ(messages.Texts().size(), shown);
    EXPECT_EQ(model.Bills(), (QStringList{kTransfer, "进账单"}));

    CAccountBillsModel other;
    other.ShowAccount(second);
    EXPECT_TRUE(other.CanEdit());
    EXPECT_EQ(other.AddBill(db.TemplatePath(kTransfer)), std::nullopt);
    EXPECT_TRUE(TableExists(kAcctChe));
    EXPECT_EQ(other.Bills(), QStringList{kTransfer});

    // Shown again from the database; a removal drops the name for good.
    model.ShowAccount(first);
    // Reads the list afresh from the database, so the additions were stored at once and in the
    // order they were made.
    EXPECT_EQ(model.Bills(), (QStringList{kTransfer, "进账单"}));
    EXPECT_TRUE(model.RemoveBill(kTransfer));
    model.ShowAccount(first);
    EXPECT_EQ(model.Bills(), QStringList{"进账单"});
    other.ShowAccount(second);
    EXPECT_EQ(other.Bills(), QStringList{kTransfer});

    // An account without a name, or with a name that cannot name a list, has none to edit.
    for (const int id : {unnamed, bracketed}) {
        // The same model moves on from an account that had bills, so it must drop the former list
        // and not leave it open to editing. An add is then refused with an empty text: there is no
        // reason for the dialog to show.
        model.ShowAccount(id);
        EXPECT_FALSE(model.CanEdit()) << id;
        EXPECT_TRUE(model.Bills().isEmpty()) << id;
        EXPECT_EQ(model.AddBill(db.TemplatePath(kTransfer)), std::optional<QString>(QString())) << id;
    }
}

TEST_F(AccountQueryTest, ColumnOrderOfTheWindowIsStoredOnItsOwnTable)
{
    CAccountQueryModel model(grid);
    model.LoadColumns();
    // The order model works on the query model's own columns, not on a copy: after MoveDown swaps
    // the first two, model.Columns() shows the new order. The same move is written to AcctChe_Qry
    // and drawn in the grid's heading.
    CQueryColumnOrderModel order(grid, kAcctChe, kUseAccountQuery, kDefaultQuery, model.Columns());
    order.Select(0);
    order.MoveDown();
    EXPECT_EQ(model.Columns().outerNames.mid(0, 2), (QStringList{"票据名称", "打印日期"}));
    EXPECT_EQ(RecordDatabase::Column("SELECT OuterName FROM AcctChe_Qry WHERE UseWhere = 2 ORDER BY DispOrder").mid(0, 2),
              (QStringList{"票据名称", "打印日期"}));
    EXPECT_EQ(grid.GetCellText(1, 0, 0), "票据名称");
}

TEST(AccountQuerySafeNames, ExportTableNamesKeepLettersDigitsAndUnderscores)
{
    // Each other character becomes one underscore, without merging: the space, the slash and the
    // bracket in "工行 01/2]" give three. Chinese characters count as letters, and an empty name
    // stays empty.
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"基本户", "基本户"}, {"a'b\"c", "a_b_c"}, {"工行 01/2]", "工行_01_2_"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SafeTableName(QString::fromUtf8(c.name)), QString::fromUtf8(c.expected)) << c.name;
}

// --- the window ------------------------------------------------------------------------------

TEST_F(AccountQueryTest, FromTheJournalTheAccountIsAskedAtOnceAndCancelClosesTheWindow)
{
    ModalLog modals;  // every dialog cancelled
    // Account 0 stands for no account chosen yet, and true says that the journal is asking.
    // Cancelling the bill chooser ends the call before the query window is shown, so the chooser
    // is the one dialog logged.
    EXPECT_EQ(OpenAccountQuery(0, true), IDCANCEL);
    EXPECT_EQ(modals.Dialogs(), QStringList{"CAccountBillsDlg"});
}

TEST_F(AccountQueryTest, TheJournalsAccountIsShownAndGatheredOnOk)
{
    // The probe is there to create the bills, records and account. The window opened below has a
    // model and grid of its own and gathers again.
    CAccountQueryModel probe(grid);
    TwoBills(probe);
    CAccountBillsModel bills;
    bills.ShowAccount(account);
    // The account's list gets the first bill alone, so the window is to show two of the three
    // records.
    ASSERT_EQ(bills.AddBill(db.TemplatePath(kTransfer)), std::nullopt);

    int rows = 0;
    bool postEnabled = false;
    QString caption;
    // Plays the user for both dialogs: the bill chooser, which opens first, is initialised and
    // accepted, and the query window is then inspected, given a new column width and closed.
    ModalLog modals([&](QDialog& dialog) {
        if (auto* choose = qobject_cast<CAccountBillsDlg*>(&dialog)) {
            choose->OnInitDialog();
            EXPECT_EQ(choose->Picker()->ChosenAccountId(), account);
            EXPECT_EQ(choose->List()->count(), 1);
            // Removing is off just after the chooser opens, although its list holds a bill.
            EXPECT_FALSE(choose->RemoveButton()->isEnabled());
            choose->OnOK();
            return choose->result();
        }
        auto* window = qobject_cast<CAccountQueryDlg*>(&dialog);
        EXPECT_NE(window, nullptr);
        if (window) {
            rows = window->Grid().GetRows(0);
            postEnabled = window->Action(CAccountQueryDlg::ID_POST_JOURNAL)->isEnabled();
            caption = window->windowTitle();
            // The width is set before OnClose because closing writes the widths; the last check
            // finds 123 stored for the first column under this window's place of use.
            window->Grid().SetColWidth(1, 123, 1, 0);
            window->OnClose();
        }
        return int(IDCANCEL);
    });
    OpenAccountQuery(account, true);
    EXPECT_EQ(modals.Dialogs(), (QStringList{"CAccountBillsDlg", "CAccountQueryDlg"}));
    EXPECT_EQ(rows, 1 + 2 + 1 + 1);  // headings, the two records, subtotal, grand total
    EXPECT_TRUE(postEnabled);
    EXPECT_EQ(caption, "账户查询－基本户");
    EXPECT_EQ(theDatabase.QueryValue("SELECT ColWidth FROM AcctChe_Qry WHERE UseWhere = 2 AND DispOrder = 1"), "123");
}

TEST_F(AccountQueryTest, FromTheViewTheWindowStartsEmptyWithPostingOff)
{
    RegisterAccountQueryCommands();
    // Both variables start with values opposite to the expected ones, so the test also fails if
    // the handler below never sees the window.
    bool postEnabled = true;
    int rows = -1;
    ModalLog modals([&](QDialog& dialog) {
        auto* window = qobject_cast<CAccountQueryDlg*>(&dialog);
        EXPECT_NE(window, nullptr);
        if (window) {
            postEnabled = window->Action(CAccountQueryDlg::ID_POST_JOURNAL)->isEnabled();
            rows = window->Grid().GetRows(0);
        }
        return int(IDCANCEL);
    });
    // The router is given no active target, so the command must be enabled and run through its
    // registration alone, without an open bill.
    const CCommandRouter router([]() -> ICommandTarget* { return nullptr; }, nullptr);
    EXPECT_TRUE(router.Query(CAccountQueryCommands::ID_ACCOUNT_QUERY).enabled);
    EXPECT_TRUE(router.Route(CAccountQueryCommands::ID_ACCOUNT_QUERY));
    UnregisterAccountQueryCommands();
    EXPECT_EQ(modals.Dialogs(), QStringList{"CAccountQueryDlg"});
    EXPECT_FALSE(postEnabled);
    EXPECT_EQ(rows, 1);
}

TEST_F(AccountQueryTest, PostingSeveralRowsAsksOnceAndCountsWhatWasPosted)
{
    CAccountQueryDlg window;
    // The dialog is set up by hand and never shown, as OnPostJournal can be called directly.
    window.OnInitDialog();
    TwoBills(window.Model());
    // The grid of the window was set up by the model through TwoBills' LoadColumns.
    CGridlet2000& g = window.Grid();
    // Takes columns 1 to 3 of rows 1 to 6, subtotals and grand total included, to show that a
    // selection may cover rows that cannot be posted.
    g.SelectRange(1, 1, 3, g.GetRows(0) - 1);

    // Without the journal's entry dialog: posted without asking.
    SetJournalEntryDialog({});
    // Posts t1 and r1; t2 was posted before, so the message counts 2 and does not mention the
    // skipped row.
    window.OnPostJournal();
    EXPECT_EQ(messages.Texts(), QStringList{"共记账2条。"});
    EXPECT_EQ(RecordDatabase::Count("BookOfAccount"), 2);

    // With it: the question first; "No" posts without prompts, here nothing is left.
    messages.Clear();
    // The mere presence of an entry dialog brings up the question for several rows. This one would
    // accept any entry, but the queued "No" keeps it from being used.
    SetJournalEntryDialog([](const JournalEntryRequest&) { return true; });
    messages.QueueAnswer(IDNO);
    window.OnPostJournal();
    EXPECT_EQ(messages.Texts(), (QStringList{"批量记账，请选择是否需要逐条提示", "所选记录已记账，不能重复记账。"}));
    // The entry dialog is a program-wide setting, so it is emptied again before other tests run.
    SetJournalEntryDialog({});
    EXPECT_EQ(RecordDatabase::Count("BookOfAccount"), 2);
}

} // namespace
