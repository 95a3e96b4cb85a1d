#pragma once
// The "  导入↓" and "  导出↓" menus of the preset data manager and the base
// data dialog: the grid-file menu under the button (for imports, plus the
// linked accounting system's name when the account set has one), and the
// exports that both windows run the same way.

#include <QString>

#include <functional>

class CGridlet2000;
class QPushButton;
class QWidget;

namespace PresetImportExport {

inline constexpr int ID_FILE_TEXT = 32832;
inline constexpr int ID_FILE_EXCEL = 32833;
inline constexpr int ID_FILE_DATABASE = 32834;
inline constexpr int ID_FILE_GRIDLET = 32901;
inline constexpr int ID_IMPORT_PARTNERS = 33185;

// The partners import of the linked accounting system, run over its owner
// window (the preset data manager or the base data dialog, told apart by
// their captions). The link's own code registers it; until then the import
// menus do not offer it.
using PartnersImport = std::function<void(QWidget& owner)>;
void SetPartnersImport(PartnersImport run);
const PartnersImport& GetPartnersImport();

// The linked system's name from the account set's UpLink.ini ([UpLink]
// SysName), empty when none is set or it is "（无）".
QString LinkedSystemName();

// Drops the menu under the button and returns the command chosen (0 when
// none); linkedName, when not empty and a partners import is registered, is
// appended as that import.
int ChooseCommand(QPushButton& under, const QString& linkedName);

// The exports both windows share; false when nothing was written (the
// user cancelled, or a failure was shown).
bool ExportGrid(CGridlet2000& grid, int command, QWidget* parent);

// A delimited text file chosen by the user into the grid (tab-separated, or
// comma-separated for .csv); false when cancelled or refused (shown).
bool ImportTextFile(CGridlet2000& grid, QWidget* parent);

} // namespace PresetImportExport
