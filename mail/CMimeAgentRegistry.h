#pragma once
// The part agents messages find by kind. One instance, theMimeAgents, lives
// from program start to program end and owns the agents registered in it.

#include "mail/CMimePartAgent.h"

#include <QMutex>

#include <memory>
#include <vector>

class CMimeAgentRegistry {
public:
    // Keeps the agent unless one of its kind is registered already: every
    // message registers its agents, and only the first of a kind is ever
    // found, so later ones would only pile up. True when it was kept.
    bool Register(std::unique_ptr<CMimePartAgent> agent);
    // The first agent of the kind, or null.
    CMimePartAgent* Find(int kind) const;
    int Count() const;

private:
    mutable QMutex m_lock;
    std::vector<std::unique_ptr<CMimePartAgent>> m_agents;
};

extern CMimeAgentRegistry theMimeAgents;
