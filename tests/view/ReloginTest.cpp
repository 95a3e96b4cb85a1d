// Re-login: the program moves to the chosen account set's last bill (or an
// empty bill) and database, without waiting on the cheque reminder.
#include "view/ReloginCommand.h"

#include "Interceptors.h"
#include "TempProgram.h"
#include "accounts/CLoginDlg.h"
#include "core/AccountSetSchema.h"
#include "core/CAdoDatabase.h"
#include "core/CAppState.h"
#include "core/Paths.h"
#include "model/CDesignLabel.h"
#include "model/CFormDoc.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "view/CChequeDoc.h"

#include <gtest/gtest.h>

namespace {

QByteArray TemplateBytes()
{
    CFormDoc doc;
    doc.InsertObject(std::make_unique<CDesignLabel>(CRect(0, 0, 40, 20)));
    return doc.SaveToBytes();
}

class ReloginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = {AppState().m_nRights, AppState().m_strUserName, AppState().m_strAccountSet};
        for (const QString& set : {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁"),
                                  QStringLiteral("戊")}) {
            const QString folder = m_program.MakeAccountSet(set);
            ASSERT_TRUE(CreateAccountSetDatabase(folder + QStringLiteral("/记录/DATA.db")));
        }
        m_oldBill = m_program.WriteFile(QStringLiteral("帐套/甲/支票/甲票.che"), TemplateBytes());
        // 乙 remembers its bill in setting.ini, 丙 only in the per-user settings,
        // 丁 names a file that is gone, 戊 remembers nothing.
        m_setBill = m_program.WriteFile(QStringLiteral("帐套/乙/支票/北京市/乙票.che"), TemplateBytes());
        Profile::WriteString(m_program.Home() + QStringLiteral("/帐套/乙/setting.ini"), "RecentFile", "ChequeFile",
                             QStringLiteral("支票\\北京市\\乙票.che"));
        m_registryBill = m_program.WriteFile(QStringLiteral("帐套/丙/支票/丙票.che"), TemplateBytes());
        OpenRegistry()->setValue(QStringLiteral("帐套/丙/RecentFile"), m_registryBill);
        Profile::WriteString(m_program.Home() + QStringLiteral("/帐套/丁/setting.ini"), "RecentFile", "ChequeFile",
                             QStringLiteral("支票\\没有了.che"));

        AppState().m_strAccountSet = QStringLiteral("甲");
        AppState().m_strUserName = QStringLiteral("管理员");
        AppState().m_nRights = kAllRights;
        theDatabase.Close();
        theDatabase.SetDatabasePath(GetDatabasePath());
        ASSERT_TRUE(theDatabase.Open());
        ASSERT_TRUE(m_doc.OnOpenDocument(m_oldBill));
    }
    void TearDown() override
    {
        theDatabase.Close();
        OpenRegistry()->remove(QStringLiteral("帐套/丙"));
        AppState().m_nRights = m_saved.rights;
        AppState().m_strUserName = m_saved.user;
        AppState().m_strAccountSet = m_saved.set;
    }

    // The login dialog answered with this user, rights and set.
    static ModalLog LoginAs(const QString& user, int rights, const QString& set, int answer = IDOK)
    {
        return ModalLog([=](QDialog& dialog) {
            auto& login = dynamic_cast<CLoginDlg&>(dialog);
            login.m_strUserName = user;
            login.m_nRights = std::int16_t(rights);
            login.m_strAccountSet = set;
            return answer;
        });
    }

    // The view's and frame's steps, over the real document, recording what ran.
    ReloginSteps Steps()
    {
        ReloginSteps steps;
        // As the document does: the open bill becomes the current set's last bill.
        steps.saveOpenBill = [this] {
            log << "save in " + AppState().m_strAccountSet;
            QString relative = m_doc.GetPathName().mid(GetAccountSetPath().size() + 1);
            Profile::WriteString(GetAccountSetPath() + "/setting.ini", "RecentFile", "ChequeFile",
                                 relative.replace('/', '\\'));
        };
        steps.openBill = [this](const QString& path) { log << "open"; return m_doc.OnOpenDocument(path); };
        steps.newBill = [this] { log << "new"; return m_doc.OnNewDocument(); };
        steps.reloadTree = [this] { log << "tree of " + AppState().m_strAccountSet; };
        steps.enterFillMode = [this] { log << "fill mode"; };
        steps.setJournalLevel = [this](int level) { log << QStringLiteral("level %1").arg(level); };
        steps.stopReminder = [this] { log << "stop reminder"; };
        steps.startReminder = [this] { log << "start reminder"; };
        return steps;
    }

    struct {
        int rights;
        QString user, set;
    } m_saved;
    TempProgram m_program;
    CChequeDoc m_doc;
    QString m_oldBill, m_setBill, m_registryBill;
    QStringList log;
};

