// Bookkeeping on the real main window: with 记账 switched on in the account
// set's settings, the sample cheque printed to the private PostScript queue
// is posted into the journal of its bank account, directly or through the
// entry window (answered through its own fields and buttons), and its print
// record shows whether it was posted.

#include "BillInput.h"
#include "CupsServer.h"
#include "MainWindowFixture.h"
#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/CMoneyEdit.h"
#include "core/CAdoDatabase.h"
#include "core/PrinterSettings.h"
#include "journal/CAccountPicker.h"
#include "journal/CBoaEntryDlg.h"
#include "model/CFormDoc.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "printing/COverprintDlg.h"
#include "records/RecordTables.h"
#include "view/CChequeDoc.h"
#include "view/CommandIds.h"

#include <QDir>
#include <QLineEdit>
#include <QSqlQuery>

namespace {

// Drives one print of a prepared cheque bill and then reads the database to see what was posted.
// StartWithBookkeeping writes the settings, starts the program, adds the account and cheque rows
// and fills in the form; it has to run before Print, which sends the print command, answers the
// dialogs that come up and returns the queue's bytes. Entries and LastRecordPosted then query the
// same database the program uses. The two tests differ in the entry window setting, and so in the
// settlement number stored and the mark on the print record.
const QString kChequeNo = QStringLiteral("JZ00001");
const QString kPayee = QStringLiteral("北京乙商贸有限公司");
// The apostrophe would end a quoted SQL literal early, so the summary checks also show that this
// text reaches the journal unchanged.
const QString kPurpose = QStringLiteral("O'Brien货款");

class JournalPostingE2e : public MainWindowFixture {
protected:
    // Bookkeeping on, with or without the entry window; the program started
    // with a bank account and the cheque in its book.
    void StartWithBookkeeping(bool entryWindow)
    {
        const QString set = program.Home() + QStringLiteral("/帐套/") + kSet;
        ASSERT_TRUE(QDir(set).exists()) << set.toStdString();
        const QString settings = set + QStringLiteral("/setting.ini");
        // Both switches are written before StartAndLogIn; the check of m_bPostJournal below shows
        // that the started view has taken up the first.
        ASSERT_TRUE(Profile::WriteString(settings, "JiZhang", "IsJiZhang", "1"));
        ASSERT_TRUE(Profile::WriteString(settings, "JiZhang", "PopJiZhangWnd", entryWindow ? "1" : "0"));
        const QString model = QString::fromLatin1(CupsServer::kPostScriptModel);
        ASSERT_TRUE(Profile::WriteString(PrinterIniPath(), model, kKeyBox, QStringLiteral("0")));
        ASSERT_TRUE(Profile::WriteString(PrinterIniPath(), model, kKeyPaper, QStringLiteral("256")));
        StartAndLogIn();
        // A fatal assertion inside StartAndLogIn returns from that function only, so it is tested
        // here before the main window is touched. The tests do the same after calling this method.
        if (HasFatalFailure())
            return;
        theApp.MainFrame()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(theApp.MainFrame()));
        ASSERT_EQ(GetChequeView()->m_bPostJournal, 1);

        const QDate today = CurrentDateTime().date();
        // The dates follow the program's clock: with today at 2026-03-10 the account is created on
        // 2025-03-10 and its CloseOffDate is 2026-03-01, so today is never before either.
        ASSERT_EQ(theDatabase.Execute(CSql("INSERT INTO AccountBookInfo (BookName, BookType, BankAccount, UsedFlag, "
                                           "CreateDate, CloseOffDate) VALUES ('基本户', 1, '110200300', 1, ?, ?)",
                                           {today.addYears(-1).toString(Qt::ISODate),
                                            QDate(today.year(), today.month(), 1).toString(Qt::ISODate)})),
                  0);
        // Read before the ChequeBook insert, which would replace the last row id with its own.
        m_account = theDatabase.QueryValue("SELECT last_insert_rowid()").toInt();
        ASSERT_EQ(theDatabase.Execute(CSql("INSERT INTO ChequeBook (AcctID, ChequeNo, ChequeTempl, State) "
                                           "VALUES (?, ?, '样张', '未用')",
                                           {m_account, kChequeNo})),
                  0);
        CFormDoc& form = theApp.Document()->GetFormDoc();
        TypeInto(form, QStringLiteral("支票号码"), kChequeNo, Typing::Replace);
        TypeInto(form, QStringLiteral("收款人全称"), kPayee, Typing::Replace);
        TypeInto(form, QStringLiteral("金额"), QStringLiteral("1200.5"), Typing::Replace);
        TypeInto(form, QStringLiteral("用途"), kPurpose, Typing::Replace);
    }

