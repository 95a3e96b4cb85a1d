// The real main window, off screen: its bars as the view asks for them, the
// mode tabs, the routing of commands, the menus as they open, the status
// panes, and the drawn caption's buttons.
#include "view/CChequeView.h"
#include "model/CFormDoc.h"
#include "view/CMainFrame.h"

#include "Interceptors.h"
#include "TempProgram.h"
#include "app/AppCommands.h"
#include "controls/CExtStatusBar.h"
#include "controls/CExtToolBar.h"
#include "controls/CFlatComboBox.h"
#include "core/CAppState.h"
#include "core/OnlineUpdateBinding.h"
#include "core/Paths.h"
#include "platform/Text.h"
#include "platform/Registry.h"
#include "view/CChequeDoc.h"
#include "view/CModeTabCtrl.h"
#include "view/CommandIds.h"
#include "view/FrameTexts.h"

#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <QFileDialog>

#include <gtest/gtest.h>

using namespace Cmd;
namespace FC = FrameCaption;

namespace {

// A target that handles a fixed set of commands and records what it ran.
class RecordingTarget : public ICommandTarget {
public:
    // The one enabled value is reported for every id in the handled list.
    RecordingTarget(std::vector<int> handled, bool enabled) : m_handled(std::move(handled)), m_enabled(enabled) {}
    // Returning false for a foreign id lets the router go on to the next target; an accepted id is
    // added to ran.
    bool OnCommand(int id) override
    {
        if (!Handles(id))
            return false;
        ran.push_back(id);
        return true;
    }
    // A foreign id leaves state untouched and returns false, so that another target can answer.
    bool QueryCommand(int id, CommandState& state) const override
    {
        if (!Handles(id))
            return false;
        state = CommandState{m_enabled, false};
        return true;
    }
    // Keeps the accepted ids in the order in which they ran; a test that routes several commands
    // clears it in between.
    std::vector<int> ran;

private:
    bool Handles(int id) const { return std::find(m_handled.begin(), m_handled.end(), id) != m_handled.end(); }
    std::vector<int> m_handled;
    bool m_enabled;
};

// A frame of a start mode over a new bill in a private program folder.
class FrameFixture {
public:
    // Saves the old mode and rights, sets the new ones and builds the frame last, because its
    // toolbars depend on the start mode. The bytes in vellixDll become the content of the settings
    // file; when they are empty, no file is written.
    explicit FrameFixture(int viewMode, int rights = kAllRights, const QByteArray& vellixDll = {})
    {
        m_oldMode = AppState().m_nViewMode;
        m_oldRights = AppState().m_nRights;
        AppState().m_nViewMode = viewMode;
        AppState().m_nRights = std::int16_t(rights);
        if (!vellixDll.isEmpty())
            m_program.WriteFile(FrameSettings::kSettingsFile, vellixDll);
        m_doc.OnNewDocument();
        frame = std::make_unique<CMainFrame>(m_doc);
    }
    // The frame is destroyed while its own mode and rights still apply; only then are the old
    // values put back for the next test.
    ~FrameFixture()
    {
        frame.reset();
        AppState().m_nViewMode = m_oldMode;
        AppState().m_nRights = m_oldRights;
    }
    const TempProgram& Program() const { return m_program; }
    CChequeDoc& Doc() { return m_doc; }

private:
    TempProgram m_program;
    CChequeDoc m_doc;
    int m_oldMode;
    std::int16_t m_oldRights;

public:
    // Declared after the document, so the frame cannot outlive what it was built on.
    std::unique_ptr<CMainFrame> frame;
};

// ---- command routing

TEST(CommandRouting, ViewFirstThenFrameThenApplication)
{
    // The id lists overlap on purpose: view and frame share 2, frame and application share 3, so
    // these two ids show who is asked first.
    RecordingTarget view({1, 2}, true), frame({2, 3}, true), application({3, 4, 5}, false);
    SetApplicationCommands(&application);
    // The view is passed as a function and not as a pointer, so that the router can be told that
    // there is no view.
    const CCommandRouter router([&view]() -> ICommandTarget* { return &view; }, &frame);

    struct Row {
        const char* name;
        int id;
        bool routed;
        std::vector<int> viewRan, frameRan, applicationRan;
        bool enabled;
    };
    const Row rows[] = {
        {"only the view handles it", 1, true, {1}, {}, {}, true},
        {"the view wins over the frame", 2, true, {2}, {}, {}, true},
        {"the frame wins over the application", 3, true, {}, {3}, {}, true},
        {"the application's, disabled there", 4, true, {}, {}, {4}, false},
        {"nobody's: disabled and not run", 9, false, {}, {}, {}, false},
    };
    for (const Row& row : rows) {
        // Each row starts with empty lists, since the expected ones hold the ids of that row
        // alone.
        view.ran.clear(), frame.ran.clear(), application.ran.clear();
        // Id 4 shows that Route also runs a command its target reports as disabled. Whether a
        // command is enabled is answered by Query alone.
        EXPECT_EQ(router.Route(row.id), row.routed) << row.name;
        EXPECT_EQ(view.ran, row.viewRan) << row.name;
        EXPECT_EQ(frame.ran, row.frameRan) << row.name;
        EXPECT_EQ(application.ran, row.applicationRan) << row.name;
        EXPECT_EQ(router.Query(row.id).enabled, row.enabled) << row.name;
    }
    // The router reaches the application through a global pointer, which must not outlast the
    // local target.
    SetApplicationCommands(nullptr);
}

TEST(CommandRouting, MissingViewPassesToTheFrame)
{
    RecordingTarget frame({7}, true);
    const CCommandRouter router([]() -> ICommandTarget* { return nullptr; }, &frame);
    EXPECT_TRUE(router.Route(7));
    EXPECT_EQ(frame.ran, std::vector<int>{7});
    // The frame refuses 8 and there is no view, so the query ends with the disabled state.
    EXPECT_FALSE(router.Query(8).enabled);
}

// ---- the zoom box

TEST(MainFrame, ZoomBoxEntriesSendTheirZoomCommands)
{
    // The box has the entries 0 to 8. Index 9 lies past the end and -1 means no selection in Qt;
    // both fall back to 100 percent.
    const std::pair<int, int> rows[] = {{0, ID_ZOOM_300}, {1, ID_ZOOM_200}, {2, ID_ZOOM_150}, {3, ID_ZOOM_100},
                                        {4, ID_ZOOM_90},  {5, ID_ZOOM_80},  {6, ID_ZOOM_50},  {7, ID_ZOOM_20},
                                        {8, ID_ZOOM_WHOLE_PAGE}, {9, ID_ZOOM_100}, {-1, ID_ZOOM_100}};
    for (const auto& [index, command] : rows)
        EXPECT_EQ(CMainFrame::ZoomCommandOfIndex(index), command) << index;

    FrameFixture f(0);
    CFlatComboBox* box = f.frame->ZoomBox();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 9);
    EXPECT_EQ(box->itemText(8), QStringLiteral("整页"));
    // The text selects its entry: 90% is the fifth one, index 4.
    f.frame->SetZoomText(QStringLiteral("90%"));
    EXPECT_EQ(box->currentIndex(), 4);
    f.frame->SetZoomText(QStringLiteral("整页"));
    EXPECT_EQ(box->currentIndex(), 8);

