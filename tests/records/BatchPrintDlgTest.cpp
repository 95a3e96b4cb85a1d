// The batch-print window on a real bill view over a real account set's
// database: the rows of the default query, cell edits written to the record
// of the edited cell, rows added and deleted (a refused DELETE keeps its
// row), a row copied into the bill, masked payment passwords, column widths,
// and the view's command with its varnel.dat switch.
#include "records/CBatchPrintDlg.h"

#include "CupsServer.h"
#include "RecordFixtures.h"
#include "controls/CExtMenuBar.h"
#include "controls/CGridToolBar.h"
#include "controls/CGridlet2000.h"
#include "controls/grid/GridView.h"
#include "core/CAppState.h"
#include "core/Paths.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignDate.h"
#include "model/CDesignEdit.h"
#include "model/CDesignPassword.h"
#include "platform/OleDate.h"
#include "platform/Profile.h"
#include "records/BatchPrintCommand.h"
#include "records/CAddRowsDlg.h"
#include "records/CContinuousPrintDlg.h"
#include "records/CImportDatabaseDlg.h"
#include "records/CImportExcelDlg.h"
#include "records/CRowRangeDlg.h"
#include "records/PrintRecord.h"
#include "printing/PrintSequence.h"
#include "core/PrinterSettings.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtEdit.h"
#include "records/CExportDatabaseDlg.h"
#include "records/CSortColumnsDlg.h"
#include "records/RecordTables.h"
#include "records/SavedQueries.h"
#include "view/CChequeView.h"
#include "view/ViewModeRules.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace {

constexpr int kSheet = 0;
// The input mode the window gives to cells that must not be typed into, here the status columns
// and the payment password.
constexpr int kReadOnly = 5;

// Puts a bill with five fields on the view of the base fixture and saves it as a template, so that
// the window can create its tables from it. The helpers read the database directly, which lets the
// tests compare the grid with what is really stored.
class BatchPrintWindow : public FillModeBillTest {
protected:
    void SetUp() override
    {
        // Has to run first, as the parts below are added to the form that the base fixture
        // prepares.
        FillModeBillTest::SetUp();
        m_payee = AddPart<CDesignEdit>(Form(), kKindEdit, QStringLiteral("收款人"));
        // The numeric switch decides the record column's suffix: this text field becomes 收款人_str,
        // and the numeric one below becomes 数量_num. The currency and date fields are found by
        // their plain names.
        m_payee->m_bNumeric = 0;
        m_payee->m_bRecord = 1;
        m_count = AddPart<CDesignEdit>(Form(), kKindEdit, QStringLiteral("数量"));
        m_count->m_bNumeric = 1;
        // Two decimals are what the edit test rounds to (3.456 becomes 3.46) and what the bill
        // shows (2.5 becomes 2.50).
        m_count->m_nDecimals = 2;
        m_count->m_bAmountWords = 0;
        m_count->m_bRecord = 1;
        m_amount = AddPart<CDesignCurrency>(Form(), kKindCurrency, QStringLiteral("金额"));
        m_amount->m_bRecord = 1;
        m_date = AddPart<CDesignDate>(Form(), kKindDate, QStringLiteral("出票日期"));
        m_date->m_bRecord = 1;
        AddPart(Form(), kKindPassword, QStringLiteral("支付密码"));
        // Saved after the last part, because the window works from the template at Path(). A later
        // change to the form needs another save, as the printing test does.
        SaveNewBill(m_doc, Path());
    }

    QString Path() const { return m_db.TemplatePath(QStringLiteral("转账支票")); }

    // A window set up on the bill, as the command opens it.
    std::unique_ptr<CBatchPrintDlg> Open()
    {
        // OnInitDialog is called by hand after the path is set, since it reads the path to create
        // missing tables and load the rows. Nothing is shown modally. Tests call Open once to
        // create the tables, insert records, and then open a second window that loads them.
        auto dlg = std::make_unique<CBatchPrintDlg>(m_view.get());
        dlg->m_strTemplatePath = Path();
        dlg->OnInitDialog();
        return dlg;
    }
    QString Table() const { return GetRecordTableName(Path()); }
    QString Column(const QString& field) const
    {
        // Turns an outer field name into the table's column name. The result is put into SQL text,
        // where a name cannot be bound, so it is checked to be a proper record column first.
        const QString column = GetFieldInnerName(GetFieldMapTableName(Table()), field);
        EXPECT_TRUE(IsRecordColumnName(column)) << field.toStdString();
        return column;
    }
    // A stored record; its ID.
    int Insert(const QString& payee, double count, const QString& printed = QStringLiteral("否"),
               const QString& password = QStringLiteral("123456"))
    {
        EXPECT_EQ(theDatabase.Execute(CSql(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (?, ?, ?, ?)")
                                               .arg(Table(), Column("收款人_str"), Column("数量_num"),
                                                    Column("已打印"), Column("支付密码")),
                                           {payee, count, printed, password})),
                  0);
        // A new record gets the highest ID, so the maximum read straight after the insert is the
        // record just added.
        return theDatabase.QueryValue("SELECT MAX(ID) FROM " + Table()).toInt();
    }
    QVariant Stored(int id, const QString& field) const
    {
        // A deleted or unknown ID gives the text "<no row>", which keeps it apart from a record
        // whose field is NULL.
        const auto rows = RecordDatabase::Rows(
            QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(Column(field), Table()), {id});
        return rows.empty() ? QVariant(QStringLiteral("<no row>")) : rows[0][0];
    }
    static int GridColumn(const CGridlet2000& grid, const QString& heading)
    {
        // Starts at 1 because column 0 holds the row labels. The headings are compared without
        // their _str or _num suffix, which sits in the tag. A heading that is not found fails the
        // test but does not stop it, and gives -1.
        for (int c = 1; c < grid.GetCols(kSheet); ++c)
            if (grid.GetCellText(c, 0, kSheet) == heading)
                return c;
        ADD_FAILURE() << "no column " << heading.toStdString();
        return -1;
    }
    static QStringList Labels(const CGridlet2000& grid)
    {
        // The ID of each row's record is the tag of its label cell, so the list shows which
        // records are in the grid and in what order.
        QStringList ids;
        for (int r = 1; r < grid.GetRows(kSheet); ++r)
            ids << grid.GetCellTag(0, r, kSheet);
        return ids;
    }

