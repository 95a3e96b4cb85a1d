/*
 * Tests the import of suppliers and customers from linked accounting databases, from reading the
 * tables to filling the program's grid. The PartnerSource tests make the outside tables, open a
 * link on them and compare the loaded partners as lists of eight texts, once for SQLite and once
 * for PostgreSQL. The dialog tests build an ImportScene and drive CImportPartnersDlg through its
 * handlers or by mouse, then look at the scene's grid or name list. Message boxes and modal
 * dialogs are answered by MessageLog and ModalLog objects, which must exist before the step that
 * raises them.
 */
#include "presetdata/CImportPartnersDlg.h"
#include "presetdata/CLinkSettingsModel.h"
#include "presetdata/PartnerCopy.h"
#include "presetdata/PartnerSources.h"
#include "presetdata/LinkCommands.h"
#include "presetdata/PresetGrid.h"
#include "presetdata/PresetImportExport.h"

#include "controls/CExtCheckBox.h"
#include "controls/CExtDialog.h"
#include "controls/CExtRadioButton.h"
#include "controls/CGridlet2000.h"
#include "controls/grid/GridTableModel.h"
#include "controls/grid/GridView.h"
#include "core/CAppState.h"
#include "core/CSqlServerConnection.h"
#include "core/ConnectionSettings.h"
#include "core/OutsideLink.h"
#include "core/Paths.h"
#include "platform/Text.h"

#include "Interceptors.h"
#include "LoginStateScope.h"
#include "OutsideDatabases.h"
#include "PostgresServer.h"
#include "TempProgram.h"

#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The same name goes to Make, to the link's Open and into UpLink.ini, so all three mean one
// database.
const QString kData = QStringLiteral("KvDATA_001_2008");

// The eight texts of a partner, in grid order.
QStringList Fields(const PartnerRow& p)
{
    return {p.name, p.address, p.postcode, p.bank, p.account, p.contact, p.phone, p.fax};
}

// Comparing texts rather than PartnerRow objects needs no operator for that type. QString treats
// null and empty as equal, so a field from a NULL matches "".
QList<QStringList> AllFields(const QList<PartnerRow>& rows)
{
    QList<QStringList> all;
    for (const PartnerRow& p : rows)
        all << Fields(p);
    return all;
}

// Failure output has one line per partner with bars between the fields, so empty ones still show:
// a partner with only a name ends in seven bars.
std::string Show(const QList<QStringList>& rows)
{
    QStringList lines;
    for (const QStringList& r : rows)
        lines << r.join('|');
    return lines.join('\n').toStdString();
}

// Takes UTF-8 literals, which keeps the expected rows below short enough to read as a table.
QStringList L(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* t : texts)
        list << QString::fromUtf8(t);
    return list;
}

// Partner tables in SQLite files or in the PostgreSQL cluster, with a link open on them.
class PartnerSource : public ::testing::TestWithParam<bool> {
protected:
    // The parameter is true for PostgreSQL and false for SQLite. The tables are made before the
    // link opens on them, and a fatal failure in here keeps the test body from running.
    void SetUp() override
    {
        if (GetParam()) {
            REQUIRE_POSTGRES(pg);
            outside = std::make_unique<OutsideDatabases>(*pg);
        } else {
            outside = std::make_unique<OutsideDatabases>();
        }
        QString error;
        ASSERT_TRUE(outside->Make(kData, PartnerTables(), &error)) << error.toStdString();
        link.SetDriver(outside->Driver());
        ASSERT_TRUE(link.Open(outside->Server(), kData, outside->Login(), outside->Password()));
    }

    // Members are destroyed in reverse order, so the link goes before the object that owns the
    // SQLite folder. Keep this order.
    std::unique_ptr<OutsideDatabases> outside;
    CSqlServerConnection link;
};

} // namespace

