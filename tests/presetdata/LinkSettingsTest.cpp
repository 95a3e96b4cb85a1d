/*
 * Checks how a link to an outside accounting system is chosen, opened and stored in UpLink.ini,
 * through the settings model, its dialog and the menu command. The usual path is Load,
 * SelectSystem, typed server fields, ConnectServer for the account list, then Store, which opens
 * the link and writes the keys only if that worked. AccountSet supplies the program folder and ini
 * file, OutsideDatabases the server side. ServerLink tests run once on SQLite files and once on
 * PostgreSQL; the others cover name parsing, the file-based edition and refused input.
 */
#include "presetdata/CLinkSettingsDlg.h"
#include "presetdata/CLinkSettingsModel.h"
#include "presetdata/LinkCommands.h"
#include "presetdata/PartnerSources.h"

#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtEdit.h"
#include "core/CAppState.h"
#include "core/CSqlServerConnection.h"
#include "core/ConnectionSettings.h"
#include "core/OutsideLink.h"
#include "core/Paths.h"
#include "core/SafeNames.h"
#include "core/StoredSecret.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "view/CommandIds.h"

#include "Interceptors.h"
#include "LoginStateScope.h"
#include "OutsideDatabases.h"
#include "PostgresServer.h"
#include "TempProgram.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// What the user was told: the messages shown (by the connection) and then
// what the model has for the dialog to tell.
QStringList AllTold(const MessageLog& messages, CLinkSettingsModel& model)
{
    QStringList told = messages.Texts();
    for (const LinkNotice& notice : model.TakeNotices())
        told << notice.text;
    // The notices come after the shown messages, and tests that look at the last entry depend on
    // this order.
    return told;
}

const QString kSection = QStringLiteral("UpLink");

// A program folder with the account set "甲" chosen.
struct AccountSet {
    // Members are built in this order and destroyed in reverse, so the program folder is there
    // before the login state and outlasts it.
    TempProgram program;
    LoginStateScope login;
    AccountSet()
    {
        program.MakeAccountSet(QStringLiteral("甲"));
        AppState().m_strAccountSet = QStringLiteral("甲");
    }
    QString UpLinkIni() const { return UpLinkIniPath(GetAccountSetPath()); }
    QString Value(const char* key) const { return Profile::GetString(UpLinkIni(), kSection, QString::fromLatin1(key)); }
    void WriteUpLink(const QString& text) const
    {
        // The path is spelled out here, while reading goes through GetAccountSetPath(). Both must
        // reach the same file, so the folder name has to match the account set chosen in the
        // constructor. The bytes are GB18030, which is why tests decode FileBytes() before
        // searching it.
        program.WriteFile(QStringLiteral("帐套/甲/UpLink.ini"), ToGb18030(text));
    }
    QByteArray FileBytes() const
    {
        QFile f(UpLinkIni());
        // A file that cannot be opened counts as empty, so comparing the bytes before and after a
        // call also works while there is no file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// The outside system databases both backends get, plus the data databases
// the stored links open.
void MakeSystemDatabases(OutsideDatabases& outside)
{
    // The two system databases hold the account lists, the other two are what an account leads to:
    // 001 with 2008 gives KvDATA_001_2008, and 演示账套 gives AIS20080101. The accounts 002 of 2009
    // and 测试账套 get no data database here, and the failing cases rely on that. The function returns
    // void because the ASSERT macros return from it.
    QString error;
    ASSERT_TRUE(outside.Make(QStringLiteral("KvSystem"), NorvikSystemTables(), &error)) << error.toStdString();
    ASSERT_TRUE(outside.Make(QStringLiteral("master"), KisProSystemTables(), &error)) << error.toStdString();
    ASSERT_TRUE(outside.Make(QStringLiteral("KvDATA_001_2008"), PartnerTables(), &error)) << error.toStdString();
    ASSERT_TRUE(outside.Make(QStringLiteral("AIS20080101"), PartnerTables(), &error)) << error.toStdString();
}

// The current database of an open connection, as the server names it.
QString OpenDatabase(CSqlServerConnection& link)
{
    // On SQLite this is the file's path ending in .db, on PostgreSQL the bare database name, so
    // comparisons with a fixed name have to look at the end of the text.
    return link.GetConnection().databaseName();
}

// Returns null when PostgreSQL is asked for and no shared server is available; the caller has to
// check for it.
std::unique_ptr<OutsideDatabases> Backend(bool postgres)
{
    if (!postgres)
        return std::make_unique<OutsideDatabases>();
    PostgresServer* pg = PostgresServer::Shared();
    return pg ? std::make_unique<OutsideDatabases>(*pg) : nullptr;
}

// Runs each of its tests against one backend, chosen by the parameter: false for SQLite files,
// true for PostgreSQL. Every test starts with an ini file that holds just the Driver key, so no
// system, server or account is stored yet.
class ServerLink : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (GetParam()) {
            // Has to come before Backend(), which returns null without a server and would turn a
            // missing PostgreSQL into a failed assertion below.
            REQUIRE_POSTGRES(pg);
        }
        outside = Backend(GetParam());
        ASSERT_TRUE(outside);
        MakeSystemDatabases(*outside);
        set.WriteUpLink(QStringLiteral("[UpLink]\nDriver=%1\n").arg(outside->Driver()));
    }

