// The bill view's batch and record grid documents on a real account set:
// the column layouts built from the template, their files, staleness, the
// batch entries' types, "清空批量数据", saving when the view closes and
// reading the documents back when the bill is opened again.
#include "view/CChequeView.h"

#include "Interceptors.h"
#include "LoginStateScope.h"
#include "TempProgram.h"
#include "controls/CGridlet2000.h"
#include "controls/grid/GridTypes.h"
#include "core/CAppState.h"
#include "core/Paths.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignDate.h"
#include "model/CDesignDropdown.h"
#include "model/CDesignEdit.h"
#include "model/CDesignLabel.h"
#include "model/CDesignSerialEdit.h"
#include "model/CFormDoc.h"
#include "model/DesignKinds.h"
#include "view/CChequeDoc.h"
#include "view/PartColumns.h"
#include "view/ViewCommandIds.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives a real view over a temporary account set and follows its two grids from the template to
// the files and back. The view tests add parts to the form, save the bill under a name, let the
// view initialise and then switch modes by command before they look at the grids. The grid files
// are named after the bill, so saving has to come before the view is laid out. One document and
// one view serve a whole test, even when it opens several bills. The column predicates are tested
// last, on single parts and without a view.
constexpr int kSheet = 0;

template <typename T>
T* AddPart(CFormDoc& form, int kind, const QString& name)
{
    std::unique_ptr<CDesignObject> part = CreateDesignObject(kind);
    part->m_strName = name;
    // Taken before the move, which leaves part empty. The kind must create a T, because the cast
    // gives null otherwise.
    T* typed = dynamic_cast<T*>(part.get());
    form.InsertObject(std::move(part));
    return typed;
}

QStringList Titles(const CGridlet2000& grid, int sheet = kSheet)
{
    QStringList titles;
    // Column 0 holds the row labels, so the first title in the list belongs to grid column 1.
    for (int c = 1; c < grid.GetCols(sheet); ++c)
        titles << grid.GetCellText(c, 0, sheet);
    return titles;
}

class GridDocuments : public testing::Test {
protected:
    void SetUp() override
    {
        m_set = m_program.MakeAccountSet(QStringLiteral("测试"));
        // BillPath names files in this folder, so it is created before a test saves a bill.
        QDir().mkpath(m_set + QStringLiteral("/支票"));
        AppState().m_strAccountSet = QStringLiteral("测试");
        // Full rights and fill mode give each test the same start, whatever the application state
        // was before.
        AppState().m_nRights = kAllRights;
        AppState().m_nViewMode = kModeFill;
        m_doc.OnNewDocument();
        m_view = std::make_unique<CChequeView>(m_doc);
        m_view->resize(400, 300);
    }
    // Destroying the view writes the grid files, so it happens while the document and the
    // temporary folder still exist. After a test that has already closed the view, the reset does
    // nothing.
    void TearDown() override { m_view.reset(); }

    CFormDoc& Form() { return m_doc.GetFormDoc(); }
    QString BillPath(const QString& name) const { return m_set + QStringLiteral("/支票/") + name + ".che"; }
    // Saves the bill under its name and lays the view out for it.
    void SaveAndShow(const QString& name)
    {
        // The page size is stored with the bill and therefore has to be set before the save.
        Form().m_nPageWidth = 1000;
        Form().m_nPageHeight = 500;
        // A fatal assertion leaves only this helper: after a failed save the view is not
        // initialised, but the calling test goes on.
        ASSERT_TRUE(m_doc.OnSaveDocument(BillPath(name)));
        m_view->OnInitialUpdate();
    }
    void Open(const QString& name)
    {
        // The old contents go first, so that what the view shows afterwards comes from the opened
        // file.
        m_doc.DeleteContents();
        ASSERT_TRUE(m_doc.OnOpenDocument(BillPath(name)));
        m_view->OnInitialUpdate();
    }
    // The mode number is added to the first mode command, so the commands must stay consecutive
    // and in the order of the mode constants.
    void Mode(int mode) { m_view->OnCommand(ViewCmd::kDesignMode + mode); }
    // The reference is good only once the view has made its grid, and it must not be used after
    // m_view is reset.
    CGridlet2000& Batch() { return *m_view->BatchGrid(); }
    CGridlet2000& Record() { return *m_view->RecordGrid(); }
    CDesignEdit* AddEdit(const QString& name, bool numeric = false)
    {
        auto* edit = AddPart<CDesignEdit>(Form(), kKindEdit, name);
        edit->m_bNumeric = numeric ? 1 : 0;
        edit->m_bRecord = 1;
        return edit;
    }

