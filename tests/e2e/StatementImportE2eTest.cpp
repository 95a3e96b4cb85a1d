// A cashier imports the bank's statement of March on the real main window:
// 账务处理 > 日记账, the bank statement chosen in the picker (银行对账单),
// 编辑 > 导入 > 对账单, the file chosen, the wizard's three pages, 完成. The
// statement of 200 rows arrives once as a comma-separated file with quoted
// "1,234.50" amounts and once as a workbook with date cells; each import
// writes 200 statement rows whose sum is the file's to the fen.

#include "MainWindowFixture.h"
#include "StatementImportSteps.h"
#include "controls/grid/GridImport.h"
#include "core/CAdoDatabase.h"
#include "core/Paths.h"
#include "journal/JournalStore.h"
#include "platform/Clock.h"
#include "view/CommandIds.h"

#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

using namespace StatementImport;

const QDate kToday(2026, 3, 31);
constexpr int kRows = 200;

// One line of the bank's statement.
struct Line {
    QDate date;
    QString cheque;
    QString summary;
    Fen debit = 0;
    Fen credit = 0;
};

// 200 lines over March, debits and credits taking turns, amounts above a
// thousand yuan so that each has a thousands separator.
QList<Line> StatementLines()
{
    QList<Line> lines;
    for (int i = 0; i < kRows; ++i) {
        Line l;
        l.date = QDate(2026, 3, 1 + i % 31);
        l.cheque = QStringLiteral("JS%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        l.summary = i == 7 ? QStringLiteral("客户's \"急\"货款") : QStringLiteral("货款 %1").arg(i);
        const Fen amount = 100000 + Fen(i) * 12345 + i % 97;
        (i % 3 == 0 ? l.credit : l.debit) = amount;
        lines << l;
    }
    return lines;
}

QString Grouped(Fen fen) { return QLocale(QLocale::English).toString(double(fen) / 100.0, 'f', 2); }

class StatementImportE2e : public MainWindowFixture {
public:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        SetClock([] { return QDateTime(kToday, QTime(9, 0)); });
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        SetClock({});
    }

    int AddBankAccount()
    {
        EXPECT_EQ(theDatabase.Execute(CSql("INSERT INTO AccountBookInfo (BookName, BookType, PreBalance, "
                                           "BankPreBalance, CreateDate, CloseOffDate, UsedFlag, IsBasic) VALUES "
                                           "('基本户', 1, 5000, 5000, '2026-01-01', '2026-03-01', 1, 1)")),
                  0);
        return theDatabase.QueryValue("SELECT MAX(ID) FROM AccountBookInfo").toInt();
    }

    // 账务处理 > 日记账, the account's statement chosen in the picker,
    // 编辑 > 导入 > 对账单 with file; the wizard driven by plan. The messages shown.
    QStringList Import(int account, const QString& file, const StatementWizardPlan& plan)
    {
        bool shown = false;
        MessageLog messages(IDOK);
        ModalLog dialogs([&](QDialog& d) {
            int result = 0;
            if (AnswerStatementFile(d, file, &result))
                return result;
            if (auto* wizard = dynamic_cast<CBoaImportSheet*>(&d)) {
                EXPECT_EQ(wizard->windowTitle(), QStringLiteral("导入对账单"));
                EXPECT_EQ(wizard->m_nAccountId, account);
                return DriveStatementWizard(*wizard, plan);
            }
            auto* journal = dynamic_cast<CBoaDlg*>(&d);
            if (!journal)
                return int(QDialog::Rejected);
            journal->setGeometry(journal->screen()->availableGeometry());
            journal->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(journal));
            journal->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(journal));
            shown = true;
            ChooseAccount(*journal, kStatementBook, account);
            EXPECT_EQ(journal->Model().Book(), kStatementBook);
            ChooseStatementImport(*journal);
            journal->hide();
            return int(QDialog::Accepted);
        });
        ChooseMenuEntry(Cmd::ID_JOURNAL);
        EXPECT_TRUE(shown);
        dialogsRun = dialogs.Dialogs();
        return messages.Texts();
    }

    // The statement rows of the account as written: "date|cheque|summary|fen|side", in ID order.
    static QStringList StoredRows(int account)
    {
        QSqlQuery q(theDatabase.GetConnection());
        q.prepare(QStringLiteral("SELECT [Date], ChequeID, Summary, CAST(ROUND(Money*100) AS INTEGER), MoneyDirect, "
                                 "Operator, CheckOffFlag FROM BookOfAccount WHERE AccountBookID=? AND BookType=2 "
                                 "ORDER BY ID"));
        q.addBindValue(account);
        EXPECT_TRUE(q.exec());
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                        .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString())
                        .arg(q.value(3).toLongLong())
                        .arg(q.value(4).toInt())
                        .arg(q.value(5).toString())
                        .arg(q.value(6).toInt());
        return rows;
    }

    // What the rows must be: the signed amount debit minus credit, the side
    // of the debit when there is one, the logged-in user, unreconciled.
    static QStringList Expected(const QList<Line>& lines)
    {
        QStringList rows;
        for (const Line& l : lines)
            rows << QStringLiteral("%1|%2|%3|%4|%5|%6|0")
                        .arg(l.date.toString(Qt::ISODate), l.cheque, l.summary)
                        .arg(l.debit - l.credit)
                        .arg(l.debit != 0 ? kDebitSide : kCreditSide)
                        .arg(GetLoginUserName());
        return rows;
    }

    static Fen Sum(const QList<Line>& lines)
    {
        Fen sum = 0;
        for (const Line& l : lines)
            sum += l.debit - l.credit;
        return sum;
    }

    static Fen StoredSum(int account)
    {
        return theDatabase
            .QueryValue(CSql(QStringLiteral("SELECT ") + kFenSumOfMoney +
                                 QStringLiteral(" FROM BookOfAccount WHERE AccountBookID=? AND BookType=2"),
                             {account}))
            .toLongLong();
    }

    QTemporaryDir dir;
    QStringList dialogsRun;  // class names of the dialogs the last Import ran
    const QStringList kWizardRun{"CBoaDlg", "QFileDialog", "CBoaImportSheet"};
};

