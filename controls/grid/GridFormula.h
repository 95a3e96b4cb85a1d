#pragma once
// The grid's formula language: numbers, texts in double quotes, cell names
// ("C8", "$C$8"), ranges in SUM ("SUM(C8:C17)"), + - * / with brackets, "&"
// joining texts, comparisons (= <> < > <= >=) and IF(condition, then, else).
// A leading "=" is allowed. Function names ignore case.
//
// References name cells of the formula's own sheet. The rewriting functions
// keep stored formulas pointing at the same cells when rows or columns are
// inserted or deleted, and move relative references when a formula is copied.

#include "controls/grid/GridCellNames.h"
#include "controls/grid/GridTypes.h"

#include <QString>
#include <QStringView>

namespace Grid {

// Error codes given out by the evaluation (0: none).
enum FormulaError : int {
    kErrNone = 0,
    kErrSyntax = 1,   // the text is not a formula
    kErrRef = 2,      // a deleted reference or a formula that depends on itself
    kErrDivZero = 3,
    kErrValue = 4,    // a text where a number is needed
    kErrName = 5,     // an unknown function or name
};

struct FormulaValue {
    enum Kind { Empty, Number, Text, Error };
    Kind kind = Empty;
    double number = 0;
    QString text;
    int error = kErrNone;

    static FormulaValue FromNumber(double v) { FormulaValue r; r.kind = Number; r.number = v; return r; }
    static FormulaValue FromText(QString t) { FormulaValue r; r.kind = Text; r.text = std::move(t); return r; }
    static FormulaValue FromError(int e) { FormulaValue r; r.kind = Error; r.error = e; return r; }

    // Numbers in their shortest form, errors as "#REF!" and the like.
    QString ToText() const;
    // The number; 0 for anything else.
    double NumberOrZero() const { return kind == Number ? number : 0; }
};

// The cells a formula reads.
class FormulaContext {
public:
    virtual ~FormulaContext() = default;
    // The value of a cell of the formula's sheet; Empty outside the sheet.
    virtual FormulaValue CellValue(int col, int row) = 0;
    // The sum of the numbers in a block (texts and empty cells are skipped);
    // the first error of a formula cell in it.
    virtual FormulaValue SumRange(const Range& range);
};

class GridFormula {
public:
    static FormulaValue Evaluate(QStringView formula, FormulaContext& context);

    // The text shown for an error code.
    static QString ErrorText(int error);
    // The shortest text of a number, as GetCellText gives it ("12.5", "3").
    static QString NumberText(double value);

    // Rows (or columns) inserted before index at.
    static QString AdjustForInsert(const QString& formula, bool rows, int at, int count);
    // Rows (or columns) at..at+count-1 deleted: references into them become #REF!,
    // ranges shrink.
    static QString AdjustForDelete(const QString& formula, bool rows, int at, int count);
    // The formula copied dc columns and dr rows away: relative references move.
    static QString Offset(const QString& formula, int dc, int dr);
};

} // namespace Grid
