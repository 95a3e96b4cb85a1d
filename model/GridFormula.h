#pragma once
// The text formulas of the parts (a drop-down's data link that is no data
// source) are evaluated by the bill view's grid at column 1, row 1 of sheet 0.
// The view registers its evaluator; while none is registered nothing is
// evaluated.

#include <QString>

#include <functional>
#include <optional>

using GridFormulaEvaluator = std::function<QString(const QString& formula)>;

void SetGridFormulaEvaluator(GridFormulaEvaluator evaluator);

// The grid's text for the formula; nothing while no evaluator is registered.
std::optional<QString> EvaluateGridFormula(const QString& formula);