    CDesignEdit* m_payee = nullptr;
    CDesignEdit* m_count = nullptr;
    CDesignCurrency* m_amount = nullptr;
    CDesignDate* m_date = nullptr;
};

// ---- loading --------------------------------------------------------------------------------

TEST_F(BatchPrintWindow, FirstOpeningCreatesTheTablesAndShowsTheHeadingsWithTheirHiddenSuffix)
{
    // Makes sure that the bill has no registration yet, so the tables found after Open were made
    // by the opening itself.
    ASSERT_EQ(IsTemplateRegistered(QStringLiteral("转账支票")), 0);
    auto dlg = Open();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("批量套打－转账支票"));
    ASSERT_FALSE(Table().isEmpty());
    const CGridlet2000& grid = dlg->Grid();
    EXPECT_EQ(grid.GetRows(kSheet), 1);  // the heading only
    ASSERT_EQ(grid.GetCols(kSheet), dlg->Columns().Count() + 1);
    // The shown heading and its hidden tag together give the outer name, for example 收款人 + _str =
    // 收款人_str. Grid columns count from 1 and outerNames from 0, hence c - 1.
    for (int c = 1; c < grid.GetCols(kSheet); ++c)
        EXPECT_EQ(grid.GetCellText(c, 0, kSheet) + grid.GetCellTag(c, 0, kSheet), dlg->Columns().outerNames[c - 1]);
    const int payee = GridColumn(grid, QStringLiteral("收款人"));
    const int count = GridColumn(grid, QStringLiteral("数量"));
    ASSERT_GT(payee, 0);
    ASSERT_GT(count, 0);
    EXPECT_EQ(grid.GetCellTag(payee, 0, kSheet), QStringLiteral("_str"));
    EXPECT_EQ(grid.GetCellTag(count, 0, kSheet), QStringLiteral("_num"));
    EXPECT_TRUE(grid.GetCellTag(GridColumn(grid, QStringLiteral("已打印")), 0, kSheet).isEmpty());
}

TEST_F(BatchPrintWindow, ShowsTheUnprintedRowsByIdWithLockedStatusCellsAndMaskedPasswords)
{
    Open();  // creates the tables
    const int a = Insert(QStringLiteral("甲公司"), 1);
    // Printed already, so the default query leaves it out; its ID is not kept because no row is
    // expected for it.
    Insert(QStringLiteral("已印公司"), 2, QStringLiteral("是"));
    const int c = Insert(QStringLiteral("丙公司"), 3);
    auto dlg = Open();
    const CGridlet2000& grid = dlg->Grid();
    ASSERT_EQ(Labels(grid), (QStringList{QString::number(a), QString::number(c)}));
    const int payee = GridColumn(grid, QStringLiteral("收款人"));
    EXPECT_EQ(grid.GetCellText(payee, 1, kSheet), QStringLiteral("甲公司"));
    EXPECT_EQ(grid.GetCellText(payee, 2, kSheet), QStringLiteral("丙公司"));
    // The program maintains these five columns itself, so they are locked in every row, while an
    // ordinary field such as 收款人 stays open.
    for (const char* status : {"已打印", "已作废", "已记账", "保存日期", "打印日期"}) {
        const int col = GridColumn(grid, QString::fromUtf8(status));
        for (int r = 1; r <= 2; ++r)
            EXPECT_EQ(grid.GetCellInputMode(col, r, kSheet), kReadOnly) << status;
    }
    EXPECT_NE(grid.GetCellInputMode(payee, 1, kSheet), kReadOnly);
    // The password stays for printing, but is neither shown nor editable.
    const int password = GridColumn(grid, QStringLiteral("支付密码"));
    EXPECT_EQ(grid.GetCellText(password, 1, kSheet), QStringLiteral("123456"));
    // The cell's text remains the real password and just its display is masked. Code that reads
    // the grid for another use must therefore choose between the two deliberately, as the exports
    // do.
    EXPECT_EQ(grid.GetCellDisplayText(password, 1, kSheet), QStringLiteral("******"));
    EXPECT_EQ(grid.GetCellInputMode(password, 1, kSheet), kReadOnly);
}

// ---- cell edits -----------------------------------------------------------------------------