// Each outside table's columns land in the grid's columns; a NULL leaves its
// place empty and a number becomes its text.
TEST_P(PartnerSource, EachSystemsColumnsFillThePartnerFields)
{
    // For the standard edition GLObj yields 10, 12 and 13: the first two rows are passed over, 11
    // is marked deleted, and 14 stands behind the class 2 row. 12 has no GLCust row and keeps only
    // its name. A system without a link is expected to load successfully with no rows.
    const struct {
        QString sysName;
        int kind;
        QList<QStringList> expected;
    } rows[] = {
        {kNorvikSystem,
         PARTNER_SUPPLIERS,
         {L({"甲供应商", "北京路1号", "100001", "工行北京路支行", "6222 0001", "张三", "010-1", "010-2"}),
          L({"乙供应商", "", "", "", "", "", "", ""})}},
        {kNorvikSystem,
         PARTNER_CUSTOMERS,
         {L({"丙客户", "上海路2号", "200002", "建行", "4367 0002", "李四", "021-1", "021-2"})}},
        {kKisProSystem,
         PARTNER_SUPPLIERS,
         {L({"丁供应商", "广州路3号", "510003", "农行", "6228 0003", "王五", "020-1", ""})}},
        {kKisProSystem,
         PARTNER_CUSTOMERS,
         {L({"戊客户", "深圳路4号", "518004", "招行", "6225 0004", "赵六", "0755-1", "0755-2"}),
          L({"己客户", "", "", "", "", "", "", ""})}},
        // The standard edition joins GLCust to GLObj by FClsID and FObjID, in
        // whatever order GLCust holds them; either kind gives the same list.
        {kKisSystem,
         PARTNER_SUPPLIERS,
         {L({"甲单位", "甲地址", "300010", "", "", "甲联系人", "10-1", "10-2"}),
          L({"丙单位", "", "", "", "", "", "", ""}),
          L({"丁单位", "丁地址", "300013", "", "", "丁联系人", "13-1", "13-2"})}},
        {kKisSystem,
         PARTNER_CUSTOMERS,
         {L({"甲单位", "甲地址", "300010", "", "", "甲联系人", "10-1", "10-2"}),
          L({"丙单位", "", "", "", "", "", "", ""}),
          L({"丁单位", "丁地址", "300013", "", "", "丁联系人", "13-1", "13-2"})}},
        {kNoLinkSystem, PARTNER_SUPPLIERS, {}},
    };
    for (const auto& row : rows) {
        // The trace names the system and kind, since a failure inside the loop would otherwise not
        // tell which entry it belongs to.
        SCOPED_TRACE(row.sysName.toStdString() + (row.kind ? " customers" : " suppliers"));
        const PartnerLoad load = LoadPartners(link.GetConnection(), row.sysName, row.kind);
        ASSERT_TRUE(load.ok) << load.error.toStdString();
        EXPECT_EQ(AllFields(load.rows), row.expected) << Show(AllFields(load.rows));
    }
}