    LoginStateScope m_login;
    TempProgram m_program;
    QString m_set;
    CChequeDoc m_doc;
    // Declared after the document it is built on, so it would be destroyed first even without
    // TearDown.
    std::unique_ptr<CChequeView> m_view;
};

TEST_F(GridDocuments, LayoutsFollowTheTemplateInReverseOrderAndAreSavedInTheAccountSet)
{
    AddEdit(QStringLiteral("用途"));
    AddPart<CDesignLabel>(Form(), kKindLabel, QStringLiteral("标题"));
    AddPart<CDesignDropdown>(Form(), kKindDropdown, QStringLiteral("收款人"));
    auto* amount = AddPart<CDesignCurrency>(Form(), kKindCurrency, QStringLiteral("金额"));
    amount->m_bRecord = 1;
    amount->m_bReadOnly = 1;
    CDesignEdit* total = AddEdit(QStringLiteral("合计"));
    // The formula names two parts of this form, which makes the total a computed value: it is
    // recorded but cannot be typed in.
    total->m_strDataLink = QStringLiteral("用途+收款人");
    AddPart<CDesignDate>(Form(), kKindDate, QStringLiteral("日期"));
    SaveAndShow(QStringLiteral("转账"));

    Mode(kModeRecord);
    // Six parts were added. The label owns no column, and the other five stand from last to first
    // before the two fixed columns.
    EXPECT_EQ(Titles(Record()), (QStringList{"日期", "合计", "金额", "收款人", "用途", "记录日期", "备  注"}));
    EXPECT_EQ(Record().GetSheetName(kSheet), QStringLiteral("打印记录"));
    EXPECT_EQ(Record().GetFilePath(), m_set + QStringLiteral("/记录/转账.gdl"));
    // The file exists although nothing has been typed and the view is still open.
    EXPECT_TRUE(QFile::exists(m_set + QStringLiteral("/记录/转账.gdl")));

    Mode(kModeBatch);
    // The read-only amount and the formula over other parts take no batch input.
    EXPECT_EQ(Titles(Batch()), (QStringList{"日期", "收款人", "用途"}));
    EXPECT_EQ(Batch().GetFilePath(), m_set + QStringLiteral("/预打票据/转账.gdl"));
    EXPECT_TRUE(QFile::exists(m_set + QStringLiteral("/预打票据/转账.gdl")));
}

TEST_F(GridDocuments, ATemplateWithoutBatchPartsKeepsOnlyTheRowLabels)
{
    AddPart<CDesignLabel>(Form(), kKindLabel, QStringLiteral("标题"));
    SaveAndShow(QStringLiteral("说明"));
    Mode(kModeBatch);
    // The one column left is column 0.
    EXPECT_EQ(Batch().GetCols(kSheet), 1);
}

TEST_F(GridDocuments, OnlyATitleNamingNoPartMakesAGridStale)
{
    AddEdit(QStringLiteral("用途"));
    AddEdit(QStringLiteral("摘要"));
    SaveAndShow(QStringLiteral("转账"));
    Mode(kModeRecord);
    Record().SetRows(3, kSheet);
    Record().SetCellText(1, 1, kSheet, QStringLiteral("房租"));
    // A part without a column: the grid and its rows stay.
    Record().DeleteCols(1, 1, kSheet);
    // Column 1 was 摘要, the part added last. Staleness is judged by the titles that are present,
    // and those left name 用途 or the two fixed columns, so a missing column is not enough.
    EXPECT_FALSE(m_view->IsRecordGridStale());
    // Going to fill mode and back gives the view the occasion to rebuild the grid; the three rows
    // show that it did not.
    Mode(kModeFill);
    Mode(kModeRecord);
    EXPECT_EQ(Record().GetRows(kSheet), 3);

    // A column of a part that is gone: rebuilt, its rows dropped.
    Record().SetCellText(1, 0, kSheet, QStringLiteral("旧名"));
    EXPECT_TRUE(m_view->IsRecordGridStale());
    Mode(kModeFill);
    Mode(kModeRecord);
    // 摘要 is back as well, so the whole layout was made anew from the template and not just the
    // wrong title replaced.
    EXPECT_EQ(Titles(Record()), (QStringList{"摘要", "用途", "记录日期", "备  注"}));
    EXPECT_EQ(Record().GetRows(kSheet), 1);
}