    // A model on the system's server with the login typed in.
    void Type(CLinkSettingsModel& model, int system) const
    {
        // The typed fields are set last so that neither Load nor SelectSystem can overwrite them.
        // A test that needs an account must set it after this call for the same reason.
        model.Load();
        model.SelectSystem(system);
        model.m_strServer = outside->Server();
        // SQLite has no login, but the model refuses an empty login name before it connects, so
        // some name has to be given.
        model.m_strLogin = outside->Login().isEmpty() ? QStringLiteral("sa") : outside->Login();
        model.m_strPassword = outside->Password();
    }

    AccountSet set;
    std::unique_ptr<OutsideDatabases> outside;
    // Declared last and so destroyed first: the connection is gone before the outside databases
    // and the account set's folder are.
    CSqlServerConnection link;
};

} // namespace

TEST(LinkEntries, TheIdIsBeforeTheFirstAndTheYearAfterTheLastUnderscore)
{
    // The part before the first underscore is the id, the part after the last one the year, and
    // what lies between is the name. In 001_某_公司_2008 the name keeps its own underscore, and in
    // 001__2008 it is empty but present. In 001_2008 the first and last underscore are the same
    // one, which leaves no place for a name.
    const struct {
        const char* entry;
        bool ok;
        const char* id;
        int year;
    } rows[] = {
        {"001_某_公司_2008", true, "001", 2008},
        {"001_甲公司_2009", true, "001", 2009},
        {"A_B_C_D_1999", true, "A", 1999},
        {"001__2008", true, "001", 2008},
        {"001_2008", false, "", 0},       // no name part
        {"001_甲公司_", false, "", 0},     // no year
        {"001_甲公司_二〇〇八", false, "", 0},
        {"", false, "", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.entry);
        const auto parsed = ParseOutsideAccountEntry(QString::fromUtf8(row.entry));
        // Fatal on a mismatch, because the lines below dereference the result and may do so only
        // when it has a value.
        ASSERT_EQ(parsed.has_value(), row.ok);
        if (row.ok) {
            EXPECT_EQ(parsed->id, QString::fromUtf8(row.id));
            EXPECT_EQ(parsed->year, row.year);
        }
    }
    EXPECT_EQ(FormatOutsideAccountEntry(QStringLiteral("001"), QStringLiteral("某_公司"), 2008),
              QStringLiteral("001_某_公司_2008"));
    // The company name is not part of the database name; id and year alone decide it.
    EXPECT_EQ(NorvikDataDatabase(QStringLiteral("001"), 2008), QStringLiteral("KvDATA_001_2008"));
}

TEST(LinkEntries, NamesUsedAsFileNamesAreHeldToSafeCharacters)
{
    // Unlike the names of the customer lists, these may contain dots, since an account file
    // carries its extension. A dot in front is still refused, which covers both hidden files and
    // the parent folder.
    const struct {
        const char* name;
        bool safe;
    } rows[] = {
        {"某公司2008.AIS", true},  {"AIS20080101", true},   {"甲 (总部)_1-2.AIS", true},
        {"../etc/passwd", false},  {"a/b.AIS", false},      {"a\\b.AIS", false},
        {".hidden.AIS", false},    {"..", false},           {"", false},
        {"a;b", false},            {"x]\n[y", false},       {" lead", false},
        {"a\tb", false},           {"'; DROP x--", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IsSafeName(QString::fromUtf8(row.name)), row.safe);
    }
    // The letters are acceptable in themselves, so this name, one character over the limit, can be
    // refused only for its length.
    EXPECT_FALSE(IsSafeName(QString(kMaxSafeNameChars + 1, QLatin1Char('a'))));
}