TEST_P(PartnerSource, TheStandardEditionsListEndsAtClassTwoAfterItsFirstTwoRows)
{
    // In the first case the class 2 row comes third, so the partner after it is not reached. In
    // the second, partner 10 is itself one of the two rows passed over, so the list is empty too.
    // The last case stores GLCust in the opposite order, 51 before 50, to show that rows are
    // matched by key and not by position.
    const struct {
        const char* name;
        QStringList globj;  // rows after the table is made
        QList<QStringList> expected;
    } rows[] = {
        {"class 2 in the third row",
         {QStringLiteral("INSERT INTO GLObj VALUES (0, 0, '全部', 0), (1, 0, '客户', 0), (2, 1, '部门', 0), "
                         "(1, 10, '甲单位', 0)")},
         {}},
        {"two rows only", {QStringLiteral("INSERT INTO GLObj VALUES (0, 0, '全部', 0), (1, 10, '甲单位', 0)")}, {}},
        {"no GLCust row for the partner",
         {QStringLiteral("INSERT INTO GLObj VALUES (0, 0, 'a', 0), (0, 0, 'b', 0), (1, 50, '新单位', 0)")},
         {L({"新单位", "", "", "", "", "", "", ""})}},
        {"GLCust without a class column joins by FObjID",
         {QStringLiteral("INSERT INTO GLObj VALUES (0, 0, 'a', 0), (0, 0, 'b', 0), (1, 50, '新单位', 0), "
                         "(1, 51, '另一单位', 0)"),
          QStringLiteral("DROP TABLE GLCust"),
          QStringLiteral("CREATE TABLE GLCust (FObjID int, FAddress varchar(60), FZip varchar(10), "
                         "FContact varchar(20), FPhone varchar(20), FFax varchar(20))"),
          QStringLiteral("INSERT INTO GLCust VALUES (51, '另址', '51', '另人', '51-1', '51-2'), "
                         "(50, '新址', '50', '新人', '50-1', '50-2')")},
         {L({"新单位", "新址", "50", "", "", "新人", "50-1", "50-2"}),
          L({"另一单位", "另址", "51", "", "", "另人", "51-1", "51-2"})}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        // The link is closed while the tables are replaced, since an open connection could hold
        // locks on them, and is opened again once they are ready.
        link.Close();
        // Each case starts from the full set of tables because an earlier one may have replaced
        // GLCust. The DELETE has to follow the standard inserts and precede the case's own rows.
        QStringList statements = PartnerTables();
        statements << QStringLiteral("DELETE FROM GLObj") << row.globj;
        ASSERT_TRUE(outside->Make(kData, statements, &error)) << error.toStdString();
        ASSERT_TRUE(link.Open(outside->Server(), kData, outside->Login(), outside->Password()));
        const PartnerLoad load = LoadKisStandardPartners(link.GetConnection());
        ASSERT_TRUE(load.ok) << load.error.toStdString();
        EXPECT_EQ(AllFields(load.rows), row.expected) << Show(AllFields(load.rows));
    }
}

// A missing table or column fails the whole load with the reason: no half list.
TEST_P(PartnerSource, AMissingTableOrColumnGivesNoListButTheReason)
{
    // Each case damages one table and names the word the error must contain. The t_Supplier
    // without FFax still holds a row, so an empty result there comes from the failed load and not
    // from an empty table.
    const struct {
        const char* name;
        QStringList change;
        QString sysName;
        int kind;
        const char* inError;
    } rows[] = {
        {"no Customers table", {QStringLiteral("DROP TABLE Customers")}, kNorvikSystem, PARTNER_CUSTOMERS, "Customers"},
        {"no fax column",
         {QStringLiteral("DROP TABLE t_Supplier"),
          QStringLiteral("CREATE TABLE t_Supplier (FName varchar(60), FAddress varchar(60), FPostalCode varchar(10), "
                         "FBank varchar(60), FAccount varchar(40), FContact varchar(20), FPhone varchar(20))"),
          QStringLiteral("INSERT INTO t_Supplier VALUES ('x', 'a', 'p', 'b', 'c', 'd', 'e')")},
         kKisProSystem,
         PARTNER_SUPPLIERS,
         "FFax"},
        {"no GLCust table", {QStringLiteral("DROP TABLE GLCust")}, kKisSystem, PARTNER_SUPPLIERS, "GLCust"},
        {"GLCust without the key",
         {QStringLiteral("DROP TABLE GLCust"),
          QStringLiteral("CREATE TABLE GLCust (FAddress varchar(60), FZip varchar(10), FContact varchar(20), "
                         "FPhone varchar(20), FFax varchar(20))")},
         kKisSystem,
         PARTNER_SUPPLIERS,
         "FObjID"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        link.Close();
        // The change runs after the tables have been built anew, so the damage of one case does
        // not reach the next.
        ASSERT_TRUE(outside->Make(kData, PartnerTables() + row.change, &error)) << error.toStdString();
        ASSERT_TRUE(link.Open(outside->Server(), kData, outside->Login(), outside->Password()));
        const PartnerLoad load = LoadPartners(link.GetConnection(), row.sysName, row.kind);
        EXPECT_FALSE(load.ok);
        EXPECT_TRUE(load.rows.isEmpty());
        // Case is ignored because PostgreSQL folds unquoted names to lower case and may report
        // "customers" for Customers.
        EXPECT_TRUE(load.error.contains(QString::fromUtf8(row.inError), Qt::CaseInsensitive)) << load.error.toStdString();
    }
}

// The generator gives the two runs readable names in place of 0 and 1. GoogleTest accepts only
// letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Backends, PartnerSource, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "PostgreSQL" : "SQLite"; });

namespace {

// The import dialog under an owner dialog of the given caption, with a
// Norvik link on SQLite files.
struct ImportScene {
    // The link is declared after the databases and so destroyed before their folder is deleted. A
    // dialog made on a scene keeps using its owner and link, so it must be declared after the
    // scene.
    TempProgram program;
    LoginStateScope login;
    OutsideDatabases outside;
    CSqlServerConnection link;
    CExtDialog owner;
    CGridlet2000 presetGrid;
    QStringList names;

    // The extra statements run after the partner tables are filled, so a test can take one away
    // again. Checks here are EXPECT, since the ASSERT macros return from the function and cannot
    // be used in a constructor.
    explicit ImportScene(const QString& caption, const QStringList& extra = {})
    {
        program.MakeAccountSet(QStringLiteral("甲"));
        AppState().m_strAccountSet = QStringLiteral("甲");
        // The account set's folder is made first, as this file goes into it. DBServer gets the
        // SQLite folder, the same value that the link is opened with below.
        program.WriteFile(QStringLiteral("帐套/甲/UpLink.ini"),
                          ToGb18030(QStringLiteral("[UpLink]\nSysName=Norvik、Dalmere\nDBServer=%1\nDBName=%2\n"
                                                   "DBUser=sa\nDriver=QSQLITE\n")
                                        .arg(outside.Server(), kData)));
        QString error;
        EXPECT_TRUE(outside.Make(kData, PartnerTables() + extra, &error)) << error.toStdString();
        EXPECT_TRUE(outside.Make(QStringLiteral("KvSystem"), NorvikSystemTables(), &error)) << error.toStdString();
        link.SetDriver(outside.Driver());
        EXPECT_TRUE(link.Open(outside.Server(), kData, QString(), QString()));
        owner.setWindowTitle(caption);
        // Seven columns are the unlabelled column 0 and the six labelled ones; two rows are the
        // label row and one partner already there. The later row counts build on this: importing
        // one partner gives 3 rows, importing two gives 4.
        presetGrid.SetCols(7, 0);
        presetGrid.SetRows(2, 0);
        const char* labels[] = {"付款人", "付款人账号", "付款人开户行", "付款人地址", "电话", "传真"};
        for (int c = 1; c <= 6; ++c)
            presetGrid.SetCellTextAlt(c, 0, 0, QString::fromUtf8(labels[c - 1]));
        presetGrid.SetCellTextAlt(1, 1, 0, QStringLiteral("原有单位"));
    }
    // Hands out pointers into the scene, so the scene has to outlive the dialog that gets them.
    PartnerImportTargets Targets() { return {&presetGrid, &names}; }
};

// Reads columns 1 to 6 and leaves out column 0, which carries no label.
QStringList GridRow(CGridlet2000& grid, int row)
{
    QStringList cells;
    for (int c = 1; c <= 6; ++c)
        cells << grid.GetCellText(c, row, 0);
    return cells;
}

} // namespace

TEST(ImportPartnersDlg, ListsTheSuppliersAndSwitchesToTheCustomers)
{
    ImportScene scene(kPresetManagerCaption);
    CImportPartnersDlg dlg(&scene.owner, scene.Targets(), scene.link);
    MessageLog messages;
    ASSERT_TRUE(dlg.OnInitDialog());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("导入往来单位"));
    EXPECT_EQ(dlg.m_radioSuppliers->GetCheck(), 1);
    // Three rows are the label row and the two suppliers. The ten columns are column 0, the mark
    // in column 1 and the eight fields in 2 to 9, so the account, the fifth field, is found in
    // column 6.
    ASSERT_EQ(dlg.m_grid->GetRows(0), 3);
    EXPECT_EQ(dlg.m_grid->GetCols(0), 10);
    EXPECT_EQ(dlg.m_grid->GetCellText(1, 0, 0), QStringLiteral("选中"));
    EXPECT_EQ(dlg.m_grid->GetCellText(9, 0, 0), QStringLiteral("传真"));
    // The cell's back colour is an index into the grid's palette and has to be looked up before it
    // can be compared with an RGB value.
    EXPECT_EQ(dlg.m_grid->GetPaletteColor(dlg.m_grid->GetCellBackColor(5, 0, 0)), RGB(255, 255, 225));
    EXPECT_EQ(dlg.m_grid->GetCellText(2, 1, 0), QStringLiteral("甲供应商"));
    EXPECT_EQ(dlg.m_grid->GetCellText(6, 1, 0), QStringLiteral("6222 0001"));
    EXPECT_FALSE(dlg.IsChecked(1));

    // A real click, so the radio button's connection to the loading is tested along with the list
    // itself.
    QTest::mouseClick(dlg.m_radioCustomers, Qt::LeftButton);
    EXPECT_EQ(dlg.m_nKind, PARTNER_CUSTOMERS);
    ASSERT_EQ(dlg.m_grid->GetRows(0), 2);
    EXPECT_EQ(dlg.m_grid->GetCellText(2, 1, 0), QStringLiteral("丙客户"));
    // This postcode is a number in the outside table and arrives as its text.
    EXPECT_EQ(dlg.m_grid->GetCellText(4, 1, 0), QStringLiteral("200002"));
    EXPECT_TRUE(messages.Messages().isEmpty());
}

// A failing statement: the message, and the list (with its kind) as it was.
TEST(ImportPartnersDlg, AListThatCannotBeReadLeavesTheShownListAsItWas)
{
    // Customers is dropped after the fill, so the first list, the suppliers, still loads and only
    // the switch fails.
    ImportScene scene(kPresetManagerCaption, {QStringLiteral("DROP TABLE Customers")});
    CImportPartnersDlg dlg(&scene.owner, scene.Targets(), scene.link);
    MessageLog messages;
    ASSERT_TRUE(dlg.OnInitDialog());
    dlg.OnCurrentCellChanged(0, 0, 3, 2);  // checks row 2
    ASSERT_TRUE(dlg.IsChecked(2));

    // Asks for the customers, whose table is gone. The kind, both radio buttons, the rows and the
    // mark on row 2 must all be as before the call.
    dlg.OnListKind(CImportPartnersDlg::IDC_CUSTOMERS);
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_TRUE(messages.Messages().first().text.startsWith(QStringLiteral("读取往来单位失败")));
    EXPECT_EQ(dlg.m_nKind, PARTNER_SUPPLIERS);
    EXPECT_EQ(dlg.m_radioSuppliers->GetCheck(), 1);
    EXPECT_EQ(dlg.m_radioCustomers->GetCheck(), 0);
    ASSERT_EQ(dlg.m_grid->GetRows(0), 3);
    EXPECT_EQ(dlg.m_grid->GetCellText(2, 2, 0), QStringLiteral("乙供应商"));
    EXPECT_TRUE(dlg.IsChecked(2));
    // The kept list must still be usable: the one marked supplier is imported and takes the preset
    // grid from 2 rows to 3.
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(scene.presetGrid.GetRows(0), 3);
}

TEST(ImportPartnersDlg, CheckedRowsGoIntoThePresetListByItsColumnFourLabel)
{
    // The label of column four decides what is put there: under 付款人地址 it is the partner's address,
    // under 联系人 the contact. The other five columns are the same in both runs.
    for (const bool addressColumn : {true, false}) {
        SCOPED_TRACE(addressColumn ? "付款人地址" : "联系人");
        ImportScene scene(kPresetManagerCaption);
        if (!addressColumn)
            scene.presetGrid.SetCellTextAlt(4, 0, 0, QStringLiteral("联系人"));
        CImportPartnersDlg dlg(&scene.owner, scene.Targets(), scene.link);
        MessageLog messages;
        ASSERT_TRUE(dlg.OnInitDialog());
        // A move of the current cell flips the mark of the row it moves to.
        dlg.OnCurrentCellChanged(0, 0, 5, 1);
        // The last two arguments are the column and row moved to. This call marks row 2 and the
        // next one, staying on the same cell, clears it again, so row 1 alone is left marked.
        dlg.OnCurrentCellChanged(5, 1, 2, 2);
        dlg.OnCurrentCellChanged(2, 2, 2, 2);
        EXPECT_TRUE(dlg.IsChecked(1));
        EXPECT_FALSE(dlg.IsChecked(2));
        dlg.OnOK();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        // The partner already in row 1 stays, and the imported one is added behind it as row 2.
        ASSERT_EQ(scene.presetGrid.GetRows(0), 3);
        EXPECT_EQ(scene.presetGrid.GetCellText(1, 1, 0), QStringLiteral("原有单位"));
        EXPECT_EQ(GridRow(scene.presetGrid, 2),
                  L({"甲供应商", "6222 0001", "工行北京路支行", addressColumn ? "北京路1号" : "张三", "010-1", "010-2"}));
        EXPECT_TRUE(messages.Messages().isEmpty());
    }
}

// The link's commands hand the import to the preset data manager's menu: it
// reads the partners over the account set's own link and fills the manager's grid.
TEST(ImportPartnersDlg, TheLinkCommandsGiveThePresetManagerItsImport)
{
    ImportScene scene(kPresetManagerCaption);
    // The account set's link, as the start-up opens it.
    const QString startDriver = theLinkDatabase.GetDriver();
    // theLinkDatabase is shared by the whole program, so its driver is saved above and put back at
    // the end; otherwise later tests would start with this one's.
    theLinkDatabase.SetDriver(scene.outside.Driver());
    ASSERT_TRUE(theLinkDatabase.Open(scene.outside.Server(), kData, QString(), QString()));
    RegisterLinkCommands();
    ASSERT_TRUE(PresetImportExport::GetPartnersImport());
    // The command finds its target through this global. It is cleared after the run because the
    // grid belongs to the scene and disappears with it.
    thePresetGrid = &scene.presetGrid;
    QStringList dialogs;
    {
        MessageLog messages;
        // The handler takes the place of the modal loop: it initialises the dialog, marks
        // everything, confirms and returns the result. Any other dialog is cancelled, but its
        // title is recorded and fails the comparison below.
        ModalLog modals([&](QDialog& d) {
            dialogs << d.windowTitle();
            auto* dlg = qobject_cast<CImportPartnersDlg*>(&d);
            if (!dlg)
                return int(IDCANCEL);
            EXPECT_TRUE(dlg->OnInitDialog());
            dlg->m_checkAll->SetCheck(1);
            dlg->OnSelectAll();
            dlg->OnOK();
            return dlg->result();
        });
        // Runs the registered import just as a menu would, with nothing but the owner dialog. The
        // message and modal logs are limited to this block.
        PresetImportExport::GetPartnersImport()(scene.owner);
        EXPECT_TRUE(messages.Messages().isEmpty()) << messages.Texts().join('|').toStdString();
    }
    thePresetGrid = nullptr;
    UnregisterLinkCommands();
    theLinkDatabase.Close();
    theLinkDatabase.SetDriver(startDriver);
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("导入往来单位")});
    // The 2 rows of the scene plus both suppliers.
    ASSERT_EQ(scene.presetGrid.GetRows(0), 4);
    EXPECT_EQ(scene.presetGrid.GetCellText(1, 2, 0), QStringLiteral("甲供应商"));
    EXPECT_EQ(scene.presetGrid.GetCellText(1, 3, 0), QStringLiteral("乙供应商"));
    // Unregistering must also take the import away, so that it does not stay behind for other
    // tests.
    EXPECT_FALSE(PresetImportExport::GetPartnersImport());
}

