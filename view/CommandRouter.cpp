/*
 * Offers a command id to a chain of targets and stops at the first one that answers true. Running
 * a command and asking its state share this walk, so both use the same order. The subsystem list
 * and the application's target are process-wide, shared by every router.
 */
#include "view/CommandRouter.h"

#include <algorithm>
#include <vector>

namespace {
ICommandTarget* s_application = nullptr;

std::vector<ICommandTarget*>& Subsystems()
{
    // Built on first use, so registering does not depend on the start-up order of other statics.
    static std::vector<ICommandTarget*> targets;
    return targets;
}
}

void SetApplicationCommands(ICommandTarget* target) { s_application = target; }
ICommandTarget* ApplicationCommands() { return s_application; }

void AddSubsystemCommands(ICommandTarget* target)
{
    auto& targets = Subsystems();
    // Null and already registered targets are ignored; the list does not own its targets.
    if (target && std::find(targets.begin(), targets.end(), target) == targets.end())
        targets.push_back(target);
}

void RemoveSubsystemCommands(ICommandTarget* target)
{
    auto& targets = Subsystems();
    targets.erase(std::remove(targets.begin(), targets.end(), target), targets.end());
}

CCommandRouter::CCommandRouter(std::function<ICommandTarget*()> view, ICommandTarget* frame)
    : m_view(std::move(view)), m_pFrame(frame)
{
}

template <typename F>
bool CCommandRouter::ForEachTarget(F&& f) const
{
    if (ICommandTarget* view = m_view ? m_view() : nullptr; view && f(*view))
        return true;
    // A copy: a command may register or remove a target while it runs.
    const std::vector<ICommandTarget*> subsystems = Subsystems();
    for (ICommandTarget* target : subsystems)
        if (f(*target))
            return true;
    for (ICommandTarget* target : {m_pFrame, s_application})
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
    // A target that declined may still have written to state, so it is reset.
    if (!ForEachTarget([id, &state](const ICommandTarget& target) { return target.QueryCommand(id, state); }))
        state = CommandState{};
    return state;
}
