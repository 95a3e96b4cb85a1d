// The bill view's grid commands on a real view, a real account set and its
// SQLite database: voiding, the sum row, deleting records (with their stored
// rows), result sheets of queries, the grids' events, rows inserted into the
// batch grid, the exports and the commands' states.
#include "records/GridViewCommands.h"

#include "LoginStateScope.h"
#include "RecordFixtures.h"
#include "controls/CGridlet2000.h"
#include "core/CAppState.h"
#include "core/Paths.h"
#include "model/CDesignEdit.h"
#include "model/CDesignSerialEdit.h"
#include "model/SerialDigits.h"
#include "records/CInsertRowsDlg.h"
#include "records/CSelectFileDlg.h"
#include "records/CExportDatabaseDlg.h"
#include "records/CImportDatabaseDlg.h"
#include "controls/CExtComboBox.h"
#include "records/CRecordQueryDlg.h"
#include "records/RecordTables.h"
#include "view/CChequeView.h"
#include "view/CommandIds.h"
#include "view/ViewCommandIds.h"
#include "view/ViewModeRules.h"

#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <optional>

namespace {

// Index of the first sheet, which holds the grid's own rows. Query results are added behind it, so
// code that looks at a result passes another index.
constexpr int kSheet = 0;

// Each test gets its own login state, database, document, view and command object. A test adds
// parts to the form, saves the bill, runs OnInitialUpdate and picks a mode. Only then does it
// touch a grid.
class GridViewCommands : public testing::Test {
protected:
    void SetUp() override
    {
        // Every test starts with all rights and in fill mode. Tests that take a right away put it
        // back before their next step, because the command reads this shared state when it runs.
        AppState().m_strAccountSet = QStringLiteral("测试");
        AppState().m_nRights = kAllRights;
        AppState().m_nViewMode = kModeFill;
        m_doc.OnNewDocument();
        m_view = std::make_unique<CChequeView>(m_doc);
        m_view->resize(400, 300);
        RegisterGridViewCommands();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the commands are unregistered while the view still exists. The
        // view then goes before m_doc, which it was built on.
        UnregisterGridViewCommands();
        m_view.reset();
    }

    CFormDoc& Form() { return m_doc.GetFormDoc(); }
    // The part's name becomes its column heading in the grids. Columns come out in reverse order
    // of adding: 金额 and then 用途 gives 用途 in column 1 and 金额 in column 2. Swapping two AddEdit
    // calls therefore shifts the column numbers a test uses.
    CDesignEdit* AddEdit(const QString& name, bool numeric)
    {
        auto* edit = AddPart<CDesignEdit>(Form(), kKindEdit, name);
        edit->m_bNumeric = numeric ? 1 : 0;
        edit->m_bRecord = 1;
        return edit;
    }
    // 金额 (numbers), 用途 (text), 大写 (spaced capital amount): record grid
    // columns 大写, 用途, 金额, 记录日期, 备  注.
    void MakeBill()
    {
        AddEdit(QStringLiteral("金额"), true);
        AddEdit(QStringLiteral("用途"), false);
        auto* words = AddPart<CDesignSerialEdit>(Form(), kKindSerialEdit, QStringLiteral("大写"));
        words->m_nMode = kSerialAmount;
        // Saving comes before the view's first update and gives the document the path that record
        // table names are later derived from. The template name 转账 also comes back as the default
        // table name of the database export.
        SaveNewBill(m_doc, m_db.TemplatePath(QStringLiteral("转账")));
        m_view->OnInitialUpdate();
        m_view->OnCommand(ViewCmd::kRecordMode);
    }
    // Neither accessor checks for a null grid, so call them only once the view has had its
    // OnInitialUpdate, as every test here does.
    CGridlet2000& Record() { return *m_view->RecordGrid(); }
    CGridlet2000& Batch() { return *m_view->BatchGrid(); }
    // Rows 1..n of the record grid: 金额 = 10 * row, 大写 = row.
    void FillRecords(int n)
    {
        // One row more than the records, because row 0 holds the column headings.
        Record().SetRows(n + 1, kSheet);
        for (int r = 1; r <= n; ++r) {
            Record().SetCellNumber(3, r, kSheet, 10.0 * r);
            Record().SetCellText(2, r, kSheet, QStringLiteral("用途%1").arg(r));
            // Stored as text on purpose, unlike the number in column 3, so that the sum test also
            // covers digits kept as text.
            Record().SetCellText(1, r, kSheet, QString::number(r));
        }
    }
    // Goes straight to the test's own command object and not through the view, whose OnCommand is
    // used for switching modes.
    bool Run(int id) { return m_commands.OnCommand(id); }
    CommandState State(int id)
    {
        // Both flags start as true, so an expected false proves that QueryCommand cleared it. An
        // expected true shows only that the flag was not cleared.
        CommandState state{true, true};
        EXPECT_TRUE(m_commands.QueryCommand(id, state));
        return state;
    }
    // A cell stores a palette index, so it is turned into a colour before comparing. Only column 1
    // is looked at; the test of voiding checks the other columns itself.
    bool Voided(int row) { return Record().GetPaletteColor(Record().GetCellBackColor(1, row, kSheet)) == kVoidBillColor; }