TEST_P(ServerLink, NorvikAccountListTakesItsYearsFromEitherPeriodTable)
{
    MessageLog messages;
    CLinkSettingsModel model(link);
    Type(model, LINK_NORVIK);
    ASSERT_TRUE(model.ConnectServer()) << messages.Texts().join('|').toStdString();
    // 001 twice in QZ_Account, its years from QZ_Period only; 002 from
    // QZ_Period_Ex; 003 has no year anywhere.
    EXPECT_EQ(model.m_accounts, (QStringList{QStringLiteral("001_某_公司_2007"), QStringLiteral("001_某_公司_2008"),
                                             QStringLiteral("002_乙公司_2009")}));
    // The first entry of the sorted list becomes the chosen account when nothing was stored
    // before.
    EXPECT_EQ(model.m_strAccount, QStringLiteral("001_某_公司_2007"));
    EXPECT_TRUE(model.m_bAccountEnabled);
    EXPECT_TRUE(AllTold(messages, model).isEmpty());
}

// What "确定" stores in UpLink.ini for each outside system on a server, and
// the link it opens.
TEST_P(ServerLink, StoresTheSixKeysOnlyAfterTheLinkOpened)
{
    // The Norvik database name can be built from the entry itself: id 001 and year 2008. The KIS
    // entry says nothing about its database, so AIS20080101 has to come from the server's account
    // table. Both rows use the same ini file and link, so the second store also has to replace the
    // first one's values.
    const struct {
        int system;
        const char* account;
        const char* sysName;
        const char* database;
    } rows[] = {
        {LINK_NORVIK, "001_某_公司_2008", "Norvik、Dalmere", "KvDATA_001_2008"},
        {LINK_KIS_PRO, "演示账套", "金蝶KIS专业版、K3", "AIS20080101"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.sysName);
        MessageLog messages;
        CLinkSettingsModel model(link);
        Type(model, row.system);
        ASSERT_TRUE(model.ConnectServer());
        model.m_strAccount = QString::fromUtf8(row.account);
        ASSERT_TRUE(model.Store()) << messages.Texts().join('|').toStdString();
        EXPECT_TRUE(AllTold(messages, model).isEmpty());

        ASSERT_TRUE(link.IsOpen());
        EXPECT_TRUE(OpenDatabase(link).endsWith(QString::fromUtf8(row.database) +
                                                (outside->IsPostgres() ? QString() : QStringLiteral(".db"))));
        EXPECT_EQ(set.Value("SysName"), QString::fromUtf8(row.sysName));
        EXPECT_EQ(set.Value("ZhangTao"), QString::fromUtf8(row.account));
        EXPECT_EQ(set.Value("DBServer"), outside->Server());
        EXPECT_EQ(set.Value("DBName"), QString::fromUtf8(row.database));
        EXPECT_EQ(set.Value("DBUser"), model.m_strLogin);
        EXPECT_EQ(set.Value("Driver"), outside->Driver());  // kept as it was
        // The SQLite backend has an empty password, so there is nothing to protect, and a search
        // for an empty text would always succeed.
        if (!outside->Password().isEmpty()) {
            EXPECT_TRUE(IsProtectedSecret(set.Value("DBPW")));
            EXPECT_FALSE(FromGb18030(set.FileBytes()).contains(outside->Password()));
        }
        // Reading through the settings gives back the plain password, although the raw key above
        // holds it in protected form.
        EXPECT_EQ(ReadUpLinkSettings(GetAccountSetPath()).DBPW, outside->Password());

        // The start-up link opens the same database from the file.
        CSqlServerConnection startup;
        // This connection is given no server, name or password, so opening the same database shows
        // that the stored keys are enough on their own.
        EXPECT_TRUE(ConnectExternalDatabase(startup));
        EXPECT_EQ(OpenDatabase(startup), OpenDatabase(link));
    }
}