    // A choice in the box reaches the view, which handles the zoom commands.
    const double oldZoom = g_dZoom;
    // Entry 5 stands for 80 percent, which gives a zoom of 0.8. Qt sends activated for a user's
    // choice and not for an index set by code, so the test emits it itself.
    Q_EMIT box->activated(5);
    EXPECT_DOUBLE_EQ(g_dZoom, 0.8);
    // The zoom is a global value that outlives the frame, so it is restored for the tests that
    // follow.
    g_dZoom = oldZoom;
}

// ---- toolbar buttons through the view's interface

TEST(MainFrame, ToolbarButtonsShowAndHideThroughTheBarsInterface)
{
    FrameFixture f(1);
    IMainFrameBars* bars = MainFrameBars();
    // The global accessor must return this very frame, because the calls below go through the
    // interface and are checked on the frame.
    ASSERT_EQ(bars, f.frame.get());
    f.frame->resize(1600, 900);
    // A child widget reports itself visible only while its window is shown, so the checks on the
    // zoom box need a shown frame.
    f.frame->show();

    QAction* makeBill = f.frame->ToolbarAction(ID_MAKE_BILL);
    ASSERT_NE(makeBill, nullptr);
    EXPECT_TRUE(makeBill->isVisible());
    bars->ShowToolbarButton(ID_MAKE_BILL, false);
    EXPECT_FALSE(makeBill->isVisible());
    bars->ShowToolbarButton(ID_MAKE_BILL, true);
    EXPECT_TRUE(makeBill->isVisible());

    // A button the fill toolbar lacks is ignored; the design tools are not the main toolbar's.
    bars->ShowToolbarButton(ID_LOCK, false);
    EXPECT_EQ(f.frame->ToolbarAction(ID_LOCK), nullptr);
    // ToolbarAction also finds the tools on the design bar, while ShowToolbarButton works on the
    // main toolbar alone.
    QAction* line = f.frame->ToolbarAction(ID_TOOL_LINE);
    ASSERT_NE(line, nullptr);
    bars->ShowToolbarButton(ID_TOOL_LINE, false);
    EXPECT_TRUE(line->isVisible());

    // The zoom box starts hidden and follows the view's wish.
    EXPECT_FALSE(f.frame->ZoomBox()->isVisible());
    bars->ShowZoomBox(true);
    bars->RecalcLayout();
    EXPECT_TRUE(f.frame->ZoomBox()->isVisible());
    bars->ShowDesignBar(false);
    EXPECT_FALSE(f.frame->ToolsBar()->isVisible());
    bars->SetStatusText(0, QStringLiteral("就绪"));
    EXPECT_EQ(f.frame->StatusBar()->GetPaneText(0), QStringLiteral("就绪"));
}

