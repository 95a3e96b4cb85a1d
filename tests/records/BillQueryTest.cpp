// The bill query window over a real account-set database: a bill's print
// records with their day, month and year totals, masks and marks; remarks,
// void and unvoid with the cheque-book link, delete and the stored widths;
// the reprint that lets go of the old record only once the new print reached
// the private print scheduler; and the commands that open the window.
#include "records/CBillQueryModel.h"

#include "CupsServer.h"
#include "LoginStateScope.h"
#include "RecordFixtures.h"
#include "app/CChequeApp.h"
#include "controls/CGridlet2000.h"
#include "controls/grid/GridCells.h"
#include "core/CAppState.h"
#include "core/Paths.h"
#include "core/PrinterSettings.h"
#include "model/CDesignEdit.h"
#include "platform/OleDate.h"
#include "platform/Profile.h"
#include "printing/COverprintDlg.h"
#include "printing/PrintSequence.h"
#include "records/BillQueryCommands.h"
#include "records/CBillQueryDlg.h"
#include "records/CRecordFilterDlg.h"
#include "records/CRecordQueryModel.h"
#include "records/ChequeBookLink.h"
#include "records/RecordTables.h"
#include "records/SavedQueries.h"
#include "view/CChequeView.h"
#include "view/CPickTemplateDlg.h"
#include "view/CommandIds.h"

#include <QAction>

namespace {

// Enough to open the window, load records and print, but not to edit remarks, delete records or
// import data. The tests of refusals run under it.
constexpr std::int16_t kQueryOnly = RIGHT_QUERY | RIGHT_PRINT;
// Back colour of a voided record's row. Cells hold an index into the grid's palette, so tests
// resolve it with GetPaletteColor before comparing.
constexpr int kVoidBack = RGB(248, 240, 148);

// Midnight gives an OLE date without a fraction, so two records of one day carry exactly the same
// number.
double Day(const QDate& d) { return ToOleDate(QDateTime(d, QTime(0, 0))); }

// A template 进账单 saved in the set, with a payment password part, and its
// record table: Col7 收款人, Col8 金额 (number, two decimals), Col9 支票号码,
// Col10 支付密码. Every printed record is shown, whatever its month.
class QueryTable {
public:
    explicit QueryTable(const RecordDatabase& db) : m_path(db.TemplatePath("进账单"))
    {
        // The template is on disk before the record table is made, because MakeRecordTable is
        // given its path. The four columns here become Col7 to Col10 in this order, and Insert
        // relies on those names.
        SavePasswordTemplate(m_path);
        m_table = MakeRecordTable(m_path, {{"收款人", GetTextColumnType(), 1, 1, 0},
                                           {"金额", GetNumberColumnType(), 1, 2, 2},
                                           {"支票号码", GetTextColumnType(), 1, 1, 0},
                                           {"支付密码", GetTextColumnType(), 1, 1, 0}});
    }
    const QString& Path() const { return m_path; }
    const QString& Table() const { return m_table; }

    // Stores one printed record and returns its ID. Col1 is '是', so the record counts as printed,
    // and the password is the same for every record. No remark is written, so Col6 stays NULL
    // until a test saves one. The grid doesn't learn of the record until the next Load.
    int Insert(const QString& payee, double amount, const QString& chequeNo, const QString& printed,
               const QString& voided = QStringLiteral("否"))
    {
        EXPECT_EQ(theDatabase.Execute(CSql(QStringLiteral("INSERT INTO %1 (Col1, Col3, Col4, Col7, Col8, Col9, Col10) "
                                                          "VALUES ('是', ?, ?, ?, ?, ?, '654321')")
                                               .arg(m_table),
                                           {printed, voided, payee, amount, chequeNo})),
                  0);
        // SQLite keeps the last row ID per connection, so this has to follow the insert directly,
        // before another statement adds a row.
        return theDatabase.QueryValue("SELECT last_insert_rowid()").toInt();
    }
    // The default query's date slot left empty: every printed record shows.
    void ShowEveryMonth() const
    {
        // This changes a stored condition and not the grid, so it shows only at the next Load.
        // Both callers load once before calling it.
        EXPECT_EQ(theDatabase.Execute(CSql(QStringLiteral("UPDATE %1 SET OuterName = '' WHERE UseWhere = 1 AND "
                                                          "CondName = 'PrintDateCond'")
                                               .arg(GetConditionTableName(m_table)))),
                  0);
    }
    QString Stored(int id, const char* column) const
    {
        // Reads the record past the grid, so a test can tell what was stored from what is merely
        // displayed. Only the column and table names are pasted into the statement; the ID is
        // bound. A NULL column compares equal to QString().
        return theDatabase.QueryValue(
            CSql(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(QLatin1String(column), m_table), {id}));
    }
    // Makes every statement of kind (UPDATE or DELETE) on record id fail.
    void Refuse(const char* kind, int id) const
    {
        // The trigger's name holds only the kind, so a database takes one refusal for UPDATE and
        // one for DELETE; a second of the same kind would clash. The WHEN clause limits it to a
        // single record, which lets a test watch its neighbours succeed. ABORT undoes the failing
        // statement.
        EXPECT_EQ(theDatabase.Execute(CSql(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON %2 WHEN OLD.ID = %3 "
                                                          "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                               .arg(QLatin1String(kind), m_table)
                                               .arg(id))),
                  0);
    }

private:
    QString m_path;
    QString m_table;
};

// The grid row of a record, or -1.
int RowOf(const GridCells& grid, int id)
{
    // Row 0 is the heading. Column 0 carries the record's ID as its tag, and total rows have an
    // empty tag, so they never match. A row number found here goes stale once rows are inserted,
    // deleted or reloaded.
    for (int row = 1; row < grid.GetRows(0); ++row)
        if (grid.GetCellTag(0, row, 0) == QString::number(id))
            return row;
    return -1;
}

// Starts each test with all rights, a loaded but empty bill whose date condition is off, and a
// cheque-book step that writes to linked. A test inserts its records, calls Load, and then finds
// rows and columns by record ID and heading, not by fixed numbers.
class BillQuery : public testing::Test {
protected:
    void SetUp() override
    {
        // Set ahead of the first Load, since loading decides from the rights whether the remark
        // cells can be edited.
        AppState().m_nRights = kAllRights;
        // Stands in for the cheque register: each call leaves one line such as "进账单 A1 作废", so
        // tests can check both which cheques were touched and in what order. The lambda holds
        // this, so TearDown has to clear it.
        ChequeBookLink::SetVoidStep([this](const QString& name, const QString& no, bool voided) {
            linked << QStringLiteral("%1 %2 %3").arg(name, no, voided ? "作废" : "未用");
        });
        // The first load makes the query and sort tables the bill lacks.
        ASSERT_NE(TableExists(GetQueryTableName(t.Table())), 1);
        ASSERT_NE(TableExists(GetSortTableName(t.Table())), 1);
        ASSERT_TRUE(Load());
        EXPECT_EQ(HasDefaultQuery(GetQueryTableName(t.Table()), 1), 1);
        EXPECT_EQ(HasDefaultSort(GetSortTableName(t.Table()), 1), 1);
        t.ShowEveryMonth();
    }
    // The step is global and points into this fixture; left in place it would be called on a
    // destroyed object by a later test.
    void TearDown() override { ChequeBookLink::Clear(); }

