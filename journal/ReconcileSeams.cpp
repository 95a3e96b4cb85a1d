/*
 * Holds the registered opener in a function-local static, built on first use, so it can be set
 * even during static initialisation.
 */
#include "journal/ReconcileSeams.h"

namespace {
BalanceStatementOpener& Opener()
{
    static BalanceStatementOpener opener;
    return opener;
}
} // namespace

void SetBalanceStatementOpener(BalanceStatementOpener opener) { Opener() = std::move(opener); }

bool HasBalanceStatement() { return static_cast<bool>(Opener()); }

void OpenBalanceStatement(int accountId, QWidget* parent)
{
    if (Opener())
        Opener()(accountId, parent);
}
