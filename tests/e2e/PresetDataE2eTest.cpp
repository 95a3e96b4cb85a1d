// The preset data manager from the real main window (its own Xvfb display):
// the toolbar's "预置数据" opens it, the user opens the payee list, adds a
// row, types a payee, saves and leaves; the list's file holds the payee.

#include "PresetManagerDriver.h"
#include "controls/grid/GridDocument.h"
#include "controls/grid/GridModel.h"
#include "presetdata/PresetLists.h"

namespace {

using PresetDataE2e = MainWindowFixture;

TEST_F(PresetDataE2e, APayeeTypedIntoThePayeeListIsSavedToItsFile)
{
    StartAndLogIn();
    const QString payees = PresetLists::kPayees;
    AddPresetRowThroughManager(payees, {QStringLiteral("北京测试有限公司")}, [](CPresetDataDlg& dlg) {
        dlg.grab().save(ScreenshotPath(QStringLiteral("preset-data-payee")));
    });

    GridModel saved;
    ASSERT_TRUE(PresetLists::ReadList(payees, saved));
    QStringList names;
    for (int r = 1; r < saved.Rows(0); ++r)
        names << saved.CellText(1, r, 0);
    EXPECT_TRUE(names.contains("北京测试有限公司")) << names.join(',').toStdString();
    EXPECT_EQ(saved.CellText(1, 0, 0), "收款人全称");
}

} // namespace