TEST(ImportPartnersDlg, SelectAllGivesTheBaseDataItsNames)
{
    // The owner's caption decides where the result goes. Under this one the names are put in the
    // string list and the grid keeps its 2 rows.
    ImportScene scene(kBaseDataCaption);
    CImportPartnersDlg dlg(&scene.owner, scene.Targets(), scene.link);
    MessageLog messages;
    ASSERT_TRUE(dlg.OnInitDialog());
    dlg.m_checkAll->SetCheck(1);
    dlg.OnSelectAll();
    EXPECT_TRUE(dlg.IsChecked(1));
    EXPECT_TRUE(dlg.IsChecked(2));
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // One entry per grid row, the label row included.
    EXPECT_EQ(scene.names, L({"甲供应商", "乙供应商", ""}));
    EXPECT_EQ(scene.presetGrid.GetRows(0), 2);
}

TEST(ImportPartnersDlg, NothingCheckedAsksWhetherToGiveUp)
{
    // Two ways to end with nothing to import: no row is marked, or a row is marked but the owner's
    // caption is not one the import knows. Both lead to the same question.
    const struct {
        const char* caption;
        bool checkRow;
    } rows[] = {{"预置数据管理", false}, {"别的窗口", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.caption);
        ImportScene scene(QString::fromUtf8(row.caption));
        CImportPartnersDlg dlg(&scene.owner, scene.Targets(), scene.link);
        // IDNO answers the first question; the IDYES queued further down answers the second, so
        // one dialog goes through both outcomes.
        MessageLog messages(IDNO);
        ASSERT_TRUE(dlg.OnInitDialog());
        if (row.checkRow)
            dlg.OnCurrentCellChanged(0, 0, 1, 1);
        dlg.OnOK();
        ASSERT_EQ(messages.Texts(), QStringList{QStringLiteral("未选中导入数据, 是否取消当前操作?")});
        EXPECT_EQ(messages.Messages().first().flags, unsigned(MB_YESNO | MB_ICONWARNING));
        // "否": the dialog stays as it was.
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.IsChecked(1), row.checkRow);
        EXPECT_EQ(dlg.m_grid->GetRows(0), 3);
        messages.QueueAnswer(IDYES);
        dlg.OnOK();
        EXPECT_EQ(dlg.result(), CImportPartnersDlg::kGaveUp);
        // Giving up leaves the preset grid at its original 2 rows, even where a row was marked.
        EXPECT_EQ(scene.presetGrid.GetRows(0), 2);
    }
}

