#include "presetdata/LinkCommands.h"

#include "platform/Messages.h"
#include "presetdata/BaseDataTables.h"
#include "presetdata/CImportPartnersDlg.h"
#include "presetdata/CLinkSettingsDlg.h"
#include "presetdata/PartnerCopy.h"
#include "presetdata/PresetGrid.h"
#include "presetdata/PresetImportExport.h"
#include "view/CommandIds.h"
#include "view/CommandRouter.h"

#include <memory>

namespace {
std::unique_ptr<CLinkCommands>& Registered()
{
    static std::unique_ptr<CLinkCommands> commands;
    return commands;
}
} // namespace

bool CLinkCommands::QueryCommand(int id, CommandState& state) const
{
    if (id != Cmd::ID_LINK_SETTINGS)
        return false;
    state = CommandState{true, false};
    return true;
}

bool CLinkCommands::OnCommand(int id)
{
    if (id != Cmd::ID_LINK_SETTINGS)
        return false;
    // Built without a parent window, as the view always built it.
    CLinkSettingsDlg dialog(nullptr);
    RunModal(dialog);
    return true;
}

void RegisterLinkCommands()
{
    if (Registered())
        return;
    Registered() = std::make_unique<CLinkCommands>();
    AddSubsystemCommands(Registered().get());
    // The import menus of the preset data manager and the base data dialog
    // offer the linked system's partners; the dialog tells its target by the
    // owner's caption.
    PresetImportExport::SetPartnersImport([](QWidget& owner) {
        CImportPartnersDlg dialog(&owner, PartnerImportTargets{thePresetGrid, &theImportedNames});
        RunModal(dialog);
    });
}

void UnregisterLinkCommands()
{
    if (!Registered())
        return;
    RemoveSubsystemCommands(Registered().get());
    Registered().reset();
    PresetImportExport::SetPartnersImport({});
}