TEST(MainFrame, ToolbarsOfTheStartMode)
{
    // Command buttons carry their id as action data. Requiring it leaves out separators and
    // whatever else on the bar has no command.
    const auto texts = [](QToolBar* bar) {
        QStringList out;
        for (QAction* a : bar->actions())
            if (!a->isSeparator() && a->data().isValid())
                out << a->text();
        return out;
    };
    {
        FrameFixture f(1);
        EXPECT_EQ(texts(f.frame->MainToolBar()),
                  (QStringList{"选择票据", "设计票据", "预置数据", "预开票", "新开票", "批量套打", "生成票据", "支票簿",
                               "票据查询", "预览", "打印", "帮助"}));
        EXPECT_EQ(f.frame->ToolbarAction(ID_OVERPRINT)->toolTip(), QStringLiteral("打印"));
    }
    {
        FrameFixture f(0);
        f.frame->show();
        EXPECT_EQ(texts(f.frame->MainToolBar()),
                  (QStringList{"新建票据", "新建支票", "打开票据", "保存票据", "剪切", "复制", "粘贴", "撤消", "重复",
                               "票据栏", "加锁", "关于"}));
        // A hidden button is still an action of its bar, so the list above names these three
        // although they cannot be seen.
        for (int id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE})
            EXPECT_FALSE(f.frame->ToolbarAction(id)->isVisible()) << id;
        EXPECT_TRUE(f.frame->ToolbarAction(ID_EDIT_UNDO)->isVisible());
        EXPECT_EQ(texts(f.frame->ToolsBar()),
                  (QStringList{"选择", "直线", "矩形", "标签", "编辑框", "下拉框", "日期", "金额明细", "条形码", "图片",
                               "密码", "间隔框", "检查框"}));
    }
}

TEST(MainFrame, EnteringFillModeBringsBackItsWholeToolbar)
{
    FrameFixture f(1);
    f.frame->resize(1600, 900);
    f.frame->show();
    // Collects the ids in bar order, so the comparisons below notice a changed order as well as a
    // missing button.
    const auto visibleButtons = [&f] {
        QList<int> ids;
        for (QAction* a : f.frame->MainToolBar()->actions())
            if (a->data().isValid() && a->isVisible())
                ids << a->data().toInt();
        return ids;
    };
    // The toolbar as it stands after the start serves as the reference for each return to fill
    // mode.
    const QList<int> whole = visibleButtons();
    ASSERT_EQ(whole.size(), 12);
    for (int before : {ID_MODE_DESIGN, ID_MODE_BATCH, ID_MODE_RECORD}) {
        SCOPED_TRACE(before);
        // The command goes through the router, the way a menu or toolbar command reaches the view.
        ASSERT_TRUE(f.frame->Router().Route(before));
        EXPECT_NE(visibleButtons(), whole) << "the other mode hides some of fill mode's buttons";
        ASSERT_TRUE(f.frame->Router().Route(ID_MODE_FILL));
        // A button that one mode hid and fill mode did not bring back would make this list shorter
        // than the reference.
        EXPECT_EQ(visibleButtons(), whole);
        EXPECT_FALSE(f.frame->ZoomBox()->isVisible());
    }
}

TEST(MainFrame, HelpCommandsSayWhenTheirFileIsMissing)
{
    // The first entry is \faq.htm, which is looked for in the program folder with its backslash
    // turned into a slash. The second key is there but has no value.
    FrameFixture f(1, kAllRights,
                   "[HelpMenu]\r\nCommanProblemsShowFile=\\faq.htm\r\nQuickGuidShowFile=\r\n");
    struct Row {
        int id;
        QStringList messages;
    };
    const QString home = f.Program().Home();
    // The contents file has the fixed name help.chm; the settings written above do not mention it.
    const Row rows[] = {
        {ID_HELP_CONTENTS, {QStringLiteral("找不到帮助文件 %1/help.chm。").arg(home)}},
        {ID_COMMON_PROBLEMS, {QStringLiteral("找不到帮助文件 %1/faq.htm。").arg(home)}},
        {ID_QUICK_GUIDE, {}},  // no file named: nothing to open, nothing to say
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        // A new log for each row keeps the messages of the previous command out of the comparison.
        MessageLog messages;
        ASSERT_TRUE(f.frame->Router().Route(row.id));
        EXPECT_EQ(messages.Texts(), row.messages);
    }
}

// ---- opening and saving under a name