TEST(ImportPartnersDlg, WithoutALinkItOffersTheLinkSettingsAndGivesUp)
{
    ImportScene scene(kPresetManagerCaption);
    // The first two blocks need the link closed. The third opens it, so it has to stay last.
    scene.link.Close();
    {
        // Declining the offer ends the initialisation after a single message, and the link
        // settings are not shown.
        MessageLog messages(IDCANCEL);
        CImportPartnersDlg dlg(&scene.owner, scene.Targets(), scene.link);
        EXPECT_FALSE(dlg.OnInitDialog());
        EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("挂接数据库错误，是否检查连接参数?")});
        EXPECT_EQ(dlg.result(), CImportPartnersDlg::kGaveUp);
    }
    {
        // The link settings are cancelled: still no link.
        MessageLog messages(IDOK);
        QStringList dialogs;
        ModalLog modals([&](QDialog& d) {
            dialogs << d.windowTitle();
            return int(IDCANCEL);
        });
        CImportPartnersDlg dlg(&scene.owner, scene.Targets(), scene.link);
        EXPECT_FALSE(dlg.OnInitDialog());
        EXPECT_EQ(dialogs, QStringList{QStringLiteral("挂接设置")});
        // The second message appears because the link is still closed after the settings dialog
        // returns.
        EXPECT_EQ(messages.Texts(), (QStringList{QStringLiteral("挂接数据库错误，是否检查连接参数?"),
                                                 QStringLiteral("挂接参数错误，无法导入数据!")}));
    }
    {
        // The link settings open the link: the list is read.
        MessageLog messages(IDOK);
        // Opening the link inside the handler stands for a user who corrects the settings. The
        // dialog works on the scene's own link and so finds it open when the handler returns.
        ModalLog modals([&](QDialog&) {
            scene.link.Open(scene.outside.Server(), kData, QString(), QString());
            return int(IDOK);
        });
        CImportPartnersDlg dlg(&scene.owner, scene.Targets(), scene.link);
        EXPECT_TRUE(dlg.OnInitDialog());
        EXPECT_EQ(dlg.m_grid->GetRows(0), 3);
    }
}