TEST_P(ServerLink, AFailedStoreLeavesTheFileAsItWas)
{
    // A null message means that nothing at all may be told. A false linkClosed means only that the
    // link's state is not checked, not that the link must be open. The entry 009_无_2001 has a
    // valid form but no such account is on the server, while 乱写 fails already because no year can
    // be read from it.
    const struct {
        const char* name;
        int system;
        const char* account;
        const char* badPassword;  // else the right login
        const char* message;      // nullptr: none
        bool linkClosed;
    } rows[] = {
        // The data database of 002/2009 does not exist: the link stays closed.
        {"data database missing", LINK_NORVIK, "002_乙公司_2009", nullptr, "数据服务器连接错误", true},
        {"account set not on the server", LINK_NORVIK, "009_无_2001", nullptr, nullptr, false},
        {"entry without a year", LINK_NORVIK, "乱写", nullptr, nullptr, false},
        {"KIS account not on the server", LINK_KIS_PRO, "无此账套", nullptr, nullptr, false},
        {"data database of KIS missing", LINK_KIS_PRO, "测试账套", nullptr, "数据服务器连接错误", true},
        {"wrong password", LINK_NORVIK, "001_某_公司_2008", "wrong", "数据服务器连接错误。", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.badPassword && !outside->IsPostgres())
            continue;  // SQLite files have no login
        const QByteArray before = set.FileBytes();
        MessageLog messages;
        CLinkSettingsModel model(link);
        Type(model, row.system);
        model.m_strAccount = QString::fromUtf8(row.account);
        if (row.badPassword)
            model.m_strPassword = QString::fromUtf8(row.badPassword);
        // Store is called without ConnectServer before it, so it has to check the account against
        // the server by itself and cannot rely on a list that was filled earlier.
        EXPECT_FALSE(model.Store());
        const QStringList told = AllTold(messages, model);
        if (row.message) {
            ASSERT_FALSE(told.isEmpty());
            // A failed connection may add messages of its own first, so only the last one is
            // compared.
            EXPECT_EQ(told.last(), QString::fromUtf8(row.message));
        } else {
            EXPECT_TRUE(told.isEmpty());
        }
        if (row.linkClosed) {
            EXPECT_FALSE(link.IsOpen());
        }
        EXPECT_EQ(set.FileBytes(), before);
    }
}

TEST_P(ServerLink, APlainPasswordOfAnOlderFileIsUsedAndStoredProtected)
{
    // Writes a complete link whose password is plain text. For SQLite a login and a password are
    // filled in although the backend has none: with an empty password, the later check that the
    // file no longer contains it could not hold, since each text contains the empty one.
    set.WriteUpLink(QStringLiteral("[UpLink]\nSysName=Norvik、Dalmere\nZhangTao=001_某_公司_2008\nDBServer=%1\n"
                                   "DBName=KvDATA_001_2008\nDBUser=%2\nDBPW=%3\nDriver=%4\n")
                        .arg(outside->Server(), outside->Login().isEmpty() ? QStringLiteral("sa") : outside->Login(),
                             outside->Password().isEmpty() ? QStringLiteral("plain-old") : outside->Password(),
                             outside->Driver()));
    // Read before the store, because Store replaces the key with the protected form and the plain
    // text is needed for the comparisons.
    const QString plain = Profile::GetString(set.UpLinkIni(), kSection, QStringLiteral("DBPW"));
    MessageLog messages;
    CLinkSettingsModel model(link);
    model.Load();
    // The stored server was read with the plain password: its accounts are listed.
    EXPECT_EQ(model.m_strPassword, plain);
    // Load alone fills the list here, without a call to ConnectServer, because the file already
    // names a system and a server.
    EXPECT_EQ(model.m_accounts.size(), 3);
    EXPECT_EQ(model.m_strAccount, QStringLiteral("001_某_公司_2008"));
    ASSERT_TRUE(model.Store()) << messages.Texts().join('|').toStdString();

    EXPECT_TRUE(IsProtectedSecret(set.Value("DBPW")));
    EXPECT_FALSE(FromGb18030(set.FileBytes()).contains(plain));
    EXPECT_EQ(UnprotectSecret(set.Value("DBPW")), std::optional<QString>(plain));
}

