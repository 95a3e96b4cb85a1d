/*
 * Prints a grid's current sheet, setting its print flags first, or starts its Excel export.
 */
#include "records/GridWindowCommands.h"

#include "controls/CGridlet2000.h"

void PrintGridTable(CGridlet2000& grid)
{
    grid.SetPrintFlag139(1);
    grid.SetPrintFlag152(1, 1);
    grid.PrintSheet(1, grid.GetCurrentSheet());
}

void ExportGridExcel(CGridlet2000& grid) { grid.SaveAsExcelDlg(); }