    // The window's model on a loaded grid.
    bool Load()
    {
        // The path has to be set first, as Load works on the bill it names. Load returns the
        // reason when it fails, so nullopt means the grid is filled. It may be called again to
        // read the records afresh.
        model.SetBillPath(t.Path());
        return model.Load() == std::nullopt;
    }
    int Col(const char* heading) const { return model.HeadingColumn(QString::fromUtf8(heading)); }
    // Selects whole rows from the first data column to the last, leaving out column 0 with the
    // tags.
    void Select(int first, int last) { grid.SelectRange(1, first, grid.GetCols(0) - 1, last); }

    // Members are built in this order and destroyed in reverse: t needs the open database, and
    // model keeps working on grid, so neither pair may be swapped.
    LoginStateScope login;
    RecordDatabase db;
    QueryTable t{db};
    GridCells grid;  // the model needs no window
    CBillQueryModel model{grid};
    QStringList linked;
};

// ---- totals ------------------------------------------------------------------------------------

TEST(BillQueryTotals, TotalsFollowWholeDatesAndSumTheirRows)
{
    // Rows as the grid shows them: "r" a record, else the total's label.
    const QString r = QStringLiteral("r"), day = QStringLiteral("本日合计"), month = QStringLiteral("本月合计"),
                  year = QStringLiteral("本年合计");
    // The second and third cases repeat the day number 5, and the third also repeats month 3.
    // Totals that compared only the day of the month, or only the month without its year, would
    // merge those records and yield fewer rows.
    const struct Case {
        const char* name;
        std::vector<QDate> dates;
        QStringList rows;
    } cases[] = {
        {"one record: a day, a month and a year total below it", {QDate(2024, 3, 5)}, {r, day, month, year}},
        {"the same day of two months is two days and two months",
         {QDate(2024, 3, 5), QDate(2024, 4, 5)},
         {r, day, month, r, day, month, year}},
        {"the same month of two years is two days, two months and two years",
         {QDate(2005, 3, 5), QDate(2006, 3, 5)},
         {r, day, month, year, r, day, month, year}},
        {"two records of a day and a third of the next",
         {QDate(2024, 3, 5), QDate(2024, 3, 5), QDate(2024, 3, 6)},
         {r, r, day, r, day, month, year}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridCells grid;
        CBillQueryModel model(grid);
        // The column description is filled by hand, so the totals are tested without a database or
        // a Load. The lists run in parallel: entry 0 describes grid column 1, and so on.
        QueryColumns& columns = model.Columns();
        columns.outerNames = QStringList{"收款人", "金额", "打印日期"};
        columns.innerNames = QStringList{"Col7", "Col8", "Col3"};
        // One kind per column: 1 for the text column, 2 for the number that gets summed, 3 for the
        // print date that the rows are grouped by.
        columns.kinds = {1, 2, 3};
        columns.digits = {0, 2, 0};
        columns.widths = {-1, -1, -1};
        SetupGridHeader(grid, columns.outerNames, columns.widths, 0);
        // One heading row plus one row per date; InsertDateTotals adds its own rows afterwards.
        grid.SetRows(int(c.dates.size()) + 1, 0);
        double all = 0;
        for (std::size_t i = 0; i < c.dates.size(); ++i) {
            const int row = int(i) + 1;
            // The tag marks the row as a record. Inserted totals have none, and the row listing
            // below tells the two apart by this.
            grid.SetCellTag(0, row, 0, QString::number(row));
            grid.SetCellText(1, row, 0, QStringLiteral("甲"));
            // Amounts grow as 10, 20, 30, so a record counted twice or left out changes the sum;
            // the three-record case must reach 60.
            grid.SetCellNumber(2, row, 0, 10.0 * row);
            grid.SetCellNumber(3, row, 0, Day(c.dates[i]));
            all += 10.0 * row;
        }
        model.InsertDateTotals();
        QStringList rows;
        // GetRows is asked again because the totals have made the grid longer than it was when
        // filled.
        for (int row = 1; row < grid.GetRows(0); ++row)
            rows << (grid.GetCellTag(0, row, 0).isEmpty() ? grid.GetCellText(1, row, 0) : r);
        EXPECT_EQ(rows, c.rows);
        // Each year total sums what its records hold; together the whole grid.
        double years = 0;
        // With the records of 2005 and 2006 the two year rows hold 10 and 20, and together give
        // the 30 that was filled in. Day and month rows are left out, as they hold the same money
        // again.
        for (int row = 1; row < grid.GetRows(0); ++row) {
            if (grid.GetCellText(1, row, 0) == year)
                years += grid.GetCellNumber(2, row, 0);
        }
        EXPECT_DOUBLE_EQ(years, all);
    }
}

TEST(BillQueryTotals, FormulasNameTheDayRowsAndTheTotalsBelowThem)
{
    GridCells grid;
    CBillQueryModel model(grid);
    QueryColumns& columns = model.Columns();
    // The date comes first here and the amount second, so the amount is column B in the formulas
    // below.
    columns.outerNames = QStringList{"打印日期", "金额"};
    columns.innerNames = QStringList{"Col3", "Col8"};
    columns.kinds = {3, 2};
    columns.digits = {0, 2};
    columns.widths = {-1, -1};
    SetupGridHeader(grid, columns.outerNames, columns.widths, 0);
    // Two records of one day, then three of the next day.
    const QDate days[] = {QDate(2024, 3, 1), QDate(2024, 3, 1), QDate(2024, 3, 2), QDate(2024, 3, 2),
                          QDate(2024, 3, 2)};
    // The heading and five records. Formula row numbers equal grid row numbers because the heading
    // is row 0.
    grid.SetRows(6, 0);
    for (int row = 1; row <= 5; ++row) {
        grid.SetCellTag(0, row, 0, QString::number(row));
        grid.SetCellNumber(1, row, 0, Day(days[row - 1]));
        // Each record's amount is its row number: the first day adds up to 1 + 2 = 3, the second
        // to 3 + 4 + 5 = 12.
        grid.SetCellNumber(2, row, 0, row);
    }
    model.InsertDateTotals();
    // Rows: 1-2 records, 3 day, 4-6 records, 7 day, 8 month, 9 year.
    ASSERT_EQ(grid.GetRows(0), 10);
    // A day total sums a range of record rows. The range ends just above the total itself, so the
    // second day starts at row 4, below the first day's total in row 3.
    EXPECT_EQ(grid.Model().CellFormula(2, 3, 0), "SUM(B1:B2)");
    EXPECT_EQ(grid.Model().CellFormula(2, 7, 0), "SUM(B4:B6)");
    // The month adds the day totals instead of a range from row 1 to 7, which would count the
    // first day's records and their total both. The year refers to its months in the same way, and
    // with a single month that is just B8.
    EXPECT_EQ(grid.Model().CellFormula(2, 8, 0), "B3+B7");
    EXPECT_EQ(grid.Model().CellFormula(2, 9, 0), "B8");
    EXPECT_DOUBLE_EQ(grid.GetCellNumber(2, 7, 0), 12.0);
    // The value travels through the chain: 3 + 12 = 15 in the month row, then the same 15 in the
    // year row.
    EXPECT_DOUBLE_EQ(grid.GetCellNumber(2, 9, 0), 15.0);
    // The label column carries the label, never a formula.
    EXPECT_EQ(grid.GetCellText(1, 9, 0), "本年合计");
    const int yearBack = grid.GetCellBackColor(2, 9, 0);
    EXPECT_EQ(grid.GetPaletteColor(yearBack), COLORREF(RGB(254, 202, 201)));
}

TEST(BillQueryTotals, AGridWithoutPrintDateHasNoTotals)
{
    GridCells grid;
    CBillQueryModel model(grid);
    model.Columns().outerNames = QStringList{"金额"};
    model.Columns().kinds = {2};
    SetupGridHeader(grid, model.Columns().outerNames, {-1}, 0);
    grid.SetRows(3, 0);
    // The only column is a number, so there is no date to group by, and the heading and two rows
    // must come back unchanged.
    model.InsertDateTotals();
    EXPECT_EQ(grid.GetRows(0), 3);
}

// ---- loading -----------------------------------------------------------------------------------

TEST_F(BillQuery, LoadingShowsRecordsMasksPasswordsAndMarksVoidOnes)
{
    const int a = t.Insert("甲", 100.5, "A1", "2024-03-05 10:00:00");
    const int b = t.Insert("乙", 20, "A2", "2024-03-05 11:00:00", "是");
    MessageLog messages;
    // The load follows the inserts, since the fixture's own load ran on an empty table.
    ASSERT_TRUE(Load());
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();

    const int ra = RowOf(grid, a), rb = RowOf(grid, b);
    ASSERT_GT(ra, 0);
    ASSERT_GT(rb, 0);
    EXPECT_EQ(grid.GetCellText(Col("收款人"), ra, 0), "甲");
    // The payment password never shows.
    EXPECT_EQ(grid.GetCellText(Col("支付密码"), ra, 0), "******");
    // Column 1 is checked as a sample of the row; the record that isn't void serves as the
    // counter-check on the next line.
    EXPECT_EQ(grid.GetPaletteColor(grid.GetCellBackColor(1, rb, 0)), COLORREF(kVoidBack));
    EXPECT_NE(grid.GetPaletteColor(grid.GetCellBackColor(1, ra, 0)), COLORREF(kVoidBack));
    // Two records of one day: one total of each kind below them.
    EXPECT_EQ(grid.GetRows(0), 1 + 2 + 3);
    // Only a record's remark is editable.
    const int remark = Col("备注");
    // Heading lookups must give a real column here; otherwise the input modes below would be read
    // from the wrong cells.
    ASSERT_GT(remark, 0);
    // Input mode 0 lets the user type in the cell and 5 makes it read-only. The last row is the
    // year total, which has no record to hold a remark, so even its remark cell is read-only.
    EXPECT_EQ(grid.GetCellInputMode(remark, ra, 0), 0);
    EXPECT_EQ(grid.GetCellInputMode(Col("收款人"), ra, 0), 5);
    EXPECT_EQ(grid.GetCellInputMode(remark, grid.GetRows(0) - 1, 0), 5);
}

TEST_F(BillQuery, WithoutTheAdvancedRightNoRemarkIsEditable)
{
    const int a = t.Insert("甲", 1, "A1", "2024-03-05 10:00:00");
    // Taken away before the load, so that the cells are laid out under the smaller rights.
    AppState().m_nRights = kQueryOnly;
    ASSERT_TRUE(Load());
    EXPECT_EQ(grid.GetCellInputMode(Col("备注"), RowOf(grid, a), 0), 5);
    // Calls the model directly, past the cell's input mode. It has to refuse by itself, and the
    // stored remark must stay empty.
    EXPECT_FALSE(model.SaveRemark(Col("备注"), RowOf(grid, a), QStringLiteral("改")));
    EXPECT_EQ(t.Stored(a, "Col6"), QString());
}

// ---- remarks -----------------------------------------------------------------------------------

TEST_F(BillQuery, ARemarkIsStoredAsTypedOnlyFromTheRemarkColumnOfARecord)
{
    const int a = t.Insert("甲", 1, "A1", "2024-03-05 10:00:00");
    ASSERT_TRUE(Load());
    const int row = RowOf(grid, a);
    // Quotes, a closing bracket and a second statement would break or extend an UPDATE built by
    // pasting text. The remark comes back unchanged only if it reaches the database as a value.
    const QString typed = QStringLiteral("O'Brien's \"款\"'); DROP TABLE %1; --").arg(t.Table());
    EXPECT_TRUE(model.SaveRemark(Col("备注"), row, typed));
    EXPECT_EQ(t.Stored(a, "Col6"), typed);
    EXPECT_FALSE(model.SaveRemark(Col("收款人"), row, QStringLiteral("别处")));
    // The last row is the year total. It belongs to no record, so there is nothing to store the
    // text in.
    EXPECT_FALSE(model.SaveRemark(Col("备注"), grid.GetRows(0) - 1, QStringLiteral("合计行")));
    EXPECT_EQ(t.Stored(a, "Col6"), typed);
    EXPECT_EQ(t.Stored(a, "Col7"), "甲");
}

TEST_F(BillQuery, ARemarkThatCannotBeStoredIsRejectedInTheGrid)
{
    const int a = t.Insert("甲", 1, "A1", "2024-03-05 10:00:00");
    // The trigger is made after the insert and makes the remark's UPDATE fail, while loading only
    // reads the record.
    t.Refuse("UPDATE", a);
    CBillQueryDlg dialog(t.Path());
    dialog.OnInitDialog();
    // The dialog owns a grid of its own, so rows and columns are looked up there and not in the
    // fixture's grid.
    CGridlet2000& g = dialog.Grid();
    const int row = RowOf(g, a);
    // The signal carries only the text and the reject flag, so the cell it speaks of has to be
    // made the current one first.
    g.MoveToCell(dialog.Model().HeadingColumn("备注"), row);
    MessageLog messages;
    QString text = QStringLiteral("新备注");
    int reject = 0;
    // Both arguments are variables because the handler answers through reject. It runs within the
    // emit, so the answer can be read on the next line.
    Q_EMIT g.CellEditEnd(text, reject);
    EXPECT_EQ(reject, 1);
    EXPECT_EQ(messages.Texts().size(), 1);  // the database's reason
    EXPECT_EQ(t.Stored(a, "Col6"), QString());
}

// ---- void and unvoid -------------------------------------------------------------------------------

TEST_F(BillQuery, VoidingMarksRecordsAndTheirChequesAndSkipsTotals)
{
    const int a = t.Insert("甲", 1, "A1", "2024-03-05 10:00:00");
    const int b = t.Insert("乙", 2, "A2", "2024-03-06 10:00:00");
    ASSERT_TRUE(Load());
    // From the first record down to the second's day total.
    Select(RowOf(grid, a), RowOf(grid, b) + 1);
    // The rows are record, day total, record, day total, so four rows are selected, yet the result
    // is 2: it counts records voided, not rows covered.
    EXPECT_EQ(model.VoidSelected(), 2);
    EXPECT_EQ(t.Stored(a, "Col4"), "是");
    EXPECT_EQ(t.Stored(b, "Col4"), "是");
    EXPECT_EQ(grid.GetCellText(Col("已作废"), RowOf(grid, b), 0), "是");
    EXPECT_EQ(grid.GetPaletteColor(grid.GetCellBackColor(1, RowOf(grid, b), 0)), COLORREF(kVoidBack));
    // The cheques are told in grid order, one call for each voided record, with the new state.
    EXPECT_EQ(linked, (QStringList{"进账单 A1 作废", "进账单 A2 作废"}));
    // The day total inside the selection stays a total.
    EXPECT_EQ(grid.GetCellText(Col("已作废"), RowOf(grid, b) + 1, 0), QString());
}

TEST_F(BillQuery, UnvoidingNeedsEverySelectedRecordVoid)
{
    const int a = t.Insert("甲", 1, "A1", "2024-03-05 10:00:00", "是");
    const int b = t.Insert("乙", 2, "A2", "2024-03-05 11:00:00");
    ASSERT_TRUE(Load());
    Select(RowOf(grid, a), RowOf(grid, b));
    // One record that isn't void is enough to refuse the whole selection; the void one beside it
    // isn't restored on its own.
    EXPECT_EQ(model.UnvoidRefusal(), std::optional<QString>("请选择已作废的票据"));
    // UnvoidSelected makes the same check itself, so calling it without asking for the refusal
    // first changes neither records nor cheques.
    EXPECT_EQ(model.UnvoidSelected(), 0);
    EXPECT_EQ(t.Stored(a, "Col4"), "是");
    EXPECT_TRUE(linked.isEmpty());

    Select(RowOf(grid, a), RowOf(grid, a));
    EXPECT_EQ(model.UnvoidRefusal(), std::nullopt);
    EXPECT_EQ(model.UnvoidSelected(), 1);
    EXPECT_EQ(t.Stored(a, "Col4"), "否");
    EXPECT_EQ(grid.GetCellText(Col("已作废"), RowOf(grid, a), 0), "否");
    // Unvoiding has to repaint the row as well as change the text, or the record would still look
    // void until the next load.
    EXPECT_EQ(grid.GetPaletteColor(grid.GetCellBackColor(1, RowOf(grid, a), 0)), COLORREF(RGB(255, 255, 255)));
    EXPECT_EQ(linked, QStringList{"进账单 A1 未用"});
}

TEST_F(BillQuery, AVoidTheDatabaseRefusesIsNotShownAsDone)
{
    const int a = t.Insert("甲", 1, "A1", "2024-03-05 10:00:00");
    const int b = t.Insert("乙", 2, "A2", "2024-03-05 11:00:00");
    // Only the first of the two selected records is refused, which shows that the second is still
    // processed after a failure.
    t.Refuse("UPDATE", a);
    ASSERT_TRUE(Load());
    Select(RowOf(grid, a), RowOf(grid, b));
    // The database's reason is the database object's to tell.
    MessageLog messages(IDOK);
    // The count holds what was really stored: two selected, one refused, so 1.
    EXPECT_EQ(model.VoidSelected(), 1);
    EXPECT_EQ(grid.GetCellText(Col("已作废"), RowOf(grid, a), 0), "否");
    EXPECT_NE(grid.GetPaletteColor(grid.GetCellBackColor(1, RowOf(grid, a), 0)), COLORREF(kVoidBack));
    EXPECT_EQ(t.Stored(b, "Col4"), "是");
    // The cheque follows the record: it is marked only after the record's own update succeeded, so
    // A1 must not appear here.
    EXPECT_EQ(linked, QStringList{"进账单 A2 作废"});
}

TEST(BillQueryLink, AVoidWithoutARegisteredRegisterTouchesNoCheque)
{
    RecordDatabase db;
    QueryTable t(db);
    LoginStateScope login;
    AppState().m_nRights = kAllRights;
    // This test doesn't use the fixture, and clearing makes certain that no step is registered.
    // Voiding then has to manage without one.
    ChequeBookLink::Clear();
    const int a = t.Insert("甲", 1, "A1", "2024-03-05 10:00:00");
    GridCells grid;
    CBillQueryModel model(grid);
    model.SetBillPath(t.Path());
    // The first load makes the bill's missing tables, the date condition is emptied in between,
    // and the second load then brings the record into the grid.
    ASSERT_EQ(model.Load(), std::nullopt);
    t.ShowEveryMonth();
    ASSERT_EQ(model.Load(), std::nullopt);
    // Only one cell of the row is selected; voiding still takes the whole record.
    grid.SelectRange(1, RowOf(grid, a), 1, RowOf(grid, a));
    EXPECT_EQ(model.VoidSelected(), 1);
    EXPECT_EQ(t.Stored(a, "Col4"), "是");
}

// ---- delete --------------------------------------------------------------------------------------

TEST_F(BillQuery, DeletingNeedsTheRightAndKeepsRowsWhoseRecordStays)
{
    const int a = t.Insert("甲", 1, "A1", "2024-03-05 10:00:00");
    const int b = t.Insert("乙", 2, "A2", "2024-03-06 10:00:00");
    const int c = t.Insert("丙", 3, "A3", "2024-03-07 10:00:00");
    // The middle record can't be deleted, so the test sees removed rows both above and below a row
    // that stays.
    t.Refuse("DELETE", b);
    ASSERT_TRUE(Load());
    // Nine rows: the heading, three records with a day total each, one month and one year total.
    const int rows = grid.GetRows(0);

    // The right is withdrawn after the load, so it has to be checked at the moment of deleting.
    AppState().m_nRights = kQueryOnly;
    Select(RowOf(grid, a), RowOf(grid, c));
    EXPECT_EQ(model.DeleteRefusal(), std::optional<QString>("对不起,你没有删除记录的权限."));
    // The model repeats the check on its own; a caller that skips DeleteRefusal still deletes
    // nothing.
    EXPECT_EQ(model.DeleteSelected(), 0);
    EXPECT_EQ(RecordDatabase::Count(t.Table()), 3);

    AppState().m_nRights = kAllRights;
    EXPECT_EQ(model.DeleteRefusal(), std::nullopt);
    // The database's reason for b is the database object's to tell.
    MessageLog messages(IDOK);
    // a, its day total, b (refused), its day total, c.
    const int first = RowOf(grid, a), last = RowOf(grid, c);
    Select(first, last);
    // The numbers in the question are grid rows, not record IDs or a count of records: here rows 1
    // to 5, with the day totals in between included.
    EXPECT_EQ(model.DeleteQuestion(),
              QStringLiteral("您正准备删除第%1到第%2条记录\n如果删除的话将无法恢复，确实要删除吗？").arg(first).arg(last));
    // Counts grid rows removed, not records: a, c and the two day totals between them make 4,
    // while b stays. Removing rows shifts those below, so row numbers from before are no longer
    // valid.
    EXPECT_EQ(model.DeleteSelected(), 4);
    EXPECT_EQ(RecordDatabase::Column(QStringLiteral("SELECT ID FROM %1").arg(t.Table())),
              QStringList{QString::number(b)});
    // Nine less four leaves five: the heading, b, the day total below c, which wasn't selected,
    // and the month and year totals.
    EXPECT_EQ(grid.GetRows(0), rows - 4);
    EXPECT_GT(RowOf(grid, b), 0);
    EXPECT_EQ(RowOf(grid, a), -1);
}

// The window asks and tells; the model only does what was agreed.
TEST_F(BillQuery, TheWindowAsksBeforeVoidingAndDeletingAndSaysWhatIsRefused)
{
    const int a = t.Insert("甲", 1, "A1", "2024-03-05 10:00:00");
    const int b = t.Insert("乙", 2, "A2", "2024-03-05 11:00:00");
    CBillQueryDlg dialog(t.Path());
    dialog.OnInitDialog();
    CGridlet2000& g = dialog.Grid();
    // The row is looked up at each call, as a deletion or reload may have moved it.
    const auto select = [&](int id) { g.SelectRange(1, RowOf(g, id), g.GetCols(0) - 1, RowOf(g, id)); };

    select(a);
    {
        MessageLog messages(IDCANCEL);
        dialog.OnCommand(CBillQueryDlg::ID_VOID);
        EXPECT_EQ(messages.Texts(), QStringList{"  确认要作废？"});
        EXPECT_EQ(t.Stored(a, "Col4"), "否");
        // The log was made to answer with cancel; this queues a different answer for the next
        // question, so the same selection is tried both ways.
        messages.QueueAnswer(IDOK);
        dialog.OnCommand(CBillQueryDlg::ID_VOID);
        EXPECT_EQ(t.Stored(a, "Col4"), "是");
    }
    select(b);
    {
        MessageLog messages;
        // The record isn't void, so the refusal is the only message and no confirmation comes
        // before it.
        dialog.OnCommand(CBillQueryDlg::ID_UNVOID);
        EXPECT_EQ(messages.Texts(), QStringList{"请选择已作废的票据"});
    }
    const int row = RowOf(g, b);
    {
        // The rights change while the window is open, and the command has to notice without a
        // reload.
        AppState().m_nRights = kQueryOnly;
        MessageLog messages(IDOK);
        dialog.OnCommand(CBillQueryDlg::ID_DELETE_ROWS);
        EXPECT_EQ(messages.Texts(), QStringList{"对不起,你没有删除记录的权限."});
        EXPECT_EQ(messages.Messages().first().flags, unsigned(MB_ICONWARNING));
    }
    AppState().m_nRights = kAllRights;
    // With one row selected the question names the same row as first and last.
    const QString question =
        QStringLiteral("您正准备删除第%1到第%2条记录\n如果删除的话将无法恢复，确实要删除吗？").arg(row).arg(row);
    {
        MessageLog messages(IDCANCEL);
        dialog.OnCommand(CBillQueryDlg::ID_DELETE_ROWS);
        EXPECT_EQ(messages.Texts(), QStringList{question});
        // Cancelling leaves both records in place; only the agreed second attempt brings the count
        // to 1.
        EXPECT_EQ(RecordDatabase::Count(t.Table()), 2);
        messages.QueueAnswer(IDOK);
        dialog.OnCommand(CBillQueryDlg::ID_DELETE_ROWS);
        EXPECT_EQ(RecordDatabase::Count(t.Table()), 1);
    }
}

// ---- widths and column order ---------------------------------------------------------------------

TEST_F(BillQuery, CloseStoresEachShownColumnsWidth)
{
    t.Insert("甲", 1, "A1", "2024-03-05 10:00:00");
    ASSERT_TRUE(Load());
    const int payee = Col("收款人");
    grid.SetColWidth(1, 133, payee, 0);
    model.StoreColumnWidths();
    // The expected width is what the grid reports after the change, not 133 itself, so the test
    // holds whatever the grid makes of the number given. The row is picked by query name and
    // heading, as each shown column has its own width.
    EXPECT_EQ(theDatabase.QueryValue(CSql(QStringLiteral("SELECT ColWidth FROM %1 WHERE UseWhere = 1 AND "
                                                         "QueryName = ? AND OuterName = ?")
                                              .arg(GetQueryTableName(t.Table())),
                                          {kDefaultQuery, QStringLiteral("收款人")})),
              QString::number(grid.GetColWidth(1, payee, 0)));
    // The next load lays the grid out with it.
    CGridlet2000 again;
    // A second model on a fresh grid can know the width only from the database, which proves that
    // it was stored and not just kept in the first grid.
    CBillQueryModel reloaded(again);
    reloaded.SetBillPath(t.Path());
    ASSERT_EQ(reloaded.Load(), std::nullopt);
    EXPECT_EQ(again.GetColWidth(1, reloaded.HeadingColumn("收款人"), 0), grid.GetColWidth(1, payee, 0));
}

TEST_F(BillQuery, TotalLabelsGoBackToTheFirstColumnAfterColumnsMoved)
{
    t.Insert("甲", 1, "A1", "2024-03-05 10:00:00");
    ASSERT_TRUE(Load());
    const int date = Col("打印日期");
    // The last row is the year total and the one above it the month total.
    const int total = grid.GetRows(0) - 1;
    // A label the move left in the date column, and one left elsewhere.
    grid.SetCellText(1, total, 0, QString());
    // Moving columns carries the label along with its column, so it may end up anywhere in the
    // row. This and the next label imitate that for two different columns.
    grid.SetCellText(date, total, 0, QStringLiteral("本年合计"));
    grid.SetCellText(1, total - 1, 0, QString());
    grid.SetCellText(Col("收款人"), total - 1, 0, QStringLiteral("本月合计"));
    // Has to find the label wherever it is, write it to column 1 and empty the cell it came from;
    // otherwise it would show twice or in the date column.
    model.RestoreTotalLabels();
    EXPECT_EQ(grid.GetCellText(1, total, 0), "本年合计");
    EXPECT_EQ(grid.GetCellText(date, total, 0), QString());
    EXPECT_EQ(grid.GetCellText(1, total - 1, 0), "本月合计");
    EXPECT_EQ(grid.GetCellText(Col("收款人"), total - 1, 0), QString());
}

// ---- the commands ----------------------------------------------------------------------------------

TEST(BillQueryCommands, BothCommandsNeedTheQueryRight)
{
    LoginStateScope login;
    RecordDatabase db;
    QueryTable t(db);
    CChequeDoc doc;
    // The commands open the window for the bill in the main window, so a document and its view
    // have to exist first.
    ASSERT_TRUE(doc.OnOpenDocument(t.Path()));
    CChequeView view(doc);
    CBillQueryCommands commands;
    for (const int id : {Cmd::ID_QUERY_RECORDS, Cmd::ID_LOCAL_SEARCH}) {
        SCOPED_TRACE(id);
        // Both query rights are removed, not just the plain one. The bit operations give an int,
        // hence the cast back to the 16-bit type of the rights.
        AppState().m_nRights = std::int16_t(kAllRights & ~RIGHT_QUERY & ~RIGHT_QUERY_ADVANCED);
        MessageLog messages;
        ModalLog dialogs;
        // A refused command still counts as handled, so true is expected here as well as when the
        // window opens.
        ASSERT_TRUE(commands.OnCommand(id));
        EXPECT_TRUE(dialogs.Dialogs().isEmpty());
        ASSERT_EQ(messages.Messages().size(), 1);
        EXPECT_EQ(messages.Messages()[0].text, "对不起,你没有查询票据的权限.");
        EXPECT_EQ(messages.Messages()[0].caption, "提示");
        EXPECT_EQ(messages.Messages()[0].flags, unsigned(MB_ICONWARNING));

        AppState().m_nRights = kQueryOnly;
        QString caption;
        // The callback takes the place of the dialog's modal loop. It notes the caption while the
        // dialog exists and answers with a rejection, so that the command returns.
        ModalLog opened([&](QDialog& d) {
            d.show();
            caption = d.windowTitle();
            return int(QDialog::Rejected);
        });
        ASSERT_TRUE(commands.OnCommand(id));
        EXPECT_EQ(opened.Dialogs(), QStringList{"CBillQueryDlg"});
        EXPECT_EQ(caption, "票据查询－进账单");
    }
}

// ---- the window -----------------------------------------------------------------------------------

TEST_F(BillQuery, TheWindowLoadsReloadsAfterTheFilterAndChangesBillOnlyWhenAsked)
{
    const int a = t.Insert("甲", 1, "A1", "2024-03-05 10:00:00");
    CBillQueryDlg dialog(t.Path());
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.windowTitle(), "票据查询－进账单");
    EXPECT_GT(RowOf(dialog.Grid(), a), 0);
    // The toolbar carries its buttons; the menu its items.
    for (const int id : {CBillQueryDlg::ID_SELECT_BILL, CBillQueryDlg::ID_REPRINT, CBillQueryDlg::ID_VOID,
                         CBillQueryDlg::ID_UNVOID, CBillQueryDlg::ID_EXPORT_EXCEL, CBillQueryDlg::ID_CLOSE})
        EXPECT_NE(dialog.Action(id), nullptr) << id;
    for (const int id : {CBillQueryDlg::ID_FILTER, CBillQueryDlg::ID_SORT, CBillQueryDlg::ID_COLUMN_ORDER,
                         CBillQueryDlg::ID_IMPORT_3X, CBillQueryDlg::ID_DELETE_ROWS})
        EXPECT_NE(dialog.MenuAction(id), nullptr) << id;

    // The filter's OK reloads under the stored conditions: unprinted bills only now.
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("UPDATE %1 SET Value2 = '否' WHERE UseWhere = 1 AND "
                                                      "CondName = 'PrintCond'")
                                           .arg(GetConditionTableName(t.Table())))),
              0);
    {
        QStringList offered;
        // The callback looks into the filter dialog before accepting it. The cast to a reference
        // throws if some other dialog was opened, so a wrong dialog can't pass unnoticed.
        ModalLog dialogs([&](QDialog& d) {
            for (const MarkedColumn& c : dynamic_cast<CRecordFilterDlg&>(d).Model().TextColumns())
                offered << c.shown;
            return int(IDOK);
        });
        dialog.MenuAction(CBillQueryDlg::ID_FILTER)->trigger();
        // The payment password is never a filter column.
        EXPECT_TRUE(offered.contains("收款人"));
        EXPECT_FALSE(offered.contains("支付密码"));
        EXPECT_EQ(dialogs.Dialogs(), QStringList{"CRecordFilterDlg"});
    }
    // The inserted record is marked as printed, so a query for unprinted ones leaves just the
    // heading. Without records there are no totals either.
    EXPECT_EQ(dialog.Grid().GetRows(0), 1);

    // The same bill, and a bill without tables that the user does not open, change nothing.
    const QString otherPath = db.TemplatePath("电汇凭证");
    // Choosing the open bill again has nothing to change; the second path has no tables, and the
    // log answers cancel to anything asked about it. In both cases bill and title stay.
    for (const QString& chosen : {t.Path(), otherPath}) {
        MessageLog messages(IDCANCEL);
        ModalLog dialogs([&](QDialog& d) {
            dynamic_cast<CPickTemplateDlg&>(d).m_strPath = chosen;
            return int(IDOK);
        });
        dialog.Action(CBillQueryDlg::ID_SELECT_BILL)->trigger();
        EXPECT_EQ(dialogs.Dialogs(), QStringList{"CPickTemplateDlg"});
        EXPECT_EQ(dialog.Model().BillPath(), t.Path());
        EXPECT_EQ(dialog.windowTitle(), "票据查询－进账单");
    }
    // Declining has to leave no trace: the template must not be registered just because it was
    // chosen.
    EXPECT_FALSE(IsTemplateRegistered("电汇凭证"));

    // The imports need right 64; with it the import dialog opens on the window's grid.
    for (const int id : {CBillQueryDlg::ID_IMPORT_EXCEL, CBillQueryDlg::ID_IMPORT_DATABASE}) {
        SCOPED_TRACE(id);
        // Set again in each pass, because the previous one ended with all rights.
        AppState().m_nRights = kQueryOnly;
        MessageLog refused;
        ModalLog none;
        dialog.MenuAction(id)->trigger();
        EXPECT_EQ(refused.Texts(), QStringList{"对不起,你没有导入数据的权限."});
        EXPECT_TRUE(none.Dialogs().isEmpty());
        AppState().m_nRights = kAllRights;
        // No callback is given here: the test needs only the class of the dialog that opened, not
        // its work.
        ModalLog cancelled;
        dialog.MenuAction(id)->trigger();
        EXPECT_EQ(cancelled.Dialogs(), QStringList{id == CBillQueryDlg::ID_IMPORT_EXCEL ? "CImportExcelDlg"
                                                                                        : "CImportDatabaseDlg"});
    }

    // "关闭" ends the window as Cancel does.
    dialog.Action(CBillQueryDlg::ID_CLOSE)->trigger();
    EXPECT_EQ(dialog.result(), int(IDCANCEL));
}