    // The order of the members matters: they are destroyed from the bottom up, so the document
    // goes before the database and the login state goes last.
    LoginStateScope m_login;
    RecordDatabase m_db;
    CChequeDoc m_doc;
    std::unique_ptr<CChequeView> m_view;
    CGridViewCommands m_commands;
};

// Voids rows 2 to 4 of five, sums the rest, then unvoids a range that reaches over voided and
// normal rows alike.
TEST_F(GridViewCommands, VoidedRowsAreLeftOutOfTheSumAndUnvoidingTouchesOnlyThem)
{
    MakeBill();
    FillRecords(5);
    // The arguments are left column, top row, right column, bottom row: columns 1 to 3 of rows 2
    // to 4.
    Record().SelectRange(1, 2, 3, 4);
    ASSERT_TRUE(Run(Cmd::ID_VOID_RECORD));
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(Voided(r), r >= 2 && r <= 4) << r;
    // The selection ended at column 3, yet the void colour has to reach the last column of the
    // row.
    for (int c = 1; c < Record().GetCols(kSheet); ++c)
        EXPECT_EQ(Record().GetPaletteColor(Record().GetCellBackColor(c, 3, kSheet)), kVoidBillColor) << c;
    // The void is kept in the grid's own document at once.
    CGridlet2000 saved;
    // A second grid reads the file behind the record grid, so the colour found here comes from the
    // saved document and not from memory.
    ASSERT_TRUE(saved.OpenFile(Record().GetFilePath(), QString()));
    EXPECT_EQ(saved.GetPaletteColor(saved.GetCellBackColor(1, 3, kSheet)), kVoidBillColor);

    ASSERT_TRUE(Run(Cmd::ID_SUM_RECORDS));
    // Heading, five records and the sum row make 7, which puts the sum in row 6.
    ASSERT_EQ(Record().GetRows(kSheet), 7);
    EXPECT_EQ(Record().GetCellText(0, 6, kSheet), QStringLiteral("汇总"));
    EXPECT_EQ(Record().GetCellNumber(3, 6, kSheet), 10.0 + 50.0);  // 金额 of rows 1 and 5
    EXPECT_EQ(Record().GetCellNumber(1, 6, kSheet), 1.0 + 5.0);    // 大写, numbers as text
    // 用途 holds no numbers, so its sum cell shows a dash instead of 0.
    EXPECT_EQ(Record().GetCellText(2, 6, kSheet), QStringLiteral("-"));
    EXPECT_TRUE(Record().GetCellText(4, 6, kSheet).isEmpty()) << "记录日期 names no part";
    EXPECT_TRUE(State(Cmd::ID_SUM_RECORDS).checked);
    // A second run takes the sum row away again, leaving the five records for the unvoiding below.
    ASSERT_TRUE(Run(Cmd::ID_SUM_RECORDS));

    // A normal row of its own colour keeps it.
    const int blue = Record().FindColorIndex(RGB(0, 0, 255), 1);
    Record().SetCellBackColor(1, 5, kSheet, blue);
    // Rows 3 to 5 are selected: 3 and 4 are voided, 5 is blue. Row 2 lies outside and must stay
    // voided.
    Record().SelectRange(1, 3, 3, 5);
    ASSERT_TRUE(Run(Cmd::ID_UNVOID_RECORD));
    EXPECT_TRUE(Voided(2));
    EXPECT_FALSE(Voided(3));
    // An unvoided row goes back to white, checked in column 2 as well as by Voided in column 1.
    EXPECT_EQ(Record().GetPaletteColor(Record().GetCellBackColor(2, 3, kSheet)), RGB(255, 255, 255));
    EXPECT_EQ(Record().GetCellBackColor(1, 5, kSheet), blue);
}

// The sum command is a toggle. Three records and the heading make 4 rows, the first run makes 5
// and the second returns to 4. The 30 still in row 3 shows that the sum row was removed and not a
// record.
TEST_F(GridViewCommands, SumPressedTwiceLeavesTheSheetAsItWas)
{
    MakeBill();
    FillRecords(3);
    const int rows = Record().GetRows(kSheet);
    ASSERT_TRUE(Run(Cmd::ID_SUM_RECORDS));
    ASSERT_TRUE(Run(Cmd::ID_SUM_RECORDS));
    EXPECT_EQ(Record().GetRows(kSheet), rows);
    EXPECT_EQ(Record().GetCellNumber(3, 3, kSheet), 30.0);
    EXPECT_FALSE(State(Cmd::ID_SUM_RECORDS).checked);
}

// Walks through the conditions of deleting in turn: a selected row, the right to manage bills, and
// a confirmed question. Only the last block meets them all and changes the grid.
TEST_F(GridViewCommands, SelectionRightAndQuestionGuardDeletingAndTheSumRowFollows)
{
    MakeBill();
    FillRecords(4);
    ASSERT_TRUE(Run(Cmd::ID_SUM_RECORDS));
    {
        MessageLog messages;
        // Row 0 is the heading row, so selecting it counts as having no record selected.
        Record().SelectRange(1, 0, 1, 0);
        Run(Cmd::ID_DELETE_RECORD);
        EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("请先选择一行！")});
    }
    {
        // Clears a single bit of the rights. RIGHT_PRINT is the one this command asks for,
        // although its message speaks of managing bills.
        AppState().m_nRights = kAllRights & ~RIGHT_PRINT;
        MessageLog messages;
        Record().SelectRange(1, 1, 1, 1);
        Run(Cmd::ID_DELETE_RECORD);
        EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("对不起，你没有管理票据的权限，请跟管理员联系！")});
        AppState().m_nRights = kAllRights;
    }
    {
        // The log answers the question with Cancel. All 6 rows stay: the heading, four records and
        // the sum row.
        MessageLog messages(IDCANCEL);
        Record().SelectRange(1, 1, 1, 2);
        Run(Cmd::ID_DELETE_RECORD);
        ASSERT_EQ(messages.Messages().size(), 1);
        EXPECT_EQ(messages.Messages()[0].text, QStringLiteral("确定要删除此记录吗？"));
        EXPECT_EQ(messages.Messages()[0].caption, QStringLiteral("删除记录"));
        EXPECT_EQ(Record().GetRows(kSheet), 6);
    }
    MessageLog messages(IDOK);
    Record().SelectRange(1, 1, 1, 2);
    Run(Cmd::ID_DELETE_RECORD);
    // Two of the 6 rows are gone. The former row 3 is now row 1, and the sum row has moved from 5
    // to 3 and dropped from 100 to 70.
    ASSERT_EQ(Record().GetRows(kSheet), 4);
    EXPECT_EQ(Record().GetCellText(2, 1, kSheet), QStringLiteral("用途3"));
    EXPECT_EQ(Record().GetCellText(0, 3, kSheet), QStringLiteral("汇总"));
    EXPECT_EQ(Record().GetCellNumber(3, 3, kSheet), 30.0 + 40.0);
}

