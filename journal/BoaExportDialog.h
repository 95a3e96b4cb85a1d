#pragma once
// The save-file dialog of the journal windows' exports (journal, balance
// reconciliation statement, reports).

#include "journal/BoaPrint.h"

#include <QString>

class QWidget;

namespace BoaPrint {

// The path the export writes by ExportPath's rule (the first filter appends
// its extension); empty when the user cancelled.
QString ChooseExportPath(QWidget* parent, Output output);

} // namespace BoaPrint