// ---- reprint -------------------------------------------------------------------------------------

// The open bill 进账单 in a view, with a 收款人 and an 金额 edit box, on a
// configured PostScript queue; the print steps record only the new row.
class Reprint : public BillQuery {
protected:
    void SetUp() override
    {
        // The base comes first: it loads the bill and empties its date condition, which the
        // reprint tests need too.
        BillQuery::SetUp();
        // The account set is global, so its value is kept here and put back in TearDown.
        m_account = theApp.m_strAccountSet;
        theApp.m_strAccountSet = QStringLiteral("测试");
        AppState().m_nViewMode = 1;
        const QString ini = PrinterIniPath();
        // These settings are filed under the printer's model, not the name of the queue, so they
        // are there for whichever queue of that model is chosen.
        Profile::WriteString(ini, CupsServer::kPostScriptModel, kKeyBox, QStringLiteral("0"));
        Profile::WriteString(ini, CupsServer::kPostScriptModel, kKeyPaper, QStringLiteral("256"));
        doc.OnNewDocument();
        // Parts made while the view exists get their input windows.
        view = std::make_unique<CChequeView>(doc);
        CFormDoc& form = doc.GetFormDoc();
        form.m_nPageWidth = 2100;
        form.m_nPageHeight = 930;
        // A cheque can't be reprinted, so the bill starts as an ordinary one; tests that need the
        // refusal switch this on.
        form.m_bCheque = 0;
        // The part names equal the record's headings, which is how the values of a record find
        // their edit boxes when it is reprinted.
        for (const char* name : {"收款人", "金额"}) {
            auto* edit = AddPart<CDesignEdit>(form, kKindEdit, QString::fromUtf8(name));
            edit->m_rcTemplate = CRect(100, 100, 900, 200);
            edit->m_bRecord = 1;
            // Comparing with a string_view compares the characters; two plain pointers would only
            // compare addresses.
            edit->m_bNumeric = name == std::string_view("金额") ? 1 : 0;
            edit->m_bAmountWords = 0;
        }
        // This replaces the template that QueryTable saved under the same path. The bill open in
        // the view and the bill being queried are then one and the same, which a reprint requires.
        ASSERT_TRUE(doc.OnSaveDocument(t.Path()));
        view->OnInitialUpdate();
        // Takes the place of writing the new record: it keeps the payee's text and returns a
        // made-up ID, but stores no row. Record counts in these tests therefore speak of the old
        // records only.
        PrintSequence::SetRecordRowStep([this](CChequeView& v) {
            newRows << v.GetDocument().GetFormDoc().FindObject(QStringLiteral("收款人"))->GetText();
            return 99;
        });
    }
    void TearDown() override
    {
        // The view works on doc and goes first, while everything it may still use exists. The
        // global step points into this fixture and is cleared next, and the base's teardown comes
        // last.
        view.reset();
        PrintSequence::Clear();
        theApp.m_strAccountSet = m_account;
        BillQuery::TearDown();
    }
    // The overprint dialog answered with a queue.
    static std::function<int(QDialog&)> PrintOn(const QString& queue)
    {
        // The queue name is copied into the function, which lives on in the dialog log after
        // PrintOn has returned. Any dialog other than the overprint one is turned away.
        return [queue](QDialog& d) {
            auto* overprint = dynamic_cast<COverprintDlg*>(&d);
            if (!overprint)
                return int(QDialog::Rejected);
            overprint->m_strPrinterName = queue;
            overprint->m_nFeed = 0;
            return int(QDialog::Accepted);
        };
    }

