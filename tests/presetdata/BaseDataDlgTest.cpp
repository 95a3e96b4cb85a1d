// The base data dialog on the real dialog over a temporary account set: the
// tables IndexTable lists, the save that rewrites a table in one transaction,
// the save question when another table is chosen, deleting records, and the
// names the partners import hands over.
#include "PresetBaseFixtures.h"

#include "controls/CExtButton.h"
#include "controls/CGridlet2000.h"
#include "presetdata/BaseDataTables.h"
#include "presetdata/CBaseDataDlg.h"

#include <QListWidget>
#include <QTest>

namespace {

QStringList Entries(const QListWidget& list)
{
    QStringList entries;
    for (int i = 0; i < list.count(); ++i)
        entries << list.item(i)->text();
    return entries;
}

// Every row of a table as "ID|text|...", in ID order.
QStringList TableRows(const QString& table)
{
    // Selecting * and ordering by rowid names no field, so this still works after a test has
    // renamed the ID column.
    QStringList rows;
    for (const QVariantList& row : RecordDatabase::Rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table))) {
        QStringList fields;
        for (const QVariant& v : row)
            fields << v.toString();
        rows << fields.join('|');
    }
    return rows;
}

// The result includes names row 0 and ID column 0, so an expected list starts with "ID|...". Cells
// are addressed column first, then row.
QStringList GridRows(const CGridlet2000& grid)
{
    QStringList rows;
    for (int r = 0; r < grid.GetRows(0); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.GetCols(0); ++c)
            cells << grid.GetCellText(c, r, 0);
        rows << cells.join('|');
    }
    return rows;
}

// ASSERT_EQ needs a function returning void. A failure leaves only Exec, so the calling test is
// marked failed but runs on.
void Exec(const QString& sql) { ASSERT_EQ(theDatabase.Execute(CSql(sql)), 0) << theDatabase.GetLastError().toStdString(); }

// Members are destroyed in reverse order, so m_dlg must stay declared after m_set: the dialog then
// goes away while the account set still exists.
class BaseDataDlgTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // The gaps in 3, 5 and 9 keep IDs apart from grid rows 1 to 3, so code that confused the
        // two would fail. The rows must be stored before a test shows the table.
        Exec(QStringLiteral("INSERT INTO UnitTable (ID, 对方单位) VALUES (3, '甲公司'), (5, '乙公司'), (9, '丙公司')"));
        Exec(QStringLiteral("INSERT INTO DeptTable (部门名称) VALUES ('财务部')"));
        m_dlg = std::make_unique<CBaseDataDlg>();
        m_dlg->show();
    }

    CGridlet2000& Grid() { return m_dlg->Grid(); }

    PresetAccountSet m_set;
    std::unique_ptr<CBaseDataDlg> m_dlg;
};

} // namespace

TEST_F(BaseDataDlgTest, OpensWithTheSixTablesInIndexOrderAndNothingShown)
{
    EXPECT_EQ(m_dlg->windowTitle(), "基础数据");
    EXPECT_EQ(Entries(m_dlg->ListBox()),
              (QStringList{"对方单位表", "部门表", "报销人", "项目名称表", "资金性质表", "摘要表"}));
    for (int id : {CBaseDataDlg::IDC_ADD_ROW, CBaseDataDlg::IDC_DELETE, CBaseDataDlg::IDC_SAVE, CBaseDataDlg::IDC_IMPORT,
                   CBaseDataDlg::IDC_EXPORT})
        EXPECT_FALSE(m_dlg->Button(id)->isEnabled()) << id;
    // Closing before a table was shown writes nothing and asks nothing.
    MessageLog messages;
    m_dlg->reject();
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(TableRows("UnitTable"), (QStringList{"3|甲公司", "5|乙公司", "9|丙公司"}));
}