TEST(MainFrame, OpenAndSaveAsGoThroughFileDialogsForCheFiles)
{
    FrameFixture f(0);
    // The empty file gives the path in the program folder; the form saved over it below supplies
    // the real content.
    const QString source = f.Program().WriteFile(QStringLiteral("帐套/甲.che"), QByteArray());
    {
        CFormDoc form;
        // An unusual width serves as a mark that can be recognised after opening and again after
        // saving the copy.
        form.m_nPageWidth = 1234;
        ASSERT_TRUE(form.SaveToFile(source));
    }
    QStringList filters;
    // The callback plays the user: it notes the filters, picks the file and confirms. A dialog
    // that is no file dialog is cancelled, and the checks below then fail without the test waiting
    // for input.
    ModalLog open([&](QDialog& d) {
        auto* files = qobject_cast<QFileDialog*>(&d);
        if (!files)
            return int(IDCANCEL);
        filters = files->nameFilters();
        files->selectFile(source);
        return int(IDOK);
    });
    ASSERT_TRUE(f.frame->OnCommand(ID_FILE_OPEN));
    EXPECT_EQ(filters, QStringList{QStringLiteral(".che (*.che)")});
    EXPECT_EQ(f.Doc().GetPathName(), source);
    EXPECT_EQ(f.Doc().GetFormDoc().m_nPageWidth, 1234);

    const QString copy = f.Program().Home() + QStringLiteral("/帐套/乙.che");
    // The first log is still in scope, but the newer one answers this dialog; otherwise the source
    // would be selected again.
    ModalLog saveAs([&](QDialog& d) {
        auto* files = qobject_cast<QFileDialog*>(&d);
        if (!files)
            return int(IDCANCEL);
        files->selectFile(copy);
        return int(IDOK);
    });
    ASSERT_TRUE(f.frame->OnCommand(ID_FILE_SAVE_AS));
    // Saving under a new name also moves the document to that path.
    EXPECT_EQ(f.Doc().GetPathName(), copy);
    // A separate form reads the copy, so the check covers the file and not the document in memory.
    CFormDoc saved;
    ASSERT_TRUE(saved.LoadFromFile(copy));
    EXPECT_EQ(saved.m_nPageWidth, 1234);
}

// ---- mode tabs

TEST(MainFrame, ModeTabsSelectQuietlyAndAskForTheUsersChoice)
{
    FrameFixture f(1);
    f.frame->show();
    CModeTabCtrl* tabs = f.frame->ModeTab();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("模板设计"));
    EXPECT_EQ(tabs->tabText(3), QStringLiteral("记录查询"));
    EXPECT_EQ(tabs->currentIndex(), 1);

    // The spy is connected before the selections made by code, so that a signal from them would be
    // counted.
    QSignalSpy chosen(tabs, &CModeTabCtrl::ModeChosen);
    const int modeBefore = f.frame->View()->GetViewMode();
    f.frame->SelectModeTab(2);
    EXPECT_EQ(tabs->currentIndex(), 2);
    // There are four tabs, so 7 is out of range and the selection stays at 2.
    f.frame->SelectModeTab(7);
    EXPECT_EQ(tabs->currentIndex(), 2);
    // The signal stands for a user's choice. If SelectModeTab sent it, showing a mode would also
    // ask for that mode.
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(f.frame->View()->GetViewMode(), modeBefore);

    // The user clicks the first tab: the view, which handles the mode
    // commands, switches to design.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    // The count goes from 0 to 1, so one click asks for the mode just once.
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(f.frame->View()->GetViewMode(), 0);
}

// ---- menus opened

TEST(MainFrame, FillMenusOpenWithTheirStates)
{
    // The second round has the print right alone and shows which entries depend on the
    // administration right.
    for (const int rights : {kAllRights, int(RIGHT_PRINT)}) {
        FrameFixture f(1, rights);
        COnlineUpdateBinding binding;
        CAppCommands application(binding);
        // Set before the menus open, because the application answers for its own entries; cleared
        // at the end of the round, because the object goes out of scope there.
        SetApplicationCommands(&application);
        f.frame->show();

        const QList<QMenu*> popups = f.frame->MenuPopups();
        QStringList titles;
        for (QMenu* popup : popups)
            titles << popup->title();
        EXPECT_EQ(titles, (QStringList{"票据", "账务处理", "系统设置", "帮助"}));

        // Each popup is opened once before the states are read, so the checks see the entries as
        // an open menu shows them.
        for (QMenu* popup : popups) {
            popup->popup(f.frame->mapToGlobal(QPoint(10, 60)));
            EXPECT_TRUE(popup->isVisible());
            popup->close();
        }
        const bool admin = rights & RIGHT_ADMINISTRATION;
        EXPECT_EQ(f.frame->MenuAction(ID_USER_MANAGE)->isEnabled(), admin) << rights;
        EXPECT_EQ(f.frame->MenuAction(ID_ACCOUNT_SETS)->isEnabled(), admin) << rights;
        EXPECT_TRUE(f.frame->MenuAction(ID_CHANGE_PASSWORD)->isEnabled());
        EXPECT_TRUE(f.frame->MenuAction(ID_APP_ABOUT)->isEnabled());
        EXPECT_TRUE(f.frame->MenuAction(ID_HELP_CONTENTS)->isEnabled());
        EXPECT_TRUE(f.frame->MenuAction(ID_APP_EXIT)->isEnabled());
        // The template pane is there to show and hide; bills are chosen and
        // users log in again through the frame.
        EXPECT_TRUE(f.frame->MenuAction(ID_VIEW_TREE_BAR)->isEnabled());
        for (int id : {ID_SELECT_CHEQUE, ID_RELOGIN}) {
            // The entry is checked only if a menu has it, since MenuAction gives null for a
            // command without one.
            if (QAction* action = f.frame->MenuAction(id)) {
                EXPECT_TRUE(action->isEnabled()) << id;
            }
        }
        // Later issues' commands are there and disabled.
        for (int id : {ID_PRINT_DIALOG, ID_FILE_PRINT_PREVIEW, ID_RECORD_BILL, ID_BANK_RECONCILE, ID_BALANCE_SHEET,
                       ID_CLOSE_PERIOD, ID_REPORTS})
            EXPECT_FALSE(f.frame->MenuAction(id)->isEnabled()) << id;
        EXPECT_EQ(f.frame->MenuAction(ID_LOCAL_SEARCH), nullptr);
        SetApplicationCommands(nullptr);
    }
}