// Deleting is all or nothing: if one stored record cannot be deleted, every selected row stays in
// the grid and in the table. A trigger that refuses one ID brings the failure about.
TEST_F(GridViewCommands, StoredRecordsLeaveTheGridOnlyWhenTheirDeleteSucceeded)
{
    MakeBill();
    ASSERT_TRUE(CreateCurrentTemplateTables(m_doc.GetPathName()));
    const QString table = GetRecordTableName(m_doc.GetPathName());
    ASSERT_FALSE(table.isEmpty());
    // Only the generated IDs matter here, so the stored rows are inserted with default values and
    // are not matched with the texts in the grid.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(CAdoDatabase::QuoteName(table)))), 0);
    const QStringList ids = RecordDatabase::Column(QStringLiteral("SELECT ID FROM %1 ORDER BY ID").arg(CAdoDatabase::QuoteName(table)));
    ASSERT_EQ(ids.size(), 3);
    FillRecords(3);
    // The tag of the label cell in column 0 ties a grid row to its stored record by ID.
    for (int r = 1; r <= 3; ++r)
        Record().SetCellTag(0, r, kSheet, ids[r - 1]);

    // The database refuses to delete the second record: nothing leaves.
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON %1 WHEN OLD.ID = %2 "
                                                      "BEGIN SELECT RAISE(ABORT, 'kept'); END")
                                           .arg(CAdoDatabase::QuoteName(table), ids[1]))),
              0);
    {
        MessageLog messages(IDOK);
        // Rows 1 and 2 are selected, so a record that may be deleted comes before the refused one.
        Record().SelectRange(1, 1, 1, 2);
        Run(Cmd::ID_DELETE_RECORD);
        // The first message is the question answered with OK, the second reports the failure.
        ASSERT_EQ(messages.Messages().size(), 2);
        EXPECT_TRUE(messages.Messages()[1].text.startsWith(QStringLiteral("删除记录失败："))) << messages.Messages()[1].text.toStdString();
        EXPECT_EQ(Record().GetRows(kSheet), 4);
        EXPECT_EQ(RecordDatabase::Count(table), 3) << "the first delete is undone with the second";
    }
    ASSERT_EQ(theDatabase.Execute(CSql("DROP TRIGGER keep")), 0);
    MessageLog messages(IDOK);
    Record().SelectRange(1, 1, 1, 2);
    Run(Cmd::ID_DELETE_RECORD);
    EXPECT_EQ(Record().GetRows(kSheet), 2);
    // The tag has to move up with its row, or a later delete would hit the wrong stored record.
    EXPECT_EQ(Record().GetCellTag(0, 1, kSheet), ids[2]);
    EXPECT_EQ(RecordDatabase::Column(QStringLiteral("SELECT ID FROM %1").arg(CAdoDatabase::QuoteName(table))),
              QStringList{ids[2]});
}