TEST_F(GridDocuments, EnteringBatchModeGivesEveryEntryItsPartsType)
{
    AddEdit(QStringLiteral("用途"));
    CDesignEdit* number = AddEdit(QStringLiteral("数量"), true);
    number->m_nDecimals = 2;
    AddPart<CDesignDate>(Form(), kKindDate, QStringLiteral("日期"));
    SaveAndShow(QStringLiteral("转账"));
    Mode(kModeBatch);
    ASSERT_EQ(Titles(Batch()), (QStringList{"日期", "数量", "用途"}));
    // The cells are filled outside batch mode, so that the conversion can be seen when the mode is
    // entered again.
    Mode(kModeFill);
    CGridlet2000& grid = Batch();
    grid.SetRows(6, kSheet);
    // A case writes one bare number into a cell and states what the cell must hold after batch
    // mode has been entered.
    struct Row {
        const char* name;
        int col;
        int row;
        double number;      // a bare number of type 0
        QString text;       // the text it becomes
        int valueKind;      // 1 text, 2 number after
        int type;
    };
    // Columns follow the titles asserted above: 1 is the date, 2 the number, 3 the plain edit. In
    // column 3 the number 12.5 becomes the text 12.5 and 0 becomes an empty cell. In column 2 the
    // number 3 becomes 3.00, because that part has two decimals. The date cell keeps its number
    // 45000 and changes only its type.
    const Row rows[] = {
        {"TextPartNumber", 3, 1, 12.5, "12.5", 1, Grid::kTypeText},
        {"TextPartZero", 3, 2, 0.0, "", 0, Grid::kTypeText},
        {"TextPartWhole", 3, 3, 300.0, "300", 1, Grid::kTypeText},
        {"NumberPartDecimals", 2, 1, 3.0, "3.00", 1, Grid::kTypeText},
        {"DatePartKeepsTheDay", 1, 1, 45000.0, "", 2, Grid::kTypeDate},
    };
    for (const Row& r : rows) {
        // The general type is set explicitly, so that a cell starts without its part's type
        // whatever SetRows gave the new rows.
        grid.SetCellNumType(r.col, r.row, kSheet, Grid::kTypeGeneral);
        grid.SetCellNumber(r.col, r.row, kSheet, r.number);
    }
    // This cell starts with text: its type must change while its words stay.
    grid.SetCellNumType(3, 4, kSheet, Grid::kTypeGeneral);
    grid.SetCellText(3, 4, kSheet, QStringLiteral("货款"));

    Mode(kModeBatch);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(grid.GetCellNumType(r.col, r.row, kSheet), r.type);
        EXPECT_EQ(grid.GetCellValueKind(r.col, r.row, kSheet), r.valueKind);
        // The value kind decides which getter to compare; an emptied cell has kind 0 and is
        // checked against an empty text.
        if (r.valueKind == 2)
            EXPECT_EQ(grid.GetCellNumber(r.col, r.row, kSheet), r.number);
        else
            EXPECT_EQ(grid.GetCellText(r.col, r.row, kSheet), r.text);
    }
    EXPECT_EQ(grid.GetCellText(3, 4, kSheet), QStringLiteral("货款"));
    EXPECT_EQ(grid.GetCellNumType(3, 4, kSheet), Grid::kTypeText);
}

