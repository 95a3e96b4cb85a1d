// The real program window on a real X server (each test under its own Xvfb
// display): a user logs in to an account set made as "新建账套" makes one and
// works with the bill. Screenshots are kept in the build tree (e2e/).

#include "MainWindowFixture.h"
#include "BillInput.h"
#include "LogIn.h"
#include "LoginStateScope.h"
#include "TempProgram.h"
#include "accounts/AccountSetCreation.h"
#include "accounts/CLoginDlg.h"
#include "controls/CExtComboBox.h"
#include "view/CommandIds.h"
#include "accounts/UserStore.h"
#include "app/CChequeApp.h"
#include "core/CAdoDatabase.h"
#include "platform/Folders.h"
#include "platform/Registry.h"
#include "model/CDesignObject.h"
#include "model/CFormDoc.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CMainFrame.h"
#include "view/CTemplateTree.h"
#include "view/CTemplateTreeBar.h"

#include <QComboBox>
#include <QDir>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSet>
#include <QToolBar>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using MainWindowTest = MainWindowFixture;

TEST_F(MainWindowTest, LoginOpensTheSetsSampleChequeInTheMainWindow)
{
    StartAndLogInOnTheWholeScreen();
    EXPECT_EQ(theApp.m_strAccountSet, kSet);
    EXPECT_EQ(theApp.m_nViewMode, 1);
    EXPECT_EQ(theApp.Document()->GetPathName(), program.Home() + QStringLiteral("/帐套/演示账套/支票/样张.che"));
    EXPECT_EQ(theDatabase.GetDatabasePath(), program.Home() + QStringLiteral("/帐套/演示账套/记录/DATA.db"));
    const QImage shot = theApp.MainFrame()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(ScreenshotPath(QStringLiteral("main-window"))));
}

TEST_F(MainWindowTest, TheSampleChequeIsFilledInAt100PercentWithTheTreeAndToolbars)
{
    StartAndLogInOnTheWholeScreen();
    CMainFrame* frame = theApp.MainFrame();
    CChequeView* view = frame->View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetViewMode(), 1);
    EXPECT_DOUBLE_EQ(g_dZoom, 1.0);

    // The template pane lists the set's cheques; the toolbars are up.
    ASSERT_NE(frame->TreeBar(), nullptr);
    EXPECT_TRUE(frame->TreeBar()->isVisible());
    CTemplateTree* tree = frame->TreeBar()->Tree();
    ASSERT_GE(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("支票"));
    EXPECT_NE(tree->FindItemByPath(theApp.Document()->GetPathName()), nullptr);
    int toolbarsShown = 0;
    for (QToolBar* bar : frame->findChildren<QToolBar*>())
        toolbarsShown += bar->isVisible() ? 1 : 0;
    EXPECT_GE(toolbarsShown, 1);

    // The payee and the amount, typed into the bill.
    CFormDoc& form = theApp.Document()->GetFormDoc();
    TypeInto(form, QStringLiteral("收款人全称"), QStringLiteral("北京市某某商贸有限公司"));
    TypeInto(form, QStringLiteral("金额"), QStringLiteral("1200"));
    EXPECT_EQ(form.FindObject(QStringLiteral("大写金额"))->GetText(), QStringLiteral("壹仟贰佰元整"));
    EXPECT_EQ(form.FindObject(QStringLiteral("收款人全称"))->GetText(), QStringLiteral("北京市某某商贸有限公司"));
    EXPECT_EQ(form.FindObject(QStringLiteral("存根收款人"))->GetText(), QStringLiteral("北京市某某商贸有限公司"));
    QTest::qWait(50);

    const QImage shot = frame->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(ScreenshotPath(QStringLiteral("sample-cheque-filled"))));
    // The view shows a drawn page, not an empty area: many colours (the
    // form's captions, rules, the typed texts).
    const QImage page = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < page.height(); y += 3)
        for (int x = 0; x < page.width(); x += 3)
            colours.insert(page.pixel(x, y));
    EXPECT_GT(colours.size(), 8);
}

TEST_F(MainWindowTest, ReloginMovesToAnotherSetAndItsDatabase)
{
    // A second set whose last bill is not known.
    CAccountSetFields second;
    second.Name = QStringLiteral("乙账套");
    QString error;
    ASSERT_TRUE(CreateAccountSet(second, {}, &error)) << error.toStdString();
    OpenRegistry()->remove(QStringLiteral("帐套/乙账套/RecentFile"));
    StartAndLogInOnTheWholeScreen();
    CMainFrame* frame = theApp.MainFrame();
    const QString firstBill = theApp.Document()->GetPathName();
    ASSERT_FALSE(firstBill.isEmpty());

    // "重新登录" from the frame: the login chooses the second set.
    ModalLog login([](QDialog& d) {
        auto* dialog = qobject_cast<CLoginDlg*>(&d);
        if (!dialog)
            return int(IDCANCEL);
        dialog->AccountSetCombo()->setCurrentText(QStringLiteral("乙账套"));
        dialog->OnSelChangeAccountSet();
        return LogIn(d, kAdministratorName, kPassword);
    });
    ASSERT_TRUE(frame->OnCommand(Cmd::ID_RELOGIN));
    EXPECT_EQ(theApp.m_strAccountSet, QStringLiteral("乙账套"));
    // Its own database, and an empty bill: never the first set's bill.
    EXPECT_EQ(theDatabase.GetDatabasePath(), program.Home() + QStringLiteral("/帐套/乙账套/记录/DATA.db"));
    EXPECT_TRUE(theApp.Document()->GetPathName().isEmpty());
    EXPECT_EQ(frame->View()->GetViewMode(), 1);
    // The pane lists the second set's cheques (only the sample, no province).
    CTemplateTree* tree = frame->TreeBar()->Tree();
    EXPECT_EQ(tree->FindItemByPath(firstBill), nullptr);
    EXPECT_NE(tree->FindItemByPath(program.Home() + QStringLiteral("/帐套/乙账套/支票/样张.che")), nullptr);
    EXPECT_TRUE(frame->grab().toImage().save(ScreenshotPath(QStringLiteral("relogin-second-set"))));
}

} // namespace
