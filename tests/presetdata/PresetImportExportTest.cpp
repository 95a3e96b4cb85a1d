// The import and export menus of the preset data manager and the base data
// dialog: the grid-document exchange, the linked system's menu item and the
// partners import handing its names over.
#include "PresetBaseFixtures.h"

#include "controls/CExtButton.h"
#include "controls/CGridlet2000.h"
#include "platform/Profile.h"
#include "presetdata/BaseDataTables.h"
#include "presetdata/CBaseDataDlg.h"
#include "presetdata/CPresetDataDlg.h"
#include "records/CSelectFileDlg.h"
#include "presetdata/PresetGrid.h"
#include "presetdata/PresetImportExport.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

using namespace PresetImportExport;

namespace {

// Drives the import and export commands of both dialogs with scripted answers in place of a user.
// Lists are written through the account set, opened in a dialog, changed by an import and read
// back from storage after OnSave, so a test sees both the unsaved grid and the saved result. File
// choosers are answered by a ModalLog callback, pop-up menus by a timer. The partners import is a
// replaceable global function, which each test sets only for its own scope.
const QString kPayees = QStringLiteral("收款人列表");

// Answers the file chooser with a path and checks its caption.
std::function<int(QDialog&)> ChooseFile(const QString& path, const QString& caption)
{
    // Both strings are captured by value because the callback runs long after ChooseFile has
    // returned.
    return [path, caption](QDialog& d) {
        // The cast is to a reference, so any other dialog throws std::bad_cast instead of being
        // answered.
        auto& dlg = dynamic_cast<CSelectFileDlg&>(d);
        EXPECT_EQ(dlg.m_strTitle, caption);
        dlg.SetPath(path);
        return int(IDOK);
    };
}

// The entries of the next pop-up menu, which is then closed by choosing
// the entry at index pick (-1 closes it without a choice).
QStringList ShowMenuAndPick(QPushButton& under, const QString& linked, int pick, int* command)
{
    QStringList texts;
    // Queued before ChooseCommand is called, since that call blocks until the menu closes; the
    // timer fires while the menu is open. The captures by reference hold because this function is
    // still waiting then.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            ADD_FAILURE() << "no menu shown";
            return;
        }
        for (QAction* a : menu->actions())
            texts << a->text();
        if (pick < 0) {
            menu->close();
            return;
        }
        // As the user does: down to the entry, then Enter.
        menu->setActiveAction(menu->actions().at(pick));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    *command = ChooseCommand(under, linked);
    return texts;
}

// Sets the partners import for one scope. The destructor installs an empty function rather than
// the previous one, so these scopes do not nest.
class SetPartnersImportScope {
public:
    explicit SetPartnersImportScope(PartnersImport run) { SetPartnersImport(std::move(run)); }
    ~SetPartnersImportScope() { SetPartnersImport({}); }
};

} // namespace

TEST(PresetImportExport, GridDocumentsGoOutAsCopiesAndComeInAsChanges)
{
    PresetAccountSet set;
    PresetAccountSet::WriteList(kPayees, {{"收款人全称"}, {"甲公司"}});
    PresetAccountSet::WriteList(QStringLiteral("来源"), {{"名称", "电话"}, {"乙公司", "123"}});
    CPresetDataDlg dlg;
    dlg.show();
    ASSERT_TRUE(dlg.OpenList(kPayees));
    // The path leads to the parent of the customer data folder, so the copy does not lie beside
    // the lists.
    const QString copy = CustomerDataFolder() + QStringLiteral("/../副本.gdl");
    {
        ModalLog modals(ChooseFile(copy, QStringLiteral("导出到gdl文件")));
        dlg.RunExport(ID_FILE_GRIDLET);
        EXPECT_EQ(modals.Dialogs(), QStringList{"CSelectFileDlg"});
    }
    GridModel exported;
    ASSERT_TRUE(GridDocument::Load(copy, exported).ok);
    // Cells are addressed as column, row, sheet. Row 0 holds the headings and list column 0 is
    // grid column 1, so (1, 1, 0) is the list's [1][0].
    EXPECT_EQ(exported.CellText(1, 1, 0), "甲公司");
    // The grid still belongs to the list.
    EXPECT_EQ(dlg.Grid().GetFilePath(), CustomerDataPath(kPayees));

    {
        ModalLog modals(ChooseFile(CustomerDataPath(QStringLiteral("来源")), QStringLiteral("从gdl文件导入")));
        dlg.RunImport(ID_FILE_GRIDLET);
    }
    EXPECT_TRUE(dlg.Grid().IsModified());
    EXPECT_EQ(dlg.Grid().GetCellText(1, 1, 0), "乙公司");
    ASSERT_TRUE(dlg.OnSave());
    EXPECT_EQ(PresetAccountSet::ReadList(kPayees), (std::vector<QStringList>{{"名称", "电话"}, {"乙公司", "123"}}));
    // The import must not tie the grid to the file it read: saving changes the payee list and
    // leaves the source list as it was.
    EXPECT_EQ(PresetAccountSet::ReadList(QStringLiteral("来源"))[1][0], "乙公司");
}