TEST_F(GridDocuments, ClearingBatchDataKeepsTheRowsAndEmptiesEveryEntryAfterTheQuestion)
{
    AddEdit(QStringLiteral("用途"));
    AddEdit(QStringLiteral("数量"), true);
    AddPart<CDesignDate>(Form(), kKindDate, QStringLiteral("日期"));
    SaveAndShow(QStringLiteral("转账"));
    Mode(kModeBatch);
    CGridlet2000& grid = Batch();
    // One title row and four entry rows, which the loops fill for the three part columns.
    grid.SetRows(5, kSheet);
    for (int r = 1; r < 5; ++r)
        for (int c = 1; c < 4; ++c)
            grid.SetCellText(c, r, kSheet, QStringLiteral("值%1").arg(r));

    {
        // The block ends the cancelling log before the next one, which answers OK, is set up.
        MessageLog messages(IDCANCEL);
        // The command counts as handled even when the user cancels, so the cell text has to tell
        // the two answers apart.
        ASSERT_TRUE(m_view->OnCommand(ViewCmd::kClearBatch));
        EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("确定要清空批量数据吗？")});
        EXPECT_EQ(grid.GetCellText(3, 2, kSheet), QStringLiteral("值2"));
    }
    MessageLog messages(IDOK);
    ASSERT_TRUE(m_view->OnCommand(ViewCmd::kClearBatch));
    EXPECT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages().constFirst().caption, QStringLiteral("清空批量数据"));
    EXPECT_EQ(grid.GetRows(kSheet), 5);
    EXPECT_EQ(Titles(grid), (QStringList{"日期", "数量", "用途"}));
    for (int r = 1; r < 5; ++r) {
        for (int c = 1; c < 4; ++c)
            EXPECT_EQ(grid.GetCellValueKind(c, r, kSheet), 0) << c << "," << r;
        EXPECT_EQ(grid.GetCellNumType(1, r, kSheet), Grid::kTypeDate);
        // An emptied entry of a numeric part has the number type, while a filled one turns into
        // formatted text when batch mode is entered.
        EXPECT_EQ(grid.GetCellNumType(2, r, kSheet), Grid::kTypeNumber);
        EXPECT_EQ(grid.GetCellNumType(3, r, kSheet), Grid::kTypeText);
    }
}

TEST_F(GridDocuments, ClosingDropsTheQuerySheetsAndSavesBothGrids)
{
    AddEdit(QStringLiteral("用途"));
    SaveAndShow(QStringLiteral("转账"));
    Mode(kModeRecord);
    Record().SetRows(2, kSheet);
    Record().SetCellText(1, 1, kSheet, QStringLiteral("房租"));
    // Sheets after the first belong to queries. They are added by hand here, so that the single
    // sheet in the reopened file proves their removal.
    Record().InsertSheets(1, 2);
    Mode(kModeBatch);
    Batch().SetCellText(1, 1, kSheet, QStringLiteral("货款"));
    // Destroying the view is the save under test, so the files are read only after it.
    m_view.reset();

    CGridlet2000 record;
    ASSERT_TRUE(record.OpenFile(m_set + QStringLiteral("/记录/转账.gdl"), QString()));
    EXPECT_EQ(record.GetSheetCount(), 1);
    EXPECT_EQ(record.GetCellText(1, 1, kSheet), QStringLiteral("房租"));
    CGridlet2000 batch;
    ASSERT_TRUE(batch.OpenFile(m_set + QStringLiteral("/预打票据/转账.gdl"), QString()));
    EXPECT_EQ(batch.GetCellText(1, 1, kSheet), QStringLiteral("货款"));
}

TEST_F(GridDocuments, WhatWasTypedIntoTheGridsComesBackWhenTheBillIsOpenedAgain)
{
    AddEdit(QStringLiteral("用途"));
    SaveAndShow(QStringLiteral("转账"));
    // The document is emptied before the second bill is made, which keeps 用途 out of that bill's
    // template.
    m_doc.DeleteContents();
    m_doc.OnNewDocument();
    AddEdit(QStringLiteral("摘要"));
    SaveAndShow(QStringLiteral("现金"));

    Open(QStringLiteral("转账"));
    Mode(kModeBatch);
    Batch().SetRows(3, kSheet);
    Batch().SetCellText(1, 2, kSheet, QStringLiteral("货款"));
    Mode(kModeRecord);
    Record().SetRows(2, kSheet);
    Record().SetCellText(1, 1, kSheet, QStringLiteral("房租"));
    Mode(kModeFill);

    // Another bill in the same view, then the first one again.
    Open(QStringLiteral("现金"));
    // The same cell position is used in both bills, so an entry left over from the first one would
    // show up here.
    EXPECT_TRUE(Batch().GetCellText(1, 2, kSheet).isEmpty());
    Open(QStringLiteral("转账"));
    // Both grids must hold their entries before any mode command is sent. Batch mode is entered
    // last, to show that preparing the entries does not lose the text.
    EXPECT_EQ(Batch().GetCellText(1, 2, kSheet), QStringLiteral("货款"));
    EXPECT_EQ(Record().GetCellText(1, 1, kSheet), QStringLiteral("房租"));
    Mode(kModeBatch);
    EXPECT_EQ(Batch().GetCellText(1, 2, kSheet), QStringLiteral("货款"));
}