// Adds the same result three times to check what a result sheet takes from the first sheet and how
// a name already in use is made unique.
TEST_F(GridViewCommands, ResultSheetsTakeTheFirstSheetsTitlesAndANameOfTheirOwn)
{
    MakeBill();
    FillRecords(2);
    // Set on the first sheet only, so finding 123 on a result sheet means the width was copied
    // from there.
    Record().SetColWidth(1, 123, 2, kSheet);
    CGridlet2000 result;
    // The heading row of the result is left blank. The title 用途 seen below can only come from the
    // first sheet.
    result.SetCols(Record().GetCols(kSheet), kSheet);
    result.SetRows(2, kSheet);
    result.SetCellText(2, 1, kSheet, QStringLiteral("用途2"));
    // An apostrophe is added until the name is free: the second 查询1 becomes 查询1' and the third,
    // finding both taken, 查询1''.
    for (const char* expected : {"查询1", "查询1'", "查询1''"}) {
        AddQueryResultSheet(Record(), result, QStringLiteral("查询1"));
        const int sheet = Record().GetSheetCount() - 1;
        EXPECT_EQ(Record().GetSheetName(sheet), QString::fromUtf8(expected));
        EXPECT_EQ(Record().GetCurrentSheet(), sheet);
        EXPECT_EQ(Record().GetCellText(2, 0, sheet), QStringLiteral("用途"));
        EXPECT_EQ(Record().GetColWidth(1, 2, sheet), 123);
        EXPECT_EQ(Record().GetCellText(2, 1, sheet), QStringLiteral("用途2"));
    }
    // On a result sheet the record commands that change rows are off.
    for (int id : {Cmd::ID_VOID_RECORD, Cmd::ID_UNVOID_RECORD, Cmd::ID_DELETE_RECORD})
        EXPECT_FALSE(State(id).enabled) << id;
    EXPECT_TRUE(State(Cmd::ID_SUM_RECORDS).enabled);
    Record().SetCurrentSheet(kSheet);
    for (int id : {Cmd::ID_VOID_RECORD, Cmd::ID_UNVOID_RECORD, Cmd::ID_DELETE_RECORD})
        EXPECT_TRUE(State(id).enabled) << id;
}

// Starts in fill mode to show that a successful query switches to the record grid, while a refused
// one leaves the mode alone.
TEST_F(GridViewCommands, AQueryRunFromTheViewShowsItsResultOnASheetOfItsName)
{
    MakeBill();
    FillRecords(3);
    m_view->OnCommand(ViewCmd::kFillMode);
    {
        AppState().m_nRights = kAllRights & ~RIGHT_QUERY;
        MessageLog messages;
        // A refusal for lack of rights still returns true: the command was handled, and the user
        // learns the reason from the message.
        ASSERT_TRUE(Run(Cmd::ID_QUERY_BILL_RECORDS));
        EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("对不起，你没有查询的权限，请跟管理员联系！")});
        EXPECT_EQ(m_view->GetViewMode(), kModeFill);
        AppState().m_nRights = kAllRights;
    }
    // The handler stands in for the user: it receives the dialog about to be shown, and what it
    // returns becomes the dialog's answer.
    ModalLog dialogs([](QDialog& d) {
        auto* query = qobject_cast<CRecordQueryDlg*>(&d);
        EXPECT_NE(query, nullptr);
        if (!query)
            return int(IDCANCEL);
        // The text typed into the query box later names the result sheet.
        query->m_comboQuery->setEditText(QStringLiteral("全部"));
        query->OnOK();
        // OnOK does not have to accept, so the dialog's own result decides. A rejected input then
        // ends as Cancel and the sheet checks below fail.
        return query->result() == QDialog::Accepted ? int(IDOK) : int(IDCANCEL);
    });
    ASSERT_TRUE(Run(Cmd::ID_QUERY_BILL_RECORDS));
    EXPECT_EQ(m_view->GetViewMode(), kModeRecord);
    ASSERT_EQ(Record().GetSheetCount(), 2);
    EXPECT_EQ(Record().GetSheetName(1), QStringLiteral("全部"));
    EXPECT_EQ(Record().GetCurrentSheet(), 1);
    EXPECT_EQ(Record().GetRows(1), 4);
    EXPECT_EQ(Record().GetCellText(2, 0, 1), QStringLiteral("用途"));
    QStringList purposes;
    for (int r = 1; r < 4; ++r)
        purposes << Record().GetCellText(2, r, 1);
    // Sorted first, so that the test does not depend on the order in which the query returns its
    // rows.
    purposes.sort();
    EXPECT_EQ(purposes, (QStringList{"用途1", "用途2", "用途3"}));
}

