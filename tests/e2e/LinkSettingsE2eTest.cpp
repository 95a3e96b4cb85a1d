// The link settings run from the real main window: the user links the
// account set to a Norvik server (SQLite files standing in for it) with
// keyboard and mouse, and the link opens.

#include "MainWindowFixture.h"
#include "Typing.h"

#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtEdit.h"
#include "core/CSqlServerConnection.h"
#include "core/ConnectionSettings.h"
#include "core/Paths.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "presetdata/CLinkSettingsDlg.h"
#include "view/CommandIds.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// Adds nothing to the main window fixture; it only gives these tests their own suite name.
class LinkSettingsE2e : public MainWindowFixture {};

// A SQLite file of the outside system with its statements run.
void MakeOutside(const QString& file, const QStringList& statements)
{
    {
        // The inner block makes the query and the connection object go out of scope before
        // removeDatabase, which Qt requires: a connection still in use must not be removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("e2e-outside"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        for (const QString& sql : statements)
            ASSERT_TRUE(query.exec(sql)) << sql.toStdString();
    }
    // Frees the connection name, so the next call can use it again for another file.
    QSqlDatabase::removeDatabase(QStringLiteral("e2e-outside"));
}

TEST_F(LinkSettingsE2e, TheUserLinksTheAccountSetToAnOutsideServer)
{
    // Stands in for the server: its path is typed as the server name, and the database files lie
    // in it. It must outlive the open link.
    QTemporaryDir outside;
    // The account name itself contains an underscore, so the list text 001_某_公司_2008 has four
    // parts while the database name needs only 001 and 2008.
    MakeOutside(outside.filePath(QStringLiteral("KvSystem.db")),
                {QStringLiteral("CREATE TABLE QZ_Account (AcctSetId TEXT, AcctSetName TEXT, FiscalYear INT)"),
                 QStringLiteral("CREATE TABLE QZ_Period (AcctSetId TEXT, FiscalYear INT)"),
                 QStringLiteral("CREATE TABLE QZ_Period_Ex (AcctSetId TEXT, FiscalYear INT)"),
                 QStringLiteral("INSERT INTO QZ_Account VALUES ('001', '某_公司', 2008)"),
                 QStringLiteral("INSERT INTO QZ_Period VALUES ('001', 2008)")});
    // The file name without its extension is the DBName expected after saving.
    MakeOutside(outside.filePath(QStringLiteral("KvDATA_001_2008.db")),
                {QStringLiteral("CREATE TABLE Suppliers (SupName TEXT)")});
    StartAndLogIn();
    const QString ini = UpLinkIniPath(GetAccountSetPath());
    // Written before the dialog opens, so that the connection goes to the SQLite files through
    // Qt's QSQLITE driver.
    ASSERT_TRUE(Profile::WriteString(ini, QStringLiteral("UpLink"), QStringLiteral("Driver"), QStringLiteral("QSQLITE")));

    MessageLog messages;
    // The handler plays the user while the dialog would be modal, and its return value becomes the
    // dialog's result. It must be in place before the command is routed.
    ModalLog modals([&](QDialog& d) {
        auto* dlg = qobject_cast<CLinkSettingsDlg*>(&d);
        EXPECT_NE(dlg, nullptr);
        if (!dlg)
            return int(IDCANCEL);
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        // The system chosen with the keyboard, then the server and login typed.
        dlg->m_comboSystem->setFocus();
        // One press of Down from the initial state has to land on the wanted system; the check
        // below catches a changed list order.
        QTest::keyClick(dlg->m_comboSystem, Qt::Key_Down);
        EXPECT_EQ(dlg->m_comboSystem->currentText(), QStringLiteral("Norvik、Dalmere"));
        TypeInto(dlg->m_comboServer->lineEdit(), outside.path());
        TypeInto(dlg->m_editLogin, QStringLiteral("出纳"));
        TypeInto(dlg->m_editPassword, QStringLiteral("口令"));
        // The account list is checked straight after the click without waiting, so connecting and
        // filling it must be finished when the click returns.
        QTest::mouseClick(dlg->m_btnConnect, Qt::LeftButton);
        EXPECT_EQ(dlg->m_comboAccount->currentText(), QStringLiteral("001_某_公司_2008"));
        d.grab().save(ScreenshotPath(QStringLiteral("link-settings")));
        QTest::mouseClick(dlg->m_btnOK, Qt::LeftButton);
        // Taken from the dialog's own result, so a refused OK is passed on as a cancel.
        return d.result() == QDialog::Accepted ? int(IDOK) : int(IDCANCEL);
    });
    // No menu of either mode holds "挂接设置...": the command reaches the
    // view's router as its id.
    ASSERT_TRUE(theApp.MainFrame()->Router().Route(Cmd::ID_LINK_SETTINGS));

    ASSERT_EQ(modals.Dialogs(), QStringList{QStringLiteral("CLinkSettingsDlg")});
    EXPECT_TRUE(messages.Messages().isEmpty()) << messages.Texts().join('|').toStdString();
    EXPECT_TRUE(theLinkDatabase.IsOpen());
    // Read back from the account set's stored settings and not from the dialog's fields, which
    // shows that OK really saved them.
    const UpLinkSettings stored = ReadUpLinkSettings(GetAccountSetPath());
    EXPECT_EQ(stored.SysName, QStringLiteral("Norvik、Dalmere"));
    EXPECT_EQ(stored.ZhangTao, QStringLiteral("001_某_公司_2008"));
    EXPECT_EQ(stored.DBName, QStringLiteral("KvDATA_001_2008"));
    EXPECT_EQ(stored.DBUser, QStringLiteral("出纳"));
    EXPECT_EQ(stored.DBPW, QStringLiteral("口令"));
    // The password was read back as typed just above, yet its characters must not appear in the
    // ini text, which is decoded as GB18030 for the search.
    EXPECT_FALSE(FromGb18030([&] {
                     QFile f(ini);
                     return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                 }())
                     .contains(QStringLiteral("口令")));
    // The link database is a global object, so it is closed before the temporary folder with its
    // files is deleted at the end of the test.
    theLinkDatabase.Close();
}

} // namespace
