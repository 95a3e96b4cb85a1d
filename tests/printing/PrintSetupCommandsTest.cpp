// The print setup and preview commands at the main window's router: "打印..."
// only in design mode, "打印预览" in every mode, each mode's preview.
#include "printing/CPrintSetupCommands.h"

#include "PrintFixtures.h"
#include "printing/PrintSequence.h"
#include "view/CommandIds.h"
#include "view/CommandRouter.h"

namespace {

// Runs the commands through a router of its own as well as directly. The preview commands are
// registered before each test and taken off after it, since the registration does not belong to
// the fixture object.
class PrintSetupCommandsTest : public PrintViewTest {
protected:
    void SetUp() override
    {
        PrintViewTest::SetUp();
        RegisterPreviewCommands();
    }
    // The password step set in EachModeOpensItsPreview holds references to that test's locals, so
    // it must not stay in place once the body has returned.
    void TearDown() override
    {
        UnregisterPreviewCommands();
        PrintSequence::Clear();
        PrintViewTest::TearDown();
    }
    CCommandRouter m_router{[] { return nullptr; }, nullptr};
};

TEST_F(PrintSetupCommandsTest, PrintIsOursInDesignModeOnlyAndPreviewInEveryMode)
{
    CChequeView& view = MakeView(kModeDesign);
    struct Row {
        const char* name;
        int mode;
        bool print;
    };
    const Row rows[] = {
        {"Design", kModeDesign, true},
        {"Fill", kModeFill, false},
        {"Batch", kModeBatch, false},
        {"Record", kModeRecord, false},
    };
    CPrintSetupCommands commands;
    // The mode is read at each query, not at registration, so one view and one command object
    // serve all the rows.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        view.m_nViewMode = row.mode;
        CommandState state;
        EXPECT_EQ(commands.QueryCommand(Cmd::ID_PRINT_DIALOG, state), row.print);
        EXPECT_EQ(m_router.Query(Cmd::ID_PRINT_DIALOG).enabled, row.print);
        EXPECT_TRUE(m_router.Query(Cmd::ID_FILE_PRINT_PREVIEW).enabled);
        // Only the refusal is tried here: in design mode the command would open the print setup
        // dialog.
        if (!row.print) {
            EXPECT_FALSE(commands.OnCommand(Cmd::ID_PRINT_DIALOG));
        }
    }
}

TEST_F(PrintSetupCommandsTest, EachModeOpensItsPreview)
{
    CChequeView& view = MakeView(kModeFill);
    int passwords = 0;
    int answer = 0;
    // Both locals are captured by reference, so each row can set its own answer and count from
    // zero. An answer of 0 lets the preview open, 1 ends the command.
    PrintSequence::SetPaymentPasswordStep([&](CChequeView&) {
        ++passwords;
        return answer;
    });
    struct Row {
        const char* name;
        int mode;
        int password;
        QStringList dialogs;
        int passwordsAsked;
    };
    const QString preview = QStringLiteral("CPrintPreviewDlg");
    // The design and record rows carry the refusing answer 1: their preview opens all the same,
    // which together with the count of 0 shows that the step is not run. A refused password still
    // counts as a handled command, so Route returns true in every row.
    const Row rows[] = {
        {"FillAfterThePassword", kModeFill, 0, {preview}, 1},
        {"BatchAfterThePassword", kModeBatch, 0, {preview}, 1},
        {"ARefusedPasswordEndsIt", kModeFill, 1, {}, 1},
        {"DesignAsksNoPassword", kModeDesign, 1, {preview}, 0},
        {"RecordsPreviewTheirGrid", kModeRecord, 1, {QStringLiteral("QPrintPreviewDialog")}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        view.m_nViewMode = row.mode;
        answer = row.password;
        passwords = 0;
        MessageLog messages;
        ModalLog modal;
        EXPECT_TRUE(m_router.Route(Cmd::ID_FILE_PRINT_PREVIEW));
        EXPECT_EQ(modal.Dialogs(), row.dialogs);
        EXPECT_EQ(passwords, row.passwordsAsked);
    }
}

TEST_F(PrintSetupCommandsTest, DesignModePrintOpensThePrintSetup)
{
    MakeView(kModeDesign);
    m_defaultQueue = kTestQueue;
    ModalLog modal;
    EXPECT_TRUE(m_router.Route(Cmd::ID_PRINT_DIALOG));
    EXPECT_EQ(modal.Dialogs(), QStringList{QStringLiteral("CPrintSetupDlg")});
}

} // namespace
