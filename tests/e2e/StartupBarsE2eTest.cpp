// The bars a fill-mode start leaves hidden (the design tools and the format
// bar) are made after the bill has been painted. A user who reaches them
// before that finds them whole, and a bar the user had moved comes back where
// it was.

#include "MainWindowFixture.h"
#include "view/CFormatBar.h"
#include "view/CommandIds.h"
#include "view/ViewModeRules.h"

#include <QAction>
#include <QToolBar>

using namespace Cmd;

namespace {

// The frame's toolbars of one name (the accessors are not asked: they would
// make the bars themselves).
QList<QToolBar*> BarsNamed(const CMainFrame& frame, const QString& name)
{
    return frame.findChildren<QToolBar*>(name, Qt::FindDirectChildrenOnly);
}

QList<int> CommandsOn(const QToolBar& bar)
{
    QList<int> ids;
    for (const QAction* action : bar.actions())
        if (const int id = action->data().toInt(); id > 0)
            ids << id;
    return ids;
}

class StartupBarsE2e : public MainWindowFixture {
protected:
    // Starts and logs in; returns before any event has been handled, so
    // before the bill view's first paint.
    void StartWithoutWaiting()
    {
        login = std::make_unique<ModalLog>([](QDialog& d) { return LogIn(d, kAdministratorName, kPassword); });
        ASSERT_TRUE(theApp.InitInstance({}));
        ASSERT_NE(theApp.MainFrame(), nullptr);
    }

    // Starts, lets the window be painted and waits for the hidden bars to be
    // made; the one format bar there is then, the real one (null with a
    // failure when not so).
    CFormatBar* StartAndWaitForTheBars()
    {
        StartWithoutWaiting();
        CMainFrame* frame = theApp.MainFrame();
        if (HasFatalFailure() || !frame)
            return nullptr;
        EXPECT_FALSE(frame->DesignBarsMade());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame));
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame->DesignBarsMade(); }));
        const QList<QToolBar*> bars = BarsNamed(*frame, QStringLiteral("FormatBar"));
        EXPECT_EQ(bars.size(), 1);
        auto* formatBar = bars.size() == 1 ? qobject_cast<CFormatBar*>(bars.front()) : nullptr;
        EXPECT_NE(formatBar, nullptr);
        return formatBar;
    }

    std::unique_ptr<ModalLog> login;
};

TEST_F(StartupBarsE2e, DesignModeChosenBeforeTheFirstPaintFindsTheWholeBars)
{
    StartWithoutWaiting();
    CMainFrame* frame = theApp.MainFrame();
    // Nothing has been painted yet: the bars are still to be made.
    ASSERT_FALSE(frame->DesignBarsMade());

    // The user's first command: the mode tab 设计.
    ClickModeTab(kModeDesign);

    // At once, before any event is handled, the designer's format commands
    // find the real format bar (the stand-in gone), hidden as design mode
    // starts, and the design tools' bar has its buttons.
    auto* formatBar = qobject_cast<CFormatBar*>(frame->FormatBar());
    ASSERT_NE(formatBar, nullptr);
    const QList<QToolBar*> formatBars = BarsNamed(*frame, QStringLiteral("FormatBar"));
    ASSERT_EQ(formatBars.size(), 1);
    EXPECT_EQ(formatBars.front(), formatBar);
    EXPECT_TRUE(formatBar->isHidden());
    EXPECT_TRUE(formatBar->Commands().contains(ID_FORMAT_TEXT_CENTER));
    EXPECT_EQ(CommandsOn(*formatBar), formatBar->Commands());
    EXPECT_TRUE(CommandsOn(*frame->ToolsBar()).contains(ID_TOOL_LINE));

    // The window up, the view is in design mode with the bars still hidden.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    EXPECT_EQ(GetChequeView()->GetViewMode(), kModeDesign);
    EXPECT_FALSE(formatBar->isVisible());
    EXPECT_FALSE(frame->ToolsBar()->isVisible());
    EXPECT_EQ(BarsNamed(*frame, QStringLiteral("FormatBar")).size(), 1);
}

TEST_F(StartupBarsE2e, AfterTheFirstPaintTheHiddenBarsAreMadeWithoutBeingAskedFor)
{
    CFormatBar* formatBar = StartAndWaitForTheBars();
    ASSERT_NE(formatBar, nullptr);
    CMainFrame* frame = theApp.MainFrame();
    EXPECT_FALSE(formatBar->isVisible());
    const QList<QToolBar*> toolsBars = BarsNamed(*frame, QStringLiteral("ToolsBar"));
    ASSERT_EQ(toolsBars.size(), 1);
    EXPECT_FALSE(toolsBars.front()->isVisible());
    EXPECT_EQ(CommandsOn(*toolsBars.front()),
              (QList<int>{ID_TOOL_SELECT, ID_TOOL_LINE, ID_TOOL_RECT, ID_TOOL_LABEL, ID_TOOL_EDIT, ID_TOOL_DROPDOWN,
                          ID_TOOL_DATE, ID_TOOL_AMOUNT, ID_TOOL_BARCODE, ID_TOOL_PICTURE, ID_TOOL_PASSWORD,
                          ID_TOOL_SPACED_EDIT, ID_TOOL_CHECKBOX}));
    // Their buttons follow their commands like the main toolbar's.
    for (QAction* action : toolsBars.front()->actions())
        if (const int id = action->data().toInt(); id > 0)
            EXPECT_EQ(frame->ToolbarAction(id), action) << id;
}

TEST_F(StartupBarsE2e, TheFormatBarMovedByTheUserComesBackWhereItWas)
{
    // A first start: the user drags the format bar to the bottom and ends the program.
    StartAndLogIn();
    CMainFrame* first = theApp.MainFrame();
    first->addToolBar(Qt::BottomToolBarArea, first->FormatBar());
    ASSERT_EQ(first->toolBarArea(first->FormatBar()), Qt::BottomToolBarArea);
    first->CloseWithoutAsking();
    theApp.ExitInstance();

    CFormatBar* formatBar = StartAndWaitForTheBars();
    ASSERT_NE(formatBar, nullptr);
    EXPECT_EQ(theApp.MainFrame()->toolBarArea(formatBar), Qt::BottomToolBarArea);
}

} // namespace
