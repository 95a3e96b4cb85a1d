// The export of a grid into a new table of a database file, read back from
// the SQLite file itself: the table's columns and types, the rows, zeros
// and empty cells, the payment password left out, refusals and failures.
#include "records/CExportDatabaseModel.h"

#include "records/CExportDatabaseDlg.h"

#include "RecordFixtures.h"
#include "controls/CGridlet2000.h"
#include "controls/grid/GridCells.h"
#include "model/CDesignObject.h"
#include "model/CFormDoc.h"
#include "platform/OleDate.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>

namespace {

// Dates are plain numbers in the grid; this cell number type is what makes the export treat such a
// number as a date.
constexpr int kDateType = 3;

// OLE dates count days from 30 December 1899, with the time as the fraction. Midnight gives a
// whole number: 5 March 2024 is 45356.
double Day(int y, int m, int d) { return ToOleDate(QDateTime(QDate(y, m, d), QTime(0, 0))); }

// A grid as the record windows show it: headings in row 0, data from row 1.
// Columns: 收款人 (text), 金额 (number), 出票日期 (date), 支付密码 (text),
// 用途 (text, first data row a text, later a number).
void FillGrid(GridCells& grid)
{
    // Column 0 stays without a heading, so six columns give five fields, and row 0 holds the
    // headings, so five rows give four records.
    grid.SetCols(6, 0);
    grid.SetRows(5, 0);
    // The blanks around the amount heading are deliberate: the tests look for the name without
    // them, so the model has to trim headings.
    const QStringList headings{"收款人", " 金额 ", "出票日期", "支付密码", "用途"};
    for (int c = 0; c < headings.size(); ++c)
        grid.SetCellText(c + 1, 0, 0, headings[c]);
    // Row 1: every kind given.
    grid.SetCellText(1, 1, 0, "甲'公司");
    grid.SetCellNumber(2, 1, 0, 12.5);
    grid.SetCellNumber(3, 1, 0, Day(2024, 3, 5));
    // This first data row decides the column type. Without the number type the date would count as
    // an ordinary number and the column would not become DATETIME.
    grid.SetCellNumType(3, 1, 0, kDateType);
    grid.SetCellText(4, 1, 0, "123456");
    grid.SetCellText(5, 1, 0, "货款");
    // Row 2: a zero amount, an empty payee and date, a number in a text column.
    grid.SetCellNumber(2, 2, 0, 0);
    // The column is text by its first data row, so this number must arrive as the text 7.
    grid.SetCellNumber(5, 2, 0, 7);
    // Row 3: nothing at all.
    // Row 4: a totals row, exported like any other.
    grid.SetCellText(1, 4, 0, "汇总");
    grid.SetCellNumber(2, 4, 0, 12.5);
}

// Reads an SQLite file on a connection of its own.
class ExportFile {
public:
    // Qt keeps connections in a registry by name, and adding a name again replaces the old
    // connection, hence a fresh UUID for each reader. SQLite may open a missing path as an empty
    // database, so success here does not prove that an export wrote anything.
    explicit ExportFile(const QString& path) : m_name(QUuid::createUuid().toString())
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", m_name);
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
    }
    ~ExportFile()
    {
        // The connection is closed through a temporary handle that is gone before removeDatabase,
        // which must not run while a handle or query still uses the connection. The false keeps
        // the lookup from reopening it.
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    // (name, declared type) of each column; SQLite gives some type words back in capitals.
    std::vector<std::pair<QString, QString>> Columns(const QString& table) const
    {
        std::vector<std::pair<QString, QString>> out;
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        EXPECT_TRUE(q.prepare("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"));
        q.addBindValue(table);
        EXPECT_TRUE(q.exec());
        while (q.next())
            out.emplace_back(q.value(0).toString(), q.value(1).toString().toUpper());
        return out;
    }
    // Values stay QVariants so that a null can be told from an empty text or a zero.
    std::vector<QVariantList> Rows(const QString& sql) const
    {
        std::vector<QVariantList> out;
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i);
            out.push_back(row);
        }
        return out;
    }

private:
    QString m_name;
};

using Pairs = std::vector<std::pair<QString, QString>>;

} // namespace