    // The document is declared before the view, so it outlives it even if TearDown was never
    // reached.
    CChequeDoc doc;
    std::unique_ptr<CChequeView> view;
    QStringList newRows;
    QString m_account;
};

TEST_F(Reprint, TheOldRecordGoesOnlyOnceTheNewPrintReachedThePrinter)
{
    REQUIRE_CUPS(server);
    const int a = t.Insert("甲公司", 12.5, "", "2024-03-05 10:00:00");
    ASSERT_TRUE(Load());
    const int row = RowOf(grid, a);
    Select(row, row);

    // The scheduler refuses the job: the record stays, nothing new is recorded.
    EXPECT_EQ(model.ReprintRefusal(), std::nullopt);
    {
        MessageLog messages;  // the print tells the printer's refusal itself
        ModalLog dialogs(PrintOn(QString::fromLatin1(CupsServer::kRefusingQueue)));
        // A print that the scheduler turns down must be reported as not printed even though the
        // dialog was accepted; otherwise the old record would be deleted with no new print to
        // replace it.
        EXPECT_EQ(model.Reprint(CBillQueryModel::OldRecord::Delete), CBillQueryModel::kNotPrinted);
        EXPECT_EQ(dialogs.Dialogs(), QStringList{"COverprintDlg"});
        EXPECT_EQ(RecordDatabase::Count(t.Table()), 1);
        EXPECT_TRUE(newRows.isEmpty());
        // The model hands this text back and doesn't show it; telling the user is left to the
        // window.
        EXPECT_FALSE(messages.Texts().contains(CBillQueryModel::kNotPrinted));
    }
    // The bill took the record's values.
    EXPECT_EQ(doc.GetFormDoc().FindObject("收款人")->GetText(), "甲公司");
    // Compared as a number, so the test doesn't depend on how many decimals the edit box shows.
    EXPECT_EQ(doc.GetFormDoc().FindObject("金额")->GetText().toDouble(), 12.5);

    // Cancel in the overprint dialog keeps it too.
    {
        ModalLog dialogs;
        EXPECT_EQ(model.Reprint(CBillQueryModel::OldRecord::Delete), CBillQueryModel::kNotPrinted);
        EXPECT_EQ(RecordDatabase::Count(t.Table()), 1);
    }
    // Printed: "是" deletes the old record after the new row was written.
    {
        const QString queue = QString::fromLatin1(CupsServer::kPostScriptQueue);
        // Empties the queue's output first, so that what WaitForOutput finds later comes from this
        // print.
        ASSERT_TRUE(server->ClearOutput(queue));
        ModalLog dialogs(PrintOn(queue));
        EXPECT_EQ(model.Reprint(CBillQueryModel::OldRecord::Delete), std::nullopt);
        // A PostScript job starts with this mark, so real printer output arrived and not merely an
        // accepted request.
        EXPECT_TRUE(server->WaitForOutput(queue).startsWith("%!PS"));
        EXPECT_EQ(newRows, QStringList{"甲公司"});
        // One record less one deleted gives 0, since the step of this fixture notes the new row
        // without storing it.
        EXPECT_EQ(RecordDatabase::Count(t.Table()), 0);
    }
}