TEST_F(BaseDataDlgTest, ADoubleClickShowsTheTableWithIdsAndFieldNames)
{
    QListWidget& list = m_dlg->ListBox();
    // visualItemRect gives viewport coordinates, which is why the clicks are sent to the viewport
    // and not to the list itself.
    const QPoint at = list.visualItemRect(list.item(0)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(m_dlg->CurrentTable(), "UnitTable");
    EXPECT_EQ(GridRows(Grid()), (QStringList{"ID|对方单位", "3|甲公司", "5|乙公司", "9|丙公司"}));
    // The cell's colour value has to pass through GetPaletteColor before it can be compared with
    // an RGB value.
    EXPECT_EQ(Grid().GetPaletteColor(Grid().GetCellBackColor(1, 0, 0)), RGB(255, 255, 225));
    EXPECT_EQ(Grid().GetCellNumType(1, 2, 0), 7);
    EXPECT_FALSE(m_dlg->IsChanged());
    EXPECT_TRUE(m_dlg->Button(CBaseDataDlg::IDC_SAVE)->isEnabled());

    // An empty table shows only its names row.
    ASSERT_TRUE(m_dlg->ShowTable(QStringLiteral("报销人")));
    EXPECT_EQ(GridRows(Grid()), QStringList{"ID|姓名|所属部门"});
}

TEST_F(BaseDataDlgTest, SavingKeepsIdsGivesNewRowsNewOnesAndKeepsQuotes)
{
    ASSERT_TRUE(m_dlg->ShowTable(QStringLiteral("对方单位表")));
    // The apostrophe would end an SQL string literal if the save put the cell text into a
    // statement unescaped.
    Grid().SetCellText(1, 2, 0, QStringLiteral("乙'公司"));
    QTest::mouseClick(m_dlg->Button(CBaseDataDlg::IDC_ADD_ROW), Qt::LeftButton);
    EXPECT_TRUE(m_dlg->IsChanged());
    Grid().SetCellText(1, 4, 0, QStringLiteral("丁公司"));
    QTest::mouseClick(m_dlg->Button(CBaseDataDlg::IDC_SAVE), Qt::LeftButton);
    EXPECT_FALSE(m_dlg->IsChanged());
    // Stored rows keep their IDs, and the new one gets 10, one past the highest ID, 9. The grid
    // must take over that 10, so that the second save below writes the same record again and not
    // another one.
    EXPECT_EQ(TableRows("UnitTable"), (QStringList{"3|甲公司", "5|乙'公司", "9|丙公司", "10|丁公司"}));
    // The new row shows the ID it was given.
    EXPECT_EQ(Grid().GetCellText(0, 4, 0), "10");
    // Saving again changes nothing.
    ASSERT_TRUE(m_dlg->OnSave());
    EXPECT_EQ(TableRows("UnitTable"), (QStringList{"3|甲公司", "5|乙'公司", "9|丙公司", "10|丁公司"}));
}

// Each case changes row 1 and adds row 4 before the save is made to fail. The change to row 1
// comes first, so a save that kept part of its work would leave 甲公司改 in the table.
TEST_F(BaseDataDlgTest, AFailedSaveLeavesTheTableAndTheGridAsTheyWere)
{
    struct Case {
        const char* what;
        std::function<void(BaseDataDlgTest&)> arrange;
        const char* messageStart;
    };
    const Case cases[] = {
        {"a row the database refuses",
         [](BaseDataDlgTest&) {
             // RAISE(ABORT) undoes only the refused statement and leaves the transaction open, so
             // the rows rewritten before it return to their old state only if the save rolls back.
             // The trigger matches just 坏, so rows 1 to 3 pass and the message names row 4.
             Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON UnitTable WHEN NEW.对方单位 = '坏' "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
         },
         "第4行数据没有保存"},
        {"field names that cannot be read",
         [](BaseDataDlgTest&) { Exec(QStringLiteral("ALTER TABLE UnitTable RENAME COLUMN ID TO Nr")); },
         "无法读取数据表的字段名"},
        {"more grid columns than fields",
         [](BaseDataDlgTest& t) {
             // Three grid columns less the ID column make 2 data columns against the single field
             // 对方单位, which are the two numbers in the expected message.
             t.Grid().SetCols(3, 0);
             t.Grid().SetCellText(2, 1, 0, QStringLiteral("多余"));
         },
         "表格有2列数据，数据表只有1个字段"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_dlg = std::make_unique<CBaseDataDlg>();
        m_dlg->show();
        ASSERT_TRUE(m_dlg->ShowTable(QStringLiteral("对方单位表")));
        Grid().SetCellText(1, 1, 0, QStringLiteral("甲公司改"));
        // The names row and three records fill rows 0 to 3, so the added row is row 4. It has to
        // exist before its cell is set.
        m_dlg->OnAddRow();
        Grid().SetCellText(1, 4, 0, QStringLiteral("坏"));
        const QStringList before = TableRows("UnitTable");
        const QStringList gridBefore = GridRows(Grid());
        c.arrange(*this);
        // The table is read again after arrange, because this is the state the failed save must
        // leave. The earlier copy only serves to show that arrange itself lost no row.
        const QStringList arranged = TableRows("UnitTable");
        MessageLog messages;
        EXPECT_FALSE(m_dlg->OnSave());
        ASSERT_EQ(messages.Texts().size(), 1);
        EXPECT_TRUE(messages.Texts().first().startsWith(QString::fromUtf8(c.messageStart)))
            << messages.Texts().first().toStdString();
        EXPECT_EQ(TableRows("UnitTable"), arranged);
        EXPECT_EQ(arranged.size(), before.size());
        EXPECT_TRUE(m_dlg->IsChanged());
        // This case widens the grid in arrange, after gridBefore was taken, so the two copies
        // cannot match.
        if (QString::fromUtf8(c.what) != "more grid columns than fields") {
            EXPECT_EQ(GridRows(Grid()), gridBefore);
        }
        m_dlg.reset();
        // The cleanup runs after every case: the DROP does nothing without the trigger, and the
        // column is renamed back only when ID is missing. The next pass needs both undone before
        // it opens a new dialog.
        theDatabase.Execute(CSql("DROP TRIGGER IF EXISTS refuse"));
        if (!theDatabase.HasColumn(QStringLiteral("UnitTable"), QStringLiteral("ID")))
            Exec(QStringLiteral("ALTER TABLE UnitTable RENAME COLUMN Nr TO ID"));
    }
}

TEST_F(BaseDataDlgTest, ChoosingAnotherTableAsksAboutChangesAndCancelStays)
{
    struct Case {
        const char* what;
        int answer;
        const char* table;
        const char* stored;  // UnitTable's row 3 afterwards
    };
    const Case cases[] = {
        {"是 saves and switches", IDYES, "DeptTable", "3|改过"},
        {"否 drops and switches", IDNO, "DeptTable", "3|甲公司"},
        {"取消 stays with the change", IDCANCEL, "UnitTable", "3|甲公司"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The 是 case leaves 改过 in the record, so each pass puts the old text back, and does so
        // before the dialog reads the table.
        Exec(QStringLiteral("UPDATE UnitTable SET 对方单位 = '甲公司' WHERE ID = 3"));
        m_dlg = std::make_unique<CBaseDataDlg>();
        m_dlg->show();
        ASSERT_TRUE(m_dlg->ShowTable(QStringLiteral("对方单位表")));
        Grid().SetCellText(1, 1, 0, QStringLiteral("改过"));
        Grid().MoveToCell(1, 2);
        ASSERT_TRUE(m_dlg->IsChanged());
        // The log also supplies the answer to the question, so it must exist before ShowTable
        // asks.
        MessageLog messages(c.answer);
        m_dlg->ShowTable(QStringLiteral("部门表"));
        EXPECT_EQ(messages.Texts(), QStringList{"资料已修改，想保存吗？"});
        EXPECT_EQ(m_dlg->CurrentTable(), QString::fromUtf8(c.table));
        EXPECT_EQ(TableRows("UnitTable").first(), QString::fromUtf8(c.stored));
        // Only 取消 keeps the grid and its unsaved change. After 是 or 否 the grid already shows
        // DeptTable, so there is no edited cell left to compare.
        if (c.answer == IDCANCEL) {
            EXPECT_EQ(Grid().GetCellText(1, 1, 0), "改过");
            EXPECT_TRUE(m_dlg->IsChanged());
        }
    }
}

TEST_F(BaseDataDlgTest, TheCashFlowItemsAndUnknownNamesAreNotShown)
{
    ASSERT_TRUE(m_dlg->ShowTable(QStringLiteral("部门表")));
    MessageLog messages;
    // A refused table must leave the one already shown in place, both its name and its rows.
    EXPECT_FALSE(m_dlg->ShowTable(QStringLiteral("资金性质表")));
    EXPECT_EQ(messages.Texts(),
              QStringList{"资金性质表请到【账务处理】－【报表】－【现金流量表】－【设置项目关联】中修改!"});
    EXPECT_EQ(m_dlg->CurrentTable(), "DeptTable");
    EXPECT_EQ(GridRows(Grid()), (QStringList{"ID|部门名称", "1|财务部"}));
    messages.Clear();
    // The dialog was opened while this entry was still in IndexTable. The refusal therefore shows
    // that ShowTable depends on the table's present content and not only on the names listed at
    // opening.
    Exec(QStringLiteral("DELETE FROM IndexTable WHERE Name = '项目名称表'"));
    EXPECT_FALSE(m_dlg->ShowTable(QStringLiteral("项目名称表")));
    EXPECT_EQ(messages.Texts(), QStringList{"项目名称表不存在"});
    EXPECT_EQ(m_dlg->CurrentTable(), "DeptTable");
}

TEST_F(BaseDataDlgTest, DeletingSelectedRowsDeletesTheirRecordsByIdAfterAsking)
{
    Exec(QStringLiteral("INSERT INTO UnitTable (ID, 对方单位) VALUES (12, '丁公司')"));
    ASSERT_TRUE(m_dlg->ShowTable(QStringLiteral("对方单位表")));
    // The range covers column 1 of rows 2 to 4, which hold IDs 5, 9 and 12. Deleting by row number
    // instead of ID would hit other records.
    Grid().SelectRange(1, 2, 1, 4);
    {
        // The block ends this log, which answers 否, before the one answering 是 is created.
        MessageLog messages(IDNO);
        m_dlg->OnDelete();
        EXPECT_EQ(messages.Texts(), QStringList{"数据删除后不可恢复，确定删除吗？"});
        EXPECT_EQ(RecordDatabase::Count("UnitTable"), 4);
    }
    // A record the database refuses to delete keeps its row.
    Exec(QStringLiteral("CREATE TRIGGER keep9 BEFORE DELETE ON UnitTable WHEN OLD.ID = 9 "
                        "BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    MessageLog messages(IDYES);
    QTest::mouseClick(m_dlg->Button(CBaseDataDlg::IDC_DELETE), Qt::LeftButton);
    // One message is the question and one follows from record 9, which the trigger keeps. Records
    // 5 and 12 still go, so unlike a save, one refused record does not undo the others.
    EXPECT_EQ(messages.Texts().size(), 2);
    EXPECT_EQ(TableRows("UnitTable"), (QStringList{"3|甲公司", "9|丙公司"}));
    EXPECT_EQ(GridRows(Grid()), (QStringList{"ID|对方单位", "3|甲公司", "9|丙公司"}));
}

TEST_F(BaseDataDlgTest, ExitSavesTheShownTableAndAFailedSaveAsksBeforeClosing)
{
    ASSERT_TRUE(m_dlg->ShowTable(QStringLiteral("对方单位表")));
    Grid().SetCellText(1, 3, 0, QStringLiteral("丙公司改"));
    Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON UnitTable WHEN NEW.对方单位 = '丙公司改' "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    {
        MessageLog messages;
        // The answers are used in order: IDOK closes the report of the failed save, then IDNO
        // declines to leave without saving, so the dialog stays open with its change.
        messages.QueueAnswer(IDOK);
        messages.QueueAnswer(IDNO);
        m_dlg->OnExit();
        // value(1) gives an empty string when fewer than two messages came, so a missing question
        // fails the comparison instead of reading past the list.
        EXPECT_EQ(messages.Texts().value(1), "数据没有保存，仍要退出吗？");
        EXPECT_TRUE(m_dlg->isVisible());
    }
    Exec(QStringLiteral("DROP TRIGGER refuse"));
    MessageLog messages;
    // The edit is still in the grid after the refused exit. With the trigger gone the same call
    // saves it and closes without asking anything.
    m_dlg->OnExit();
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_FALSE(m_dlg->isVisible());
    EXPECT_EQ(TableRows("UnitTable"), (QStringList{"3|甲公司", "5|乙公司", "9|丙公司改"}));
}

TEST_F(BaseDataDlgTest, ImportedPartnerNamesAreAddedOnceEach)
{
    ASSERT_TRUE(m_dlg->ShowTable(QStringLiteral("对方单位表")));
    // 乙公司 is in the grid already. 新甲 is new and given twice, and both are added, because a name is
    // compared with those the grid held before the call. The empty name ends the list, so 空行之后 is
    // not reached and the count is 2.
    EXPECT_EQ(BaseData::AppendNames(Grid(), {"乙公司", "新甲", "新甲", "", "空行之后"}), 2);
    // 新甲 now counts as present from the first call, as does 甲公司, which leaves 新乙 and a count of 1.
    EXPECT_EQ(BaseData::AppendNames(Grid(), {"新甲", "甲公司", "新乙"}), 1);
    // Appended rows have an empty ID cell until the save, which then numbers them on from 9 as 10,
    // 11 and 12.
    EXPECT_EQ(GridRows(Grid()),
              (QStringList{"ID|对方单位", "3|甲公司", "5|乙公司", "9|丙公司", "|新甲", "|新甲", "|新乙"}));
    ASSERT_TRUE(m_dlg->OnSave());
    EXPECT_EQ(TableRows("UnitTable"),
              (QStringList{"3|甲公司", "5|乙公司", "9|丙公司", "10|新甲", "11|新甲", "12|新乙"}));
}
