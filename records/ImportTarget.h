#pragma once
// What the three import dialogs share about the grid they fill: the import
// modes, where the imported block starts in the target, and what a caller
// that keeps records reads back afterwards (overwrite or not, the target
// columns written and the first and last target rows written).

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class GridCells;

enum ImportMode : int {
    kImportInsert = 0,     // "插入导入": below the selected row
    kImportAppend = 1,     // "追加导入": after the last row
    kImportOverwrite = 2,  // "覆盖导入": over the rows from the selected one on
};

// Read by a caller after IDOK. lastRow < firstRow means nothing was written.
struct ImportOutcome {
    bool overwrite = false;
    int firstRow = 0;
    int lastRow = 0;
    std::vector<std::int16_t> columns;  // target columns of the map, appended once per import
};

namespace ImportTarget {

// The first target row of an import on the target's first sheet. Overwrite
// never starts on the heading row, even when the selection covers it.
int StartRow(const GridCells& target, int mode);

// The headings (row 0) of target columns 1..n-1 of the first sheet.
QStringList Headings(const GridCells& target);

}  // namespace ImportTarget