TEST_F(GridDocuments, ADamagedDocumentIsToldAndLeavesAnEmptyGrid)
{
    AddEdit(QStringLiteral("用途"));
    // The unreadable file must lie under the bill's name before SaveAndShow, because the view
    // reads it while it initialises.
    ASSERT_TRUE(QDir().mkpath(m_set + QStringLiteral("/预打票据")));
    QFile bad(m_set + QStringLiteral("/预打票据/转账.gdl"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a grid document");
    // Closing flushes the buffered bytes, so the view finds them on disk.
    bad.close();
    // The log has to exist before the view initialises, or the message would not be caught.
    MessageLog messages;
    SaveAndShow(QStringLiteral("转账"));
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_TRUE(messages.Texts().constFirst().startsWith(QStringLiteral("无法读取表格文件")));
    Mode(kModeBatch);
    // The grid gets its columns from the template, so the bill stays usable after the message.
    EXPECT_EQ(Titles(Batch()), QStringList{QStringLiteral("用途")});
}

TEST(PartColumns, WhichPartsOwnABatchOrARecordColumn)
{
    // The form holds 单价 and 数量, so that a formula in the table can name real parts.
    CFormDoc form;
    auto* first = AddPart<CDesignEdit>(form, kKindEdit, QStringLiteral("单价"));
    AddPart<CDesignEdit>(form, kKindEdit, QStringLiteral("数量"));
    struct Row {
        const char* name;
        int kind;
        QString link;
        bool readOnly;
        bool record;
        bool batch;
        bool recorded;
    };
    // A formula loses its batch column only when it names parts of the form: 单价*数量 does, 1+2 does
    // not, and the text with a bar is a data binding. Being read-only takes the batch column away
    // but leaves a recorded amount its record column. The password, the spaced edit and the check
    // box are expected in the records although their record value is false.
    const Row rows[] = {
        {"FormulaOverTwoParts", kKindEdit, "单价*数量", false, true, false, true},
        {"FormulaOverNoPart", kKindEdit, "1+2", false, true, true, true},
        {"CustomerDataBinding", kKindDropdown, "客户资料|名称", false, true, true, true},
        {"EmptyLink", kKindEdit, "", false, true, true, true},
        {"ReadOnlyEdit", kKindEdit, "", true, false, false, false},
        {"ReadOnlyAmount", kKindCurrency, "", true, true, false, true},
        {"WritableAmount", kKindCurrency, "", false, false, true, false},
        {"Date", kKindDate, "", false, true, true, true},
        {"UnrecordedDate", kKindDate, "", false, false, true, false},
        {"Label", kKindLabel, "", false, true, false, false},
        {"Picture", kKindImage, "", false, true, false, false},
        {"Seal", kKindSeal, "", false, true, false, false},
        {"Password", kKindPassword, "", false, false, true, true},
        {"SpacedEdit", kKindSerialEdit, "", false, false, true, true},
        {"CheckBox", kKindCheckBox, "", false, false, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::unique_ptr<CDesignObject> part = CreateDesignObject(r.kind);
        ASSERT_NE(part, nullptr);
        part->m_strDataLink = r.link;
        // The flags are members of the separate part classes, so the casts look for the class that
        // has them. Dates and dropdowns take the record flag alone.
        if (auto* edit = dynamic_cast<CDesignEdit*>(part.get())) {
            edit->m_bReadOnly = r.readOnly;
            edit->m_bRecord = r.record;
        } else if (auto* amount = dynamic_cast<CDesignCurrency*>(part.get())) {
            amount->m_bReadOnly = r.readOnly;
            amount->m_bRecord = r.record;
        } else if (auto* date = dynamic_cast<CDesignDate*>(part.get())) {
            date->m_bRecord = r.record;
        } else if (auto* list = dynamic_cast<CDesignDropdown*>(part.get())) {
            list->m_bRecord = r.record;
        }
        // The part is judged against the form without being inserted into it.
        EXPECT_EQ(IsBatchColumn(form, *part), r.batch);
        EXPECT_EQ(IsRecordedObject(*part), r.recorded);
    }
    EXPECT_TRUE(IsBatchColumn(form, *first));
}

} // namespace
