#include "view/GridColumns.h"

#include "controls/CGridlet2000.h"
#include "controls/grid/GridTypes.h"
#include "model/CFormDoc.h"

namespace {

// Sheet 0 holds the columns; row 0 their titles; column 0 the row labels.
constexpr int kSheet = 0;
constexpr int kTitleRow = 0;
constexpr int kFirstPartColumn = 1;

} // namespace

void UpdateGridColumn(CGridlet2000& grid, const CFormDoc& form, int action, const CDesignObject& part, bool recordGrid)
{
    const int cols = grid.GetCols(kSheet);
    switch (action) {
    case kGridColumnAdd: {
        const int index = form.GetObjectIndex(&part);
        int at = kFirstPartColumn;
        // The columns stand in reverse list order: the new one goes right of
        // the last column whose part comes after it in the list.
        if (index != form.GetCount() - 1) {
            for (int col = cols - 1; col >= kFirstPartColumn; --col) {
                const CDesignObject* owner = form.FindObject(grid.GetCellText(col, kTitleRow, kSheet));
                if (owner && form.GetObjectIndex(owner) > index) {
                    at = col + 1;
                    break;
                }
            }
        }
        grid.InsertCols(at, 1, kSheet);
        grid.SetCellText(at, kTitleRow, kSheet, part.m_strName);
        if (recordGrid) {
            for (int row = kTitleRow + 1; row < grid.GetRows(kSheet); ++row)
                grid.SetCellInputMode(at, row, kSheet, Grid::kInputReadOnly);
        }
        return;
    }
    case kGridColumnRemove:
        for (int col = kFirstPartColumn; col < cols; ++col) {
            if (grid.GetCellText(col, kTitleRow, kSheet) == part.m_strName) {
                grid.DeleteCols(col, 1, kSheet);
                return;
            }
        }
        return;
    case kGridColumnRename:
        // After a rename the old title names no part any more; the record
        // grid's own last columns come after every part column.
        for (int col = kFirstPartColumn; col < cols; ++col) {
            if (!form.FindObject(grid.GetCellText(col, kTitleRow, kSheet))) {
                grid.SetCellText(col, kTitleRow, kSheet, part.m_strName);
                return;
            }
        }
        return;
    default: return;
    }
}

void UpdateGridColumns(const CFormDoc& form, CGridlet2000* batchGrid, CGridlet2000* recordGrid,
                       const CDesignObject& before, const CDesignObject& after)
{
    const auto update = [&](CGridlet2000* grid, bool was, bool is, bool recordGrid) {
        if (!grid)
            return;
        if (was) {
            if (before.m_strName != after.m_strName)
                UpdateGridColumn(*grid, form, kGridColumnRename, after, recordGrid);
            if (!is)
                UpdateGridColumn(*grid, form, kGridColumnRemove, after, recordGrid);
        } else if (is) {
            UpdateGridColumn(*grid, form, kGridColumnAdd, after, recordGrid);
        }
    };
    update(recordGrid, IsRecordedObject(before), IsRecordedObject(after), true);
    update(batchGrid, IsBatchColumn(form, before), IsBatchColumn(form, after), false);
}
