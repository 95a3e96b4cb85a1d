#pragma once
// The columns the parts own in the bill view's two grids: the batch grid (one
// column per part that takes batch input) and the record grid (one column per
// part whose value the print records keep). Row 0 of sheet 0 holds the
// titles, which are the parts' names; the part columns stand in reverse list
// order from column 1 on.

#include "view/PartColumns.h"

class CGridlet2000;

enum GridColumnAction : int {
    kGridColumnAdd = 1,
    kGridColumnRemove = 2,
    kGridColumnRename = 3,
};

// One column operation for the part on sheet 0 of the grid. recordGrid makes
// the cells of an added column read only.
void UpdateGridColumn(CGridlet2000& grid, const CFormDoc& form, int action, const CDesignObject& part,
                      bool recordGrid);
// Brings both grids in line with a change of the part: before is a copy as it
// was, after the part in the template. Null grids are left out.
void UpdateGridColumns(const CFormDoc& form, CGridlet2000* batchGrid, CGridlet2000* recordGrid,
                       const CDesignObject& before, const CDesignObject& after);