TEST_F(Reprint, NoVoidsTheReprintedRecordAndYesNeedsTheDeleteRight)
{
    REQUIRE_CUPS(server);
    const int a = t.Insert("甲公司", 12.5, "", "2024-03-05 10:00:00");
    const int b = t.Insert("乙公司", 7, "", "2024-03-05 11:00:00");
    ASSERT_TRUE(Load());
    // Two records are selected, but a reprint handles just the first; the second is there to show
    // that it is left alone.
    Select(RowOf(grid, a), RowOf(grid, b));

    AppState().m_nRights = kQueryOnly;
    {
        ModalLog dialogs;
        // The missing right is found before the overprint dialog opens. Checked only after
        // printing, it would leave a second print and an old record that can't be removed.
        EXPECT_EQ(model.Reprint(CBillQueryModel::OldRecord::Delete), CBillQueryModel::kNoDeleteRight);
        EXPECT_TRUE(dialogs.Dialogs().isEmpty());
    }
    const QString queue = QString::fromLatin1(CupsServer::kPostScriptQueue);
    ASSERT_TRUE(server->ClearOutput(queue));
    ModalLog dialogs(PrintOn(queue));
    // "否": printed, the old record alone is selected for the window to void.
    EXPECT_EQ(model.Reprint(CBillQueryModel::OldRecord::Void), std::nullopt);
    EXPECT_TRUE(server->WaitForOutput(queue).startsWith("%!PS"));
    int first = 0, last = 0;
    // Printing narrows the selection to the record that was printed, and this is what keeps the
    // following VoidSelected from voiding b as well.
    ASSERT_TRUE(model.SelectedRows(first, last));
    EXPECT_EQ(first, RowOf(grid, a));
    EXPECT_EQ(last, RowOf(grid, a));
    EXPECT_EQ(model.VoidSelected(), 1);
    EXPECT_EQ(t.Stored(a, "Col4"), "是");
    // Only the record printed again is voided, not the rest of the selection.
    EXPECT_EQ(t.Stored(b, "Col4"), "否");
    // Voiding keeps the record, so both are still stored.
    EXPECT_EQ(RecordDatabase::Count(t.Table()), 2);
}