TEST_P(ServerLink, NoLinkClosesTheLinkAndStoresOnlyTheSystem)
{
    MessageLog messages;
    CLinkSettingsModel model(link);
    Type(model, LINK_NORVIK);
    ASSERT_TRUE(model.ConnectServer());
    model.m_strAccount = QStringLiteral("001_某_公司_2008");
    ASSERT_TRUE(model.Store());
    ASSERT_TRUE(link.IsOpen());

    // A real link is stored and open at this point, so there are values to empty and a connection
    // to close. The second model starts from the file, which is why it first shows the Norvik
    // system.
    CLinkSettingsModel none(link);
    none.Load();
    EXPECT_EQ(none.m_nSystem, LINK_NORVIK);
    none.SelectSystem(LINK_NONE);
    ASSERT_TRUE(none.Store());
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(set.Value("SysName"), QStringLiteral("（无）"));
    for (const char* key : {"ZhangTao", "DBServer", "DBName", "DBUser", "DBPW"}) {
        SCOPED_TRACE(key);
        // The keys have to stay in the file with empty values. HasKey shows that they are present,
        // which an empty value alone would not prove.
        EXPECT_TRUE(Profile::HasKey(set.UpLinkIni(), kSection, QString::fromLatin1(key)));
        EXPECT_EQ(set.Value(key), QString());
    }
}

// The dialog reopened after a stored link shows it; the password stays masked.
TEST_P(ServerLink, TheDialogShowsAStoredServerLink)
{
    MessageLog messages;
    {
        CLinkSettingsModel model(link);
        Type(model, LINK_NORVIK);
        ASSERT_TRUE(model.ConnectServer());
        model.m_strAccount = QStringLiteral("002_乙公司_2009");
        // 002/2009 has no data database: make it so the link opens.
        QString error;
        ASSERT_TRUE(outside->Make(QStringLiteral("KvDATA_002_2009"), PartnerTables(), &error)) << error.toStdString();
        ASSERT_TRUE(model.Store()) << messages.Texts().join('|').toStdString();
    }
    // The model that stored the link is gone by now, so what the dialog shows comes from the ini
    // file and the server and not from fields left in memory.
    CLinkSettingsDlg dlg(nullptr, link);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("挂接设置"));
    EXPECT_EQ(dlg.m_comboSystem->currentText(), QStringLiteral("Norvik、Dalmere"));
    EXPECT_EQ(dlg.m_comboServer->currentText(), outside->Server());
    EXPECT_EQ(dlg.m_editDatabase->text(), QStringLiteral("KvDATA_002_2009"));
    // The database name follows from the chosen account, so it is shown but cannot be typed.
    EXPECT_FALSE(dlg.m_editDatabase->isEnabled());
    EXPECT_EQ(dlg.m_editPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dlg.m_editPassword->text(), outside->Password());
    EXPECT_EQ(dlg.m_comboAccount->currentText(), QStringLiteral("002_乙公司_2009"));
    EXPECT_EQ(dlg.m_comboAccount->count(), 3);
    EXPECT_TRUE(messages.Messages().isEmpty());

    // Changing the system clears the database and the account list.
    dlg.m_comboSystem->setCurrentIndex(LINK_KIS_PRO);
    // The system constant was passed as the combo index just above, so the order of the constants
    // and of the combo's entries must stay the same.
    EXPECT_EQ(dlg.m_editDatabase->text(), QString());
    EXPECT_EQ(dlg.m_comboAccount->count(), 0);
    EXPECT_TRUE(dlg.m_btnConnect->isEnabled());
    // Nothing is typed again before connecting, so the server and login fields have to survive the
    // change of system; only the database and the accounts are cleared.
    QTest::mouseClick(dlg.m_btnConnect, Qt::LeftButton);
    EXPECT_EQ(dlg.m_comboAccount->count(), 2);
    EXPECT_EQ(dlg.m_comboAccount->currentText(), QStringLiteral("测试账套"));  // sorted
    dlg.m_comboAccount->setCurrentText(QStringLiteral("演示账套"));
    QTest::mouseClick(dlg.m_btnOK, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(set.Value("SysName"), QStringLiteral("金蝶KIS专业版、K3"));
    EXPECT_EQ(set.Value("DBName"), QStringLiteral("AIS20080101"));
}

// The lambda turns the parameter into the end of the test name, so a failure shows which backend
// it belongs to.
INSTANTIATE_TEST_SUITE_P(Backends, ServerLink, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "PostgreSQL" : "SQLite"; });