TEST_F(ReloginTest, MovesToTheSetsLastBillOrAnEmptyBillAndItsDatabase)
{
    const struct {
        const char* set;
        const QString* bill;  // null: an empty document
    } rows[] = {
        {"乙", &m_setBill},
        {"丙", &m_registryBill},
        {"丁", nullptr},
        {"戊", nullptr},
        {"甲", &m_oldBill},  // back into the set it started in
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.set);
        const QString set = QString::fromUtf8(row.set);
        ASSERT_TRUE(m_doc.OnOpenDocument(m_oldBill));  // the bill of 甲 is open before each
        AppState().m_strAccountSet = QStringLiteral("甲");
        log.clear();
        ModalLog modal = LoginAs(QStringLiteral("张三"), RIGHT_PRINT | RIGHT_BOOKKEEPING, set);
        MessageLog messages;

        EXPECT_TRUE(RunRelogin(Steps()));

        EXPECT_EQ(modal.Dialogs(), QStringList{"CLoginDlg"});
        EXPECT_EQ(AppState().m_strAccountSet, set);
        EXPECT_EQ(AppState().m_strUserName, QStringLiteral("张三"));
        EXPECT_EQ(AppState().m_nRights, RIGHT_PRINT | RIGHT_BOOKKEEPING);
        EXPECT_EQ(m_doc.GetPathName(), row.bill ? *row.bill : QString());
        const QString opened = row.bill ? QStringLiteral("open") : QStringLiteral("new");
        EXPECT_EQ(log, (QStringList{"save in 甲", opened, "tree of " + set, "fill mode", "level 1", "stop reminder",
                                    "start reminder"}));
        EXPECT_EQ(theDatabase.GetDatabasePath(), m_program.Home() + QStringLiteral("/帐套/") + set + "/记录/DATA.db");
        EXPECT_TRUE(theDatabase.IsOpen());
        EXPECT_TRUE(messages.Messages().isEmpty()) << messages.Texts().join('|').toStdString();
    }
}

TEST_F(ReloginTest, CancelChangesNothing)
{
    ModalLog modal = LoginAs(QStringLiteral("张三"), RIGHT_PRINT, QStringLiteral("乙"), IDCANCEL);
    EXPECT_FALSE(RunRelogin(Steps()));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(AppState().m_strAccountSet, QStringLiteral("甲"));
    EXPECT_EQ(m_doc.GetPathName(), m_oldBill);
    EXPECT_EQ(theDatabase.GetDatabasePath(), GetDatabasePath());
}

TEST_F(ReloginTest, ADatabaseSwitchWaitsForARunningReminderTickWithoutBlocking)
{
    CReminderGate gate;
    ReloginSteps steps = Steps();
    steps.reminderGate = &gate;
    const QString oldDatabase = theDatabase.GetDatabasePath();
    gate.BeginTick();  // the reminder is inside its tick (a message of its own is up)
    ModalLog modal = LoginAs(QStringLiteral("张三"), RIGHT_PRINT, QStringLiteral("乙"));

    EXPECT_TRUE(RunRelogin(steps));  // returns: nothing waits on the tick

    EXPECT_EQ(theDatabase.GetDatabasePath(), oldDatabase);
    EXPECT_FALSE(log.contains("start reminder"));
    gate.EndTick();
    EXPECT_EQ(theDatabase.GetDatabasePath(), m_program.Home() + QStringLiteral("/帐套/乙/记录/DATA.db"));
    EXPECT_TRUE(theDatabase.IsOpen());
    EXPECT_EQ(log.count("start reminder"), 1);
}

TEST_F(ReloginTest, ADatabaseThatDoesNotOpenIsReported)
{
    QFile::remove(m_program.Home() + QStringLiteral("/帐套/乙/记录/DATA.db"));
    ModalLog modal = LoginAs(QStringLiteral("张三"), RIGHT_PRINT, QStringLiteral("乙"));
    MessageLog messages;
    EXPECT_TRUE(RunRelogin(Steps()));
    EXPECT_FALSE(theDatabase.IsOpen());
    ASSERT_EQ(messages.Messages().size(), 2);
    EXPECT_TRUE(messages.Messages()[0].text.startsWith(QStringLiteral("打开数据库失败")));
    EXPECT_EQ(messages.Messages()[1].text, QStringLiteral("连接数据库错误"));
    EXPECT_EQ(messages.Messages()[1].caption, QStringLiteral("错误"));
    EXPECT_EQ(messages.Messages()[1].flags, unsigned(MB_ICONERROR));
    EXPECT_EQ(m_doc.GetPathName(), m_setBill);
}

TEST(ReloginJournalLevel, FromTheBookkeepingRights)
{
    const struct {
        int rights, level;
    } rows[] = {{0, 0}, {RIGHT_PRINT, 0}, {RIGHT_BOOKKEEPING, 1}, {RIGHT_BOOKKEEPING | RIGHT_BOOKKEEPING_ADVANCED, 2},
                {RIGHT_BOOKKEEPING_ADVANCED, 2}, {kAllRights, 2}};
    for (const auto& row : rows)
        EXPECT_EQ(JournalLevelFor(row.rights), row.level) << row.rights;
}

} // namespace