// Deleting a sheet needs two things: the current sheet is not the first, and the menu or item is
// the right one. Each call that returns false lacks one of them.
TEST_F(GridViewCommands, OnlyResultSheetsOfferAndTakeTheirDeletion)
{
    MakeBill();
    // A plain inserted sheet is enough to act as a result sheet; its place behind the first one is
    // what counts.
    Record().InsertSheets(1, 1);
    Record().SetCurrentSheet(kSheet);
    EXPECT_FALSE(OnRecordGridMenuInit(*m_view, 0, 0, CGridlet2000::kPlaceSheetTabs));
    EXPECT_FALSE(OnRecordGridMenuCommand(*m_view, 0, 0, kDeleteQuerySheetItem));
    EXPECT_EQ(Record().GetSheetCount(), 2);
    Record().SetCurrentSheet(1);
    EXPECT_FALSE(OnRecordGridMenuInit(*m_view, 0, 0, 1)) << "a row's menu";
    EXPECT_FALSE(OnRecordGridMenuCommand(*m_view, 0, 0, 7));
    EXPECT_TRUE(OnRecordGridMenuInit(*m_view, 0, 0, CGridlet2000::kPlaceSheetTabs));
    EXPECT_TRUE(OnRecordGridMenuCommand(*m_view, 0, 0, kDeleteQuerySheetItem));
    EXPECT_EQ(Record().GetSheetCount(), 1);
    EXPECT_EQ(Record().GetSheetName(kSheet), QStringLiteral("打印记录"));
}

TEST_F(GridViewCommands, DoubleClickOnARowLabelFillsTheBillAndSwitchesToFillMode)
{
    CDesignEdit* amount = AddEdit(QStringLiteral("金额"), true);
    CDesignEdit* purpose = AddEdit(QStringLiteral("用途"), false);
    SaveNewBill(m_doc, m_db.TemplatePath(QStringLiteral("转账")));
    m_view->OnInitialUpdate();
    m_view->OnCommand(ViewCmd::kBatchMode);
    CGridlet2000& grid = Batch();
    ASSERT_EQ(grid.GetCols(kSheet), 3);
    // A fourth column is added whose heading matches no part of the form. Its value must be passed
    // over without keeping the other columns from being filled in.
    grid.SetCols(4, kSheet);
    grid.SetCellText(3, 0, kSheet, QStringLiteral("无此部件"));
    grid.SetRows(3, kSheet);
    grid.SetCellText(1, 2, kSheet, QStringLiteral("房租"));
    grid.SetCellNumber(2, 2, kSheet, 12.5);
    grid.SetCellText(3, 2, kSheet, QStringLiteral("不用"));
    grid.SelectRange(0, 2, 3, 2);

    // Not on a row label: nothing happens.
    EXPECT_TRUE(OnBatchGridFillBill(*m_view, 1, 2));
    EXPECT_EQ(m_view->GetViewMode(), kModeBatch);
    EXPECT_TRUE(purpose->RawText().isEmpty());

    EXPECT_TRUE(OnBatchGridFillBill(*m_view, 0, 2));
    EXPECT_EQ(m_view->GetViewMode(), kModeFill);
    EXPECT_EQ(purpose->RawText(), QStringLiteral("房租"));
    // The cell holds the number 12.5, and the part receives it as text.
    EXPECT_EQ(amount->RawText(), QStringLiteral("12.5"));
    // A right click with a key held opens no menu.
    m_view->OnCommand(ViewCmd::kBatchMode);
    EXPECT_FALSE(OnBatchGridMenu(*m_view, 1, 1, 1));
}

