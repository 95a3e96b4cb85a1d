// The open bill across its ends on the real main window: the bill a cashier
// filled in is saved and opens again after the end of the program (menu,
// close button, SIGTERM); a changed design is saved, dropped or kept as the designer
// answers; each mode shows its whole toolbar; an opened cheque offers the
// book's unused cheques at once.

#include "BillInput.h"
#include "MainWindowFixture.h"

#include "chequebook/ChequeBook.h"
#include "controls/CExtToolBar.h"
#include "core/CAdoDatabase.h"
#include "model/CDesignDropdown.h"
#include "model/CDropdownInputWnd.h"
#include "controls/CMultiColumnCombo.h"
#include "platform/Profile.h"
#include "platform/Termination.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CModeTabCtrl.h"
#include "view/CTemplateTree.h"
#include "view/CommandIds.h"
#include "view/FrameCaption.h"
#include "view/ReloginCommand.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTableWidget>
#include <QToolBar>

#include <csignal>

namespace {

const QString kPayee = QStringLiteral("北京市某某商贸有限公司");
const QString kAmount = QStringLiteral("1200");

class BillLifecycleE2eTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        // A second cheque beside the sample, listed in the template pane at start.
        sample = program.Home() + QStringLiteral("/帐套/演示账套/支票/样张.che");
        other = program.Home() + QStringLiteral("/帐套/演示账套/支票/样张二.che");
        ASSERT_TRUE(QFile::copy(sample, other));
    }

    void Start()
    {
        StartAndLogIn();
        if (HasFatalFailure())
            return;
        frame = theApp.MainFrame();
        frame->setGeometry(frame->screen()->availableGeometry());
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    }

    // A double click on the bill in the template pane.
    void DoubleClickBill(const QString& path)
    {
        CTemplateTree* tree = frame->TemplateTree();
        ASSERT_NE(tree, nullptr);
        QTreeWidgetItem* item = tree->FindItemByPath(path);
        ASSERT_NE(item, nullptr) << path.toStdString();
        tree->scrollToItem(item);
        const QPoint at = tree->visualItemRect(item).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    }

    // An edit box drawn with the mouse; the fill copy shows no design tools
    // bar, so the tool is chosen by its command.
    void DrawEditBox()
    {
        ASSERT_TRUE(frame->Router().Query(Cmd::ID_TOOL_EDIT).enabled);
        ASSERT_TRUE(frame->Router().Route(Cmd::ID_TOOL_EDIT));
        QWidget* viewport = GetChequeView()->viewport();
        const QPoint from(120, 90), to(260, 115);
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        QTest::mouseMove(viewport, (from + to) / 2);
        QTest::mouseMove(viewport, to);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    }

    // The parts of a template file as stored.
    static int PartsInFile(const QString& path)
    {
        CFormDoc form;
        QString error;
        EXPECT_TRUE(form.LoadFromFile(path, &error)) << error.toStdString();
        return form.GetCount();
    }

    // The main window closed through its own close button in the caption
    // (the window manager's close where the system draws the caption).
    void ClickCloseButton()
    {
        if (!frame->DrawsCaption()) {
            frame->close();
            return;
        }
        const CRect r = FrameCaption::ButtonRect(frame->Skin(), FrameCaption::kClose, frame->width());
        ASSERT_FALSE(r.IsRectEmpty());
        QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }

    // The cashier opens the second cheque from the pane and fills it in.
    void OpenAndFillTheOtherCheque()
    {
        DoubleClickBill(other);
        ASSERT_EQ(theApp.Document()->GetPathName(), other);
        CFormDoc& form = theApp.Document()->GetFormDoc();
        TypeInto(form, QStringLiteral("收款人全称"), kPayee);
        TypeInto(form, QStringLiteral("金额"), kAmount);
        ASSERT_EQ(form.FindObject(QStringLiteral("收款人全称"))->GetText(), kPayee);
    }

    CMainFrame* frame = nullptr;
    QString sample, other;
};

// ---- typed values and the open bill at the end

enum class EndBy { Menu, CloseButton };

class TypedValuesAtTheEnd : public BillLifecycleE2eTest, public ::testing::WithParamInterface<EndBy> {};

TEST_P(TypedValuesAtTheEnd, TheFilledBillIsSavedAndOpensAgain)
{
    Start();
    OpenAndFillTheOtherCheque();
    const QDateTime before = QFileInfo(other).lastModified();
    {
        MessageLog messages;  // "确定要退出本系统吗？" answered OK
        if (GetParam() == EndBy::Menu)
            ChooseMenuEntry(Cmd::ID_APP_EXIT);
        else
            ClickCloseButton();
        EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("确定要退出本系统吗？")});
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame->isVisible(); }));
    // What the program does once its main loop ended.
    theApp.ExitInstance();
    EXPECT_GT(QFileInfo(other).lastModified(), before) << "the filled bill went into its file at the end";

    Start();
    EXPECT_EQ(theApp.Document()->GetPathName(), other) << "the bill open at the end opens again";
}

INSTANTIATE_TEST_SUITE_P(EndBy, TypedValuesAtTheEnd, ::testing::Values(EndBy::Menu, EndBy::CloseButton),
                         [](const auto& info) {
                             return info.param == EndBy::Menu ? std::string("Menu") : std::string("CloseButton");
                         });

// SIGTERM from a session or service manager ends the program as closing it
// does: this process receives the real signal, so nothing can start again in
// it; the next start's own readers look at what was left.
TEST_F(BillLifecycleE2eTest, SigtermSavesAndRemembersTheOpenBill)
{
    Start();
    OpenAndFillTheOtherCheque();
    const QDateTime before = QFileInfo(other).lastModified();
    InstallTerminationSignals();
    WatchTerminationSignals();
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame->isVisible(); }));
    theApp.ExitInstance();

    EXPECT_EQ(FindLastBill(), other) << "the next start opens it";
    EXPECT_GT(QFileInfo(other).lastModified(), before) << "the filled bill went into its file at the end";
}

