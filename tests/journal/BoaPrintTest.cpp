// The journal's printable copy and its exports: the period, account and
// title texts, the extension rule, and the window's export commands writing
// a real account's journal to files read back by other readers.
#include "journal/BoaPrint.h"
#include "ClockAt.h"
#include "PdfText.h"

#include "Interceptors.h"
#include "TempProgram.h"
#include "controls/CGridlet2000.h"
#include "core/AccountSetSchema.h"
#include "core/CAdoDatabase.h"
#include "core/CAppState.h"
#include "core/Paths.h"
#include "journal/BoaWindowModel.h"
#include "journal/CBoaDlg.h"
#include "platform/Clock.h"
#include "platform/Profile.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

using BoaPrint::Output;

TEST(BoaPrintTexts, PeriodText)
{
    // A period1 of 0 means calendar months. With 26 a month starts on the 26th and is named after
    // the month it ends in, so 26 December 2026 to 25 January 2027 is January 2027. With journal
    // set, one month is named even when d2 lies months later. A query names both ends as soon as
    // year or month differ, so March 2025 to March 2026 is a range. The zero padding, present in
    // 2026年05月 but not in 2026年3月, is part of the expected text.
    const struct {
        const char* name;
        int period1;
        QDate d1, d2;
        bool journal;
        QString expected;
    } cases[] = {
        {"calendar journal month", 0, {2026, 3, 1}, {2026, 3, 31}, true, "2026年03月"},
        {"calendar journal always one month", 0, {2026, 3, 1}, {2026, 5, 31}, true, "2026年03月"},
        {"calendar query in one month", 0, {2026, 3, 5}, {2026, 3, 20}, false, "2026年03月"},
        {"calendar query March to May", 0, {2026, 3, 1}, {2026, 5, 31}, false, "2026年03月至2026年05月"},
        {"calendar query same month other year", 0, {2025, 3, 1}, {2026, 3, 31}, false, "2025年03月至2026年03月"},
        {"day 26 journal over the year end", 26, {2026, 12, 26}, {2027, 1, 25}, true, "2027年1月"},
        {"day 26 query one month", 26, {2026, 2, 26}, {2026, 3, 25}, false, "2026年3月"},
        {"day 26 query three months", 26, {2026, 2, 26}, {2026, 5, 25}, false, "2026年3月至2026年05月"},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports each wrong case, told apart
    // by its name.
    for (const auto& c : cases)
        EXPECT_EQ(BoaPrint::PeriodText(c.period1, c.d1, c.d2, c.journal), c.expected) << c.name;
}

TEST(BoaPrintTexts, ExtensionRule)
{
    // With firstFilter false the path comes back as typed. With it true, an extension is added
    // unless the name already ends in an accepted one, compared without regard to case: a.XLS and
    // a.Html stay as they are. Excel accepts .xlsx too, although .xls is what it adds to a bare
    // name.
    const struct {
        Output output;
        QString chosen;
        bool firstFilter;
        QString expected;
    } cases[] = {
        {Output::Excel, "/t/日记账", true, "/t/日记账.xls"},
        {Output::Excel, "/t/a.XLS", true, "/t/a.XLS"},
        {Output::Excel, "/t/a.xlsx", true, "/t/a.xlsx"},
        {Output::Excel, "/t/日记账", false, "/t/日记账"},
        {Output::Html, "/t/a", true, "/t/a.htm"},
        {Output::Html, "/t/a.Html", true, "/t/a.Html"},
        {Output::Html, "/t/a", false, "/t/a"},
        {Output::Gdl, "/t/a", true, "/t/a.GDL"},
        {Output::Gdl, "/t/a.gdl", true, "/t/a.gdl"},
        {Output::Gdl, "/t/a.txt", false, "/t/a.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BoaPrint::ExportPath(c.output, c.chosen, c.firstFilter), c.expected) << c.chosen.toStdString();
}

TEST(BoaPrintTexts, TitlesAccountLineAndHead)
{
    // The fixture below stores the same numbers as BookType, so its bank account, book 1, is
    // exported under the second title.
    const struct {
        int book;
        QString title;
    } titles[] = {{0, "现金日记账"}, {1, "银行日记账"}, {2, "银行对账单"}};
    for (const auto& t : titles)
        EXPECT_EQ(BoaPrint::Title(t.book), t.title);
    EXPECT_EQ(BoaPrint::AccountLine("基本户", "6222 0001", "人民币"), "账户名称:基本户  账号:6222 0001  币种:人民币");
    // An empty account number drops its label and one separator as well, so no bare label is left
    // between the name and the currency.
    EXPECT_EQ(BoaPrint::AccountLine("现金", "", "人民币"), "账户名称:现金  币种:人民币");
    // With false the passed name has no effect; with true it takes the place of the first part of
    // the fixed text.
    EXPECT_EQ(BoaPrint::HeadText(false, "Acme"), "【HollenQuillam】");
    EXPECT_EQ(BoaPrint::HeadText(true, "Acme"), "【AcmeQuillam】");
}

// The application state and the folder made for the account set both take this name, so the two
// stay in step.
const QString kSetName = QStringLiteral("测试");

// A bank account with three entries in March 2026, shown in the journal window.
class BoaExportTest : public ::testing::Test {
protected:
    // The order matters: the state names the account set before its path is asked for, the
    // database is filled before the window is built, and the settings are written before
    // OnInitDialog runs. A failed ASSERT ends SetUp and skips the test body, but TearDown still
    // runs.
    void SetUp() override
    {
        AppState().m_strAccountSet = kSetName;
        AppState().m_strUserName = QStringLiteral("出纳");
        AppState().m_nRights = RIGHT_BOOKKEEPING | RIGHT_BOOKKEEPING_ADVANCED;
        const QString set = program.MakeAccountSet(kSetName);
        QString error;
        ASSERT_TRUE(CreateAccountSetDatabase(set + QStringLiteral("/记录/DATA.db"), &error)) << error.toStdString();
        // theDatabase is global, so a connection left from before is closed first; the Open below
        // then works on this test's own file.
        theDatabase.Close();
        theDatabase.SetDatabasePath(set + QStringLiteral("/记录/DATA.db"));
        ASSERT_TRUE(theDatabase.Open());
        // This date lies in the month of the entries below and of the heading 2026年03月 that the
        // Excel test expects; move them together.
        clock.emplace(QDate(2026, 3, 10), QTime(9, 30));
        // The opening balance of 1000 goes into the printed month total: 1000 + 262.11 - 0.35 =
        // 1261.76.
        ASSERT_EQ(theDatabase.Execute(CSql("INSERT INTO AccountBookInfo (BookName, BookType, BankAccount, MoneyType, "
                                           "PreBalance, CreateDate, CloseOffDate, UsedFlag, IsBasic) VALUES "
                                           "('基本户', 1, '6222 0001', (SELECT MIN(ID) FROM CurrencyType), 1000, "
                                           "'2026-01-01', '2026-03-01', 1, 0)")),
                  0);
        account = theDatabase.QueryValue("SELECT MAX(ID) FROM AccountBookInfo").toInt();
        // The lowest currency ID is also what the insert above picked, so this is the account's
        // own currency name, read from the table and not written into the test.
        currency = theDatabase.QueryValue("SELECT Name FROM CurrencyType ORDER BY ID LIMIT 1");
        // The debits add up to 250.10 + 12.01 = 262.11 and the single credit is 0.35. The print
        // test looks for these sums, so a changed amount here needs new figures there.
        const struct {
            const char* date;
            const char* summary;
            double money;
        } entries[] = {{"2026-03-02", "货款", 250.10}, {"2026-03-02", "手续费", -0.35}, {"2026-03-09", "利息", 12.01}};
        // The direction follows from the sign: -0.35 is stored as a negative amount with
        // MoneyDirect 1, the two positive amounts with 0.
        for (const auto& e : entries)
            ASSERT_EQ(theDatabase.Execute(CSql("INSERT INTO BookOfAccount (AccountBookID, BookType, Date, Summary, "
                                               "Money, MoneyDirect, Audited) VALUES (?, 1, ?, ?, ?, ?, 0)",
                                               {account, QString::fromLatin1(e.date), QString::fromUtf8(e.summary),
                                                e.money, e.money >= 0 ? 0 : 1})),
                      0);
        const QString ini = GetAccountSetPath() + QLatin1Char('/') + kAccountSetSettingsFile;
        // These two settings tell the window which account to open on; the last assertion of SetUp
        // checks that they took effect.
        ASSERT_TRUE(Profile::WriteString(ini, "BOA", "CurAccountType", "1"));
        ASSERT_TRUE(Profile::WriteString(ini, "BOA", "CurAccountID", QString::number(account)));
        window = std::make_unique<CBoaDlg>();
        window->OnInitDialog();
        window->resize(1200, 700);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_EQ(window->Model().AccountId(), account);
    }
    void TearDown() override
    {
        // The window goes first, while the database and clock it was built on still exist.
        // Resetting an empty pointer or optional does nothing, so this also works after a SetUp
        // that stopped halfway.
        window.reset();
        clock.reset();
        theDatabase.Close();
        theDatabase.SetDatabasePath(QString());
    }

    // Runs an export item of the menu, the file dialog answered with path.
    void Export(int command, const QString& path)
    {
        // The file dialog is accepted with the given path and other dialogs are rejected. Each one
        // is logged by class name, so an unexpected extra dialog makes the final comparison fail.
        ModalLog dialogs([&](QDialog& d) {
            if (auto* files = qobject_cast<QFileDialog*>(&d)) {
                files->selectFile(path);
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        });
        QAction* item = window->MenuAction(command);
        // An ASSERT here returns from this helper and not from the calling test, which carries on;
        // callers therefore check the written file or the messages themselves.
        ASSERT_NE(item, nullptr);
        // The enabled state is refreshed before it is asserted, so a disabled command is reported
        // as such and not later as a file that was not written.
        window->UpdateCommands();
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        ASSERT_EQ(dialogs.Dialogs(), QStringList{"QFileDialog"});
    }
    // The summary column's texts of the journal's entry rows as shown.
    QStringList Summaries() const
    {
        QStringList texts;
        const CGridlet2000& grid = window->Grid();
        // Row 0 holds the column headings, so the loop starts at 1. Column 5 is the summary and
        // the last argument picks sheet 0, the journal.
        for (int row = 1; row < grid.GetRows(0); ++row)
            texts << grid.GetCellText(5, row, 0);
        return texts;
    }

    TempProgram program;
    // An optional, so that SetUp decides when the clock is set and TearDown when it is released.
    std::optional<ClockAt> clock;
    int account = 0;
    QString currency;
    std::unique_ptr<CBoaDlg> window;
};

TEST_F(BoaExportTest, ExcelReadBackByAnotherReader)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("日记账.xlsx");
    MessageLog messages;
    Export(BoaCommand::kExportExcel, path);
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();

    // Every non-empty cell as "row,col=text", numbers with two decimals, dates as yyyy-MM-dd.
    QProcess reader;
    // A reader that shares no code with the exporter keeps a writing error from being hidden by a
    // matching reading error. It also proves the date format: openpyxl yields a date only for a
    // cell formatted as one, so a bare day number for 2 March 2026 would print as 46083.00 and not
    // as 2026-03-02.
    reader.start("/usr/bin/python3",
                 {"-c",
                  "import sys, openpyxl\n"
                  "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                  "for row in ws.iter_rows():\n"
                  "    for c in row:\n"
                  "        if c.value is None: continue\n"
                  "        v = c.value\n"
                  "        if hasattr(v, 'date'): t = v.date().isoformat()\n"
                  "        elif isinstance(v, (int, float)): t = '%.2f' % v\n"
                  "        else: t = str(v)\n"
                  "        print('%d,%d=%s' % (c.row, c.column, t))\n",
                  path});
    // -1 waits without a time limit. The result is false when the program can't be started, so the
    // machine needs python3 at this path; a failure inside the script, such as an absent openpyxl,
    // shows in the exit code.
    ASSERT_TRUE(reader.waitForFinished(-1));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QStringList cells = QString::fromUtf8(reader.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);

    const CGridlet2000& grid = window->Grid();
    QStringList expected{QStringLiteral("1,1=银行日记账"), QStringLiteral("2,1=2026年03月"),
                         QStringLiteral("3,1=账户名称:基本户  账号:6222 0001  币种:") + currency};
    // The sheet's rows below the three head lines, as texts or as amounts.
    for (int row = 0; row < grid.GetRows(0); ++row) {
        for (int col = 1; col <= 14; ++col) {
            const QString text = grid.GetCellText(col, row, 0);
            // The reader prints nothing for empty cells, so none are expected either.
            if (text.isEmpty())
                continue;
            bool number = false;
            // The text decides the kind: what parses as a number is compared with two decimals or,
            // in column 1 below the headings, as a date. Anything else is compared as it stands.
            const double value = text.toDouble(&number);
            // Column 1 holds dates as day numbers counted from 30 December 1899.
            const QString shown = !number ? text
                                  : row > 0 && col == 1
                                      ? QDate(1899, 12, 30).addDays(qint64(value)).toString(Qt::ISODate)
                                      : QString::number(value, 'f', 2);
            // Grid rows count from 0 and sheet rows from 1, and three head lines come first, so
            // the heading row 0 lands in sheet row 4.
            expected << QStringLiteral("%1,%2=%3").arg(row + 4).arg(col).arg(shown);
        }
    }
    // The last grid row lands in sheet row GetRows(0) + 3, so the preparer's line is the next one:
    // with 6 grid rows it stands in row 10.
    expected << QStringLiteral("%1,1=制表人:出纳").arg(grid.GetRows(0) + 4);
    for (const QString& cell : expected)
        EXPECT_TRUE(cells.contains(cell)) << cell.toStdString() << "\nread: " << cells.join(" | ").toStdString();
    // The expected cells come from the grid itself, so an empty grid would match an empty export.
    // This shows that the entries really were there.
    EXPECT_TRUE(Summaries().contains(QStringLiteral("手续费")));
}

TEST_F(BoaExportTest, HtmlAndGdlWrittenAndReadBack)
{
    QTemporaryDir dir;
    MessageLog messages;
    // The path has no extension; the export is expected to add .htm, as the extension rule says
    // for the first filter.
    Export(BoaCommand::kExportHtml, dir.filePath("journal"));
    QFile html(dir.filePath("journal.htm"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly)) << messages.Texts().join('|').toStdString();
    const QString page = QString::fromUtf8(html.readAll());
    for (const QString& text : {QStringLiteral("银行日记账"), QStringLiteral("账户名称:基本户"), QStringLiteral("利息"),
                                QStringLiteral("制表人:出纳")})
        EXPECT_TRUE(page.contains(text)) << text.toStdString();

    // The same bare name again, this time completed with .GDL. The upper case matters where file
    // names are case-sensitive.
    Export(BoaCommand::kExportGdl, dir.filePath("journal"));
    CGridlet2000 reread;
    ASSERT_EQ(reread.OpenFile(dir.filePath("journal.GDL"), QString()), 1) << reread.LastFileError().toStdString();
    EXPECT_EQ(reread.GetCellText(1, 1, 0), QStringLiteral("银行日记账"));
    EXPECT_EQ(reread.GetCols(0), 15);  // the posted flag, ids and hidden dates stay behind
    const CGridlet2000& grid = window->Grid();
    // The five extra rows are the reread grid's own row 0, the three head lines and the preparer's
    // line. That is also why a journal row is found four rows further down.
    ASSERT_EQ(reread.GetRows(0), grid.GetRows(0) + 5);
    for (int row = 0; row < grid.GetRows(0); ++row)
        for (int col = 1; col <= 14; ++col)
            EXPECT_EQ(reread.GetCellText(col, row + 4, 0), grid.GetCellText(col, row, 0)) << row << "," << col;
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
}

TEST_F(BoaExportTest, UnwritablePathIsReported)
{
    QTemporaryDir dir;
    // The folder in this path doesn't exist, so each of the three formats fails at writing,
    // whatever the extension.
    const QString path = dir.filePath("没有的文件夹/journal.xlsx");
    const struct {
        int command;
    } cases[] = {{BoaCommand::kExportExcel}, {BoaCommand::kExportHtml}, {BoaCommand::kExportGdl}};
    for (const auto& c : cases) {
        MessageLog messages;
        Export(c.command, path);
        // The count is asserted before constFirst(), which needs a non-empty list. A new log in
        // each round keeps the messages of one command apart from the next.
        ASSERT_EQ(messages.Texts().size(), 1) << c.command;
        EXPECT_TRUE(messages.Texts().constFirst().startsWith(QStringLiteral("导出失败："))) << c.command;
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("没有的文件夹")));
}

TEST_F(BoaExportTest, CancelledFileDialogWritesNothing)
{
    QTemporaryDir dir;
    MessageLog messages;
    ModalLog dialogs([&](QDialog& d) {
        // A path is selected although the dialog is then rejected, so it must be the rejection
        // that stops the export and not an empty file name.
        if (auto* files = qobject_cast<QFileDialog*>(&d))
            files->selectFile(dir.filePath("journal.xlsx"));
        return int(QDialog::Rejected);
    });
    // Triggered directly, because Export() would accept the dialog.
    for (int command : {BoaCommand::kExportExcel, BoaCommand::kExportHtml, BoaCommand::kExportGdl})
        window->MenuAction(command)->trigger();
    EXPECT_EQ(dialogs.Dialogs(), (QStringList{"QFileDialog", "QFileDialog", "QFileDialog"}));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(BoaExportTest, PrintedCopyShowsTitlesAccountAndMonthTotal)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("journal.pdf");
    BoaPrint::Layout layout;
    layout.title = BoaPrint::Title(window->Model().Book());
    layout.period = BoaPrint::PeriodText(0, QDate(2026, 3, 1), QDate(2026, 3, 31), true);
    QString error;
    const std::optional<QString> line = BoaPrint::ReadAccountLine(theDatabase, account, &error);
    ASSERT_TRUE(line.has_value()) << error.toStdString();
    layout.account = *line;
    layout.user = QStringLiteral("出纳");
    layout.head = BoaPrint::HeadText(false, QString());
    CGridlet2000& hidden = window->HiddenGrid();
    // The visible grid is the source and the hidden one receives the titled copy. Printing then
    // works on the hidden grid, so its printer is the one switched to a PDF file, and that before
    // PrintSheet.
    BoaPrint::BuildCopy(window->Grid(), hidden, layout);
    hidden.Printer().setOutputFormat(QPrinter::PdfFormat);
    hidden.Printer().setOutputFileName(pdf);
    ASSERT_EQ(hidden.PrintSheet(0, 0), 1) << hidden.LastFileError().toStdString();

    // pdftotext reads runs of spaces as one.
    const QString text = ReadablePdfText(pdf);
    // The month's total: debit 262.11, credit 0.35, balance 1261.76.
    for (const QString& expected : {QStringLiteral("银行日记账"), QStringLiteral("2026年03月"),
                                    QStringLiteral("账户名称:基本户 账号:6222 0001 币种:"), QStringLiteral("本月合计"),
                                    QStringLiteral("262.11"), QStringLiteral("1261.76"), QStringLiteral("制表人:出纳")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

} // namespace

TEST(BoaPrintTexts, EachSheetPrintsWithItsOwnAccountBookAndDates)
{
    // The shown journal differs from the query in account, book and both dates, so a value taken
    // from the wrong source can't go unnoticed.
    const BoaPrint::ShownJournal shown{7, 1, QDate(2025, 3, 1), QDate(2025, 3, 31)};
    BoaQueryEntry plain;
    plain.sheet = 1;
    plain.query.accountId = 9;
    plain.query.bookType = 2;
    plain.query.dateFrom = QDate(2025, 1, 1);
    plain.query.dateTo = QDate(2025, 2, 28);
    // The copy differs in this one flag, so the flag alone turns the result from a journal into a
    // query result.
    BoaQueryEntry filtered = plain;
    filtered.query.hasConditions = true;
    struct Case {
        const char* name;
        int sheet;
        std::optional<BoaQueryEntry> entry;
        bool journal;
        int accountId;
        int book;
        QDate d1;
        QDate d2;
    } const cases[] = {
        {"the journal: the shown account and month", 0, std::nullopt, true, 7, 1, QDate(2025, 3, 1), QDate(2025, 3, 31)},
        {"a query without conditions: its own account, book and range", 1, plain, true, 9, 2, QDate(2025, 1, 1),
         QDate(2025, 2, 28)},
        {"a query with conditions: the query result", 1, filtered, false, 9, 2, QDate(2025, 1, 1), QDate(2025, 2, 28)},
    };
    for (const Case& c : cases) {
        const BoaPrint::SheetSource s = BoaPrint::SourceOf(c.sheet, c.entry, shown);
        EXPECT_EQ(s.journal, c.journal) << c.name;
        EXPECT_EQ(s.accountId, c.accountId) << c.name;
        EXPECT_EQ(s.book, c.book) << c.name;
        EXPECT_EQ(s.d1, c.d1) << c.name;
        EXPECT_EQ(s.d2, c.d2) << c.name;
    }
    // The bank statement's query prints under the statement's title, over its range.
    EXPECT_EQ(BoaPrint::Title(BoaPrint::SourceOf(1, plain, shown).book), QStringLiteral("银行对账单"));
    // With journal false both ends are named: 1 January gives the first month and 28 February the
    // second.
    EXPECT_EQ(BoaPrint::PeriodText(0, plain.query.dateFrom, plain.query.dateTo, false),
              QStringLiteral("2025年01月至2025年02月"));
}
