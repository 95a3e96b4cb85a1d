#include "view/CommandRights.h"

#include "core/Paths.h"
#include "platform/Messages.h"
#include "view/CommandIds.h"

namespace {

struct Rule {
    int command;
    int right;
    bool disables;      // true: disabled without the right; false: refused when chosen
    const char* text;   // the refusal
    const char* caption;
    unsigned flags;
};

// 32918 and 32924 are the older cheque book and cheque query commands.
const Rule kRules[] = {
    {Cmd::ID_ACCOUNT_SETS, RIGHT_ADMINISTRATION, true, nullptr, nullptr, 0},
    {Cmd::ID_USER_MANAGE, RIGHT_ADMINISTRATION, true, nullptr, nullptr, 0},
    {Cmd::ID_CHEQUE_BOOK, RIGHT_CHEQUE_BOOKS, false, "对不起，你没有支票管理的权限，请跟管理员联系！", nullptr, 0},
    {32918, RIGHT_CHEQUE_BOOKS, false, "对不起，你没有支票管理的权限，请跟管理员联系！", nullptr, 0},
    {32924, RIGHT_QUERY, false, "对不起，你没有权限查询支票，请跟管理员联系！", nullptr, 0},
    {Cmd::ID_QUERY_RECORDS, RIGHT_QUERY, false, "对不起,你没有查询票据的权限.", "提示", MB_ICONWARNING},
    // The local search opens the same window on the same records: it asks the
    // same right.
    {Cmd::ID_LOCAL_SEARCH, RIGHT_QUERY, false, "对不起,你没有查询票据的权限.", "提示", MB_ICONWARNING},
};

const Rule* RuleOf(int commandId)
{
    for (const Rule& rule : kRules)
        if (rule.command == commandId)
            return &rule;
    return nullptr;
}

} // namespace

namespace CommandRights {

int EnablingRight(int commandId)
{
    const Rule* rule = RuleOf(commandId);
    return rule && rule->disables ? rule->right : 0;
}

bool Enabled(int commandId, int rights)
{
    const int right = EnablingRight(commandId);
    return right == 0 || (rights & right) != 0;
}

std::optional<Refusal> Refused(int commandId, int rights)
{
    const Rule* rule = RuleOf(commandId);
    if (!rule || (rights & rule->right) != 0)
        return std::nullopt;
    if (rule->disables)
        return Refusal{};   // a disabled command says nothing
    return Refusal{QString::fromUtf8(rule->text), rule->caption ? QString::fromUtf8(rule->caption) : QString(),
                   rule->flags};
}

bool RefuseCurrentUser(int commandId)
{
    const std::optional<Refusal> refusal = Refused(commandId, HasRight(~0));
    if (!refusal)
        return false;
    if (!refusal->text.isEmpty())
        ShowMessage(refusal->text, refusal->caption, refusal->flags);
    return true;
}

} // namespace CommandRights