TEST_F(BatchPrintWindow, AnEditIsStoredInTheEditedCellsRecordAndColumnWhereverTheSelectionIs)
{
    Open();
    const int a = Insert(QStringLiteral("甲公司"), 1);
    const int b = Insert(QStringLiteral("乙公司"), 2);
    auto dlg = Open();
    CGridlet2000& grid = dlg->Grid();
    const int payee = GridColumn(grid, QStringLiteral("收款人"));
    const int count = GridColumn(grid, QStringLiteral("数量"));
    const int date = GridColumn(grid, QStringLiteral("出票日期"));
    // Each case names the cell that is edited, the record and field that should receive the value,
    // and the stored form. A date typed to the minute is stored with seconds, 14:30 as 14:30:00,
    // and text with a quote arrives unchanged.
    const struct {
        const char* what;
        int col;
        int row;
        QString typed;
        int id;
        const char* field;
        QVariant stored;
    } cases[] = {
        {"text", payee, 2, QStringLiteral("乙'公司; DROP TABLE x"), b, "收款人_str", QStringLiteral("乙'公司; DROP TABLE x")},
        {"number with the field's decimals", count, 1, QStringLiteral("3.456"), a, "数量_num", 3.46},
        {"date and time", date, 2, QStringLiteral("2024-03-05 14:30"), b, "出票日期", QStringLiteral("2024-03-05 14:30:00")},
    };
    for (const auto& c : cases) {
        // The current cell has moved on, as after Enter or a click elsewhere.
        grid.SelectRange(payee, 1, payee, 1);
        // The current cell is put in the other row: row 1 for an edit in row 2, and the reverse.
        // An edit that took its record from the current cell would be written to the wrong one.
        grid.MoveToCell(1, c.row == 1 ? 2 : 1);
        EXPECT_TRUE(grid.View()->CommitEdit(c.col, c.row, c.typed)) << c.what;
        EXPECT_EQ(Stored(c.id, QString::fromUtf8(c.field)), c.stored) << c.what;
    }
    // The fields that no case edited still hold their inserted values, so nothing spilled into the
    // neighbouring record.
    EXPECT_EQ(Stored(a, "收款人_str"), QStringLiteral("甲公司"));
    EXPECT_EQ(Stored(b, "数量_num").toDouble(), 2.0);
}

TEST_F(BatchPrintWindow, ARefusedEditKeepsTheStoredValueInTheGrid)
{
    Open();
    const int a = Insert(QStringLiteral("甲公司"), 1);
    auto dlg = Open();
    CGridlet2000& grid = dlg->Grid();
    const int payee = GridColumn(grid, QStringLiteral("收款人"));
    const int count = GridColumn(grid, QStringLiteral("数量"));
    // Created before the first refused edit so that it catches both messages; the counts below are
    // running totals.
    MessageLog messages;
    // No number: told, nothing stored, the cell as before.
    EXPECT_FALSE(grid.View()->CommitEdit(count, 1, QStringLiteral("三")));
    EXPECT_EQ(grid.GetCellNumber(count, 1, kSheet), 1.0);
    // The grid and the record are checked separately, since a refused edit must leave both at the
    // old value.
    EXPECT_EQ(Stored(a, "数量_num").toDouble(), 1.0);
    ASSERT_EQ(messages.Texts().size(), 1);
    // The database refuses the update: the grid keeps what the record holds.
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("CREATE TRIGGER lock BEFORE UPDATE ON %1 "
                                                      "BEGIN SELECT RAISE(ABORT, 'locked'); END")
                                           .arg(Table()))),
              0);
    // CommitEdit returns false when the UPDATE fails, and the cell keeps the old text. Otherwise
    // the grid would show a value that no record holds.
    EXPECT_FALSE(grid.View()->CommitEdit(payee, 1, QStringLiteral("乙公司")));
    EXPECT_EQ(grid.GetCellText(payee, 1, kSheet), QStringLiteral("甲公司"));
    EXPECT_EQ(messages.Texts().size(), 2);
    // A heading is no data.
    EXPECT_FALSE(grid.View()->CommitEdit(payee, 0, QStringLiteral("付款人")));
    EXPECT_EQ(grid.GetCellText(payee, 0, kSheet), QStringLiteral("收款人"));
}

TEST_F(BatchPrintWindow, ANewSortOrderReloadsTheRowsUnderTheSameHeading)
{
    Open();
    // The counts 1, 3 and 2 put the rows in neither ID order nor its reverse when sorted
    // downwards, so the expected b, c, a can come from the new sort alone.
    const int a = Insert(QStringLiteral("甲公司"), 1);
    const int b = Insert(QStringLiteral("乙公司"), 3);
    const int c = Insert(QStringLiteral("丙公司"), 2);
    auto dlg = Open();
    const int columns = dlg->Grid().GetCols(kSheet);
    // Acts as the user in the sort dialog, picking the first sort column and its rule by their
    // shown names. OnOK saves the order that the window then reloads with.
    ModalLog modals([](QDialog& d) {
        auto* sort = qobject_cast<CSortColumnsDlg*>(&d);
        if (!sort)
            return int(IDCANCEL);
        sort->OnInitDialog();
        sort->ColumnList(0)->setCurrentText(QStringLiteral("数量"));
        sort->RuleList(0)->setCurrentText(QStringLiteral("降序"));
        sort->OnOK();
        return sort->result();
    });
    dlg->OnSortOrder();
    EXPECT_EQ(modals.Dialogs(), QStringList{"CSortColumnsDlg"});
    EXPECT_EQ(Labels(dlg->Grid()), (QStringList{QString::number(b), QString::number(c), QString::number(a)}));
    // Reloading must not append the columns again, and it has to lock the status cells anew, as
    // the next check shows.
    EXPECT_EQ(dlg->Grid().GetCols(kSheet), columns);
    EXPECT_EQ(dlg->Grid().GetCellInputMode(GridColumn(dlg->Grid(), QStringLiteral("已打印")), 1, kSheet), kReadOnly);
}

// ---- rows -----------------------------------------------------------------------------------

