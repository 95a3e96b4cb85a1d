// Formulas typed into grid cells: the input (its first line) becomes "=" +
// text in a cell beside a few values, is evaluated, and is moved by row and
// column inserts, deletes and offsets as editing does.

#include "FuzzSupport.h"
#include "controls/grid/GridFormula.h"
#include "controls/grid/GridModel.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = input.split(QLatin1Char('\n'));
    GridModel model;
    model.SetRows(8, 0);
    model.SetCols(8, 0);
    // Values to refer to: numbers, a text, and a second formula cell from the
    // second line, so that cells may refer to each other.
    model.SetCellNumber(1, 1, 0, 2.5);
    model.SetCellNumber(2, 1, 0, -4);
    model.SetCellText(1, 2, 0, QStringLiteral("文本"));
    model.SetCellNumber(1, 3, 0, 0);
    if (lines.size() > 1)
        model.SetCellFormula(2, 2, 0, QStringLiteral("=") + lines[1]);
    const QString formula = QStringLiteral("=") + lines[0];
    model.SetCellFormula(3, 3, 0, formula);
    model.CellText(3, 3, 0);
    model.CellText(2, 2, 0);
    model.DisplayText(3, 3, 0);
    model.EvaluateFormula(formula, 4, 4, 0);
    const int at = size > 0 ? data[0] % 8 : 1;
    Grid::GridFormula::AdjustForInsert(formula, true, at, 2);
    Grid::GridFormula::AdjustForInsert(formula, false, at, 1);
    Grid::GridFormula::AdjustForDelete(formula, true, at, 1);
    Grid::GridFormula::AdjustForDelete(formula, false, at, 3);
    Grid::GridFormula::Offset(formula, -at, at);
    return 0;
}
