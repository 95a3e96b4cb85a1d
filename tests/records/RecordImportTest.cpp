// Records brought into a bill's record table in a real account-set
// database: rows read into the query grid by an import, and the takeover of
// 3.x print-record documents; the right both need, refusals that store
// nothing, and failures that undo the whole import.
#include "records/RecordImport.h"

#include "LoginStateScope.h"
#include "RecordFixtures.h"
#include "controls/CGridlet2000.h"
#include "core/CAppState.h"
#include "platform/OleDate.h"
#include "records/RecordGrid.h"
#include "records/RecordTables.h"

#include <QFileDialog>
#include <QTemporaryDir>

namespace {

// 0x7fff sets each bit but the sign bit of a 16-bit value. Taking out 64 (0x40) leaves 0x7fbf, so
// the result is still positive and fits the type.
constexpr std::int16_t kAllRightsButImport = std::int16_t(0x7fff & ~kImportRight);

// Midnight makes the value a whole number of days since 30 December 1899; 5 March 2024, for
// example, is 45356.
double Day(int y, int m, int d) { return ToOleDate(QDateTime(QDate(y, m, d), QTime(0, 0))); }

// A template 转账支票 with the fields 收款人 (Col7 text), 金额_num (Col8
// number, recorded), 金额_str (Col9 text) and 支票号码 (Col10 text).
class ImportTable {
public:
    explicit ImportTable(const RecordDatabase& db) : m_path(db.TemplatePath("转账支票"))
    {
        // Each entry gives name, type, recorded flag, kind and decimals. The fields are numbered
        // from Col7 in this order, and both Columns and the tests' SQL rely on those numbers.
        m_table = MakeRecordTable(m_path, {{"收款人", GetTextColumnType(), 1, 1, 0},
                                           {"金额_num", GetNumberColumnType(), 1, 2, 2},
                                           {"金额_str", GetTextColumnType(), 0, 1, 0},
                                           {"支票号码", GetTextColumnType(), 1, 1, 0}});
    }
    const QString& Path() const { return m_path; }
    const QString& Table() const { return m_table; }
    // The query grid's columns: 收款人, 金额, 已打印, 已作废, 已记账.
    static QueryColumns Columns()
    {
        // The columns are written out by hand, without a saved query. The five lists run in
        // parallel, so a change to one needs the same change in the others: entry i describes grid
        // column i + 1. It is static so that PutRows can lay out a grid without a table.
        QueryColumns c;
        c.outerNames = QStringList{"收款人", "金额_num", "已打印", "已作废", "已记账"};
        c.innerNames = QStringList{"Col7", "Col8", "Col1", "Col4", "Col5"};
        c.kinds = {1, 2, 1, 1, 1};
        c.digits = {0, 2, 0, 0, 0};
        c.widths = {-1, -1, -1, -1, -1};
        return c;
    }
    // In each record index 0 is the ID, 1 the payee, 2 the amount, then 已打印, 已作废 and 已记账. Ordering
    // by ID gives the order in which the records were inserted.
    std::vector<QVariantList> Records() const
    {
        return RecordDatabase::Rows(
            QStringLiteral("SELECT ID, Col7, Col8, Col1, Col4, Col5 FROM %1 ORDER BY ID").arg(m_table));
    }

private:
    QString m_path;
    QString m_table;
};

// Rows as an import dialog leaves them: payee, amount, then the three states.
void PutRows(CGridlet2000& grid, const std::vector<QStringList>& rows)
{
    const QueryColumns c = ImportTable::Columns();
    SetupGridHeader(grid, c.outerNames, c.widths, 0);
    // One row more than the data, for the heading in row 0; data row r therefore sits in grid row
    // r + 1.
    grid.SetRows(int(rows.size()) + 1, 0);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Amounts go in as text too, so turning "100.5" into a number, or refusing "不是数字", is left
        // to the code under test.
        for (int col = 0; col < rows[r].size(); ++col)
            grid.SetCellText(col + 1, int(r) + 1, 0, rows[r][col]);
    }
}

// A null gets a visible mark, so that a comparison can tell it from an empty string and from 0.
QString Text(const QVariant& v) { return v.isNull() ? QStringLiteral("<null>") : v.toString(); }

// Answers the file chooser with path.
std::function<int(QDialog&)> PickFile(const QString& path)
{
    // The path is captured by value, so the answer stays valid after PickFile has returned.
    return [path](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        // A dialog that is no file chooser is cancelled, so an unexpected one cannot pass for a
        // choice.
        if (!files)
            return int(IDCANCEL);
        files->selectFile(path);
        return int(IDOK);
    };
}

} // namespace