TEST(PresetImportExport, TheLinkedSystemIsOfferedOnlyWhenSetAndItsImportExists)
{
    PresetAccountSet set;
    const QString upLink = GetAccountSetPath() + QStringLiteral("/UpLink.ini");
    EXPECT_EQ(LinkedSystemName(), "");
    ASSERT_TRUE(Profile::WriteString(upLink, "UpLink", "SysName", QStringLiteral("（无）")));
    EXPECT_EQ(LinkedSystemName(), "");
    ASSERT_TRUE(Profile::WriteString(upLink, "UpLink", "SysName", QStringLiteral("金蝶K3")));
    EXPECT_EQ(LinkedSystemName(), "金蝶K3");

    QPushButton under(QStringLiteral("导入"));
    under.show();
    const QStringList files{"文本文件(&T)...", "Excel文件(&E)...", "Gridlet文件(&C)...", "数据库文件(&D)..."};
    int command = -1;
    // A linked name alone adds no entry while no partners import is set. Index 2 is the Gridlet
    // entry.
    EXPECT_EQ(ShowMenuAndPick(under, LinkedSystemName(), 2, &command), files);
    EXPECT_EQ(command, ID_FILE_GRIDLET);

    // The import does nothing here; that it is set is enough to add the fifth entry, index 4.
    SetPartnersImportScope scope([](QWidget&) {});
    EXPECT_EQ(ShowMenuAndPick(under, LinkedSystemName(), 4, &command), files + QStringList{"金蝶K3"});
    EXPECT_EQ(command, ID_IMPORT_PARTNERS);
    EXPECT_EQ(ShowMenuAndPick(under, QString(), -1, &command), files);
    EXPECT_EQ(command, 0);
}

TEST(PresetImportExport, PartnersChosenForTheBaseDataBecomeNewRows)
{
    PresetAccountSet set;
    ASSERT_EQ(theDatabase.Execute(CSql("INSERT INTO UnitTable (对方单位) VALUES ('甲公司')")), 0);
    QStringList owners;
    SetPartnersImportScope scope([&](QWidget& owner) {
        owners << owner.windowTitle();
        // This import hands its names over in a global list, which the dialog must empty after
        // taking them. Of the three names only 乙公司 becomes a row: 甲公司 is already in the table and
        // the last is empty.
        theImportedNames = QStringList{"甲公司", "乙公司", ""};
    });
    CBaseDataDlg dlg;
    dlg.show();
    ASSERT_TRUE(dlg.ShowTable(QStringLiteral("对方单位表")));
    dlg.RunImport(ID_IMPORT_PARTNERS);
    EXPECT_EQ(owners, QStringList{"基础数据"});
    EXPECT_TRUE(theImportedNames.isEmpty());
    EXPECT_TRUE(dlg.IsChanged());
    ASSERT_TRUE(dlg.OnSave());
    EXPECT_EQ(RecordDatabase::Column("SELECT 对方单位 FROM UnitTable ORDER BY ID"), (QStringList{"甲公司", "乙公司"}));
}

TEST(PresetImportExport, PartnersChosenForTheManagerGoIntoThePresetGrid)
{
    PresetAccountSet set;
    PresetAccountSet::WriteList(kPayees, {{"收款人全称"}, {"甲公司"}});
    QStringList owners;
    SetPartnersImportScope scope([&](QWidget& owner) {
        owners << owner.windowTitle();
        ASSERT_NE(thePresetGrid, nullptr);
        // The row count includes the headings, so with one payee it is 2, which is also the index
        // of the row to add. The grid must grow to 3 rows before that cell is written.
        const int row = thePresetGrid->GetRows(0);
        thePresetGrid->SetRows(row + 1, 0);
        thePresetGrid->SetCellText(1, row, 0, QStringLiteral("乙公司"));
    });
    CPresetDataDlg dlg;
    dlg.show();
    ASSERT_TRUE(dlg.OpenList(kPayees));
    dlg.RunImport(ID_IMPORT_PARTNERS);
    EXPECT_EQ(owners, QStringList{"预置数据管理"});
    EXPECT_TRUE(dlg.Grid().IsModified());
    ASSERT_TRUE(dlg.OnSave());
    EXPECT_EQ(PresetAccountSet::ReadList(kPayees), (std::vector<QStringList>{{"收款人全称"}, {"甲公司"}, {"乙公司"}}));
}