TEST(ExportDatabase, TheListsOfferEveryHeadingButThePasswordsAndStaySorted)
{
    GridCells grid;  // the model needs no window
    FillGrid(grid);
    // The third argument names headings to withhold. They are missing from the list of available
    // columns, and choosing one by name has no effect either.
    CExportDatabaseModel model(grid, "票据", {"支付密码"});
    QStringList expected{"收款人", "金额", "出票日期", "用途"};
    // Both lists stay sorted however entries are moved, so the expectation is sorted with
    // QString's own code-point order instead of being written out by hand.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(model.Available(), expected);
    EXPECT_FALSE(model.CanExport());
    model.Choose("用途");
    model.Choose("收款人");
    model.Choose("支付密码");  // not offered, so not taken
    QStringList chosen{"用途", "收款人"};
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(model.Chosen(), chosen);
    EXPECT_TRUE(model.CanExport());
    model.ChooseAll();
    EXPECT_TRUE(model.Available().isEmpty());
    EXPECT_EQ(model.Chosen(), expected);
    // Removing moves the heading back to the available list; it is not lost.
    model.Remove("金额");
    EXPECT_EQ(model.Available(), QStringList{"金额"});
    model.RemoveAll();
    EXPECT_EQ(model.Available(), expected);
    EXPECT_FALSE(model.CanRemoveAll());
    EXPECT_EQ(model.DefaultTableName(), "票据");
}

TEST(ExportDatabase, TheTableHoldsTheChosenColumnsTypedByTheFirstRowAndEveryRow)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("导出.db");
    GridCells grid;  // the model needs no window
    FillGrid(grid);
    MessageLog messages;
    CExportDatabaseModel model(grid, QString(), {"支付密码"});
    model.ChooseAll();
    // Table and file names are padded with blanks here but read back without them below, so the
    // export has to trim both.
    ASSERT_EQ(model.Export("  打印记录  ", " " + file + " ").outcome, CExportDatabaseModel::Outcome::Exported);
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();

    ExportFile out(file);
    // Sorted list order: code-point order of the headings.
    QStringList names{"收款人", "金额", "出票日期", "用途"};
    std::sort(names.begin(), names.end());
    // The types follow the first data row: 12.5 gives FLOAT, the cell with the date type DATETIME,
    // and texts TEXT.
    const std::map<QString, QString> types{{"收款人", "TEXT"}, {"金额", "FLOAT"}, {"出票日期", "DATETIME"}, {"用途", "TEXT"}};
    Pairs expectedColumns;
    for (const QString& n : names)
        expectedColumns.emplace_back(n, types.at(n));
    EXPECT_EQ(out.Columns("打印记录"), expectedColumns);

    // typeof shows how SQLite stored the amount, which separates a real 0 from a null. The rowid
    // order is the order of insertion, and so that of the grid rows.
    const auto rows = out.Rows("SELECT 收款人, 金额, typeof(金额), 出票日期, 用途 FROM 打印记录 ORDER BY rowid");
    ASSERT_EQ(rows.size(), 4u);
    // A default QVariant stands for an expected null.
    const struct {
        const char* what;
        QVariant payee, amount;
        const char* amountType;
        QVariant date, purpose;
    } expected[] = {
        {"every kind given", "甲'公司", 12.5, "real", "2024/3/5", "货款"},
        {"a zero stays 0, empty cells are null", QVariant(), 0.0, "real", QVariant(), "7"},
        {"an empty row is all null", QVariant(), QVariant(), "null", QVariant(), QVariant()},
        {"a totals row like any other", "汇总", 12.5, "real", QVariant(), QVariant()},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].what);
        // Nulls are compared before the values, because a null QVariant converts to an empty
        // string or 0 and would pass the value check unnoticed.
        EXPECT_EQ(rows[i][0].isNull(), expected[i].payee.isNull());
        if (!expected[i].payee.isNull()) {
            EXPECT_EQ(rows[i][0].toString(), expected[i].payee.toString());
        }
        EXPECT_EQ(rows[i][1].isNull(), expected[i].amount.isNull());
        if (!expected[i].amount.isNull()) {
            EXPECT_DOUBLE_EQ(rows[i][1].toDouble(), expected[i].amount.toDouble());
        }
        EXPECT_EQ(rows[i][2].toString(), expected[i].amountType);
        EXPECT_EQ(rows[i][3].isNull(), expected[i].date.isNull());
        if (!expected[i].date.isNull()) {
            // The date is stored as text without leading zeros, so 5 March 2024 reads 2024/3/5.
            EXPECT_EQ(rows[i][3].toString(), expected[i].date.toString());
        }
        EXPECT_EQ(rows[i][4].isNull(), expected[i].purpose.isNull());
        if (!expected[i].purpose.isNull()) {
            EXPECT_EQ(rows[i][4].toString(), expected[i].purpose.toString());
        }
    }
    // No column anywhere holds the password.
    for (const auto& [name, type] : out.Columns("打印记录"))
        EXPECT_NE(name, "支付密码");
    // Checks the values as well as the names, in case the password landed in another column.
    EXPECT_TRUE(out.Rows("SELECT 1 FROM 打印记录 WHERE 收款人 = '123456' OR 用途 = '123456'").empty());
}