    // Prints the bill with "打印..." to the PostScript queue; entry answers
    // each entry window shown on the way. The bytes the queue received.
    QByteArray Print(CupsServer& server, const std::function<int(CBoaEntryDlg&)>& entry)
    {
        const QString queue = QString::fromLatin1(CupsServer::kPostScriptQueue);
        // Output left from an earlier job would otherwise be taken for this one's.
        EXPECT_TRUE(server.ClearOutput(queue));
        MessageLog messages(IDOK);
        // Dialogs are answered by type. Both logs are locals that must stay alive while the
        // command runs, and their contents are copied to members before they go.
        ModalLog dialogs([&](QDialog& d) {
            if (auto* window = dynamic_cast<CBoaEntryDlg*>(&d)) {
                window->show();
                EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
                // Calling an empty std::function throws, so a test that passes {} gets the entry
                // window rejected instead.
                const int result = entry ? entry(*window) : int(QDialog::Rejected);
                window->hide();
                return result;
            }
            auto* overprint = dynamic_cast<COverprintDlg*>(&d);
            // An unexpected dialog is turned down rather than left waiting for input.
            if (!overprint)
                return int(QDialog::Rejected);
            overprint->m_strPrinterName = queue;
            overprint->m_nFeed = 0;
            return int(QDialog::Accepted);
        });
        EXPECT_TRUE(theApp.MainFrame()->Router().Route(Cmd::ID_PRINT_DIALOG));
        m_dialogs = dialogs.Dialogs();
        m_messages = messages.Texts();
        return server.WaitForOutput(queue);
    }

    // The journal's rows: account, book, settlement number, summary, amount,
    // side, counterparty.
    static std::vector<QVariantList> Entries()
    {
        std::vector<QVariantList> rows;
        QSqlQuery q(theDatabase.GetConnection());
        // Values keep the order of the select list, so index 7 is Dept. EXPECT is used because
        // ASSERT macros can't return from a function with a result.
        EXPECT_TRUE(q.exec("SELECT AccountBookID, BookType, ChequeID, Summary, Money, MoneyDirect, OppCo, Dept "
                           "FROM BookOfAccount ORDER BY ID"));
        while (q.next())
            rows.push_back({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6),
                            q.value(7)});
        return rows;
    }

    // 已记账 of the bill's last print record.
    static QString LastRecordPosted()
    {
        const QString table = GetRecordTableName(theApp.Document()->GetPathName());
        // The record table depends on the open document, and its column is found from the
        // displayed field name through the field map.
        const QString column = GetFieldInnerName(GetFieldMapTableName(table), QStringLiteral("已记账"));
        EXPECT_FALSE(column.isEmpty());
        // Table and column names can't be bound as parameters, so they are quoted into the text;
        // the highest ID is the newest record.
        return theDatabase.QueryValue(CSql(QStringLiteral("SELECT %1 FROM %2 ORDER BY ID DESC LIMIT 1")
                                               .arg(CAdoDatabase::QuoteName(column), CAdoDatabase::QuoteName(table))));
    }

    int m_account = 0;
    QStringList m_dialogs;
    QStringList m_messages;
};

