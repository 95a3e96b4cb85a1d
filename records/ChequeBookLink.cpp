/*
 * Keeps one process-wide callback and runs it when a print record is voided or unvoided.
 */
#include "records/ChequeBookLink.h"

namespace ChequeBookLink {

namespace {
// A function-local static exists from its first use, whatever the start-up order.
VoidStep& Step()
{
    static VoidStep step;
    return step;
}
} // namespace

void SetVoidStep(VoidStep step) { Step() = std::move(step); }

void ChequeVoided(const QString& templateName, const QString& chequeNo, bool voided)
{
    if (Step())
        Step()(templateName, chequeNo, voided);
}

void Clear() { Step() = nullptr; }

} // namespace ChequeBookLink