TEST(RecordImport, ImportsNeedTheAdvancedQueryRight)
{
    LoginStateScope login;
    const struct {
        const char* what;
        std::int16_t rights;
        bool allowed;
    } cases[] = {
        {"no right at all", 0, false},
        {"every right but 64", kAllRightsButImport, false},
        {"right 64 alone", std::int16_t(kImportRight), true},
    };
    // Having 64 alone is enough and having all the others is not, so the check looks at this one
    // bit and not at whether there are any rights.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppState().m_nRights = c.rights;
        MessageLog messages;
        EXPECT_EQ(CheckImportRight(), c.allowed);
        if (c.allowed) {
            EXPECT_TRUE(messages.Messages().isEmpty());
        } else {
            ASSERT_EQ(messages.Messages().size(), 1);
            EXPECT_EQ(messages.Messages()[0].text, "对不起,你没有导入数据的权限.");
            EXPECT_EQ(messages.Messages()[0].caption, "提示");
            EXPECT_EQ(messages.Messages()[0].flags, unsigned(MB_ICONWARNING));
        }
    }
}

TEST(RecordImport, AddedRowsArePrintedAndKeepOnlyYesOrNo)
{
    RecordDatabase db;
    ImportTable t(db);
    CGridlet2000 grid;
    // The last three texts of each row are 已打印, 已作废 and 已记账. They mix 是, 否, empty and other words
    // to show what becomes of each.
    PutRows(grid, {
                      {"甲公司", "100.5", "否", "是", "是"},
                      {"乙公司", "", "", "", "否"},
                      {"丙公司", "0", "随便", "作废", "yes"},
                  });
    MessageLog messages;
    // {1, 2} are the grid columns taken over as they are, 1 to 3 the grid rows, and false asks for
    // new records. The state columns are not in the list: 已打印 becomes 是 for each imported row,
    // while 已作废 and 已记账 are 是 only where the cell holds exactly that.
    ASSERT_TRUE(WriteImportedRows(t.Table(), grid, ImportTable::Columns(), {1, 2}, 1, 3, false));
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
    const auto records = t.Records();
    ASSERT_EQ(records.size(), 3u);
    const struct {
        const char* payee;
        const char* amount;
        const char* printed;
        const char* isVoid;
        const char* posted;
    } expected[] = {
        {"甲公司", "100.5", "是", "是", "是"},
        {"乙公司", "<null>", "是", "否", "否"},
        {"丙公司", "0", "是", "否", "否"},
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Text(records[i][1]), expected[i].payee);
        EXPECT_EQ(Text(records[i][2]), expected[i].amount);
        EXPECT_EQ(Text(records[i][3]), expected[i].printed);
        EXPECT_EQ(Text(records[i][4]), expected[i].isVoid);
        EXPECT_EQ(Text(records[i][5]), expected[i].posted);
        // Each row knows its new record.
        EXPECT_EQ(grid.GetCellTag(0, int(i) + 1, 0), records[i][0].toString());
    }
}

TEST(RecordImport, OverwriteWritesEachRowIntoItsRecord)
{
    RecordDatabase db;
    ImportTable t(db);
    const QString insert = QStringLiteral("INSERT INTO %1 (Col7, Col8, Col1, Col4, Col5) VALUES (?, ?, '否', '否', '否')")
                               .arg(t.Table());
    // The three records get the IDs 1, 2 and 3 and start with all states 否, so that a change to
    // any state can be seen.
    ASSERT_EQ(theDatabase.Execute(CSql(insert, {"旧一", 1.0})), 0);
    ASSERT_EQ(theDatabase.Execute(CSql(insert, {"旧二", 2.0})), 0);
    ASSERT_EQ(theDatabase.Execute(CSql(insert, {"旧三", 3.0})), 0);
    CGridlet2000 grid;
    PutRows(grid, {{"新三", "30", "否", "是", "x"}, {"新一", "10", "否", "", "是"}});
    // The tags cross the order on purpose: grid row 1 goes to record 3 and row 2 to record 1. An
    // import that went by position would put the values into the wrong records.
    grid.SetCellTag(0, 1, 0, "3");
    grid.SetCellTag(0, 2, 0, "1");
    ASSERT_TRUE(WriteImportedRows(t.Table(), grid, ImportTable::Columns(), {1, 2}, 1, 2, true));
    const auto records = t.Records();
    ASSERT_EQ(records.size(), 3u);
    // Record 1 comes from grid row 2. Its 已打印 turns to 是 although the cell said 否, and its empty
    // 已作废 becomes 否.
    EXPECT_EQ((QStringList{Text(records[0][1]), Text(records[0][2]), Text(records[0][3]), Text(records[0][4]),
                           Text(records[0][5])}),
              (QStringList{"新一", "10", "是", "否", "是"}));
    // No grid row names record 2, so it keeps its old payee and its 已打印 of 否.
    EXPECT_EQ((QStringList{Text(records[1][1]), Text(records[1][3])}), (QStringList{"旧二", "否"}));
    EXPECT_EQ((QStringList{Text(records[2][1]), Text(records[2][2]), Text(records[2][3]), Text(records[2][4]),
                           Text(records[2][5])}),
              (QStringList{"新三", "30", "是", "是", "否"}));
}