TEST(MainFrame, AboutRunsFromTheMenu)
{
    FrameFixture f(1);
    COnlineUpdateBinding binding;
    CAppCommands application(binding);
    SetApplicationCommands(&application);
    // The log must exist before the trigger, because a modal dialog would otherwise wait for a
    // user.
    ModalLog modals;
    f.frame->MenuAction(ID_APP_ABOUT)->trigger();
    EXPECT_EQ(modals.Dialogs(), QStringList{QStringLiteral("CAboutDlg")});
    SetApplicationCommands(nullptr);
}

TEST(MainFrame, ExitAsksUnlessStartedByAnotherCopy)
{
    for (const bool byCaller : {false, true}) {
        FrameFixture f(1);
        const bool old = AppState().m_bStartedByCaller;
        AppState().m_bStartedByCaller = byCaller;
        f.frame->show();
        // Cancel is the telling answer. A frame started normally stays open with it, while one
        // started by another copy closes all the same, so no question can have held it back.
        MessageLog messages(IDCANCEL);
        f.frame->close();
        if (byCaller) {
            EXPECT_TRUE(messages.Messages().isEmpty());
            EXPECT_FALSE(f.frame->isVisible());
        } else {
            ASSERT_EQ(messages.Messages().size(), 1);
            EXPECT_EQ(messages.Messages()[0].text, QStringLiteral("确定要退出本系统吗？"));
            EXPECT_EQ(messages.Messages()[0].caption, QStringLiteral("退出"));
            EXPECT_EQ(messages.Messages()[0].flags, unsigned(MB_OKCANCEL | MB_ICONQUESTION));
            EXPECT_TRUE(f.frame->isVisible());   // Cancel keeps the program running
        }
        // The flag is global and would otherwise change how later frames close.
        AppState().m_bStartedByCaller = old;
    }
}

// ---- status panes

TEST(MainFrame, StatusPanesAndTheTelephoneCutByCharacters)
{
    // 1023 letters, then a character outside the basic plane (two UTF-16
    // units, four GB18030 bytes) as the 1024th, then more.
    const QString supplementary = QString::fromUcs4(U"\U00020000");
    // The text has 1026 characters in 1027 UTF-16 units, so a cut at 1024 units would split the
    // pair.
    const QString tel = QString(1023, 'x') + supplementary + QStringLiteral("电话");
    FrameFixture f(1);
    // The ini file is GB18030 text.
    f.Program().WriteFile(FrameSettings::kSettingsFile, QByteArray("[Tel]\r\nTel=") + ToGb18030(tel));
    // The settings were written after the frame had been built, so the panes must be refreshed to
    // show them.
    f.frame->UpdateStatusPanes();
    const QString shown = f.frame->StatusBar()->GetPaneText(CMainFrame::kPaneTel);
    // The expected text is 1024 characters long but 1025 units, because the last character takes
    // two; the two characters after it are cut off.
    EXPECT_EQ(shown, QString(1023, 'x') + supplementary);
    EXPECT_EQ(f.frame->StatusBar()->GetCount(), 5);
    // A new bill has no path: the template pane stays empty.
    EXPECT_TRUE(f.frame->StatusBar()->GetPaneText(CMainFrame::kPaneTemplate).isEmpty());
}

TEST(FrameTexts, CutNeverSplitsACharacter)
{
    const QString pair = QString::fromUcs4(U"\U0002A6A5");
    // The limit counts characters, and a surrogate pair is one. For ab, the pair and c, a limit of
    // 3 keeps a, b and the whole pair, which is four UTF-16 units. A limit of 2 ends before the
    // pair, and a limit beyond the length returns the text unchanged.
    struct Row {
        QString text;
        int max;
        QString expected;
    } rows[] = {
        {QStringLiteral("票据迷你版"), 2, QStringLiteral("票据")},
        {QStringLiteral("ab") + pair + QStringLiteral("c"), 3, QStringLiteral("ab") + pair},
        {QStringLiteral("ab") + pair + QStringLiteral("c"), 2, QStringLiteral("ab")},
        {pair + pair, 1, pair},
        {QStringLiteral("abc"), 10, QStringLiteral("abc")},
        {QStringLiteral("abc"), 0, QString()},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FrameTexts::CutToCharacters(row.text, row.max), row.expected) << row.text.toStdString();
}