// Eight rows hold their own row number as text, so each check can tell which original row it is
// looking at.
TEST_F(GridViewCommands, BatchRowsAreInsertedBelowTheSelectionAndDeletedWithoutTheHeadings)
{
    AddEdit(QStringLiteral("用途"), false);
    SaveNewBill(m_doc, m_db.TemplatePath(QStringLiteral("转账")));
    m_view->OnInitialUpdate();
    m_view->OnCommand(ViewCmd::kBatchMode);
    CGridlet2000& grid = Batch();
    grid.SetRows(9, kSheet);
    for (int r = 1; r < 9; ++r)
        grid.SetCellText(1, r, kSheet, QString::number(r));
    // New rows go below the bottom of the selection, row 6, and not below its first row.
    grid.SelectRange(1, 4, 1, 6);
    {
        ModalLog dialogs([](QDialog& d) {
            auto* insert = qobject_cast<CInsertRowsDlg*>(&d);
            EXPECT_NE(insert, nullptr);
            if (insert)
                insert->SetCount(3);
            return int(IDOK);
        });
        ASSERT_TRUE(Run(Cmd::ID_INSERT_ROWS));
    }
    // 9 rows and 3 new ones make 12. The blanks take rows 7 to 9 and the old row 7 moves to 10.
    ASSERT_EQ(grid.GetRows(kSheet), 12);
    EXPECT_EQ(grid.GetCellText(1, 6, kSheet), QStringLiteral("6"));
    for (int r : {7, 8, 9})
        EXPECT_TRUE(grid.GetCellText(1, r, kSheet).isEmpty()) << r;
    EXPECT_EQ(grid.GetCellText(1, 10, kSheet), QStringLiteral("7"));

    // The selection takes in heading row 0. Only rows 1 and 2 may be deleted, which brings the old
    // row 3 up to row 1.
    grid.SelectRange(1, 0, 1, 2);
    ASSERT_TRUE(Run(Cmd::ID_DELETE_ROWS));
    EXPECT_EQ(grid.GetCellText(1, 0, kSheet), QStringLiteral("用途"));
    EXPECT_EQ(grid.GetCellText(1, 1, kSheet), QStringLiteral("3"));
}

TEST_F(GridViewCommands, TheInsertDialogOffersAtLeastOneRow)
{
    AddEdit(QStringLiteral("用途"), false);
    SaveNewBill(m_doc, m_db.TemplatePath(QStringLiteral("转账")));
    m_view->OnInitialUpdate();
    m_view->OnCommand(ViewCmd::kBatchMode);
    CGridlet2000& grid = Batch();
    grid.SetRows(3, kSheet);
    grid.SelectRange(1, 1, 1, 1);
    // OK as offered, and OK after the user tried to ask for no row: one row each.
    const struct {
        const char* name;
        // Empty means the offered count is left alone; a value is passed to SetCount before OK.
        std::optional<int> typed;
    } rows[] = {{"AsOffered", std::nullopt}, {"AfterAskingForNone", 0}};
    int expectedRows = 3;
    for (const auto& row : rows) {
        // No valid count, so a dialog that never opened would fail the check for an offered 1.
        int offered = -1;
        ModalLog dialogs([&](QDialog& d) {
            auto* insert = qobject_cast<CInsertRowsDlg*>(&d);
            EXPECT_NE(insert, nullptr);
            if (!insert)
                return int(IDCANCEL);
            offered = insert->Count();
            if (row.typed)
                insert->SetCount(*row.typed);
            return int(IDOK);
        });
        ASSERT_TRUE(Run(Cmd::ID_INSERT_ROWS)) << row.name;
        // Both cases add exactly one row, taking the grid from 3 to 4 and then to 5. A requested 0
        // is therefore raised to 1.
        ++expectedRows;
        EXPECT_EQ(offered, 1) << row.name;
        EXPECT_EQ(grid.GetRows(kSheet), expectedRows) << row.name;
    }
}