TEST_F(BatchPrintWindow, AddedRowsAreUnprintedRecordsSavedNowWithLockedStatusCells)
{
    Open();
    const int a = Insert(QStringLiteral("甲公司"), 1);
    const int b = Insert(QStringLiteral("乙公司"), 2);
    auto dlg = Open();
    CGridlet2000& grid = dlg->Grid();
    // Stored times have whole seconds, so a row saved at 10:00:00.9 reads 10:00:00, earlier than
    // the clock just before. Two seconds of slack absorb that.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    // Inserts three rows from row 2 on: the first record stays in row 1, the second moves from row
    // 2 to row 5, and the heading makes 6 rows in all.
    dlg->AddRows(2, 3);
    ASSERT_EQ(grid.GetRows(kSheet), 6);
    EXPECT_EQ(grid.GetCellTag(0, 1, kSheet), QString::number(a));
    EXPECT_EQ(grid.GetCellTag(0, 5, kSheet), QString::number(b));
    const int printed = GridColumn(grid, QStringLiteral("已打印"));
    for (int r = 2; r <= 4; ++r) {
        const int id = grid.GetCellTag(0, r, kSheet).toInt();
        // The new records get higher IDs than b although they stand above it, so grid position and
        // ID order differ until the next load.
        ASSERT_GT(id, b) << r;
        EXPECT_EQ(grid.GetCellText(printed, r, kSheet), QStringLiteral("否"));
        EXPECT_EQ(Stored(id, "已打印"), QStringLiteral("否"));
        const QDateTime saved = QDateTime::fromString(Stored(id, "保存日期").toString(), "yyyy-MM-dd HH:mm:ss");
        EXPECT_GE(saved, before) << r;
        EXPECT_EQ(grid.GetCellInputMode(printed, r, kSheet), kReadOnly);
        EXPECT_EQ(grid.GetCellInputMode(GridColumn(grid, QStringLiteral("保存日期")), r, kSheet), kReadOnly);
    }
    EXPECT_EQ(RecordDatabase::Count(Table()), 5);
    // An added row takes edits like any other.
    EXPECT_TRUE(grid.View()->CommitEdit(GridColumn(grid, QStringLiteral("收款人")), 3, QStringLiteral("丁公司")));
    EXPECT_EQ(Stored(grid.GetCellTag(0, 3, kSheet).toInt(), "收款人_str"), QStringLiteral("丁公司"));
}

TEST_F(BatchPrintWindow, DeletingAsksWithTheRowsAndCancelKeepsEverything)
{
    Open();
    for (int i = 1; i <= 5; ++i)
        Insert(QStringLiteral("公司%1").arg(i), i);
    auto dlg = Open();
    CGridlet2000& grid = dlg->Grid();
    const QStringList before = Labels(grid);
    // Columns 1 to 2 of rows 3 to 5. Whole records are deleted whatever columns are selected, so
    // the question names the rows.
    grid.SelectRange(1, 3, 2, 5);
    MessageLog cancel(IDCANCEL);
    dlg->OnDeleteRows();
    ASSERT_EQ(cancel.Messages().size(), 1);
    EXPECT_EQ(cancel.Messages()[0].text, QStringLiteral("您正准备删除第3到第5条记录\n如果删除的话将无法恢复，确实要删除吗？"));
    EXPECT_EQ(cancel.Messages()[0].caption, QStringLiteral("删除记录"));
    // Cancel has to leave both sides alone: the same IDs in the grid and five records in the
    // table.
    EXPECT_EQ(Labels(grid), before);
    EXPECT_EQ(RecordDatabase::Count(Table()), 5);
}

TEST_F(BatchPrintWindow, OnlyRowsWhoseRecordWasDeletedLeaveTheGrid)
{
    Open();
    QList<int> ids;
    for (int i = 1; i <= 5; ++i)
        ids << Insert(QStringLiteral("公司%1").arg(i), i);
    // The database refuses to delete the fourth record.
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON %1 WHEN OLD.ID = %2 "
                                                      "BEGIN SELECT RAISE(ABORT, 'kept'); END")
                                           .arg(Table())
                                           .arg(ids[3]))),
              0);
    auto dlg = Open();
    CGridlet2000& grid = dlg->Grid();
    // A selection from the heading row on never takes the heading.
    grid.SelectRange(1, 0, 2, 5);
    MessageLog messages(IDOK);
    dlg->OnDeleteRows();
    // The first message is the question, the second the report on the refused row. It names row 4,
    // the number the user saw before the other rows left the grid.
    ASSERT_EQ(messages.Messages().size(), 2);
    EXPECT_TRUE(messages.Messages()[0].text.startsWith(QStringLiteral("您正准备删除第1到第5条记录")));
    EXPECT_TRUE(messages.Messages()[1].text.contains(QStringLiteral("第4行的记录未能删除"))) << messages.Messages()[1].text.toStdString();
    // The kept record's row stays with its ID while the rows around it go, so grid and table still
    // agree after a partial failure.
    EXPECT_EQ(Labels(grid), QStringList{QString::number(ids[3])});
    EXPECT_EQ(grid.GetCellText(GridColumn(grid, QStringLiteral("收款人")), 0, kSheet), QStringLiteral("收款人"));
    EXPECT_EQ(RecordDatabase::Column("SELECT ID FROM " + Table()), QStringList{QString::number(ids[3])});
}