TEST(ExportDatabase, AGridWithOnlyItsHeadingsGivesTextColumnsAndNoRows)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("空.db");
    GridCells grid;  // the model needs no window
    grid.SetCols(3, 0);
    // A single row is the heading row. With no data row to judge by, both columns become TEXT,
    // even those whose headings suggest a number and a date.
    grid.SetRows(1, 0);
    grid.SetCellText(1, 0, 0, "金额");
    grid.SetCellText(2, 0, 0, "出票日期");
    CExportDatabaseModel model(grid, "空表");
    model.ChooseAll();
    ASSERT_EQ(model.Export("空表", file).outcome, CExportDatabaseModel::Outcome::Exported);
    ExportFile out(file);
    EXPECT_EQ(out.Columns("空表"), (Pairs{{"出票日期", "TEXT"}, {"金额", "TEXT"}}));
    EXPECT_TRUE(out.Rows("SELECT * FROM 空表").empty());
}

TEST(ExportDatabase, NamesFromTheUserStayOneIdentifier)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("名称.db");
    GridCells grid;  // the model needs no window
    grid.SetCols(2, 0);
    grid.SetRows(2, 0);
    // The name holds a double quote and a closing bracket, either of which can end a quoted
    // identifier in SQLite. Unless it is quoted properly, the rest would be read as SQL.
    const QString column = "a\"]); DROP TABLE x; --";
    grid.SetCellText(1, 0, 0, column);
    grid.SetCellText(1, 1, 0, "值");
    CExportDatabaseModel model(grid, QString());
    model.ChooseAll();
    const QString table = "t] (a); DROP TABLE \"y";
    ASSERT_EQ(model.Export(table, file).outcome, CExportDatabaseModel::Outcome::Exported);
    ExportFile out(file);
    EXPECT_EQ(out.Columns(table), (Pairs{{column, "TEXT"}}));
    const auto names = out.Rows("SELECT name FROM sqlite_master WHERE type = 'table'");
    // Exactly one table, bearing the full odd name, shows that no part of either name was run as a
    // statement.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0][0].toString(), table);
}

TEST(ExportDatabase, EmptyNamesAreAskedForAndNothingIsMade)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("无.db");
    GridCells grid;  // the model needs no window
    FillGrid(grid);
    CExportDatabaseModel model(grid, QString());
    model.ChooseAll();
    // Names of blanks count as empty. Each case leaves the other name valid, so the outcome can
    // come from the blank one alone.
    const struct {
        const char* what;
        QString table, file;
        CExportDatabaseModel::Outcome outcome;
        const char* message;
    } cases[] = {
        {"blank table name", "   ", file, CExportDatabaseModel::Outcome::NeedTableName, "请输入表名"},
        {"blank file name", "表", "  ", CExportDatabaseModel::Outcome::NeedFileName, "请输入数据库文件名"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CExportDatabaseModel::Result result = model.Export(c.table, c.file);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.message, c.message);
        EXPECT_FALSE(QFile::exists(file));
    }
}

TEST(ExportDatabase, ASecondExportOfTheSameTableFailsAndKeepsTheFirst)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("两次.db");
    GridCells grid;  // the model needs no window
    FillGrid(grid);
    CExportDatabaseModel first(grid, QString());
    first.ChooseAll();
    ASSERT_EQ(first.Export("表", file).outcome, CExportDatabaseModel::Outcome::Exported);
    CExportDatabaseModel second(grid, QString());
    // The second export takes one column where the first took five, so a table that was replaced
    // would show in the column count, and one that was appended to in the row count.
    second.Choose("收款人");
    const CExportDatabaseModel::Result result = second.Export("表", file);
    EXPECT_EQ(result.outcome, CExportDatabaseModel::Outcome::DatabaseError);
    EXPECT_TRUE(result.message.startsWith("数据库错误: ")) << result.message.toStdString();
    ExportFile out(file);
    EXPECT_EQ(out.Rows("SELECT * FROM 表").size(), 4u);
    EXPECT_EQ(out.Columns("表").size(), 5u);
}

TEST(ExportDatabase, AFileThatIsNoDatabaseIsReportedAndLeftAsItWas)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("文本.db");
    // The text makes 27 times 200, or 5400 bytes, with no SQLite header. SQLite reads the header
    // late, so the failure may come from the first statement and not from opening the file.
    const QByteArray bytes = QByteArray("plain text, not a database\n").repeated(200);
    {
        // The inner scope closes the file, which flushes it before the export opens the same path.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    GridCells grid;  // the model needs no window
    FillGrid(grid);
    CExportDatabaseModel model(grid, QString());
    model.ChooseAll();
    const CExportDatabaseModel::Result result = model.Export("表", file);
    EXPECT_EQ(result.outcome, CExportDatabaseModel::Outcome::DatabaseError);
    EXPECT_TRUE(result.message.startsWith("数据库错误: "));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
}