TEST(FrameTexts, TemplatePaneAndHelpFiles)
{
    // The name is what follows the last separator, slash or backslash, without its extension. The
    // dot in the folder a.b of the second path must not be taken for the start of one.
    EXPECT_EQ(FrameTexts::TemplatePaneText(QStringLiteral("帐套\\001\\支票\\工商银行.che")),
              QStringLiteral("模板:  工商银行"));
    EXPECT_EQ(FrameTexts::TemplatePaneText(QStringLiteral("/home/u/帐套/a.b/现金支票.che")),
              QStringLiteral("模板:  现金支票"));
    EXPECT_TRUE(FrameTexts::TemplatePaneText(QString()).isEmpty());

    TempProgram program;
    program.WriteFile(FrameSettings::kSettingsFile,
                      "[HelpMenu]\r\nCommanProblemsShowFile=\\help\\faq.htm\r\nQuickGuidShowFile=guide.htm\r\n");
    EXPECT_EQ(FrameTexts::HelpFilePath(program.Home(), QStringLiteral("CommanProblemsShowFile")),
              program.Home() + QStringLiteral("/help/faq.htm"));
    // Without its own leading backslash the value is glued to the folder name.
    EXPECT_EQ(FrameTexts::HelpFilePath(program.Home(), QStringLiteral("QuickGuidShowFile")),
              program.Home() + QStringLiteral("guide.htm"));
    // A key that is not in the file gives an empty path and not the bare program folder.
    EXPECT_TRUE(FrameTexts::HelpFilePath(program.Home(), QStringLiteral("Missing")).isEmpty());
}

// ---- the drawn caption: geometry and drawing