TEST_F(BatchPrintWindow, ImportedRowsAreStoredUnprintedWithTheirStatusWordsCleanedUp)
{
    Open();
    const int a = Insert(QStringLiteral("甲公司"), 1);
    auto dlg = Open();
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("UPDATE %1 SET %2 = '2020-01-02 03:04:05' WHERE ID = ?")
                                           .arg(Table(), Column("保存日期")),
                                       {a})),
              0);
    CGridlet2000& grid = dlg->Grid();
    const int payee = GridColumn(grid, QStringLiteral("收款人"));
    const int voided = GridColumn(grid, QStringLiteral("已作废"));
    const int posted = GridColumn(grid, QStringLiteral("已记账"));
    // What an appending import wrote: two rows below the stored one.
    grid.SetRows(4, kSheet);
    const struct {
        const char* payee;
        const char* voided;
        const char* posted;
    } imported[] = {{"乙公司", "是", "x"}, {"丙公司", "", "是"}};
    for (int i = 0; i < 2; ++i) {
        grid.SetCellText(payee, 2 + i, kSheet, QString::fromUtf8(imported[i].payee));
        grid.SetCellText(voided, 2 + i, kSheet, QString::fromUtf8(imported[i].voided));
        grid.SetCellText(posted, 2 + i, kSheet, QString::fromUtf8(imported[i].posted));
    }
    const QDate today = QDate::currentDate();
    // The first argument lists the grid columns that the import filled, then come the first and
    // last row. The fourth is false for appended rows and true, further down, for overwritten
    // ones.
    dlg->StoreImportedRows({std::int16_t(payee), std::int16_t(voided), std::int16_t(posted)}, 2, 3, false, true);
    const struct {
        int row;
        const char* payee;
        const char* voided;
        const char* posted;
    } stored[] = {{2, "乙公司", "是", "否"}, {3, "丙公司", "否", "是"}};
    // A status other than "是" becomes "否", both for the stray "x" and for the empty cell. 已打印 was
    // not among the imported columns and is set to "否" as well.
    for (const auto& s : stored) {
        const int id = grid.GetCellTag(0, s.row, kSheet).toInt();
        ASSERT_GT(id, a) << s.row;
        EXPECT_EQ(Stored(id, "收款人_str"), QString::fromUtf8(s.payee));
        EXPECT_EQ(Stored(id, "已打印"), QStringLiteral("否"));
        EXPECT_EQ(Stored(id, "已作废"), QString::fromUtf8(s.voided));
        EXPECT_EQ(Stored(id, "已记账"), QString::fromUtf8(s.posted));
        EXPECT_EQ(Stored(id, "保存日期").toString().left(10), today.toString(Qt::ISODate));
        EXPECT_EQ(grid.GetCellInputMode(voided, s.row, kSheet), kReadOnly);
    }
    // Overwriting the first row keeps its save date.
    grid.SetCellText(payee, 1, kSheet, QStringLiteral("丁公司"));
    // Row 1 has a record, so that record is updated and none is added: the total remains 3. The
    // old date of 2020 set above makes a refreshed save date show at once.
    dlg->StoreImportedRows({std::int16_t(payee)}, 1, 1, true, true);
    EXPECT_EQ(Stored(a, "收款人_str"), QStringLiteral("丁公司"));
    EXPECT_EQ(Stored(a, "保存日期"), QStringLiteral("2020-01-02 03:04:05"));
    EXPECT_EQ(RecordDatabase::Count(Table()), 3);
}

// ---- into the bill --------------------------------------------------------------------------

TEST_F(BatchPrintWindow, ARowLabelDoubleClickCopiesTheRowIntoTheBillAndCloses)
{
    Open();
    Insert(QStringLiteral("甲公司"), 1);
    const int b = Insert(QStringLiteral("乙公司"), 2.5);
    const QDateTime drawn(QDate(2024, 5, 6), QTime(0, 0));
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE ID = ?")
                                           .arg(Table(), Column("金额"), Column("出票日期")),
                                       {1234.5, drawn.toString("yyyy-MM-dd HH:mm:ss"), b})),
              0);
    auto dlg = Open();
    // A data cell is no row label.
    dlg->OnRowDblClick(1, 2);
    // An untouched payee field shows that a double click on a data cell copies nothing.
    EXPECT_EQ(m_payee->GetText(), QString());
    // Clears the result first, so that IDOK afterwards can come from the double click on the row
    // label alone.
    dlg->setResult(0);
    dlg->OnRowDblClick(0, 2);
    EXPECT_EQ(dlg->result(), IDOK);
    EXPECT_EQ(m_payee->GetText(), QStringLiteral("乙公司"));
    // Each field formats the value in its own way: 2.5 becomes "2.50" with the field's two
    // decimals, and the amount takes its digits from GetFieldDigitNum.
    EXPECT_EQ(m_count->GetText(), QStringLiteral("2.50"));
    EXPECT_EQ(m_amount->GetText(), QString::asprintf("%.*f", GetFieldDigitNum(*m_amount), 1234.5));
    EXPECT_EQ(m_date->GetDate().date(), drawn.date());
    // The record itself is not changed.
    EXPECT_EQ(Stored(b, "已打印"), QStringLiteral("否"));
}

// ---- closing --------------------------------------------------------------------------------

