// The account query on the real program window (its own Xvfb display): the
// bill view's "账号查询" opens the window, its toolbar's "选择账户" asks for the
// account and gathers its bill's records, and "记账" posts the chosen record
// into the journal through the journal's entry window and marks it.

#include "MainWindowFixture.h"
#include "controls/CExtButton.h"
#include "controls/CExtToolBar.h"
#include "controls/CGridlet2000.h"
#include "controls/CExtDateTimeCtrl.h"
#include "controls/CMoneyEdit.h"
#include "core/CAdoDatabase.h"
#include "journal/CBoaEntryDlg.h"
#include "records/AccountQueryCommands.h"
#include "records/CAccountBillsDlg.h"
#include "records/CAccountQueryDlg.h"
#include "journal/CAccountPicker.h"
#include "journal/CAccountTree.h"
#include "records/RecordTables.h"

#include <QAction>
#include <QListWidget>
#include <QToolBar>

namespace {

using AccountQueryE2e = MainWindowFixture;

const QString kBill = QStringLiteral("转账支票");

QWidget* ToolButton(CAccountQueryDlg& window, int id)
{
    for (QAction* a : window.ToolBar()->actions())
        if (a->data().toInt() == id)
            return window.ToolBar()->widgetForAction(a);
    return nullptr;
}

TEST_F(AccountQueryE2e, AnAccountsPrintedChequeIsPostedIntoTheJournal)
{
    StartAndLogIn();
    ASSERT_TRUE(theDatabase.Open());
    // A bank account whose bill list holds the cheque, and one printed cheque.
    ASSERT_EQ(theDatabase.Execute(CSql("INSERT INTO AccountBookInfo (BookName, BookType, BankAccount, UsedFlag) "
                                       "VALUES ('基本户', 1, '6222-01', 1)")),
              0);
    const int account = theDatabase.QueryValue("SELECT last_insert_rowid()").toInt();
    const QString path = program.Home() + QStringLiteral("/帐套/演示账套/支票/") + kBill + ".che";
    if (!IsTemplateRegistered(kBill)) {
        ASSERT_EQ(CreateRecordTables(path), 1);
    }
    const QString table = GetRecordTableName(path);
    const QString map = GetFieldMapTableName(table);
    if (GetFieldInnerName(map, "金额_num").isEmpty()) {
        ASSERT_EQ(AddRecordColumn(table, map, "金额_num", GetNumberColumnType(), 1, 2, 2), 1);
    }
    ASSERT_EQ(theDatabase.Execute(CSql(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES ('2026-04-01 08:00:00', 1234.56)")
                                           .arg(table, GetFieldInnerName(map, "打印日期"),
                                                GetFieldInnerName(map, "金额_num")))),
              0);
    ASSERT_EQ(theDatabase.Execute(CSql("CREATE TABLE \"AcctChe_基本户\" (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                                       "ChequeName TEXT NOT NULL UNIQUE)")),
              0);
    ASSERT_EQ(theDatabase.Execute(CSql("INSERT INTO \"AcctChe_基本户\" (ChequeName) VALUES (?)", {kBill})), 0);

    MessageLog messages;
    QStringList seen;
    int gridRows = 0;
    ModalLog modals([&](QDialog& d) {
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        if (auto* choose = qobject_cast<CAccountBillsDlg*>(&d)) {
            // The user picks the only account with the keyboard and confirms.
            auto* picker = dynamic_cast<CAccountPicker*>(choose->Picker());
            EXPECT_NE(picker, nullptr);
            if (!picker)
                return int(IDCANCEL);
            picker->setFocus();
            QTest::keyClick(picker, Qt::Key_Down);
            EXPECT_TRUE(picker->Tree()->isVisible());
            QTest::keyClick(picker->Tree(), Qt::Key_Return);
            EXPECT_EQ(picker->FaceText(), QStringLiteral("基本户"));
            seen << QStringLiteral("%1 bills").arg(choose->List()->count());
            QTest::mouseClick(choose->OkButton(), Qt::LeftButton);
            return choose->result();
        }
        if (auto* entry = qobject_cast<CBoaEntryDlg*>(&d)) {
            // The journal's entry window for the one row: confirmed as shown.
            seen << QStringLiteral("entry %1 %2 %3")
                        .arg(entry->AccountPicker().ChosenAccountId())
                        .arg(entry->CreditEdit().text(), entry->DatePicker().date().toString(Qt::ISODate));
            QTest::mouseClick(&entry->OkButton(), Qt::LeftButton);
            return entry->result();
        }
        auto* window = qobject_cast<CAccountQueryDlg*>(&d);
        EXPECT_NE(window, nullptr);
        if (!window)
            return int(IDCANCEL);
        QTest::mouseClick(ToolButton(*window, CAccountQueryDlg::ID_CHOOSE_ACCOUNT), Qt::LeftButton);
        gridRows = window->Grid().GetRows(0);
        window->Grid().SelectRange(1, 1, 3, 1);
        QTest::mouseClick(ToolButton(*window, CAccountQueryDlg::ID_POST_JOURNAL), Qt::LeftButton);
        QTest::qWait(50);
        window->grab().save(ScreenshotPath(QStringLiteral("account-query")));
        QTest::mouseClick(ToolButton(*window, CAccountQueryDlg::ID_CLOSE), Qt::LeftButton);
        return window->result();
    });
    ASSERT_TRUE(theApp.MainFrame()->Router().Route(CAccountQueryCommands::ID_ACCOUNT_QUERY));
    EXPECT_EQ(modals.Dialogs(), (QStringList{"CAccountQueryDlg", "CAccountBillsDlg", "CBoaEntryDlg"}));
    EXPECT_EQ(seen, (QStringList{"1 bills", QStringLiteral("entry %1 1234.56 2026-04-01").arg(account)}));
    EXPECT_EQ(gridRows, 4);  // headings, the cheque, its subtotal, the grand total
    // One row is asked for and posted without a count.
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
    EXPECT_EQ(theDatabase.QueryValue("SELECT AccountBookID || '|' || Date || '|' || Money FROM BookOfAccount"),
              QStringLiteral("%1|2026-04-01|-1234.56").arg(account));
    EXPECT_EQ(theDatabase.QueryValue(CSql(QStringLiteral("SELECT %1 FROM %2").arg(GetFieldInnerName(map, "已记账"), table))),
              "是");
}

} // namespace
