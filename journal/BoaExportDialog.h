#pragma once
// What the journal windows (journal, balance reconciliation statement,
// reports) share to print and export their printable copy: the print on the
// program's printer with its messages, and the save-file dialog.

#include "journal/BoaPrint.h"

#include <QString>

#include <functional>

class CGridlet2000;

class QWidget;

namespace BoaPrint {

// The path the export writes by ExportPath's rule (the first filter appends
// its extension); empty when the user cancelled.
QString ChooseExportPath(QWidget* parent, Output output);

// Prints (or previews) copy on the program's printer; build fills copy once
// a printer is found. No printer, a queue refusing jobs or a failed print is
// told to the user over parent.
void PrintCopy(QWidget* parent, CGridlet2000& copy, Output output, const std::function<void()>& build);

} // namespace BoaPrint