TEST_F(GridViewCommands, TheBatchMenuCarriesItsCommandsAndFillsTheSelection)
{
    AddEdit(QStringLiteral("用途"), false);
    SaveNewBill(m_doc, m_db.TemplatePath(QStringLiteral("转账")));
    m_view->OnInitialUpdate();
    m_view->OnCommand(ViewCmd::kBatchMode);
    QMenu menu;
    BuildBatchGridMenu(*m_view, menu);
    ASSERT_EQ(menu.actions().size(), 1);
    QMenu* popup = menu.actions().constFirst()->menu();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title(), QStringLiteral("批量套打右键菜单"));
    QList<int> ids;
    // A std::function, because the lambda has to call itself for submenus. Their commands are
    // flattened into a single list in menu order, without separators, so moving an item in the
    // menu changes the expected list.
    std::function<void(const QMenu&)> collect = [&](const QMenu& m) {
        for (QAction* a : m.actions()) {
            if (a->menu())
                collect(*a->menu());
            else if (!a->isSeparator())
                ids << a->data().toInt();
        }
    };
    collect(*popup);
    EXPECT_EQ(ids, (QList<int>{Cmd::ID_EDIT_CUT, Cmd::ID_EDIT_COPY, Cmd::ID_EDIT_PASTE, Cmd::ID_INSERT_ROWS,
                               Cmd::ID_DELETE_ROWS, Cmd::ID_RECORD_BILL, Cmd::ID_FILL_DOWN, Cmd::ID_FILL_RIGHT,
                               Cmd::ID_FILL_UP, Cmd::ID_FILL_LEFT, Cmd::ID_SERIES_FILL, Cmd::ID_IMPORT_EXCEL_BATCH,
                               Cmd::ID_IMPORT_DATABASE_BATCH, Cmd::ID_EXPORT_TEXT, Cmd::ID_EXPORT_EXCEL,
                               Cmd::ID_EXPORT_GDL, Cmd::ID_EXPORT_DATABASE, Cmd::ID_BATCH_COLUMN_ORDER}));

    // "向下填充" through the menu's action copies the top of the selection down.
    CGridlet2000& grid = Batch();
    grid.SetRows(5, kSheet);
    grid.SetCellText(1, 1, kSheet, QStringLiteral("货款"));
    grid.SelectRange(1, 1, 1, 4);
    // findChildren searches nested children too, so the action is found even inside a submenu. If
    // none matched, nothing would be triggered and the cells below would stay empty.
    for (QAction* a : popup->findChildren<QAction*>())
        if (a->data().toInt() == Cmd::ID_FILL_DOWN)
            a->trigger();
    for (int r = 2; r <= 4; ++r)
        EXPECT_EQ(grid.GetCellText(1, r, kSheet), QStringLiteral("货款")) << r;
}

// Runs the import through its real dialog: open a database file, choose a table, assign one field
// to one batch column, confirm.
TEST_F(GridViewCommands, ADatabaseFileIsImportedIntoTheBatchGrid)
{
    AddEdit(QStringLiteral("用途"), false);
    AddEdit(QStringLiteral("收款人"), false);
    SaveNewBill(m_doc, m_db.TemplatePath(QStringLiteral("转账")));
    m_view->OnInitialUpdate();
    m_view->OnCommand(ViewCmd::kBatchMode);
    ASSERT_TRUE(State(Cmd::ID_IMPORT_DATABASE_BATCH).enabled);
    const QString fixture = QStringLiteral(VELLIX_SOURCE_DIR "/tests/records/fixtures/import.mdb");
    ModalLog dialogs([&](QDialog& d) -> int {
        auto* import = qobject_cast<CImportDatabaseDlg*>(&d);
        EXPECT_NE(import, nullptr);
        if (!import)
            return IDCANCEL;
        // The dialog must be aimed at the batch grid, since that is where the rows are looked for
        // afterwards.
        EXPECT_EQ(import->Model().Target(), m_view->BatchGrid());
        EXPECT_TRUE(import->OpenDatabase(fixture));
        const int table = import->TableCombo().findText(QStringLiteral("付款"));
        import->TableCombo().setCurrentIndex(table);
        import->OnTableChanged(table);
        // 收款人 (batch column 1) takes the field 单位.
        import->TargetCombo().setCurrentIndex(0);
        import->OnTargetChanged(0);
        import->FieldCombo().setCurrentIndex(2);
        import->OnFieldChanged(2);
        import->OnOK();
        return import->result();
    });
    ASSERT_TRUE(Run(Cmd::ID_IMPORT_DATABASE_BATCH));
    CGridlet2000& grid = Batch();
    ASSERT_EQ(grid.GetCellText(1, 0, kSheet), QStringLiteral("收款人"));
    QStringList payees;
    // Blank cells are skipped because the grid may have more rows than were imported. The order of
    // the payees is still checked.
    for (int r = 1; r < grid.GetRows(kSheet); ++r)
        if (!grid.GetCellText(1, r, kSheet).isEmpty())
            payees << grid.GetCellText(1, r, kSheet);
    EXPECT_EQ(payees, (QStringList{"甲公司", "乙公司", "丙公司"}));
}

