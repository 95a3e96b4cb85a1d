#pragma once
// The lines of the daily print log: the block the print routines write for
// each printed sheet, and the lines the logging parts write about where they
// landed. The texts are the log's own format; what writes them to the file is
// the print log itself. Kept here so that the bill view and the parts, which
// both write to the log, format its lines alike.

#include "platform/Geometry.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// How a sheet was printed: the printer kept with the bill without a dialog,
// the open bill through the overprint dialog, or a row of a batch.
enum class PrintLogKind { Direct, Menu, Batch };

struct PrintLogHeader {
    PrintLogKind kind = PrintLogKind::Menu;
    QString billName;      // the bill's file name without folder and extension
    QDateTime time;        // when the sheet was started
    QString billPath;      // the bill's full path; written for the direct print only
    QString printerName;   // the printer that receives the job
    QString driverName;    // its make-and-model
    QString deviceName;    // the job's device name; cut to 31 characters
    CSize physicalPage;    // in device units
    CSize resolution;      // dots per inch, horizontal and vertical
    int paper = 0;         // paper code of the job
    int paperWidth = 0;    // 0.1 mm
    int paperLength = 0;   // 0.1 mm
    bool portrait = true;  // orientation of the job
};

// The opening block of one sheet, one entry per line.
QStringList PrintLogHeaderLines(const PrintLogHeader& header);
// The closing line of one sheet, then the empty line after it.
QStringList PrintLogEndLines();

// The kinds of parts that log where they print.
enum class LoggedPartKind { Edit, Dropdown, Currency, CheckBox };

// A part's lines: its name with the printer and the printer's offsets (0.1 mm),
// its rectangle on the page in device pixels, and (except for check boxes)
// its template rectangle in 0.1 mm.
QStringList PartPrintLogLines(LoggedPartKind kind, const QString& name, const QString& printerName,
                              const CPoint& offset, const CRect& devicePos, const CRect& templatePos);
