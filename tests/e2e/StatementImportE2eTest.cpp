// A cashier imports the bank's statement of March on the real main window:
// 账务处理 > 日记账, the bank statement chosen in the picker (银行对账单),
// 编辑 > 导入 > 对账单, the file chosen, the wizard's three pages, 完成. The
// statement of 200 rows arrives once as a comma-separated file with quoted
// "1,234.50" amounts and once as a workbook with date cells; each import
// writes 200 statement rows whose sum is the file's to the fen.

#include "MainWindowFixture.h"
#include "JournalAccounts.h"
#include "StatementImportSteps.h"
#include "controls/grid/GridImport.h"
#include "core/CAdoDatabase.h"
#include "core/Paths.h"
#include "journal/JournalStore.h"
#include "platform/Clock.h"
#include "view/CommandIds.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

using namespace StatementImport;

const QDate kToday(2026, 3, 31);
constexpr int kRows = 200;

// 200 lines over March, debits and credits taking turns, amounts above a
// thousand yuan so that each has a thousands separator.
QList<StatementLine> StatementLines()
{
    QList<StatementLine> lines;
    for (int i = 0; i < kRows; ++i) {
        StatementLine l;
        l.date = QDate(2026, 3, 1 + i % 31);
        l.cheque = QStringLiteral("JS%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        l.summary = i == 7 ? QStringLiteral("客户's \"急\"货款") : QStringLiteral("货款 %1").arg(i);
        const Fen amount = 100000 + Fen(i) * 12345 + i % 97;
        (i % 3 == 0 ? l.credit : l.debit) = amount;
        lines << l;
    }
    return lines;
}

class StatementImportE2e : public MainWindowOnDayFixture {
public:
    StatementImportE2e() : MainWindowOnDayFixture(kToday) {}

    int AddBankAccount()
    {
        JournalAccountRow row;
        row.preBalance = 5000;
        row.bankPreBalance = 5000;
        return InsertJournalAccount(row);
    }

    // The import through the journal window; the messages shown.
    QStringList Import(int account, const QString& file, const StatementWizardPlan& plan)
    {
        return ImportStatementFromTheJournal(account, file, plan, &dialogsRun);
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
    static QStringList Expected(const QList<StatementLine>& lines)
    {
        QStringList rows;
        for (const StatementLine& l : lines)
            rows << QStringLiteral("%1|%2|%3|%4|%5|%6|0")
                        .arg(l.date.toString(Qt::ISODate), l.cheque, l.summary)
                        .arg(l.debit - l.credit)
                        .arg(l.debit != 0 ? kDebitSide : kCreditSide)
                        .arg(GetLoginUserName());
        return rows;
    }

    static Fen Sum(const QList<StatementLine>& lines)
    {
        Fen sum = 0;
        for (const StatementLine& l : lines)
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
// with quoted grouped amounts, and a total line (WriteStatementCsv).
TEST_F(StatementImportE2e, ACommaSeparatedStatementWithGroupedAmounts)
{
    StartAndLogInOnTheWholeScreen();
    if (HasFatalFailure())
        return;
    const int account = AddBankAccount();
    const QList<StatementLine> lines = StatementLines();
    const QString file = dir.filePath(QStringLiteral("三月对账单.csv"));
    ASSERT_TRUE(WriteStatementCsv(file, lines));

    const QStringList messages =
        Import(account, file, StatementFilePlan(StatementImport::FileKind::Text));
    EXPECT_EQ(dialogsRun, kWizardRun);
    EXPECT_EQ(messages.join('|').toStdString(), "导入完成!共导入数据200条。");
    EXPECT_EQ(StoredRows(account).join('\n').toStdString(), Expected(lines).join('\n').toStdString());
    EXPECT_EQ(StoredSum(account), Sum(lines));
}

// The same statement as a workbook: real date cells, amounts as numbers and,
// on every other line, as grouped texts; a second worksheet the user
// leaves (WriteStatementWorkbook).
TEST_F(StatementImportE2e, TheSameStatementAsAWorkbook)
{
    StartAndLogInOnTheWholeScreen();
    if (HasFatalFailure())
        return;
    const int account = AddBankAccount();
    const QList<StatementLine> lines = StatementLines();
    const QString file = dir.filePath(QStringLiteral("三月对账单.xlsx"));
    ASSERT_TRUE(WriteStatementWorkbook(file, lines));

    const QStringList messages = Import(account, file, StatementFilePlan(StatementImport::FileKind::Excel));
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
