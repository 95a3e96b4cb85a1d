// The bill view's commands 32918 and 32924, routed as the main window
// routes them: each asks its right, and the cheque-book window leaves the
// next cheque to the view unless it filled the bill itself.
#include "ChequeFileFixtures.h"

#include "chequebook/CChequeManageDlg.h"
#include "chequebook/ChequeFileCommands.h"
#include "printing/PrintSequence.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CommandRouter.h"

using namespace ChequeFileCommands;

// Routes two menu commands through a command router while ModalLog and MessageLog stand in for the
// windows and message boxes, so the outcome can be read from their logs. SetUp registers the
// commands, makes a view and replaces the next-cheque step with one that counts its calls in
// m_prepared. The tests then change the user's rights, or a flag in the opened window, and check
// the refusal texts, the dialogs opened and that count. TearDown undoes the registration and the
// step, which both outlive a single test.
class ChequeFileCommandsTest : public ChequeFileTest {
protected:
    void SetUp() override
    {
        ChequeFileTest::SetUp();
        RegisterChequeFileCommands();
        m_doc.OnNewDocument();
        m_view = std::make_unique<CChequeView>(m_doc);
        PrintSequence::SetNextChequeStep([this](CChequeView&) { ++m_prepared; });
    }
    void TearDown() override
    {
        // The step captures this fixture, so it has to go before the fixture does; a later call
        // would otherwise count into a destroyed object.
        PrintSequence::SetNextChequeStep({});
        UnregisterChequeFileCommands();
    }

    CCommandRouter m_router{[] { return nullptr; }, nullptr};
    CChequeDoc m_doc;
    std::unique_ptr<CChequeView> m_view;
    int m_prepared = 0;
};

TEST_F(ChequeFileCommandsTest, EachCommandAsksItsRight)
{
    const struct {
        int command;
        int right;
        const char* refusal;
        const char* dialog;
    } cases[] = {
        {ID_CHEQUE_FILE_BOOK, RIGHT_CHEQUE_BOOKS, "对不起，你没有支票管理的权限，请跟管理员联系！", "CChequeManageDlg"},
        {ID_CHEQUE_FILE_QUERY, RIGHT_QUERY, "对不起，你没有权限查询支票，请跟管理员联系！", "CChequeFileQueryDlg"},
    };
    for (const auto& c : cases) {
        // On the second pass only the first command's right is still held, so this also shows that
        // a missing right leaves the command enabled and is refused only when routed.
        EXPECT_TRUE(m_router.Query(c.command).enabled);
        ModalLog modals;
        MessageLog messages;
        // Everything but the right under test is held, so the refusal can come from that one bit
        // only.
        AppState().m_nRights = std::int16_t(kAllRights & ~c.right);
        EXPECT_TRUE(m_router.Route(c.command));
        EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(c.refusal)});
        EXPECT_TRUE(modals.Dialogs().isEmpty());
        AppState().m_nRights = std::int16_t(c.right);
        EXPECT_TRUE(m_router.Route(c.command));
        EXPECT_EQ(modals.Dialogs(), QStringList{c.dialog});
        // Still the one refusal from before: the permitted run adds no message.
        EXPECT_EQ(messages.Texts().size(), 1);
    }
    EXPECT_EQ(m_prepared, 1) << "after the cheque-book window only";
}

TEST_F(ChequeFileCommandsTest, AWindowThatFilledTheBillLeavesTheNextChequeAlone)
{
    ModalLog modals([](QDialog& d) {
        auto& dlg = static_cast<CChequeManageDlg&>(d);
        // As printing a cheque ends the window.
        dlg.m_bPrepareNextCheque = false;
        return int(IDOK);
    });
    EXPECT_EQ(OpenChequeFileBook(), int(IDOK));
    EXPECT_EQ(m_prepared, 0);
}
