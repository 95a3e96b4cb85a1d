#pragma once
// Printing a sheet of a grid: the cells from row 1 and column 1 on, as
// shown, inside the page's margins, with a title and a left-hand text above
// the table and a page text below it. Rows run on over as many pages as
// needed; the sheet's title rows are repeated at the top of every page; a
// table wider than the page is scaled down to its width.

#include "controls/grid/GridDocument.h"

#include <QString>

class GridModel;
class QPrinter;

struct GridPrintSettings {
    // Margins in tenths of a millimetre.
    int left = 100;
    int top = 100;
    int right = 100;
    int bottom = 100;
    QString title;     // centred above the table
    QString leftText;  // left-aligned under the title
    QString pageText;  // centred under the table; "&P" the page, "&S" the page count
};

namespace GridPrint {

inline constexpr double kMillimetresPerMarginUnit = 0.1;

// "&P" becomes the page number, "&S" the page count and "&&" one '&'.
QString ExpandPageText(const QString& text, int page, int pageCount);

// Prints a sheet on the printer (a real one, a PDF file or a preview).
GridDocumentResult PrintSheet(const GridModel& model, int sheet, const GridPrintSettings& settings,
                              QPrinter& printer);

}  // namespace GridPrint