TEST_F(GridViewCommands, ExportsWriteTheGridOfTheModeAndTheGridKeepsItsOwnDocument)
{
    MakeBill();
    FillRecords(2);
    // Replaces the 20 of row 2, so that the database export has a zero to write.
    Record().SetCellNumber(3, 2, kSheet, 0.0);
    const QString recordPath = Record().GetFilePath();
    ASSERT_FALSE(recordPath.isEmpty());
    const QString copy = m_db.TemplatePath(QStringLiteral("副本")) + ".gdl";
    // Used for both gdl exports below, which write to the same path.
    const auto chooseCopy = [&](QDialog& d) {
        auto* select = qobject_cast<CSelectFileDlg*>(&d);
        EXPECT_NE(select, nullptr);
        if (!select)
            return int(IDCANCEL);
        EXPECT_EQ(select->m_strTitle, QStringLiteral("导出到gdl文件"));
        select->SetPath(copy);
        return int(IDOK);
    };
    {
        ModalLog dialogs(chooseCopy);
        ASSERT_TRUE(Run(Cmd::ID_EXPORT_GDL));
    }
    CGridlet2000 written;
    ASSERT_TRUE(written.OpenFile(copy, QString()));
    EXPECT_EQ(written.GetCellText(2, 1, kSheet), QStringLiteral("用途1"));
    // Exporting writes a copy only. If the grid took over the new path, its later saves would go
    // to the exported file.
    EXPECT_EQ(Record().GetFilePath(), recordPath);

    // A zero is exported as the number 0.
    const QString database = m_db.TemplatePath(QStringLiteral("导出")) + ".db";
    {
        ModalLog dialogs([&](QDialog& d) {
            auto* dialog = qobject_cast<CExportDatabaseDlg*>(&d);
            EXPECT_NE(dialog, nullptr);
            if (!dialog)
                return int(IDCANCEL);
            // The suggested table name is the name the bill's template was saved under.
            EXPECT_EQ(dialog->Model().DefaultTableName(), QStringLiteral("转账"));
            dialog->Model().Choose(QStringLiteral("金额"));
            EXPECT_EQ(dialog->Model().Export(QStringLiteral("转账"), database).outcome, CExportDatabaseModel::Outcome::Exported);
            return int(IDOK);
        });
        ASSERT_TRUE(Run(Cmd::ID_EXPORT_DATABASE));
    }
    {
        // The inner block ends the lifetime of the connection and the query before removeDatabase
        // is called. Qt warns about a connection still in use if either is alive at that point.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("export-check"));
        db.setDatabaseName(database);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        // Ordering by rowid keeps the rows as they were inserted, so 10 from row 1 comes before
        // the 0 from row 2.
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT \"金额\" FROM \"转账\" ORDER BY rowid")));
        QStringList values;
        while (query.next())
            values << query.value(0).toString();
        EXPECT_EQ(values, (QStringList{"10", "0"}));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("export-check"));

    // In batch mode the batch grid is written.
    m_view->OnCommand(ViewCmd::kBatchMode);
    Batch().SetCellText(1, 1, kSheet, QStringLiteral("批量"));
    {
        ModalLog dialogs(chooseCopy);
        ASSERT_TRUE(Run(Cmd::ID_EXPORT_GDL));
    }
    // The same file is opened again; the batch text in it shows that the second export replaced
    // the record grid's copy.
    ASSERT_TRUE(written.OpenFile(copy, QString()));
    EXPECT_EQ(written.GetCellText(1, 1, kSheet), QStringLiteral("批量"));
    EXPECT_NE(Batch().GetFilePath(), copy);
}

TEST_F(GridViewCommands, EachCommandIsEnabledInItsMode)
{
    MakeBill();
    // One line per command, with the expected enabled state in fill, batch and record mode. A new
    // command needs only a line in the table.
    struct Row {
        const char* name;
        int id;
        bool fill, batch, record;
    };
    const Row rows[] = {
        {"Query", Cmd::ID_QUERY_BILL_RECORDS, true, true, true},
        {"Void", Cmd::ID_VOID_RECORD, false, false, true},
        {"Sum", Cmd::ID_SUM_RECORDS, false, false, true},
        {"ExportText", Cmd::ID_EXPORT_TEXT, false, true, true},
        {"ExportDatabase", Cmd::ID_EXPORT_DATABASE, false, true, true},
        {"InsertRows", Cmd::ID_INSERT_ROWS, false, true, false},
        {"DeleteRows", Cmd::ID_DELETE_ROWS, false, true, false},
        {"FillDown", Cmd::ID_FILL_DOWN, false, true, false},
        {"ImportExcel", Cmd::ID_IMPORT_EXCEL_BATCH, false, true, false},
        {"ImportDatabase", Cmd::ID_IMPORT_DATABASE_BATCH, false, true, false},
        {"BatchColumns", Cmd::ID_BATCH_COLUMN_ORDER, false, true, false},
        {"RecordColumns", Cmd::ID_RECORD_COLUMN_ORDER, false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (auto [mode, enabled] : {std::pair{kModeFill, row.fill}, std::pair{kModeBatch, row.batch},
                                     std::pair{kModeRecord, row.record}}) {
            // Counts on the mode commands being numbered from kDesignMode in the same order as the
            // modes themselves. Renumbering either side would make this switch to a different mode
            // than the one being checked.
            m_view->OnCommand(ViewCmd::kDesignMode + mode);
            EXPECT_EQ(State(row.id).enabled, enabled) << mode;
        }
    }
}

} // namespace