QImage Solid(int w, int h, QColor colour)
{
    // The format has no alpha channel, so a pixel reads back as exactly the colour that was filled
    // in.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A button picture: three 21-pixel images, normal red, hot green, pressed blue.
QImage ButtonStrip(int h)
{
    QImage image(63, h, QImage::Format_RGB32);
    for (int x = 0; x < 63; ++x)
        for (int y = 0; y < h; ++y)
            image.setPixelColor(x, y, x < 21 ? QColor(Qt::red) : x < 42 ? QColor(Qt::green) : QColor(Qt::blue));
    return image;
}

// Each border piece gets a grey of its own, so a single pixel tells which piece was drawn there.
// The sizes matter as well: the caption is 30 high, the left border 3 wide, the right one 4 wide
// and the bottom 3 high.
FrameSkin TestSkin()
{
    FrameSkin skin;
    skin.topLeft = Solid(10, 30, QColor(10, 10, 10));
    skin.topMiddle = Solid(5, 30, QColor(20, 20, 20));
    skin.topRight = Solid(10, 30, QColor(30, 30, 30));
    skin.left = Solid(3, 8, QColor(40, 40, 40));
    skin.right = Solid(4, 8, QColor(50, 50, 50));
    skin.bottom = Solid(26, 3, QColor(60, 60, 60));
    skin.minButton = ButtonStrip(18);
    skin.maxButton = ButtonStrip(18);
    skin.restoreButton = ButtonStrip(18);
    skin.closeButton = ButtonStrip(18);
    return skin;
}

TEST(FrameCaption, ButtonRectanglesFromTheirPictures)
{
    const FrameSkin skin = TestSkin();
    // W = 63, H = 18, window 800 wide: close from 800 - 21 - 7 = 772 to 793,
    // 5 to 23; maximise 21 + 2 further left; minimise 42 + 3 further left.
    EXPECT_EQ(FC::ButtonRect(skin, FC::kClose, 800), CRect(772, 5, 793, 23));
    EXPECT_EQ(FC::ButtonRect(skin, FC::kMaximize, 800), CRect(749, 5, 770, 23));
    EXPECT_EQ(FC::ButtonRect(skin, FC::kMinimize, 800), CRect(727, 5, 748, 23));
    // A button without a picture has no size. Its rectangle is empty, and the hit test further
    // down finds the caption in its place.
    FrameSkin noClose = skin;
    noClose.closeButton = QImage();
    EXPECT_TRUE(FC::ButtonRect(noClose, FC::kClose, 800).IsRectEmpty());

    const CSize window(800, 600);
    // The right and bottom edges lie outside a rectangle: the close button ends at 793 and 23, so
    // its last pixel is 792, 22. Minimise covers 727 to 747 and maximise starts at 749, which
    // leaves 748 to the caption. A button whose box is switched off counts as caption too.
    struct Row {
        const char* name;
        CPoint point;
        bool minBox, maxBox;
        int hit;
    } rows[] = {
        {"close", CPoint(772, 5), true, true, FC::HTSYSMENU},
        {"close's last pixel", CPoint(792, 22), true, true, FC::HTSYSMENU},
        {"maximise", CPoint(760, 10), true, true, FC::HTMAXBUTTON},
        {"maximise without the box", CPoint(760, 10), true, false, FC::HTCAPTION},
        {"minimise", CPoint(727, 22), true, true, FC::HTMINBUTTON},
        {"between minimise and maximise", CPoint(748, 10), true, true, FC::HTCAPTION},
        {"caption", CPoint(400, 10), true, true, FC::HTCAPTION},
        {"client", CPoint(400, 300), true, true, FC::HTCLIENT},
        {"left border", CPoint(1, 300), true, true, FC::HTLEFT},
        {"bottom-right corner", CPoint(799, 599), true, true, FC::HTBOTTOMRIGHT},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FC::HitTest(skin, row.point, window, row.minBox, row.maxBox), row.hit) << row.name;
    EXPECT_EQ(FC::HitTest(noClose, CPoint(780, 10), window, true, true), FC::HTCAPTION);
    // The hover strip: from 772 - 2 * 21 - 2 = 728 to 793.
    EXPECT_EQ(FC::HoverStrip(skin, 800), CRect(728, 5, 793, 23));
}

TEST(FrameCaption, DrawnIntoAnImage)
{
    const FrameSkin skin = TestSkin();
    QImage image(200, 100, QImage::Format_RGB32);
    // White appears in no piece of the skin, so a pixel that is still white was not drawn.
    image.fill(Qt::white);
    {
        // The painter lives in a block of its own, so that drawing has ended before the pixels are
        // read.
        QPainter painter(&image);
        // The hot state applies to the named button, maximise; the other two are drawn as normal.
        FC::DrawFrame(painter, skin, CSize(200, 100), true, true, false, FC::kMaximize, FC::kHot, QString());
    }
    const auto at = [&](int x, int y) { return image.pixelColor(x, y); };
    EXPECT_EQ(at(0, 0), QColor(10, 10, 10));            // left end
    EXPECT_EQ(at(12, 29), QColor(20, 20, 20));          // middle tile
    EXPECT_EQ(at(200 - 10 - 1, 0), QColor(30, 30, 30)); // right end one pixel in from the edge
    EXPECT_EQ(at(199, 0), QColor(Qt::white));           // tiles stop short of the right end: last column bare
    EXPECT_EQ(at(1, 30), QColor(40, 40, 40));           // left border from y 30
    // The border starts at 30 and is 100 - 33 = 67 pixels tall, so 96 is its last row. The 33 are
    // the 30 of the caption and the 3 of the bottom border.
    EXPECT_EQ(at(1, 96), QColor(40, 40, 40));           // ... 100 - 33 pixels tall
    EXPECT_EQ(at(200 - 4 - 1, 50), QColor(50, 50, 50)); // right border
    EXPECT_EQ(at(100, 98), QColor(60, 60, 60));         // bottom border
    // Buttons: close normal, maximise hot, minimise normal.
    const CRect close = FC::ButtonRect(skin, FC::kClose, 200);
    const CRect max = FC::ButtonRect(skin, FC::kMaximize, 200);
    const CRect min = FC::ButtonRect(skin, FC::kMinimize, 200);
    // The colour tells which third of the strip was copied: red is the normal image from x 0 to
    // 20, green the hot one from 21 to 41.
    EXPECT_EQ(at(close.left + 3, close.top + 3), QColor(Qt::red));
    EXPECT_EQ(at(max.left + 3, max.top + 3), QColor(Qt::green));
    EXPECT_EQ(at(min.left + 3, min.top + 3), QColor(Qt::red));

    // A window narrower than both ends: both ends, no middle tile.
    QImage narrow(15, 40, QImage::Format_RGB32);
    narrow.fill(Qt::white);
    {
        QPainter painter(&narrow);
        FC::DrawCaptionStrip(painter, skin, 15);
    }
    EXPECT_EQ(narrow.pixelColor(0, 5), QColor(10, 10, 10));
    // The right end keeps its distance of one pixel from the edge. It starts at 15 - 10 - 1 = 4,
    // lies over part of the left end and has its last column at 13.
    EXPECT_EQ(narrow.pixelColor(13, 5), QColor(30, 30, 30));
    for (int x = 0; x < 15; ++x)
        EXPECT_NE(narrow.pixelColor(x, 5), QColor(20, 20, 20)) << x;

    // Missing pictures leave their pieces undrawn.
    QImage bare(200, 100, QImage::Format_RGB32);
    bare.fill(Qt::white);
    {
        QPainter painter(&bare);
        // An empty skin has null images throughout, so the white of the background must remain.
        FC::DrawFrame(painter, FrameSkin{}, CSize(200, 100), true, true, false, FC::kNoButton, FC::kNormal, QString());
    }
    EXPECT_EQ(bare.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(bare.pixelColor(190, 10), QColor(Qt::white));
}

TEST(FrameCaption, HoverAndButtonsOfTheRealFrame)
{
    // The drawn caption is the default.
    ASSERT_FALSE(OpenRegistry()->value(CMainFrame::kSystemTitleBarSetting, false).toBool());
    FrameFixture f(1);
    ASSERT_TRUE(f.frame->DrawsCaption());
    // The test skin replaces the frame's own pictures, so the button positions are known to the
    // pixel.
    f.frame->SetFrameSkin(TestSkin());
    f.frame->resize(800, 600);
    f.frame->show();
    // The points fit a window 800 wide with this skin: close spans 772 to 792, maximise 749 to 769
    // and minimise 727 to 747.
    const QPoint closeButton(780, 10), maxButton(760, 10), minButton(735, 10);

    f.frame->OnNcMouseMove(closeButton);
    EXPECT_EQ(f.frame->HotButton(), FC::kClose);
    EXPECT_TRUE(f.frame->IsTracking());
    f.frame->OnNcMouseMove(maxButton);
    EXPECT_EQ(f.frame->HotButton(), FC::kMaximize);
    // Inside the strip the timer keeps the hot button; outside it ends tracking.
    f.frame->OnHoverTimer(f.frame->mapToGlobal(minButton));
    // The point over minimise lies in the strip, which starts at 728. The timer only asks whether
    // the pointer is still in there; the hot button itself changes with a mouse move.
    EXPECT_EQ(f.frame->HotButton(), FC::kMaximize);
    // The timer takes a position on the screen, whereas the mouse handlers take one in the window,
    // hence the mapping.
    f.frame->OnHoverTimer(f.frame->mapToGlobal(QPoint(300, 300)));
    EXPECT_EQ(f.frame->HotButton(), FC::kNoButton);
    EXPECT_FALSE(f.frame->IsTracking());

    // Releasing over the close button closes through the exit question.
    MessageLog messages(IDCANCEL);
    // Pressing only marks the button as hot; its action follows on release over it.
    f.frame->OnNcLButtonDown(closeButton);
    EXPECT_EQ(f.frame->HotButton(), FC::kClose);
    f.frame->OnNcLButtonUp(closeButton);
    EXPECT_EQ(f.frame->HotButton(), FC::kNoButton);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("确定要退出本系统吗？")});
    // The question was answered with Cancel, so the window must still be there for the next steps.
    EXPECT_TRUE(f.frame->isVisible());

    // The maximise button maximises, and restores a maximised window.
    f.frame->OnNcLButtonDown(maxButton);
    f.frame->OnNcLButtonUp(maxButton);
    EXPECT_TRUE(f.frame->isMaximized());
    // Buttons are placed from the right edge, so the same point hits again only if the maximised
    // window has nearly the same width of 800.
    f.frame->OnNcLButtonDown(maxButton);
    f.frame->OnNcLButtonUp(maxButton);
    EXPECT_FALSE(f.frame->isMaximized());
}

