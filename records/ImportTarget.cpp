#include "records/ImportTarget.h"

#include "controls/grid/GridCells.h"

#include <algorithm>

namespace ImportTarget {

int StartRow(const GridCells& target, int mode)
{
    const int rows = target.GetRows(0);
    if (mode == kImportAppend)
        return std::max(rows, 1);
    if (rows <= 1)
        return 1;
    int top = 0;
    target.GetSelectedRange(nullptr, &top, nullptr, nullptr);
    // A selection in the heading row (a whole column) starts at the first
    // data row: the headings are never written over.
    top = std::clamp(top, 0, rows - 1);
    if (mode == kImportInsert)
        return top + 1;
    return std::max(top, 1);
}

QStringList Headings(const GridCells& target)
{
    QStringList headings;
    for (int c = 1; c < target.GetCols(0); ++c)
        headings.append(target.GetCellText(c, 0, 0));
    return headings;
}

}  // namespace ImportTarget