TEST_F(BatchPrintWindow, CloseStoresTheColumnWidthsEscAndTheCaptionDoNot)
{
    auto dlg = Open();
    CGridlet2000& grid = dlg->Grid();
    const int payee = GridColumn(grid, QStringLiteral("收款人"));
    grid.SetColWidth(1, 123, payee, kSheet);
    // Read back from the grid instead of comparing with 123, so the test does not depend on how
    // the grid converts or rounds a width.
    const int stored = grid.GetColWidth(1, payee, kSheet);
    dlg->show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the window's visibility can be checked at
    // once. Esc must not close it.
    QCoreApplication::sendEvent(dlg.get(), &esc);
    EXPECT_TRUE(dlg->isVisible());
    dlg->close();  // the caption's close button
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), IDCANCEL);
    // A new window takes its widths from the database, so a different width here means that
    // closing by the caption stored nothing.
    EXPECT_NE(Open()->Grid().GetColWidth(1, payee, kSheet), stored);

    // The same window is shown again and its grid still has the changed width. OnCloseWindow gives
    // IDCANCEL just as the caption did, so the result cannot tell the two apart; the stored width
    // does.
    dlg->show();
    dlg->OnCloseWindow();
    EXPECT_EQ(dlg->result(), IDCANCEL);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(Open()->Grid().GetColWidth(1, payee, kSheet), stored);
}

// ---- exports --------------------------------------------------------------------------------

TEST_F(BatchPrintWindow, PaymentPasswordsNeverLeaveThroughAnExport)
{
    Open();
    // A password unlike the default of the other tests, so that finding it in the exported file
    // can have one cause.
    Insert(QStringLiteral("甲公司"), 1, QStringLiteral("否"), QStringLiteral("987654"));
    auto dlg = Open();
    QTemporaryDir dir;
    const QString file = dir.filePath("batch.xlsx");
    {
        // The inner block ends this dialog log before a second one is set up for the database
        // export.
        ModalLog modals([&](QDialog& d) {
            auto* chooser = qobject_cast<QFileDialog*>(&d);
            if (!chooser)
                return int(IDCANCEL);
            chooser->selectFile(file);
            return int(IDOK);
        });
        dlg->OnExportExcel();
    }
    CGridlet2000 read;
    ASSERT_EQ(read.ImportExcelFile(file), 1) << read.LastFileError().toStdString();
    // Without this flag the loop would also pass on an empty file or one without the password
    // column. The mask has to be found for the missing password to mean anything.
    bool sawMask = false;
    for (int c = 0; c < read.GetCols(kSheet); ++c)
        for (int r = 0; r < read.GetRows(kSheet); ++r) {
            EXPECT_FALSE(read.GetCellText(c, r, kSheet).contains(QStringLiteral("987654")));
            sawMask = sawMask || read.GetCellText(c, r, kSheet) == QStringLiteral("******");
        }
    EXPECT_TRUE(sawMask);
    // The export must not write its mask into the grid, which still needs the real password for
    // printing.
    EXPECT_EQ(dlg->Grid().GetCellText(GridColumn(dlg->Grid(), QStringLiteral("支付密码")), 1, kSheet),
              QStringLiteral("987654"));

    QStringList offered;
    ModalLog modals([&](QDialog& d) {
        // The columns on offer are noted and the dialog is then cancelled, as the list is all that
        // matters. The Excel export masks the password, while here the field is not offered at
        // all.
        if (auto* exportDlg = qobject_cast<CExportDatabaseDlg*>(&d))
            offered = exportDlg->Model().Available();
        return int(IDCANCEL);
    });
    dlg->OnExportDatabase();
    EXPECT_TRUE(offered.contains(QStringLiteral("收款人")));
    EXPECT_FALSE(offered.contains(QStringLiteral("支付密码")));
}

// ---- the command ------------------------------------------------------------------------------

TEST_F(BatchPrintWindow, TheCommandOpensTheWindowOnTheOpenBillUnlessVarnelBarsTheUser)
{
    // The user's name is the section of varnel.dat that the command looks in.
    AppState().m_strUserName = QStringLiteral("张三");
    const QString varnel = GetAppFolder() + QStringLiteral("/varnel.dat");
    const struct {
        const char* what;
        const char* value;  // null: no key
        bool opens;
    } cases[] = {
        {"no switch", nullptr, true},
        {"switched off", "0", true},
        {"barred", "1", false},
    };
    // The cases share one varnel.dat and build on each other. The case without a key must stay
    // first, because a value written by an earlier case would still be there.
    for (const auto& c : cases) {
        if (c.value) {
            ASSERT_TRUE(Profile::WriteString(varnel, QStringLiteral("张三"), QStringLiteral("BatchPrint"),
                                             QString::fromUtf8(c.value)));
        }
        QString caption;
        MessageLog messages;
        ModalLog modals([&](QDialog& d) {
            caption = d.windowTitle();
            return int(IDCANCEL);
        });
        // Runs the view's command itself, so the permission check comes before any window: a
        // barred user gets the warning and no dialog.
        OnBatchPrint(*m_view);
        if (c.opens) {
            EXPECT_EQ(modals.Dialogs(), QStringList{"CBatchPrintDlg"}) << c.what;
            EXPECT_EQ(caption, QStringLiteral("批量套打－转账支票")) << c.what;
            EXPECT_TRUE(messages.Messages().isEmpty()) << c.what;
        } else {
            EXPECT_TRUE(modals.Dialogs().isEmpty()) << c.what;
            ASSERT_EQ(messages.Messages().size(), 1) << c.what;
            EXPECT_EQ(messages.Messages()[0].text, QStringLiteral("对不起，您没有使用批量打印的权限。"));
            EXPECT_EQ(messages.Messages()[0].caption, QStringLiteral("提示"));
            EXPECT_EQ(messages.Messages()[0].flags, unsigned(MB_ICONWARNING));
        }
    }
    // Another user's switch is not this user's.
    AppState().m_strUserName = QStringLiteral("李四");
    ModalLog modals;
    OnBatchPrint(*m_view);
    EXPECT_EQ(modals.Dialogs(), QStringList{"CBatchPrintDlg"});
}

// ---- the wired dialogs ----------------------------------------------------------------------