// The window asks how to treat the old record and tells what stopped the print.
TEST_F(Reprint, TheWindowAsksHowToTreatTheOldRecordAndTellsWhenNothingWasPrinted)
{
    REQUIRE_CUPS(server);
    const int a = t.Insert("甲公司", 12.5, "", "2024-03-05 10:00:00");
    CBillQueryDlg dialog(t.Path());
    dialog.OnInitDialog();
    CGridlet2000& g = dialog.Grid();
    g.SelectRange(1, RowOf(g, a), g.GetCols(0) - 1, RowOf(g, a));
    {
        // Cancel at the question ends the command before the overprint dialog, as the empty dialog
        // log shows.
        MessageLog messages(IDCANCEL);
        ModalLog dialogs;
        dialog.OnCommand(CBillQueryDlg::ID_REPRINT);
        EXPECT_EQ(messages.Texts(), QStringList{CBillQueryModel::kReprintQuestion});
        EXPECT_EQ(messages.Messages().first().flags, unsigned(MB_YESNOCANCEL | MB_ICONQUESTION));
        EXPECT_TRUE(dialogs.Dialogs().isEmpty());
    }
    {
        // No chooses voiding the old record, but the queue refuses the job, so the void must not
        // follow.
        MessageLog messages(IDNO);
        ModalLog dialogs(PrintOn(QString::fromLatin1(CupsServer::kRefusingQueue)));
        dialog.OnCommand(CBillQueryDlg::ID_REPRINT);
        // The question, the printer's refusal from the print, then the dialog's word.
        ASSERT_GE(messages.Texts().size(), 2);
        // Just the first and last texts are fixed; what the print itself reports in between may
        // vary.
        EXPECT_EQ(messages.Texts().first(), CBillQueryModel::kReprintQuestion);
        EXPECT_EQ(messages.Texts().last(), "票据没有打印，原票据记录保持不变。");
        EXPECT_EQ(messages.Messages().last().flags, unsigned(MB_ICONINFORMATION));
        EXPECT_EQ(t.Stored(a, "Col4"), "否");
    }
    // The flag changes on the open bill while the window is up. The refusal is then the only
    // message, so it comes before the question about the old record.
    doc.GetFormDoc().m_bCheque = 1;
    MessageLog messages;
    dialog.OnCommand(CBillQueryDlg::ID_REPRINT);
    EXPECT_EQ(messages.Texts(), QStringList{"支票类票据不能重新套打"});
    doc.GetFormDoc().m_bCheque = 0;
}

