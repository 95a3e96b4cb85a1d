#pragma once
// Which parts own a column in the bill view's two grids: the record grid
// keeps one column per part whose value the print records keep, the batch
// grid one per part that takes batch input.

class CDesignObject;
class CFormDoc;

// The part has a column in the print records and the record grid.
bool IsRecordedObject(const CDesignObject& part);
// The part has a column in the batch grid: an input part that is not read
// only and whose data link is not a formula over other parts.
bool IsBatchColumn(const CFormDoc& form, const CDesignObject& part);
