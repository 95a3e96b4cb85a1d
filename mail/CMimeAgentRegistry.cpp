/*
 * Keeps the part agents in one mutex-guarded list, at most one per kind, for messages to look up
 * while they build their bodies.
 */
#include "mail/CMimeAgentRegistry.h"

CMimeAgentRegistry theMimeAgents;

bool CMimeAgentRegistry::Register(std::unique_ptr<CMimePartAgent> agent)
{
    if (!agent)
        return false;
    const QMutexLocker lock(&m_lock);
    for (const auto& known : m_agents) {
        if (known->IsKind(agent->Kind()))
            return false;
    }
    m_agents.push_back(std::move(agent));
    return true;
}

CMimePartAgent* CMimeAgentRegistry::Find(int kind) const
{
    // The pointer handed out outlives the lock: agents are never removed, and a growing vector
    // moves only the owning pointers.
    const QMutexLocker lock(&m_lock);
    for (const auto& agent : m_agents) {
        if (agent->IsKind(kind))
            return agent.get();
    }
    return nullptr;
}

int CMimeAgentRegistry::Count() const
{
    const QMutexLocker lock(&m_lock);
    return int(m_agents.size());
}
