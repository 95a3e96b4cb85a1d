/*
 * Runs the import and export menus shared by two dialogs. ChooseCommand shows the popup and
 * returns an id; the caller passes an export id to ExportGrid, while ImportTextFile asks for its
 * own file. The partners import is a function held in one slot for the whole program, and the menu
 * offers it only while the slot is filled.
 */
#include "presetdata/PresetImportExport.h"

#include "controls/CGridlet2000.h"
#include "controls/CMenuButton.h"
#include "core/Paths.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "records/CSelectFileDlg.h"
#include "records/CExportDatabaseDlg.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>

#include <memory>

namespace PresetImportExport {

namespace {
const QString kNoLink = QStringLiteral("（无）");
constexpr int kSysNameChars = 127;  // what a 128-byte buffer held
constexpr int kSeparatorTab = 0;
constexpr int kSeparatorComma = 2;
// The function-local static is created on first use, so registration does not depend on the order
// in which globals are initialised. An empty function means that no import is registered.
PartnersImport& PartnersImportSlot()
{
    static PartnersImport run;
    return run;
}

} // namespace

void SetPartnersImport(PartnersImport run) { PartnersImportSlot() = std::move(run); }
const PartnersImport& GetPartnersImport() { return PartnersImportSlot(); }

QString LinkedSystemName()
{
    const QString name = Profile::GetString(GetAccountSetPath() + QStringLiteral("/UpLink.ini"), QStringLiteral("UpLink"),
                                            QStringLiteral("SysName"), QString(), kSysNameChars);
    return name == kNoLink ? QString() : name;
}

int ChooseCommand(QPushButton& under, const QString& linkedName)
{
    const std::unique_ptr<QMenu> menu = CMenuButton::LoadMenuResource(CMenuButton::kExportMenu);
    if (!menu)
        return 0;
    // The loaded menu is only a holder: its first entry carries the submenu that is shown. The
    // holder is kept until the chosen action's id has been read.
    QMenu* popup = menu->actions().constFirst()->menu();
    if (!linkedName.isEmpty() && GetPartnersImport())
        popup->addAction(linkedName)->setData(ID_IMPORT_PARTNERS);
    // The point is the button's lower left corner, so the menu drops down from its edge.
    const QAction* chosen = popup->exec(under.mapToGlobal(QPoint(0, under.height())));
    // Closing the menu without a choice gives a null action, returned as 0. An action without a
    // stored id gives 0 as well.
    return chosen ? chosen->data().toInt() : 0;
}

bool ExportGrid(CGridlet2000& grid, int command, QWidget* parent)
{
    switch (command) {
    case ID_FILE_TEXT:
        return grid.SaveAsTextDlg() != 0;
    case ID_FILE_EXCEL:
        return grid.SaveAsExcelDlg() != 0;
    case ID_FILE_DATABASE: {
        CExportDatabaseDlg dlg(grid, QString(), {}, parent);
        return dlg.DoModal() == IDOK;
    }
    case ID_FILE_GRIDLET: {
        CSelectFileDlg dlg(parent);
        dlg.m_strTitle = QStringLiteral("导出到gdl文件");
        if (RunModal(dlg) != IDOK || dlg.Path().isEmpty())
            return false;
        // The grid's own file stays the list's: an export is a copy.
        const QString own = grid.GetFilePath();
        // The path and the modified flag are noted before the save and put back after it, whether
        // or not it succeeded. Otherwise the grid could go on working on the exported copy, and
        // unsaved changes to the list could look saved.
        const bool modified = grid.IsModified() != 0;
        const bool saved = grid.SaveFile(dlg.Path(), 0) != 0;
        // Taken right after the save, before further calls on the grid, so that the message shown
        // belongs to this save.
        const QString error = grid.LastFileError();
        grid.Model().SetFilePath(own);
        grid.SetModified(modified ? 1 : 0);
        if (!saved)
            ShowMessage(QStringLiteral("导出失败：%1").arg(error), QString(), MB_OK | MB_ICONERROR, parent);
        return saved;
    }
    default:
        return false;
    }
}

bool ImportTextFile(CGridlet2000& grid, QWidget* parent)
{
    QFileDialog dialog(parent, QStringLiteral("导入文本文件"), QString(),
                       QStringLiteral("文本文件(*.txt *.csv);;所有文件(*)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (RunModal(dialog) != IDOK || dialog.selectedFiles().isEmpty())
        return false;
    const QString path = dialog.selectedFiles().constFirst();
    // Only the ending decides, in any letter case: "a.CSV" is split at commas, "a.txt" and a name
    // without an ending at tabs.
    const int kind = QFileInfo(path).suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0
                         ? kSeparatorComma
                         : kSeparatorTab;
    if (!grid.ImportTextFile(kind, QString(), path, -1)) {
        ShowMessage(grid.LastFileError(), QString(), MB_OK | MB_ICONERROR, parent);
        return false;
    }
    // Set only after a successful import, so a refused file does not mark the list as changed
    // here.
    grid.SetModified(1);
    return true;
}

} // namespace PresetImportExport
