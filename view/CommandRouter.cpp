#include "view/CommandRouter.h"

namespace {
ICommandTarget* s_application = nullptr;
}

void SetApplicationCommands(ICommandTarget* target) { s_application = target; }
ICommandTarget* ApplicationCommands() { return s_application; }

CCommandRouter::CCommandRouter(std::function<ICommandTarget*()> view, ICommandTarget* frame)
    : m_view(std::move(view)), m_pFrame(frame)
{
}

template <typename F>
bool CCommandRouter::ForEachTarget(F&& f) const
{
    ICommandTarget* targets[] = {m_view ? m_view() : nullptr, m_pFrame, s_application};
    for (ICommandTarget* target : targets)
        if (target && f(*target))
            return true;
    return false;
}

bool CCommandRouter::Route(int id) const
{
    return ForEachTarget([id](ICommandTarget& target) { return target.OnCommand(id); });
}

CommandState CCommandRouter::Query(int id) const
{
    CommandState state;
    if (!ForEachTarget([id, &state](const ICommandTarget& target) { return target.QueryCommand(id, state); }))
        state = CommandState{};
    return state;
}