// The standard edition's account file read directly: its yes/no and number
// fields arrive as text, and the join by key gives the same list.
TEST(KisStandardFile, TheAccountFileGivesTheListJoinedByKey)
{
    // The macro must be a string literal, because it is joined with the path behind it when
    // compiled.
    const QString fixture = QStringLiteral(VELLIX_SOURCE_RESOURCES "/../tests/presetdata/fixtures/kis.AIS");
    const PartnerLoad load = LoadKisStandardPartnersFromFile(fixture);
    ASSERT_TRUE(load.ok) << load.error.toStdString();
    EXPECT_EQ(AllFields(load.rows), (QList<QStringList>{L({"甲单位", "甲地址", "300010", "", "", "甲联系人", "10-1", "10-2"}),
                                                        L({"丙单位", "", "", "", "", "", "", ""}),
                                                        L({"丁单位", "丁地址", "300013", "", "", "丁联系人", "13-1", "13-2"})}))
        << Show(AllFields(load.rows));

    QTemporaryDir dir;
    const QString garbage = dir.filePath(QStringLiteral("坏.AIS"));
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 8192 bytes of one letter make a file that exists and can be opened but has no database
    // structure. It is closed before loading so that the bytes are on disk.
    f.write(QByteArray(8192, 'x'));
    f.close();
    // The first path holds rubbish and the second was not created; both must fail with a reason
    // instead of giving an empty list.
    for (const QString& path : {garbage, dir.filePath(QStringLiteral("没有.AIS"))}) {
        SCOPED_TRACE(path.toStdString());
        const PartnerLoad bad = LoadKisStandardPartnersFromFile(path);
        EXPECT_FALSE(bad.ok);
        EXPECT_FALSE(bad.error.isEmpty());
    }
    // A stored account file name that would leave the data folder is not read.
    const PartnerLoad outside =
        LoadLinkedPartners(QSqlDatabase(), kKisSystem, QStringLiteral("../kis.AIS"), PARTNER_SUPPLIERS);
    // The connection passed in is a default one that is not valid, so the name is all the load has
    // to go by.
    EXPECT_FALSE(outside.ok);
}