TEST(FrameCaption, SystemTitleBarSetting)
{
    // The setting is read when a frame is built, so it is written before the fixture is made.
    OpenRegistry()->setValue(CMainFrame::kSystemTitleBarSetting, true);
    {
        FrameFixture f(1);
        EXPECT_FALSE(f.frame->DrawsCaption());
        // With the system's title bar even a point near the top left corner is client area; the
        // drawn caption would claim it.
        EXPECT_EQ(f.frame->NcHitTest(QPoint(5, 5)), FC::HTCLIENT);
        EXPECT_FALSE(f.frame->windowFlags() & Qt::FramelessWindowHint);
    }
    // The setting is stored outside the frame. Removing it brings back the default for the next
    // frame and for later tests.
    OpenRegistry()->remove(CMainFrame::kSystemTitleBarSetting);
    FrameFixture f(1);
    EXPECT_TRUE(f.frame->DrawsCaption());
    EXPECT_TRUE(f.frame->windowFlags() & Qt::FramelessWindowHint);
    // The margins keep the content clear of the drawn pieces: 3 on the left, 30 for the caption, 4
    // on the right and 3 at the bottom.
    EXPECT_EQ(f.frame->contentsMargins(), QMargins(3, 30, 4, 3));
}

} // namespace

// The caption shows the whole title when the bar has room for it: drawn as
// the same text laid out on its own, without an ellipsis.
TEST(FrameCaptionTitle, TheWholeTitleFitsAWideBar)
{
    for (const QString& title : {CMainFrame::kDefaultTitle, QStringLiteral("某某银行票据打印系统 专业版 V5.2")}) {
        SCOPED_TRACE(title.toStdString());
        // The image is far wider than either title, so nothing has to be shortened.
        QImage drawn(1920, FC::kCaptionHeight, QImage::Format_RGB32);
        drawn.fill(Qt::black);
        {
            // Each painter ends with its block, before the two images are compared.
            QPainter p(&drawn);
            FC::DrawTitleText(p, title, drawn.width());
        }
        QImage whole(drawn.size(), QImage::Format_RGB32);
        whole.fill(Qt::black);
        {
            QPainter p(&whole);
            // Family, pixel size, weight and colour must match what DrawTitleText uses, because
            // the images are compared pixel by pixel.
            QFont font(QStringLiteral("宋体"));
            font.setPixelSize(12);
            font.setBold(true);
            p.setFont(font);
            p.setPen(Qt::white);
            // The text starts 30 pixels from the left and is centred in the height that remains
            // below the top 3 pixels. Plain drawText adds no ellipsis.
            p.drawText(QRect(30, 3, 1800, FC::kCaptionHeight - 3), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       title);
        }
        // Equal images prove the position and font of the title as well as its completeness.
        EXPECT_EQ(drawn, whole);
    }
}
