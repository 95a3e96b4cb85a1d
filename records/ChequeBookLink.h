#pragma once
// What voiding or unvoiding a print record does to the cheque of the same
// number in the cheque-book register. The register sits above the record
// windows and registers its step when it is built; until then voiding a
// record touches no cheque. Registering again replaces the step.

#include <QString>

#include <functional>

namespace ChequeBookLink {

// templateName and chequeNo find the register row; voided true marks it
// "作废", false gives a void one back ("未用"). The step tells the user itself
// when no row or several rows match, or the statement fails.
using VoidStep = std::function<void(const QString& templateName, const QString& chequeNo, bool voided)>;

void SetVoidStep(VoidStep step);
// Runs the registered step; nothing when none is registered.
void ChequeVoided(const QString& templateName, const QString& chequeNo, bool voided);
// Removes the step (tests).
void Clear();

} // namespace ChequeBookLink
