#pragma once
// Set-up helpers shared by the dialogs that show a table in a grid. Each
// takes the grid by pointer, does nothing for a null grid, and works on
// sheet 0.

#include "platform/Geometry.h"

class CGridlet2000;

// Prepares a grid placed in a dialog: Chinese, one sheet cell (the empty
// label cell), display switches off, white colours, rows selected whole,
// repainting on. The caller adds columns and rows.
void InitGridControl(CGridlet2000* grid);

// Paints the label row and the title rows below it in a colour.
void ColorGridTitleRows(CGridlet2000* grid, COLORREF color);

// Paints the data rows (from row 1) alternately: odd rows in one colour,
// even rows in the other.
void StripeGridRows(CGridlet2000* grid, COLORREF oddColor, COLORREF evenColor);

// Moves a row index on by one, appending a row when it passes the last, and
// leaves it on the last row.
void AppendGridRow(CGridlet2000* grid, int& row);
