#pragma once
// Writing a grid to outside files: Excel workbooks (.xlsx), delimited text
// and HTML tables. Cells from row 1 and column 1 on are written (row 0 and
// column 0 are the label row and column), each at the same place relative
// to the file's first row and column. Files are written atomically: a
// failed export leaves no half-written file behind.

#include "controls/grid/GridDocument.h"

#include <QString>

class GridModel;

namespace GridExport {

// Every sheet as a worksheet; numbers (and formula results that are numbers)
// as numbers, anything else as its text. Sheet names that a workbook cannot
// hold are replaced by "Sheet<n>".
GridDocumentResult ExportExcel(const GridModel& model, const QString& path);

// One sheet as text that Excel opens: UTF-8 with a byte-order mark (without
// one Excel would read the bytes in the machine's ANSI code page), fields
// separated by tabs, lines ended by CR LF, and fields holding a tab, a quote
// or a line break quoted with '"'.
GridDocumentResult ExportText(const GridModel& model, int sheet, const QString& path);
QByteArray EncodeText(const GridModel& model, int sheet);

// Every sheet as an HTML table (UTF-8) of the cells' shown texts, merged
// ranges spanning rows and columns, hidden columns and rows left out.
GridDocumentResult ExportHtml(const GridModel& model, const QString& path);
QByteArray EncodeHtml(const GridModel& model);

}  // namespace GridExport
