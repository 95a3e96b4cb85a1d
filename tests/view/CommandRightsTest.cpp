// Which right each command asks: the administrator's commands are disabled
// without theirs; the others stay enabled and refuse with their own message.
#include "view/CommandRights.h"

#include "Interceptors.h"
#include "LoginStateScope.h"
#include "core/CAppState.h"
#include "platform/Messages.h"
#include "view/CommandIds.h"

#include <gtest/gtest.h>

using namespace Cmd;

namespace {

const QString kNoBooks = QStringLiteral("对不起，你没有支票管理的权限，请跟管理员联系！");
const QString kNoChequeQuery = QStringLiteral("对不起，你没有权限查询支票，请跟管理员联系！");
const QString kNoBillQuery = QStringLiteral("对不起,你没有查询票据的权限.");

struct Case {
    int command;
    int rights;
    bool enabled;
    QString refusal;   // empty: runs
    QString caption;
    unsigned flags;
};

} // namespace

TEST(CommandRights, EachCommandAsksItsOwnRight)
{
    const Case cases[] = {
        // The administrator's commands: disabled, and silent, without 2048.
        {ID_ACCOUNT_SETS, 0, false, {}, {}, 0},
        {ID_ACCOUNT_SETS, 4095 & ~2048, false, {}, {}, 0},
        {ID_ACCOUNT_SETS, 2048, true, {}, {}, 0},
        {ID_USER_MANAGE, 32, false, {}, {}, 0},
        {ID_USER_MANAGE, -1, true, {}, {}, 0},   // a stored mask with bit 15 widens to every bit
        // Enabled for everyone; refused when chosen without the right.
        {ID_CHEQUE_BOOK, 0, true, kNoBooks, {}, MB_OK},
        {ID_CHEQUE_BOOK, 8 | 16, true, kNoBooks, {}, MB_OK},
        {ID_CHEQUE_BOOK, 4, true, {}, {}, 0},
        {32918, 2048, true, kNoBooks, {}, MB_OK},
        {32918, 4 | 2048, true, {}, {}, 0},
        {32924, 4, true, kNoChequeQuery, {}, MB_OK},
        {32924, 8, true, {}, {}, 0},
        {ID_QUERY_RECORDS, 64, true, kNoBillQuery, QStringLiteral("提示"), MB_ICONWARNING},
        {ID_QUERY_RECORDS, 8, true, {}, {}, 0},
        {ID_LOCAL_SEARCH, 0, true, kNoBillQuery, QStringLiteral("提示"), MB_ICONWARNING},
        {ID_LOCAL_SEARCH, 8 | 1, true, {}, {}, 0},
        // Commands without a right.
        {ID_CHANGE_PASSWORD, 0, true, {}, {}, 0},
        {ID_ACCOUNTS, 0, true, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " with rights " << c.rights);
        EXPECT_EQ(CommandRights::Enabled(c.command, c.rights), c.enabled);
        const auto refused = CommandRights::Refused(c.command, c.rights);
        const bool expectRefused = !c.enabled || !c.refusal.isEmpty();
        ASSERT_EQ(refused.has_value(), expectRefused);
        if (!refused)
            continue;
        EXPECT_EQ(refused->text, c.refusal);
        EXPECT_EQ(refused->caption, c.caption);
        EXPECT_EQ(refused->flags, c.flags);
    }
}

TEST(CommandRights, TheLoggedInUserIsToldOnceAndOnlyWhenRefused)
{
    LoginStateScope scope;
    MessageLog messages;
    AppState().m_nRights = 8;
    EXPECT_TRUE(CommandRights::RefuseCurrentUser(ID_CHEQUE_BOOK));
    EXPECT_FALSE(CommandRights::RefuseCurrentUser(ID_QUERY_RECORDS));
    EXPECT_TRUE(CommandRights::RefuseCurrentUser(ID_USER_MANAGE));   // disabled: refused without a word
    EXPECT_EQ(messages.Texts(), QStringList{kNoBooks});
}
