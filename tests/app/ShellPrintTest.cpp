// The print switch of the command line: "-p <bill>" logs in, prints the bill
// on the printer kept with it, and ends with the print's outcome, never
// showing the main window.
#include "app/CChequeApp.h"
#include "app/ShellPrintRules.h"

#include "CupsServer.h"
#include "Interceptors.h"
#include "LogIn.h"
#include "LoginStateScope.h"
#include "TempProgram.h"
#include "accounts/UserStore.h"
#include "core/AccountSetSchema.h"
#include "core/CAdoDatabase.h"
#include "core/PrinterSettings.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignEdit.h"
#include "model/CFormDoc.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "printing/PrintSequence.h"
#include "records/RecordTables.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ShellPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString set = program.MakeAccountSet(QStringLiteral("演示"));
        QString error;
        ASSERT_TRUE(CreateAccountSetDatabase(set + "/记录/DATA.db", &error)) << error.toStdString();
        ASSERT_TRUE(WriteAdministratorPassword(QStringLiteral("pw")));
        PrintSequence::Clear();
    }
    void TearDown() override
    {
        theApp.ExitInstance();
        PrintSequence::Clear();
        OpenRegistry()->clear();
    }

    // A bill whose payee edit box opens filled in with its default text (and,
    // when asked, an empty amount box), kept with the printer; that printer's
    // model configured for custom paper.
    QString WriteBill(const QString& printer, const QString& model, const QString& payee = QStringLiteral("某某公司"),
                      bool amountBox = false)
    {
        const QString path = program.WriteFile(QStringLiteral("帐套/演示/支票/付款.che"), QByteArray());
        CFormDoc form;
        form.m_nPageWidth = 2100;
        form.m_nPageHeight = 930;
        form.m_nFeedDirection = kFeedUpright;
        form.m_strPrinterName = printer;
        auto edit = std::make_unique<CDesignEdit>(CRect(40, 40, 400, 80));
        edit->m_strName = QStringLiteral("收款人");
        edit->m_bNumeric = 0;
        edit->m_bRecord = 1;
        edit->m_strDefault = payee;
        form.InsertObject(std::move(edit));
        if (amountBox) {
            auto box = std::make_unique<CDesignCurrency>(CRect(40, 100, 400, 140));
            box->m_strName = QStringLiteral("金额");
            form.InsertObject(std::move(box));
        }
        EXPECT_TRUE(form.SaveToFile(path));
        const QString ini = PrinterIniPath();
        Profile::WriteString(ini, model, kKeyBox, QStringLiteral("0"));
        Profile::WriteString(ini, model, kKeyPaper, QStringLiteral("256"));
        return path;
    }

    LoginStateScope loginState;
    TempProgram program;
    // The printed rows of the bill's record table, which its first
    // after-print step writes.
    static QString PrintedRows(const QString& bill)
    {
        const QString table = GetRecordTableName(bill);
        EXPECT_FALSE(table.isEmpty());
        const QString printed = GetFieldInnerName(GetFieldMapTableName(table), QStringLiteral("已打印"));
        EXPECT_FALSE(printed.isEmpty());
        return theDatabase.QueryValue(CSql(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '是'")
                                               .arg(CAdoDatabase::QuoteName(table), printed)));
    }
};

TEST_F(ShellPrint, PrintsTheBillAndEndsWithoutAWindow)
{
    REQUIRE_CUPS(server);
    const QString queue = QString::fromLatin1(CupsServer::kPostScriptQueue);
    const QString bill = WriteBill(queue, QString::fromLatin1(CupsServer::kPostScriptModel));
    ASSERT_TRUE(server->ClearOutput(queue));
    ModalLog login([](QDialog& d) { return LogIn(d, kAdministratorName, QStringLiteral("pw")); });
    MessageLog messages;
    EXPECT_FALSE(theApp.InitInstance({QStringLiteral("-p"), bill}));
    EXPECT_EQ(theApp.ShellPrintExitCode(), std::optional<int>(0)) << messages.Texts().join('|').toStdString();
    EXPECT_EQ(theApp.MainFrame(), nullptr);
    EXPECT_EQ(login.Dialogs(), QStringList{QStringLiteral("CLoginDlg")});
    EXPECT_TRUE(server->WaitForOutput(queue).startsWith("%!PS"));
    // The program's own record step stored the printed bill as one printed row.
    const QString table = GetRecordTableName(bill);
    ASSERT_FALSE(table.isEmpty());
    const QString printed = GetFieldInnerName(GetFieldMapTableName(table), QStringLiteral("已打印"));
    ASSERT_FALSE(printed.isEmpty());
    EXPECT_EQ(theDatabase.QueryValue(CSql(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '是'")
                                              .arg(CAdoDatabase::QuoteName(table), printed))),
              QStringLiteral("1"));
}