TEST_F(JournalPostingE2e, APrintedChequeIsPostedDirectlyAsAPayment)
{
    REQUIRE_CUPS(server);
    StartWithBookkeeping(false);
    ASSERT_FALSE(HasFatalFailure());
    const QByteArray out = Print(*server, {});
    ASSERT_TRUE(out.startsWith("%!PS")) << out.left(40).toStdString();
    // Also proves that no entry window came up.
    EXPECT_EQ(m_dialogs, QStringList{"COverprintDlg"});
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join('|').toStdString();

    const auto rows = Entries();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toInt(), m_account);
    EXPECT_EQ(rows[0][1].toInt(), 1);
    // Direct posting keeps the whole number, JZ00001.
    EXPECT_EQ(rows[0][2].toString(), kChequeNo);
    EXPECT_EQ(rows[0][3].toString(), kPurpose);
    // A payment is stored negative: 1200.5 typed on the bill becomes -1200.5.
    EXPECT_DOUBLE_EQ(rows[0][4].toDouble(), -1200.5);
    EXPECT_EQ(rows[0][5].toInt(), 1);  // on the credit side
    // The direct path leaves the record unmarked.
    EXPECT_EQ(LastRecordPosted(), QStringLiteral("否"));
}

TEST_F(JournalPostingE2e, APrintedChequeIsPostedThroughTheEntryWindow)
{
    REQUIRE_CUPS(server);
    StartWithBookkeeping(true);
    ASSERT_FALSE(HasFatalFailure());
    // Added before printing so that the entry window can offer it in its department list.
    ASSERT_EQ(theDatabase.Execute(CSql("INSERT INTO DeptTable (部门名称) VALUES ('财务部')")), 0);
    int windows = 0;
    const QByteArray out = Print(*server, [&](CBoaEntryDlg& window) {
        ++windows;
        EXPECT_FALSE(window.AccountPicker().isEnabled());
        EXPECT_EQ(window.AccountPicker().ChosenAccountId(), m_account);
        // The window shows the amount unsigned with two decimals; the minus sign appears only in
        // the stored row.
        EXPECT_EQ(window.CreditEdit().text(), QStringLiteral("1200.50"));
        EXPECT_EQ(window.TextBox(EntryLookups::OppCo).currentText(), kPayee);
        // The user picks the department from its list and confirms.
        CExtComboBox& dept = window.TextBox(EntryLookups::Dept);
        // The Down key then moves the list to the department.
        dept.setFocus();
        QTest::keyClick(&dept, Qt::Key_Down);
        EXPECT_EQ(dept.currentText(), QStringLiteral("财务部"));
        EXPECT_TRUE(window.grab().save(ScreenshotPath(QStringLiteral("journal-entry"))));
        // The click sets the dialog's result, which goes back through Print's handler as the
        // answer to the modal call.
        QTest::mouseClick(&window.OkButton(), Qt::LeftButton);
        return window.result();
    });
    ASSERT_TRUE(out.startsWith("%!PS")) << out.left(40).toStdString();
    EXPECT_EQ(windows, 1);  // a transfer cheque: no cash entry
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join('|').toStdString();

    const auto rows = Entries();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toInt(), m_account);
    EXPECT_EQ(rows[0][1].toInt(), 1);
    // JZ00001 is stored as 0001.
    EXPECT_EQ(rows[0][2].toString(), kChequeNo.right(4));  // only the last four by default
    EXPECT_EQ(rows[0][3].toString(), kPurpose);
    EXPECT_DOUBLE_EQ(rows[0][4].toDouble(), -1200.5);
    EXPECT_EQ(rows[0][5].toInt(), 1);
    EXPECT_EQ(rows[0][6].toString(), kPayee);
    EXPECT_EQ(rows[0][7].toString(), QStringLiteral("财务部"));
    // Unlike direct posting, confirming the entry window marks the print record.
    EXPECT_EQ(LastRecordPosted(), QStringLiteral("是"));
}

} // namespace
