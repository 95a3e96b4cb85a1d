// A user pre-issues the sample cheque from the real main window: "预开票" on
// the toolbar keeps the bill as a record row that is not printed yet and
// hands it to the pre-issue program through dp.ini.

#include "MainWindowFixture.h"
#include "app/CChequeApp.h"
#include "core/CAdoDatabase.h"
#include "core/Paths.h"
#include "model/CDesignEdit.h"
#include "model/CFormDoc.h"
#include "platform/Profile.h"
#include "records/RecordTables.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CMainFrame.h"
#include "view/CommandIds.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using PreIssueFromTheMainWindow = MainWindowFixture;

// The ID in dp.ini ties the steps together: the click must leave it there, the script reads it,
// and the database checks use it to find the saved row. The script has to be in place before the
// click, which is what starts it.
TEST_F(PreIssueFromTheMainWindow, TheToolbarButtonKeepsTheBillUnprintedAndHandsItOver)
{
    StartAndLogIn();
    // A pre-issue program that notes the row it was handed.
    {
        QFile program(GetAppFolder() + QStringLiteral("/dp"));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        // The script copies the value after "ID=" into dp-ran, so "ID=7" gives a file holding 7.
        // It opens dp.ini by relative name, so it must be started in the application folder.
        // Writing to a temporary name and renaming it means dp-ran never appears half written.
        program.write("#!/bin/sh\nsed -n 's/^ID=//p' dp.ini > dp-ran.tmp && mv dp-ran.tmp dp-ran\n");
        // Closing flushes the script and releases the write handle; Linux refuses to execute a
        // file still open for writing.
        program.close();
        program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    CMainFrame* frame = theApp.MainFrame();
    CChequeView* view = GetChequeView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetViewMode(), 1);
    // The first text box of the sample cheque.
    const CFormDoc& form = view->GetDocument().GetFormDoc();
    CDesignEdit* payee = nullptr;
    for (int i = 0; i < form.GetCount() && !payee; ++i) {
        auto* edit = dynamic_cast<CDesignEdit*>(form.GetObjectAt(i));
        // The cast gives null for other kinds of object, and numeric boxes are passed over because
        // the text set below is a name.
        if (edit && !edit->m_bNumeric)
            payee = edit;
    }
    ASSERT_NE(payee, nullptr);
    payee->SetText(QStringLiteral("北京甲公司"));
    view->PartChanged(payee, QStringLiteral("北京甲公司"));

    QWidget* button = EnabledToolbarButton(*frame, Cmd::ID_PRE_ISSUE);
    ASSERT_NE(button, nullptr);
    // Created before the click so that it is listening while the command runs.
    MessageLog messages;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();

    const QString dpIni = GetAppFolder() + QStringLiteral("/dp.ini");
    const QString id = Profile::GetString(dpIni, QStringLiteral("SET"), QStringLiteral("ID"), QString(), 127);
    // A missing or non-numeric ID converts to 0 and stops the test before any row is looked up.
    ASSERT_GT(id.toInt(), 0) << id.toStdString();
    EXPECT_EQ(Profile::GetString(dpIni, QStringLiteral("SET"), QStringLiteral("ChequeName"), QString(), 127),
              QStringLiteral("样张"));
    EXPECT_EQ(Profile::GetString(dpIni, QStringLiteral("SET"), QStringLiteral("DBFile"), QString(), 1000),
              GetDatabasePath());
    const QString marker = GetAppFolder() + QStringLiteral("/dp-ran");
    // The script runs as a separate process, so its file may appear after the click returns; the
    // wait allows ten seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 10000));

    // The row: the payee as typed, not printed.
    const QString path = view->GetDocument().GetPathName();
    const QString table = GetRecordTableName(path);
    const QString fieldMap = GetFieldMapTableName(table);
    const QString payeeColumn = GetFieldInnerName(fieldMap, AppendStrSuffix(payee->m_strName));
    const QString printedColumn = GetFieldInnerName(fieldMap, QStringLiteral("已打印"));
    // An empty column name would make the SELECT below malformed, so both lookups must succeed
    // first.
    ASSERT_FALSE(payeeColumn.isEmpty());
    ASSERT_FALSE(printedColumn.isEmpty());
    // Placeholders can bind only values, so the column and table names are inserted as text and
    // the ID is bound.
    EXPECT_EQ(theDatabase.QueryValue(CSql(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?")
                                              .arg(payeeColumn, CAdoDatabase::QuoteName(table)),
                                          {id.toInt()})),
              QStringLiteral("北京甲公司"));
    EXPECT_EQ(theDatabase.QueryValue(CSql(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?")
                                              .arg(printedColumn, CAdoDatabase::QuoteName(table)),
                                          {id.toInt()})),
              QStringLiteral("否"));
}

} // namespace