// The user's clicks: a click on a row, on any of its cells, flips its mark once.
TEST(ImportPartnersDlg, AClickOnARowFlipsItsMarkOnce)
{
    ImportScene scene(kPresetManagerCaption);
    CImportPartnersDlg dlg(&scene.owner, scene.Targets(), scene.link);
    MessageLog messages;
    ASSERT_TRUE(dlg.OnInitDialog());
    dlg.show();
    // The clicks are aimed at positions on the screen, so the window must be shown and laid out
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    GridView* view = dlg.m_grid->View();
    // Turns a grid column and row into the centre of that cell in the view. The rectangle is
    // worked out anew for each click.
    const auto click = [&](int col, int row) {
        view->Refresh();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->TableModel()->IndexOf(col, row)).center());
    };
    // Row 2 is marked, then row 1, then row 2 is cleared. Clicks on column 1 are included because
    // that cell has a check box of its own, and a second flip from it would undo the first.
    click(3, 2);  // the address of row 2
    EXPECT_FALSE(dlg.IsChecked(1));
    EXPECT_TRUE(dlg.IsChecked(2));
    click(1, 1);  // the check box of row 1
    EXPECT_TRUE(dlg.IsChecked(1));
    EXPECT_TRUE(dlg.IsChecked(2));
    click(1, 2);  // back on row 2, on its check box
    EXPECT_FALSE(dlg.IsChecked(2));
    EXPECT_TRUE(messages.Messages().isEmpty());
}