// The bank's heading line, the names, the 200 lines in three date forms
// with quoted grouped amounts, and a total line.
TEST_F(StatementImportE2e, ACommaSeparatedStatementWithGroupedAmounts)
{
    StartAndLogInOnTheWholeScreen();
    if (HasFatalFailure())
        return;
    const int account = AddBankAccount();
    const QList<Line> lines = StatementLines();
    Fen debits = 0, credits = 0;
    QByteArray text = "某银行账户明细对账单,,,,\r\n交易日期,结算号,摘要,借方发生额,贷方发生额\r\n";
    for (int i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        const QString date = i % 3 == 0   ? l.date.toString(QStringLiteral("yyyy-MM-dd"))
                             : i % 3 == 1 ? l.date.toString(QStringLiteral("yyyy/M/d"))
                                          : l.date.toString(QStringLiteral("yyyyMMdd"));
        QString summary = l.summary;
        summary.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        text += QStringLiteral("%1,%2,\"%3\",%4,%5\r\n")
                    .arg(date, l.cheque, summary, l.debit ? '"' + Grouped(l.debit) + '"' : QString(),
                         l.credit ? '"' + Grouped(l.credit) + '"' : QString())
                    .toUtf8();
        debits += l.debit;
        credits += l.credit;
    }
    text += QStringLiteral("合计,,,\"%1\",\"%2\"\r\n").arg(Grouped(debits), Grouped(credits)).toUtf8();
    const QString file = dir.filePath(QStringLiteral("三月对账单.csv"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
    out.close();

    const QStringList messages =
        Import(account, file, {.separator = GridImport::kSeparatorComma, .skipTop = 1, .skipBottom = 1,
                               .firstRowNames = true, .targets = {kDate, kChequeId, kSummary, kDebit, kCredit}});
    EXPECT_EQ(dialogsRun, kWizardRun);
    EXPECT_EQ(messages.join('|').toStdString(), "导入完成!共导入数据200条。");
    EXPECT_EQ(StoredRows(account).join('\n').toStdString(), Expected(lines).join('\n').toStdString());
    EXPECT_EQ(StoredSum(account), Sum(lines));
}

// The same statement as a workbook: real date cells, amounts as numbers and,
// on every other line, as grouped texts; a second worksheet the user leaves.
TEST_F(StatementImportE2e, TheSameStatementAsAWorkbook)
{
    StartAndLogInOnTheWholeScreen();
    if (HasFatalFailure())
        return;
    const int account = AddBankAccount();
    const QList<Line> lines = StatementLines();
    // Written by the grid's own workbook writer: date cells are numbers with
    // a date format, as a spreadsheet program keeps them.
    CGridlet2000 book;
    book.SetSheetName(0, QStringLiteral("对账单"));
    book.SetCols(6, 0);
    book.SetRows(int(lines.size()) + 4, 0);
    book.SetCellText(1, 1, 0, QStringLiteral("某银行账户明细对账单"));
    const QStringList names{"交易日期", "结算号", "摘要", "借方发生额", "贷方发生额"};
    for (int col = 1; col <= 5; ++col)
        book.SetCellText(col, 2, 0, names[col - 1]);
    for (int i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        const int row = i + 3;
        book.SetCellNumber(1, row, 0, double(QDate(1899, 12, 30).daysTo(l.date)));
        book.SetCellNumType(1, row, 0, 3);
        book.SetCellText(2, row, 0, l.cheque);
        book.SetCellText(3, row, 0, l.summary);
        for (const auto& [col, fen] : {std::pair{4, l.debit}, std::pair{5, l.credit}}) {
            if (fen == 0)
                continue;
            if (i % 2)
                book.SetCellNumber(col, row, 0, double(fen) / 100.0);
            else
                book.SetCellText(col, row, 0, Grouped(fen));
        }
    }
    book.SetCellText(1, int(lines.size()) + 3, 0, QStringLiteral("合计"));
    book.InsertSheets(1, 1);
    book.SetSheetName(1, QStringLiteral("说明"));
    book.SetCellText(1, 1, 1, QStringLiteral("本对账单仅供核对"));
    const QString file = dir.filePath(QStringLiteral("三月对账单.xlsx"));
    ASSERT_EQ(book.ExportExcelFile(file), 1) << book.LastFileError().toStdString();

    const QStringList messages = Import(account, file, {.skipTop = 1, .skipBottom = 1, .firstRowNames = true,
                                                        .targets = {kDate, kChequeId, kSummary, kDebit, kCredit}});
    EXPECT_EQ(dialogsRun, kWizardRun);
    EXPECT_EQ(messages.join('|').toStdString(), "导入完成!共导入数据200条。");
    EXPECT_EQ(StoredRows(account).join('\n').toStdString(), Expected(lines).join('\n').toStdString());
    EXPECT_EQ(StoredSum(account), Sum(lines));
}

// A file of another kind is refused before any wizard opens.
TEST_F(StatementImportE2e, AFileOfAnotherKindIsRefused)
{
    StartAndLogInOnTheWholeScreen();
    if (HasFatalFailure())
        return;
    const int account = AddBankAccount();
    const QString file = dir.filePath(QStringLiteral("对账单.doc"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("2026-03-01,JS1,货款,\"1,234.50\",\r\n");
    out.close();
    const QStringList messages = Import(account, file, {});
    EXPECT_EQ(dialogsRun, (QStringList{"CBoaDlg", "QFileDialog"}));
    EXPECT_EQ(messages.join('|').toStdString(), "未知格式");
    EXPECT_TRUE(StoredRows(account).isEmpty());
}

} // namespace