TEST(ExportDatabase, AFailedExportToANewFileLeavesNoFile)
{
    QTemporaryDir dir;
    GridCells grid;  // the model needs no window
    FillGrid(grid);
    CExportDatabaseModel model(grid, QString());
    model.ChooseAll();
    // SQLite creates a missing file but not a missing folder, so the database cannot be opened.
    const QString file = dir.filePath("没有的文件夹/导出.db");
    const CExportDatabaseModel::Result result = model.Export("表", file);
    EXPECT_EQ(result.outcome, CExportDatabaseModel::Outcome::DatabaseError);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(result.message.startsWith("数据库错误: "));
}

TEST(ExportDatabase, ThePaymentPasswordsOfATemplateAreItsPasswordParts)
{
    CFormDoc form;
    AddPart(form, kKindPassword, "支付密码");
    AddPart(form, kKindDropdown, "用途");
    AddPart(form, kKindPassword, "密码二");
    AddPart(form, kKindEdit, "收款人");
    // The headings come in the order of the parts, with other kinds skipped.
    EXPECT_EQ(PaymentPasswordHeadings(form), (QStringList{"支付密码", "密码二"}));

    QTemporaryDir dir;
    const QString path = dir.filePath("带密码.che");
    ASSERT_TRUE(form.SaveToFile(path));
    // The overload taking a path loads the template from disk and must agree with the one above. A
    // template that cannot be loaded gives an empty list, not an error.
    EXPECT_EQ(PaymentPasswordHeadings(path), (QStringList{"支付密码", "密码二"}));
    EXPECT_TRUE(PaymentPasswordHeadings(dir.filePath("没有.che")).isEmpty());
}

TEST(ExportDatabase, TheDialogMovesColumnsChoosesTheFileAndExports)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("对话框.db");
    CGridlet2000 grid;
    FillGrid(grid);
    QStringList seen;
    int answer = 0;
    // This callback is entered twice: first for the export dialog, then again from inside it when
    // the browse button opens the file chooser. The chooser is therefore tested for first and
    // answered on its own.
    ModalLog modals([&](QDialog& dialog) {
        if (auto* chooser = qobject_cast<QFileDialog*>(&dialog)) {
            seen << chooser->windowTitle();
            chooser->selectFile(file);
            return int(IDOK);
        }
        auto* dlg = qobject_cast<CExportDatabaseDlg*>(&dialog);
        if (!dlg)
            return int(IDCANCEL);
        const auto button = [&](const char* name) { return dlg->findChild<QPushButton*>(name); };
        EXPECT_FALSE(button("export")->isEnabled());
        EXPECT_EQ(dlg->findChild<QLineEdit*>("table")->text(), "默认表");
        EXPECT_EQ(dlg->findChild<QListWidget*>("available")->count(), 4);  // no password
        button("chooseAll")->click();
        EXPECT_TRUE(button("export")->isEnabled());
        EXPECT_FALSE(button("chooseAll")->isEnabled());
        // Back with "<" the first chosen entry, which stays selected.
        button("remove")->click();
        EXPECT_EQ(dlg->findChild<QListWidget*>("chosen")->count(), 3);
        button("browse")->click();
        EXPECT_EQ(dlg->findChild<QLineEdit*>("file")->text(), file);
        // An empty table name keeps the dialog open.
        dlg->findChild<QLineEdit*>("table")->setText(" ");
        {
            // A log of its own for this one click, so that just the message about the empty table
            // name is counted.
            MessageLog messages;
            button("export")->click();
            EXPECT_EQ(messages.Texts(), QStringList{"请输入表名"});
            // Still 0, which means the refused export did not end the dialog.
            EXPECT_EQ(dlg->result(), 0);
        }
        dlg->findChild<QLineEdit*>("table")->setText("记录");
        button("export")->click();
        return dlg->result();
    });
    CExportDatabaseDlg dlg(grid, "默认表", {"支付密码"});
    answer = dlg.DoModal();
    EXPECT_EQ(answer, int(IDOK));
    EXPECT_EQ(seen, QStringList{"选择数据库文件"});
    ExportFile out(file);
    // Four columns were chosen and one was moved back, which leaves three; the rows are not
    // affected by that choice.
    EXPECT_EQ(out.Columns("记录").size(), 3u);
    EXPECT_EQ(out.Rows("SELECT * FROM 记录").size(), 4u);
}
