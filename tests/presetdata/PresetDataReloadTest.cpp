// After the preset data manager closes, the open bill's drop-downs list
// what was saved in it.

#include "PresetFixtures.h"

#include "controls/CGridlet2000.h"
#include "core/CAdoDatabase.h"
#include "presetdata/CPresetDataDlg.h"
#include "presetdata/PresetDataCommands.h"

namespace {

using PresetDataReload = CustomerDataTest;

TEST_F(PresetDataReload, TheBillsDropDownsListWhatTheManagerSaved)
{
    // The drop-down's link names the list and then the column, so both must match what is written
    // here.
    WriteDocument(ListPath("客户"), {"名称"}, {{"甲公司"}});
    CDesignDropdown* part = AddDropdown(QStringLiteral("收款单位"), QStringLiteral("客户|名称"));
    m_view->FillAllDropdownLists(0);
    ASSERT_EQ(ListRows(*part), (std::vector<QStringList>{{"甲公司"}}));

    ModalLog modals([](QDialog& d) {
        auto& dlg = dynamic_cast<CPresetDataDlg&>(d);
        EXPECT_TRUE(dlg.OpenList(QStringLiteral("客户")));
        dlg.OnAddRow();
        // Row 0 holds the title and row 1 甲公司, so the added row is row 2.
        dlg.Grid().SetCellText(1, 2, 0, QStringLiteral("乙公司"));
        EXPECT_TRUE(dlg.OnSave());
        // The list was saved explicitly, so the bill must be refreshed even when the manager
        // closes with a cancel.
        return int(IDCANCEL);
    });
    OpenPresetDataManager(m_view.get());
    EXPECT_EQ(modals.Dialogs(), QStringList{"CPresetDataDlg"});
    EXPECT_EQ(ListRows(*part), (std::vector<QStringList>{{"甲公司"}, {"乙公司"}}));
}

} // namespace