TEST(RecordImport, ARowThatFailsUndoesTheWholeImportAndIsNamed)
{
    RecordDatabase db;
    ImportTable t(db);
    CGridlet2000 grid;
    // The bad amount stands in the last row, so two good rows have already been handled when the
    // import fails.
    PutRows(grid, {{"甲公司", "1", "", "", ""}, {"乙公司", "2", "", "", ""}, {"丙公司", "不是数字", "", "", ""}});
    MessageLog messages;
    EXPECT_FALSE(WriteImportedRows(t.Table(), grid, ImportTable::Columns(), {1, 2}, 1, 3, false));
    EXPECT_EQ(RecordDatabase::Count(t.Table()), 0);
    // The rows written before were undone, so they name no record.
    EXPECT_TRUE(grid.GetCellTag(0, 1, 0).isEmpty());
    EXPECT_TRUE(grid.GetCellTag(0, 2, 0).isEmpty());
    ASSERT_FALSE(messages.Messages().isEmpty());
    // The last message is taken because the bad value may be reported on its own before the import
    // as a whole is.
    const MessageRecord& last = messages.Messages().back();
    EXPECT_TRUE(last.text.contains("第3行")) << last.text.toStdString();
    EXPECT_TRUE(last.text.contains("没有导入任何数据")) << last.text.toStdString();
    EXPECT_EQ(last.flags, unsigned(MB_ICONERROR));

    // A statement the database refuses undoes the rows before it too.
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 WHEN NEW.Col7 = '乙公司' "
                                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                           .arg(t.Table()))),
              0);
    // Row 3 gets a valid amount, leaving row 2 as the one that can fail; otherwise the message
    // could name either.
    grid.SetCellText(2, 3, 0, "3");
    // Without clearing, messages of the first import would still be in the log and could satisfy
    // the checks below.
    messages.Clear();
    EXPECT_FALSE(WriteImportedRows(t.Table(), grid, ImportTable::Columns(), {1, 2}, 1, 3, false));
    EXPECT_EQ(RecordDatabase::Count(t.Table()), 0);
    ASSERT_FALSE(messages.Messages().isEmpty());
    EXPECT_TRUE(messages.Messages().back().text.contains("第2行")) << messages.Messages().back().text.toStdString();
}

namespace {

// A 3.x document: headings in row 0, one record a row; a void record has
// the yellow background at column 1.
QString Write3xDocument(const QString& path, const QStringList& headings, const std::vector<QVariantList>& rows,
                        const std::vector<int>& voidRows = {})
{
    // Column 0 and row 0 come on top of the data, so heading c is in column c + 1 and record r in
    // row r + 1.
    CGridlet2000 doc;
    doc.SetCols(int(headings.size()) + 1, 0);
    doc.SetRows(int(rows.size()) + 1, 0);
    for (int c = 0; c < headings.size(); ++c)
        doc.SetCellText(c + 1, 0, 0, headings[c]);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant& v = rows[r][c];
            // The type of the QVariant decides the cell: a double becomes a number, a QDate a date
            // number, anything else text. A null is not written, so its cell stays empty. This
            // lets a test give one date as a real date and another as text.
            if (v.typeId() == QMetaType::Double) {
                doc.SetCellNumber(c + 1, int(r) + 1, 0, v.toDouble());
            } else if (v.typeId() == QMetaType::QDate) {
                doc.SetCellNumber(c + 1, int(r) + 1, 0, Day(v.toDate().year(), v.toDate().month(), v.toDate().day()));
                // Type 3 marks the number as a date; without it the cell would be a plain day
                // count.
                doc.SetCellNumType(c + 1, int(r) + 1, 0, 3);
            } else if (!v.isNull()) {
                doc.SetCellText(c + 1, int(r) + 1, 0, v.toString());
            }
        }
    }
    // Cells take an index into the document's colours and not an RGB value, so the index is looked
    // up first.
    const int yellow = doc.FindColorIndex(RGB(248, 240, 148), 1);
    // voidRows holds grid rows, counted from 1 since row 0 has the headings.
    for (const int r : voidRows)
        doc.SetCellBackColor(1, r, 0, yellow);
    EXPECT_EQ(doc.SaveFile(path, 0), 1) << doc.LastFileError().toStdString();
    return path;
}

} // namespace