TEST(LinkSettings, EmptyFieldsAreRefusedWithTheirMessages)
{
    AccountSet set;
    CSqlServerConnection link;
    // Each row leaves one field empty and fills the others, so exactly one notice can result. The
    // server srv does not exist here; the refusal has to come before a connection is tried. Only
    // the missing account is marked as a warning.
    const struct {
        const char* server;
        const char* login;
        const char* account;
        const char* message;
        bool warning;
    } rows[] = {
        {"", "sa", "001_甲_2008", "服务器名称不能为空", false},
        {"srv", "", "001_甲_2008", "数据库服务器登录名称不能为空", false},
        {"srv", "sa", "", "请选择账套名称", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        MessageLog messages;
        CLinkSettingsModel model(link);
        model.Load();
        model.SelectSystem(LINK_NORVIK);
        model.m_strServer = QString::fromUtf8(row.server);
        model.m_strLogin = QString::fromUtf8(row.login);
        model.m_strAccount = QString::fromUtf8(row.account);
        EXPECT_FALSE(model.Store());
        // The model shows nothing; it has the notice for the dialog.
        EXPECT_TRUE(messages.Messages().isEmpty());
        const QList<LinkNotice> notices = model.TakeNotices();
        ASSERT_EQ(notices.size(), 1);
        EXPECT_EQ(notices.first().text, QString::fromUtf8(row.message));
        EXPECT_EQ(notices.first().warning, row.warning);
        // No UpLink.ini was written by this test, so its absence shows that a refused store does
        // not even create the file.
        EXPECT_FALSE(QFile::exists(set.UpLinkIni()));
    }
}

TEST(LinkSettings, KisStandardListsTheAccountFilesAndStoresOnlyALinkThatOpened)
{
    AccountSet set;
    QTemporaryDir kis;
    // Names the folder to be searched, and must be written before SelectSystem, which lists the
    // account files at once without a ConnectServer.
    set.program.WriteFile(kKisLinkIniFile, ToGb18030(QStringLiteral("[KisLink]\nDataFolder=%1\n").arg(kis.path())));
    CSqlServerConnection link;
    {
        // A folder without account files.
        MessageLog messages;
        CLinkSettingsModel model(link);
        model.Load();
        model.SelectSystem(LINK_KIS_STANDARD);
        EXPECT_EQ(AllTold(messages, model), QStringList{QStringLiteral("当前无可选账套")});
        EXPECT_TRUE(model.m_accounts.isEmpty());
        EXPECT_EQ(model.m_strServer, QStringLiteral("(local)"));
    }
    // The ending counts in upper and lower case, while the text file and the hidden file must be
    // left out. The content is no account database at all, which does not matter for the list but
    // makes the later store fail.
    for (const char* name : {"乙账套.ais", "甲账套.AIS", "说明.txt", ".隐藏.AIS"}) {
        QFile f(QDir(kis.path()).filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a Jet file");
    }
    MessageLog messages;
    CLinkSettingsModel model(link);
    model.Load();
    model.SelectSystem(LINK_KIS_STANDARD);
    EXPECT_TRUE(AllTold(messages, model).isEmpty());
    // 乙 comes before 甲, as in the order of their character codes (4E59 and 7532); by pinyin, jia
    // would come before yi.
    EXPECT_EQ(model.m_accounts, (QStringList{QStringLiteral("乙账套.ais"), QStringLiteral("甲账套.AIS")}));
    EXPECT_TRUE(model.m_bAccountEnabled);
    EXPECT_FALSE(model.m_bServerEnabled);

    // A typed name that leaves the folder is refused before anything is opened.
    model.m_strAccount = QStringLiteral("../甲账套.AIS");
    EXPECT_FALSE(model.Store());
    EXPECT_TRUE(AllTold(messages, model).last().contains(QStringLiteral("不合法")));
    // A file that does not open as an account file: the connection's own
    // message, and nothing is stored.
    messages.Clear();
    model.m_strAccount = QStringLiteral("甲账套.AIS");
    EXPECT_FALSE(model.Store());
    // The earlier messages were cleared, so the first one here belongs to this store. It is looked
    // for in the message log and not among the notices, because the connection shows it itself.
    ASSERT_FALSE(messages.Messages().isEmpty());
    EXPECT_TRUE(messages.Messages().first().text.startsWith(QStringLiteral("打开数据库失败\n")));
    EXPECT_FALSE(link.IsOpen());
    EXPECT_FALSE(QFile::exists(set.UpLinkIni()));
}

TEST(LinkSettings, TheDialogReopensAStoredKisStandardLink)
{
    AccountSet set;
    QTemporaryDir kis;
    set.program.WriteFile(kKisLinkIniFile, ToGb18030(QStringLiteral("[KisLink]\nDataFolder=%1\n").arg(kis.path())));
    // Empty files are enough, since the dialog only lists the names and this test never stores, so
    // no account file has to open.
    for (const char* name : {"甲账套.AIS", "乙账套.AIS"}) {
        QFile f(QDir(kis.path()).filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    set.WriteUpLink(QStringLiteral("[UpLink]\nSysName=金蝶KIS标准版\nZhangTao=乙账套.AIS\nDBServer=(local)\n"));
    MessageLog messages;
    CSqlServerConnection link;
    CLinkSettingsDlg dlg(nullptr, link);
    EXPECT_EQ(dlg.m_comboSystem->currentText(), QStringLiteral("金蝶KIS标准版"));
    EXPECT_EQ(dlg.m_comboServer->currentText(), QStringLiteral("(local)"));
    EXPECT_FALSE(dlg.m_comboServer->isEnabled());
    EXPECT_FALSE(dlg.m_btnConnect->isEnabled());
    // The stored account is the one to be selected, whichever place it has in the list.
    EXPECT_EQ(dlg.m_comboAccount->currentText(), QStringLiteral("乙账套.AIS"));
    EXPECT_TRUE(dlg.m_comboAccount->isEnabled());
    EXPECT_TRUE(messages.Messages().isEmpty());

    // "取消" stores nothing.
    const QByteArray before = set.FileBytes();
    QTest::mouseClick(dlg.m_btnCancel, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(set.FileBytes(), before);
}

TEST(LinkSettings, TheMenuCommandRunsTheDialog)
{
    AccountSet set;
    RegisterLinkCommands();
    QStringList shown;
    // Takes the place of the user: it records the title of each dialog that is run and answers
    // with cancel, so the command returns and nothing is stored. The callback holds a reference to
    // shown, which is therefore declared first and outlives it.
    ModalLog modals([&](QDialog& d) {
        shown << d.windowTitle();
        return int(IDCANCEL);
    });
    CLinkCommands commands;
    CommandState state;
    ASSERT_TRUE(commands.QueryCommand(Cmd::ID_LINK_SETTINGS, state));
    EXPECT_TRUE(state.enabled);
    EXPECT_TRUE(commands.OnCommand(Cmd::ID_LINK_SETTINGS));
    // A list with one title also proves that the command ran the dialog exactly once.
    EXPECT_EQ(shown, QStringList{QStringLiteral("挂接设置")});
    UnregisterLinkCommands();
}

// The standard edition's Jet account file (a fixture written by
// fixtures/make_kis_fixture.py), opened through the Unicode build of the MDB
// ODBC driver (its plain build cannot pass a Chinese file name).
TEST(LinkSettings, AKisStandardAccountFileIsStoredAndReadForItsPartners)
{
    const QString kMdbDriverW = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libmdbodbcW.so");
    if (!QFile::exists(kMdbDriverW))
        GTEST_SKIP() << "the Unicode MDB ODBC driver (odbc-mdbtools) is not installed";
    AccountSet set;
    QTemporaryDir kis;
    const QString fixture = QStringLiteral(VELLIX_SOURCE_RESOURCES "/../tests/presetdata/fixtures/kis.AIS");
    // The account file is copied under a Chinese name into a temporary folder, so the link is
    // opened on the copy and the name goes through the driver as well.
    ASSERT_TRUE(QFile::copy(fixture, QDir(kis.path()).filePath(QStringLiteral("演示账套.AIS"))));
    set.program.WriteFile(kKisLinkIniFile, ToGb18030(QStringLiteral("[KisLink]\nDataFolder=%1\nDriver=%2\n").arg(kis.path(), kMdbDriverW)));
    // Starts from a stored server link with login and password, so the empty keys checked further
    // down show that the store removed the old values.
    set.WriteUpLink(QStringLiteral("[UpLink]\nSysName=Norvik、Dalmere\nDBServer=srv\nDBUser=sa\nDBPW=old\n"));

    MessageLog messages;
    CSqlServerConnection link;
    CLinkSettingsModel model(link);
    // Load is not called, so the server link in the file is not read into the model first;
    // selecting the system alone fills the account list.
    model.SelectSystem(LINK_KIS_STANDARD);
    ASSERT_EQ(model.m_accounts, QStringList{QStringLiteral("演示账套.AIS")});
    ASSERT_TRUE(model.Store()) << messages.Texts().join('|').toStdString();
    EXPECT_TRUE(link.IsOpen());
    EXPECT_EQ(set.Value("SysName"), QStringLiteral("金蝶KIS标准版"));
    EXPECT_EQ(set.Value("ZhangTao"), QStringLiteral("演示账套.AIS"));
    EXPECT_EQ(set.Value("DBServer"), QStringLiteral("(local)"));
    for (const char* key : {"DBName", "DBUser", "DBPW"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(Profile::HasKey(set.UpLinkIni(), kSection, QString::fromLatin1(key)));
        EXPECT_EQ(set.Value(key), QString());
    }

    // The import reads the account file the link names.
    const PartnerLoad load = LoadLinkedPartners(link.GetConnection(), set.Value("SysName"), set.Value("ZhangTao"),
                                                PARTNER_CUSTOMERS);
    ASSERT_TRUE(load.ok) << load.error.toStdString();
    QStringList got;
    for (const PartnerRow& p : load.rows)
        got << QStringList{p.name, p.address, p.postcode, p.contact, p.phone, p.fax}.join('|');
    // Six fields are joined with five bars, so 丙单位 followed by five bars is a partner whose other
    // fields are all empty. Such a row must still be loaded, and as empty texts.
    EXPECT_EQ(got, (QStringList{QStringLiteral("甲单位|甲地址|300010|甲联系人|10-1|10-2"), QStringLiteral("丙单位|||||"),
                                QStringLiteral("丁单位|丁地址|300013|丁联系人|13-1|13-2")}));
}

// SQLite files stand in for a server's databases: a database name is a file
// of the folder and nothing beyond it, and a missing one is not made.
TEST(LinkSettings, ASqliteDatabaseNameNeverLeavesItsFolder)
{
    OutsideDatabases outside;
    QString error;
    ASSERT_TRUE(outside.Make(QStringLiteral("KvDATA_001_2008"), {QStringLiteral("CREATE TABLE t (a int)")}, &error));
    // Only the first name belongs to a file that was made. KvDATA_009_2008 is well formed but
    // missing, and the two names with a slash would lead to another folder.
    const struct {
        const char* database;
        bool opens;
    } rows[] = {
        {"KvDATA_001_2008", true}, {"KvDATA_009_2008", false}, {"../KvDATA_001_2008", false},
        {"sub/KvDATA_001_2008", false}, {"", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.database);
        MessageLog messages;
        CSqlServerConnection link;
        // The driver has to be chosen before Open, which connects with it.
        link.SetDriver(QStringLiteral("QSQLITE"));
        EXPECT_EQ(link.Open(outside.Server(), QString::fromUtf8(row.database), QString(), QString()), row.opens);
        EXPECT_EQ(link.IsOpen(), row.opens);
        // The log is new for each row, so the count is that of this one attempt: one message when
        // it is refused, none when it opens.
        EXPECT_EQ(messages.Messages().size(), row.opens ? 0 : 1);
    }
    // SQLite normally creates a missing file when it opens it. One file in the folder shows that
    // the refused names left nothing behind.
    EXPECT_EQ(QDir(outside.Server()).entryList(QDir::Files), QStringList{QStringLiteral("KvDATA_001_2008.db")});
    // Opened read-only: the link never writes to the outside database.
    CSqlServerConnection link;
    link.SetDriver(QStringLiteral("QSQLITE"));
    ASSERT_TRUE(link.Open(outside.Server(), QStringLiteral("KvDATA_001_2008"), QString(), QString()));
    QSqlQuery query(link.GetConnection());
    // The table exists and the statement fits its single int column, so the insert can fail only
    // because the database was opened for reading.
    EXPECT_FALSE(query.exec(QStringLiteral("INSERT INTO t VALUES (1)")));
}
