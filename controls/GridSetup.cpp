/*
 * Puts a grid into its starting state, colours its rows and adds new ones; a null grid is ignored
 * throughout. InitGridControl sets the grid to one row and one column, and AppendGridRow then
 * extends it as needed.
 */
#include "controls/GridSetup.h"

#include "controls/CGridlet2000.h"
#include "controls/grid/GridView.h"

namespace {
constexpr int kChineseLocale = 2052;
constexpr COLORREF kWhite = RGB(255, 255, 255);
} // namespace

void InitGridControl(CGridlet2000* grid)
{
    if (!grid)
        return;
    grid->SetLocaleId(kChineseLocale);
    grid->SetRows(1, 0);
    grid->SetCols(1, 0);
    grid->SetCellText(0, 0, 0, QString());
    grid->SetSheetFlag232(0, 0);
    grid->InvokeSheetOp244(0);
    grid->SetFlagProp2(false);
    grid->SetFlagProp31(false);
    grid->SetIntProp4(0);
    grid->SetCurrentSheet(0);
    grid->SetSelectionMode(0, GridView::kSelectRows);
    grid->SetColorProp9(kWhite);
    grid->SetColorProp10(kWhite);
    grid->SetRedraw(true);
    grid->SetSheetFlag236(0, 0);
}

void ColorGridTitleRows(CGridlet2000* grid, COLORREF color)
{
    if (!grid)
        return;
    int fixedCols = 0, titleRows = 0;
    grid->GetFixedRowsCols(&fixedCols, &titleRows);
    // The bound is inclusive: row 0 is coloured even when titleRows is 0.
    for (int r = 0; r <= titleRows; ++r)
        for (int c = 0; c < grid->GetCols(0); ++c)
            grid->SetCellBackColor(c, r, 0, grid->FindColorIndex(color, 1));
}

void StripeGridRows(CGridlet2000* grid, COLORREF oddColor, COLORREF evenColor)
{
    if (!grid)
        return;
    // Row 0 is left out and keeps its colour; rows 1 and 3 get oddColor, row 2 evenColor.
    for (int i = 1; i < grid->GetRows(0); ++i)
        grid->SetCellBackColor(-1, i, 0, grid->FindColorIndex(i % 2 ? oddColor : evenColor, 1));
}

void AppendGridRow(CGridlet2000* grid, int& row)
{
    if (!grid)
        return;
    ++row;
    if (row >= grid->GetRows(0))
        grid->InsertRows(row, 1, 0);
    // The caller's row ends as the index of the last row, even when nothing was inserted.
    row = grid->GetRows(0) - 1;
}