TEST(RecordImport, A3xDocumentBecomesPrintedRecords)
{
    LoginStateScope login;
    AppState().m_nRights = std::int16_t(kImportRight);
    RecordDatabase db;
    ImportTable t(db);
    QTemporaryDir dir;
    // The headings test the matching: 支 票 号 码 must find its field in spite of the spaces, and 金额
    // must find 金额_num. The {2} at the end marks the second record, 乙公司, as void.
    const QString file = Write3xDocument(dir.filePath("旧记录.gdl"), {"支 票 号 码", "收款人", "金额", "记录日期"},
                                         {
                                             {"00012345", "甲公司", 1200.5, QDate(2024, 3, 5)},
                                             {"00012346", "乙公司", 0.0, "2024-03-06"},
                                             {"00012347", "丙公司", QVariant(), QVariant()},
                                         },
                                         {2});
    MessageLog messages;
    // PickFile answers the chooser that TakeOver3xPrintRecords opens, so the test runs without a
    // user.
    ModalLog modals(PickFile(file));
    EXPECT_EQ(TakeOver3xPrintRecords(t.Path()), TakeOverResult::Done);
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].text, "数据升级成功");
    EXPECT_EQ(messages.Messages()[0].caption, "提示");
    EXPECT_EQ(messages.Messages()[0].flags, unsigned(MB_ICONINFORMATION));

    // The columns are listed as 支票号码, 收款人, 金额, Col3, Col2, 已打印, 已记账 and 已作废, so the void state is
    // the last value of each expected row.
    const auto rows = RecordDatabase::Rows(
        QStringLiteral("SELECT Col10, Col7, Col8, Col3, Col2, Col1, Col5, Col4 FROM %1 ORDER BY ID").arg(t.Table()));
    ASSERT_EQ(rows.size(), 3u);
    // The one 记录日期 fills both Col3 and Col2, and a date given as text gets midnight as its time.
    // Cheque numbers keep their leading zeros, an amount of 0 stays 0 and an empty one becomes
    // null. 已作废 is 是 just for the yellow row.
    const QStringList expected[] = {
        {"00012345", "甲公司", "1200.5", "2024-03-05 00:00:00", "2024-03-05 00:00:00", "是", "否", "否"},
        {"00012346", "乙公司", "0", "2024-03-06 00:00:00", "2024-03-06 00:00:00", "是", "否", "是"},
        {"00012347", "丙公司", "<null>", "<null>", "<null>", "是", "否", "否"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QStringList got;
        for (const QVariant& v : rows[i])
            got << Text(v);
        EXPECT_EQ(got, expected[i]) << i;
    }
}