TEST_F(Reprint, ChequesAndOtherTemplatesAreNotReprinted)
{
    const int a = t.Insert("甲公司", 12.5, "", "2024-03-05 10:00:00");
    ASSERT_TRUE(Load());
    Select(RowOf(grid, a), RowOf(grid, a));
    {
        doc.GetFormDoc().m_bCheque = 1;
        ModalLog dialogs;
        EXPECT_EQ(model.ReprintRefusal(), std::optional<QString>("支票类票据不能重新套打"));
        // Reprint runs the same check as ReprintRefusal and returns the same reason, so it holds
        // for callers that don't ask first.
        EXPECT_EQ(model.Reprint(CBillQueryModel::OldRecord::Delete), std::optional<QString>("支票类票据不能重新套打"));
        EXPECT_TRUE(dialogs.Dialogs().isEmpty());
        doc.GetFormDoc().m_bCheque = 0;
    }
    // The records of a template that is not the open bill.
    const QString otherPath = db.TemplatePath("转账单");
    // The other bill gets its tables here, so the load below succeeds and the refusal can only
    // come from its not being the open bill.
    ASSERT_EQ(CreateRecordTables(otherPath), 1);
    GridCells other;
    CBillQueryModel otherModel(other);
    otherModel.SetBillPath(otherPath);
    ASSERT_EQ(otherModel.Load(), std::nullopt);
    ModalLog dialogs;
    EXPECT_EQ(otherModel.ReprintRefusal(),
              std::optional<QString>("只能重新套打主窗口中打开的票据，请先打开票据转账单"));
    EXPECT_EQ(otherModel.Reprint(CBillQueryModel::OldRecord::Delete), otherModel.ReprintRefusal());
    EXPECT_TRUE(dialogs.Dialogs().isEmpty());
    EXPECT_EQ(RecordDatabase::Count(t.Table()), 1);
}