TEST_F(BatchPrintWindow, AddRowsProposesTheRowBelowTheSelectionAndAddsWhatTheDialogSays)
{
    Open();
    for (int i = 1; i <= 5; ++i)
        Insert(QStringLiteral("公司%1").arg(i), i);
    auto dlg = Open();
    // With row 5 selected the dialog must propose row 6, directly below.
    dlg->Grid().SelectRange(1, 5, 1, 5);
    int proposed = 0;
    {
        ModalLog modals([&](QDialog& d) {
            auto* add = qobject_cast<CAddRowsDlg*>(&d);
            if (!add)
                return int(IDCANCEL);
            // Notes the proposal before replacing it with other values, so the test also shows
            // that the dialog's final values are used and not the proposal.
            proposed = add->StartRow();
            add->SetStartRow(2);
            add->SetRowCount(3);
            return int(IDOK);
        });
        dlg->OnAddRows();
    }
    EXPECT_EQ(proposed, 6);
    // The heading, the five records there before and the three added. The table has 8 because it
    // has no heading.
    EXPECT_EQ(dlg->Grid().GetRows(kSheet), 9);
    EXPECT_EQ(RecordDatabase::Count(Table()), 8);
    // Cancel adds nothing; with the heading alone the proposal is row 1.
    ModalLog cancel([&](QDialog& d) {
        if (auto* add = qobject_cast<CAddRowsDlg*>(&d))
            proposed = add->StartRow();
        return int(IDCANCEL);
    });
    ASSERT_EQ(theDatabase.Execute(CSql("DELETE FROM " + Table())), 0);
    // A new window is needed, since the first still shows the rows that were deleted behind its
    // back.
    auto empty = Open();
    empty->OnAddRows();
    EXPECT_EQ(proposed, 1);
    EXPECT_EQ(empty->Grid().GetRows(kSheet), 1);
    EXPECT_EQ(RecordDatabase::Count(Table()), 0);
}

TEST_F(BatchPrintWindow, ThreeRowsPrintAsOneJobOnlyAfterOkAndLeaveTheUnprintedRows)
{
    REQUIRE_CUPS(server);
    const QString queue = QString::fromLatin1(CupsServer::kPostScriptQueue);
    const QString model = QString::fromLatin1(CupsServer::kPostScriptModel);
    // The printer settings are filed under the printer's model, while the form and the job counts
    // go by the queue's name.
    ASSERT_TRUE(Profile::WriteString(PrinterIniPath(), model, kKeyBox, QStringLiteral("0")));
    ASSERT_TRUE(Profile::WriteString(PrinterIniPath(), model, kKeyPaper, QStringLiteral("256")));
    Form().m_strPrinterName = queue;
    // The form changed after SetUp saved it, so the template is written again for the window to
    // find the printer.
    SaveNewBill(m_doc, Path());
    // Marking a record as printed is a step that the print sequence calls from outside. It is set
    // for the whole program, which is why the test empties it at the end.
    PrintSequence::SetMarkPrintedStep([](CChequeView& view, int id) { UpdateCheque2DB(view, id); });
    Open();
    QList<int> ids;
    for (int i = 1; i <= 4; ++i)
        ids << Insert(QStringLiteral("PAYEE%1").arg(i), i);
    auto dlg = Open();
    // Rows 0 to 3 are selected; the heading drops out and the dialog offers 1-3.
    dlg->Grid().SelectRange(1, 0, 2, 3);  // from the heading on
    ASSERT_TRUE(server->ClearOutput(queue));
    // Taken before printing, so that exactly one more completed job proves that the three rows
    // went out together and not as three jobs.
    const int jobs = server->CompletedJobs(queue);
    QString offered;
    // The handler holds this variable by reference, so changing it between the two calls turns the
    // same handler from Cancel to OK.
    int answer = IDCANCEL;
    ModalLog modals([&](QDialog& d) {
        if (auto* range = qobject_cast<CRowRangeDlg*>(&d))
            offered = QStringLiteral("%1-%2").arg(range->FirstRow()).arg(range->LastRow());
        return answer;
    });
    MessageLog messages;
    dlg->OnPrintRows();  // 取消
    EXPECT_EQ(offered, QStringLiteral("1-3"));
    EXPECT_EQ(Labels(dlg->Grid()).size(), 4);
    EXPECT_EQ(RecordDatabase::Column("SELECT COUNT(*) FROM " + Table() + " WHERE " + Column("已打印") + " = '是'"),
              QStringList{"0"});

    answer = IDOK;
    dlg->OnPrintRows();
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
    const QByteArray out = server->WaitForOutput(queue);
    EXPECT_EQ(server->CompletedJobs(queue), jobs + 1);
    // PostScript output has a %%Page: comment at the start of each page, so three mean one page
    // for each row in the single job.
    EXPECT_EQ(out.count("%%Page:"), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Stored(ids[i], "已打印"), QStringLiteral("是")) << i;
    EXPECT_EQ(Stored(ids[3], "已打印"), QStringLiteral("否"));
    // The reload shows what is left to print.
    EXPECT_EQ(Labels(dlg->Grid()), QStringList{QString::number(ids[3])});
    PrintSequence::SetMarkPrintedStep({});
}

