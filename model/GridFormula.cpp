/*
 * Keeps one replaceable evaluator for the whole program and forwards formulas to it.
 */
#include "model/GridFormula.h"

namespace {
// Built on first use, so registering during static initialization works too.
GridFormulaEvaluator& Evaluator()
{
    static GridFormulaEvaluator evaluator;
    return evaluator;
}
} // namespace

void SetGridFormulaEvaluator(GridFormulaEvaluator evaluator) { Evaluator() = std::move(evaluator); }

std::optional<QString> EvaluateGridFormula(const QString& formula)
{
    const GridFormulaEvaluator& evaluator = Evaluator();
    // Calling an empty std::function would throw.
    if (!evaluator)
        return std::nullopt;
    return evaluator(formula);
}