TEST(RecordImport, TheTakeoverRefusesAndStoresNothing)
{
    LoginStateScope login;
    AppState().m_nRights = std::int16_t(kImportRight);
    RecordDatabase db;
    ImportTable t(db);
    QTemporaryDir dir;
    const QString good = Write3xDocument(dir.filePath("好.gdl"), {"收款人", "记录日期"}, {{"甲公司", QDate(2024, 1, 2)}});
    // The heading contains a space, but the message expected below names 开户银行 without it: the
    // spaces are removed before the field is looked up.
    const QString unknownHeading =
        Write3xDocument(dir.filePath("列.gdl"), {"收款人", "开户 银行"}, {{"甲公司", "工行"}});
    // The content is that of the good document, so the extension alone can be the reason for the
    // refusal.
    QFile::copy(good, dir.filePath("好.txt"));
    {
        // The block ends the life of the QFile, which flushes and closes it before the takeover
        // reads the document.
        QFile damaged(dir.filePath("坏.gdl"));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a grid document at all");
    }
    const struct {
        const char* what;
        QString file;
        TakeOverResult result;
        QString message;
    } cases[] = {
        {"another extension", dir.filePath("好.txt"), TakeOverResult::Refused, "未知格式"},
        {"a heading without field", unknownHeading, TakeOverResult::Refused,
         "格式错误不能升级.\n没有找到与\"开户银行\"匹配的列."},
        {"a damaged document", dir.filePath("坏.gdl"), TakeOverResult::Refused, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MessageLog messages;
        // This entry takes the file directly, so no answer for a chooser is needed here.
        EXPECT_EQ(TakeOver3xFile(t.Path(), c.file), c.result);
        ASSERT_EQ(messages.Messages().size(), 1);
        // An empty expected text means that the wording is not compared; that there is exactly one
        // message is still checked.
        if (!c.message.isEmpty()) {
            EXPECT_EQ(messages.Messages()[0].text, c.message);
        }
        EXPECT_EQ(RecordDatabase::Count(t.Table()), 0);
    }

    // A record table without 已记账: the table error, nothing stored.
    {
        MessageLog messages;
        // Renaming the entry in the field map is enough to make the column missing, as fields are
        // found by their outer name; the record table itself is not changed.
        ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("UPDATE %1 SET OuterName = '已记帐' WHERE OuterName = '已记账'")
                                               .arg(GetFieldMapTableName(t.Table())))),
                  0);
        EXPECT_EQ(TakeOver3xFile(t.Path(), good), TakeOverResult::Refused);
        EXPECT_EQ(messages.Texts(), QStringList{"数据表错误,\"已记账\"列不存在"});
        EXPECT_EQ(RecordDatabase::Count(t.Table()), 0);
        // The name is put back because the next block needs a usable table; otherwise it would be
        // refused before the trigger could fire.
        ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("UPDATE %1 SET OuterName = '已记账' WHERE OuterName = '已记帐'")
                                               .arg(GetFieldMapTableName(t.Table())))),
                  0);
    }

    // A statement that fails undoes the records before it.
    {
        // 甲公司 is inserted first and the trigger then refuses 乙公司, so a record already exists that
        // has to be undone.
        const QString two = Write3xDocument(dir.filePath("两行.gdl"), {"收款人"}, {{"甲公司"}, {"乙公司"}});
        ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 WHEN NEW.Col7 = "
                                                          "'乙公司' BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                               .arg(t.Table()))),
                  0);
        MessageLog messages;
        // Failed is the result when storing breaks off, while the cases above were Refused because
        // a check turned the document away.
        EXPECT_EQ(TakeOver3xFile(t.Path(), two), TakeOverResult::Failed);
        ASSERT_EQ(messages.Messages().size(), 1);
        EXPECT_EQ(messages.Messages()[0].text, "数据升级失败");
        EXPECT_EQ(messages.Messages()[0].flags, unsigned(MB_ICONERROR));
        EXPECT_EQ(RecordDatabase::Count(t.Table()), 0);
    }
}

TEST(RecordImport, TheTakeoverNeedsTheRightAndCanBeCancelled)
{
    LoginStateScope login;
    RecordDatabase db;
    ImportTable t(db);
    {
        AppState().m_nRights = kAllRightsButImport;
        MessageLog messages;
        ModalLog modals;
        EXPECT_EQ(TakeOver3xPrintRecords(t.Path()), TakeOverResult::NoRight);
        ASSERT_EQ(messages.Messages().size(), 1);
        EXPECT_EQ(messages.Messages()[0].text, "对不起,你没有升级数据的权限.");
        EXPECT_EQ(messages.Messages()[0].caption, "提示");
        EXPECT_EQ(messages.Messages()[0].flags, unsigned(MB_ICONWARNING));
        // No dialog was opened, so the right is checked before the user is asked for a file.
        EXPECT_TRUE(modals.Dialogs().isEmpty());
    }
    {
        AppState().m_nRights = std::int16_t(kImportRight);
        MessageLog messages;
        ModalLog modals;  // cancels the chooser
        EXPECT_EQ(TakeOver3xPrintRecords(t.Path()), TakeOverResult::Cancelled);
        // The chooser did open this time, and cancelling it ends the takeover without any message.
        EXPECT_EQ(modals.Dialogs().size(), 1);
        EXPECT_TRUE(messages.Messages().isEmpty());
    }
    EXPECT_EQ(RecordDatabase::Count(t.Table()), 0);
}