TEST_F(BatchPrintWindow, ContinuousPrintGetsTheGridAndTheSelectedRows)
{
    Open();
    for (int i = 1; i <= 3; ++i)
        Insert(QStringLiteral("公司%1").arg(i), i);
    auto dlg = Open();
    dlg->Grid().SelectRange(1, 2, 1, 3);
    QString rows;
    ModalLog modals([&](QDialog& d) {
        // The continuous-print dialog receives the selected rows in its members before it opens,
        // so the handler can read them without initialising it.
        if (auto* cont = qobject_cast<CContinuousPrintDlg*>(&d))
            rows = QStringLiteral("%1-%2").arg(cont->m_nFirstRow).arg(cont->m_nLastRow);
        return int(IDCANCEL);
    });
    dlg->OnContinuousPrint();
    EXPECT_EQ(modals.Dialogs(), QStringList{"CContinuousPrintDlg"});
    EXPECT_EQ(rows, QStringLiteral("2-3"));
    // The dialog was cancelled, so no row is printed and all three stay.
    EXPECT_EQ(Labels(dlg->Grid()).size(), 3);
}

TEST_F(BatchPrintWindow, AnExcelImportAddsUnprintedRecords)
{
    Open();
    Insert(QStringLiteral("甲公司"), 1);
    auto dlg = Open();
    QTemporaryDir dir;
    // The workbook is written by the test itself: a heading in the first row, then two payees, so
    // its rows 2 and 3 are the data.
    const QString book = dir.filePath("付款.xlsx");
    lxw_workbook* workbook = workbook_new(QFile::encodeName(book).constData());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Sheet1");
    worksheet_write_string(sheet, 0, 0, "单位", nullptr);
    worksheet_write_string(sheet, 1, 0, "乙公司", nullptr);
    worksheet_write_string(sheet, 2, 0, "丙公司", nullptr);
    ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
    const int payee = GridColumn(dlg->Grid(), QStringLiteral("收款人"));
    // Serves both dialogs of the import by their type, so it does not matter which opens first.
    // The import dialog maps the workbook's first column to the payee column of the grid.
    ModalLog modals([&](QDialog& d) -> int {
        if (auto* range = qobject_cast<CRowRangeDlg*>(&d)) {
            // The workbook's first row is its heading.
            range->FirstEdit().setText("2");
            range->LastEdit().setText("3");
            range->OnOK();
            return d.result();
        }
        if (auto* import = qobject_cast<CImportExcelDlg*>(&d)) {
            import->OnInitDialog();
            EXPECT_TRUE(import->OpenSource(book));
            import->OnHeadingClick(1);
            import->OnMapChanged(payee);
            import->OnOK();
            return d.result();
        }
        return IDCANCEL;
    });
    dlg->OnImportExcel();
    // The heading, the stored record and the two imported rows; the workbook's own heading must
    // not arrive as a record.
    ASSERT_EQ(dlg->Grid().GetRows(kSheet), 4);
    EXPECT_EQ(RecordDatabase::Column(QStringLiteral("SELECT %1 || '/' || %2 FROM %3 ORDER BY ID")
                                         .arg(Column("收款人_str"), Column("已打印"), Table())),
              (QStringList{"甲公司/否", "乙公司/否", "丙公司/否"}));
    // A positive ID in the label shows that the new rows are tied to their records, so later edits
    // and deletions can reach them.
    for (int r = 2; r <= 3; ++r)
        EXPECT_GT(dlg->Grid().GetCellTag(0, r, kSheet).toInt(), 0) << r;
}

TEST_F(BatchPrintWindow, AnAccessImportAddsUnprintedRecordsWhoseStatusStaysEditableUntilTheNextLoad)
{
    Open();
    auto dlg = Open();
    const int payee = GridColumn(dlg->Grid(), QStringLiteral("收款人"));
    // The neighbouring string literals are joined at compile time, so the path holds wherever the
    // tests are started from.
    const QString fixture = QStringLiteral(VELLIX_SOURCE_DIR "/tests/records/fixtures/import.mdb");
    ModalLog modals([&](QDialog& d) -> int {
        auto* import = qobject_cast<CImportDatabaseDlg*>(&d);
        if (!import)
            return IDCANCEL;
        import->OnInitDialog();
        EXPECT_TRUE(import->OpenDatabase(fixture));
        // The table is found by name and not by position. After each change of a combo box its
        // handler is called directly, and the target index is payee - 1 because grid columns count
        // from 1 and the combo box from 0.
        const int table = import->TableCombo().findText(QStringLiteral("付款"));
        EXPECT_GE(table, 0);
        import->TableCombo().setCurrentIndex(table);
        import->OnTableChanged(table);
        import->TargetCombo().setCurrentIndex(payee - 1);
        import->OnTargetChanged(payee - 1);
        import->FieldCombo().setCurrentIndex(2);  // 单位
        import->OnFieldChanged(2);
        import->OnOK();
        return d.result();
    });
    dlg->OnImportDatabase();
    // The grid was empty before, so the three rows below the heading all come from the imported
    // table.
    ASSERT_EQ(dlg->Grid().GetRows(kSheet), 4);
    EXPECT_EQ(RecordDatabase::Column(QStringLiteral("SELECT %1 || '/' || %2 FROM %3 ORDER BY ID")
                                         .arg(Column("收款人_str"), Column("已打印"), Table())),
              (QStringList{"甲公司/否", "乙公司/否", "丙公司/否"}));
    const int printed = GridColumn(dlg->Grid(), QStringLiteral("已打印"));
    // Rows from this import are stored as unprinted but keep open status cells, unlike added rows
    // and those from StoreImportedRows. LoadRecords is what locks them.
    EXPECT_NE(dlg->Grid().GetCellInputMode(printed, 1, kSheet), kReadOnly);
    dlg->LoadRecords();
    EXPECT_EQ(dlg->Grid().GetCellInputMode(printed, 1, kSheet), kReadOnly);
}

} // namespace
