#pragma once
// The two commands every record window's grid shares: "打印表格" prints the
// sheet on show, "导出Excel..." runs the grid's own Excel export.
class CGridlet2000;

void PrintGridTable(CGridlet2000& grid);
void ExportGridExcel(CGridlet2000& grid);