// ---- saved record queries --------------------------------------------------------------------------

TEST(RecordQueryNames, NamesThatWouldLeaveTheQueryFolderAreRefused)
{
    // The accepted names show that spaces, brackets, hyphens and Chinese characters are fine. The
    // refused ones cover path separators, a leading dot and characters that file systems reserve.
    const struct {
        const char* name;
        bool accepted;
    } cases[] = {
        {"三月 付款(1)", true},  {"Query_2024-03", true}, {"../外面", false}, {"a/b", false},
        {"a\\b", false},         {".隐藏", false},          {"问?号", false},   {"冒:号", false},
        {"星*号", false},        {"引\"号", false},         {"管|道", false},   {"尖<括>号", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The function returns the problem as text, so an empty string means that the name is
        // accepted.
        EXPECT_EQ(CRecordQueryModel::QueryNameProblem(QString::fromUtf8(c.name)).isEmpty(), c.accepted);
    }
    // Two cases that the table leaves out: a name made of ordinary characters that is too long,
    // and a control character inside an otherwise valid name.
    EXPECT_FALSE(CRecordQueryModel::QueryNameProblem(QString(200, QChar(u'长'))).isEmpty());
    EXPECT_FALSE(CRecordQueryModel::QueryNameProblem(QStringLiteral("制\t表")).isEmpty());
}

} // namespace
