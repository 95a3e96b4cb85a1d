#pragma once
// The batch grid's entries take the types of their parts: a date part's
// column takes typed dates ("2026-12-25"), any other part's text.

class CChequeView;

// Rows firstRow..lastRow of the view's batch grid, as on entering batch mode;
// a bare number under a part that takes text becomes that part's text.
void SetBatchCellTypes(CChequeView& view, int firstRow, int lastRow);