// ---- a changed design

enum class Leave { OpenOther, Exit };
struct DesignRow {
    const char* name;
    Leave leave;
    int answer;        // to "是否保存对票据模板的修改？"
    bool left;         // the bill, or the program, was left
    bool partInFile;   // the drawn part is in the sample's file
};

class ChangedDesign : public BillLifecycleE2eTest, public ::testing::WithParamInterface<DesignRow> {};

TEST_P(ChangedDesign, IsSavedDroppedOrKeptAsTheDesignerAnswers)
{
    const DesignRow& row = GetParam();
    const int stored = PartsInFile(sample);
    Start();
    ASSERT_EQ(theApp.Document()->GetPathName(), sample);
    ClickModeTab(kModeDesign);
    DrawEditBox();
    ASSERT_EQ(theApp.Document()->GetFormDoc().GetCount(), stored + 1);

    MessageLog messages;
    if (row.leave == Leave::Exit)
        messages.QueueAnswer(IDOK);  // "确定要退出本系统吗？"
    messages.QueueAnswer(row.answer);
    if (row.leave == Leave::OpenOther)
        DoubleClickBill(other);
    else
        ChooseMenuEntry(Cmd::ID_APP_EXIT);
    EXPECT_TRUE(messages.Texts().contains(CMainFrame::kSaveChangesQuestion)) << messages.Texts().join('|').toStdString();

    if (row.leave == Leave::OpenOther) {
        EXPECT_EQ(theApp.Document()->GetPathName(), row.left ? other : sample);
        if (!row.left)
            EXPECT_EQ(theApp.Document()->GetFormDoc().GetCount(), stored + 1) << "the drawn part is still there";
    } else {
        QTest::qWait(50);
        EXPECT_EQ(frame->isVisible(), !row.left);
        if (row.left)
            theApp.ExitInstance();
    }
    EXPECT_EQ(PartsInFile(sample), row.partInFile ? stored + 1 : stored);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ChangedDesign,
    ::testing::Values(DesignRow{"OpenOtherSave", Leave::OpenOther, IDYES, true, true},
                      DesignRow{"OpenOtherDiscard", Leave::OpenOther, IDNO, true, false},
                      DesignRow{"OpenOtherCancel", Leave::OpenOther, IDCANCEL, false, false},
                      DesignRow{"ExitSave", Leave::Exit, IDYES, true, true},
                      DesignRow{"ExitDiscard", Leave::Exit, IDNO, true, false},
                      DesignRow{"ExitCancel", Leave::Exit, IDCANCEL, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BillLifecycleE2eTest, CtrlSSavesTheDesignAndNothingIsAskedAfter)
{
    const int stored = PartsInFile(sample);
    Start();
    ClickModeTab(kModeDesign);
    DrawEditBox();
    QTest::keyClick(GetChequeView()->viewport(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(PartsInFile(sample), stored + 1);
    EXPECT_FALSE(theApp.Document()->IsModified());
    MessageLog messages;
    DoubleClickBill(other);
    EXPECT_EQ(theApp.Document()->GetPathName(), other);
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();
}

// ---- the toolbar of each mode

TEST_F(BillLifecycleE2eTest, FillModeGetsItsWholeToolbarBackAfterEveryOtherMode)
{
    Start();
    CExtToolBar* bar = frame->MainToolBar();
    const auto buttons = [&] {
        QList<QPair<int, QRect>> shown;
        for (QAction* a : bar->actions())
            if (QWidget* w = bar->widgetForAction(a); w && a->data().isValid() && w->isVisible())
                shown << qMakePair(a->data().toInt(), w->geometry());
        return shown;
    };
    const auto whole = buttons();
    ASSERT_EQ(whole.size(), 12);
    MessageLog messages;  // whatever the grids of the other modes have to say
    for (int mode : {kModeBatch, kModeDesign, kModeRecord}) {
        SCOPED_TRACE(mode);
        ClickModeTab(mode);
        ClickModeTab(kModeFill);
        QTest::qWait(20);
        EXPECT_EQ(buttons(), whole) << "every button back in its place";
    }
}

// ---- the cheque-number list of an opened cheque

TEST_F(BillLifecycleE2eTest, AnOpenedChequeOffersTheUnusedChequesOfItsBook)
{
    Start();
    ASSERT_TRUE(theDatabase.Open());
    const QString templ = QStringLiteral("样张二");
    ASSERT_EQ(ChequeBook::AddCheques(1, templ, QStringLiteral("XII"), QStringLiteral("0101"), 3).size(), 3);
    ASSERT_GT(ChequeBook::AddCheque(1, QStringLiteral("样张"), QStringLiteral("XII0999")), 0);

    DoubleClickBill(other);
    ASSERT_EQ(theApp.Document()->GetPathName(), other);
    auto* number = dynamic_cast<CDesignDropdown*>(theApp.Document()->GetFormDoc().FindObject(QStringLiteral("支票号码")));
    ASSERT_NE(number, nullptr);
    ASSERT_NE(number->Window(), nullptr);
    const QTableWidget* list = number->Window()->Combo()->GetListCtrl();
    QStringList offered;
    for (int r = 0; r < list->rowCount(); ++r)
        offered << (list->item(r, 0) ? list->item(r, 0)->text() : QString());
    EXPECT_EQ(offered, (QStringList{"XII0101", "XII0102", "XII0103"}));
}

} // namespace