TEST_F(ShellPrint, AFailedPrintEndsWithAnErrorCode)
{
    REQUIRE_CUPS(server);
    const QString queue = QString::fromLatin1(CupsServer::kRefusingQueue);
    const QString bill = WriteBill(queue, QString::fromLatin1(CupsServer::kPostScriptModel));
    ModalLog login([](QDialog& d) { return LogIn(d, kAdministratorName, QStringLiteral("pw")); });
    MessageLog messages;
    EXPECT_FALSE(theApp.InitInstance({QStringLiteral("-p"), bill}));
    EXPECT_EQ(theApp.ShellPrintExitCode(), std::optional<int>(1));
    EXPECT_EQ(theApp.MainFrame(), nullptr);
    // No after-print step ran: the record step would have made the bill's
    // record table and its printed row.
    EXPECT_TRUE(GetRecordTableName(bill).isEmpty() || PrintedRows(bill) == QStringLiteral("0"));
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].startsWith(QStringLiteral("访问打印机Refusing时出错：\n")));
}

// A bill whose amount in words starts negative (its default): the print
// switch asks before printing, and prints only when the answer is yes.
TEST_F(ShellPrint, ANegativeAmountIsAskedAboutBeforeItPrints)
{
    REQUIRE_CUPS(server);
    const QString queue = QString::fromLatin1(CupsServer::kPostScriptQueue);
    const QString bill = WriteBill(queue, QString::fromLatin1(CupsServer::kPostScriptModel));
    {
        CFormDoc form;
        ASSERT_TRUE(form.LoadFromFile(bill));
        auto words = std::make_unique<CDesignEdit>(CRect(40, 100, 400, 140));
        words->m_strName = QStringLiteral("大写金额");
        words->m_bNumeric = 1;
        words->m_bAmountWords = 1;
        words->m_strDefault = QStringLiteral("-5");
        form.InsertObject(std::move(words));
        ASSERT_TRUE(form.SaveToFile(bill));
    }
    struct Row {
        const char* name;
        int answer;
        int exitCode;
    };
    for (const Row& row : {Row{"Declined", IDNO, 1}, Row{"Accepted", IDYES, 0}}) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(server->ClearOutput(queue));
        ModalLog login([](QDialog& d) { return LogIn(d, kAdministratorName, QStringLiteral("pw")); });
        MessageLog messages(row.answer);
        EXPECT_FALSE(theApp.InitInstance({QStringLiteral("-p"), bill}));
        EXPECT_EQ(theApp.ShellPrintExitCode(), std::optional<int>(row.exitCode));
        EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("金额为负数，是否继续套打？")});
        EXPECT_EQ(server->WaitForOutput(queue).startsWith("%!PS"), row.exitCode == 0);
        theApp.ExitInstance();
    }
}

// Nobody watches a print of the switch: a bill without its payee or amount
// would leave as a cheque with only its date, and is refused before the printer.
TEST_F(ShellPrint, ABillWithoutPayeeOrAmountIsRefused)
{
    struct Row {
        const char* name;
        QString payee;
        bool amountBox;
        std::optional<int> exitCode;
        QString refusal;  // the line on stderr
    };
    // The refused rows first: a refused bill adds no printed row to the one
    // the last row prints.
    const Row rows[] = {
        {"payee empty", QString(), false, 1, QStringLiteral("收款人")},
        {"payee blank", QStringLiteral("  "), false, 1, QStringLiteral("收款人")},
        {"amount empty", QStringLiteral("某某公司"), true, 1, QStringLiteral("金额")},
        {"both empty", QString(), true, 1, QStringLiteral("收款人、金额")},
        {"payee filled, no amount box", QStringLiteral("某某公司"), false, 0, QString()},
    };
    REQUIRE_CUPS(server);
    const QString queue = QString::fromLatin1(CupsServer::kPostScriptQueue);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString bill = WriteBill(queue, QString::fromLatin1(CupsServer::kPostScriptModel), row.payee, row.amountBox);
        ModalLog login([](QDialog& d) { return LogIn(d, kAdministratorName, QStringLiteral("pw")); });
        MessageLog messages;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(theApp.InitInstance({QStringLiteral("-p"), bill}));
        const QString err = QString::fromStdString(testing::internal::GetCapturedStderr());
        if (row.refusal.isEmpty())
            EXPECT_FALSE(err.contains(QStringLiteral("不打印"))) << err.toStdString();
        else
            EXPECT_TRUE(err.contains(ShellPrintRefusal(bill, row.refusal.split(QStringLiteral("、")))))
                << err.toStdString();
        EXPECT_EQ(theApp.ShellPrintExitCode(), row.exitCode) << messages.Texts().join('|').toStdString();
        EXPECT_EQ(theApp.MainFrame(), nullptr);
        EXPECT_TRUE(messages.Texts().isEmpty()) << "the refusal goes to stderr, no box waits for a click";
        const QString printed = GetRecordTableName(bill).isEmpty() ? QStringLiteral("0") : PrintedRows(bill);
        EXPECT_EQ(printed, *row.exitCode == 0 ? QStringLiteral("1") : QStringLiteral("0"));
        theApp.ExitInstance();
    }
}

TEST_F(ShellPrint, AnOrdinaryStartHasNoPrintOutcome)
{
    const QString bill = WriteBill(QString(), QStringLiteral("x"));
    ModalLog login([](QDialog& d) { return LogIn(d, kAdministratorName, QStringLiteral("pw")); });
    ASSERT_TRUE(theApp.InitInstance({bill}));
    EXPECT_EQ(theApp.ShellPrintExitCode(), std::nullopt);
}

} // namespace
