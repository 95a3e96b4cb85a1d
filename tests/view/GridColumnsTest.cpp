// The grid columns that follow a part's changes, on real grids.

#include "controls/CGridlet2000.h"
#include "controls/grid/GridTypes.h"
#include "view/GridColumns.h"
#include "model/CDesignEdit.h"
#include "model/CDesignLabel.h"
#include "model/CFormDoc.h"

#include <gtest/gtest.h>

namespace {

// Checks how UpdateGridColumns adds, removes and retitles columns after one part of a form has
// changed. Each fixture test clones a part, changes the part itself and passes both, so that the
// update can compare the old state with the new one. The three edits and the titles of both grids
// agree at the start, which leaves that change as the sole reason for a different title list. The
// predicates behind the columns are tested at the end without grids.
class GridColumnsTest : public ::testing::Test {
protected:
    GridColumnsTest()
    {
        for (const char* name : {"E0", "E1", "E2"}) {
            auto part = std::make_unique<CDesignEdit>(CRect(10, 10, 50, 20));
            part->m_strName = QString::fromLatin1(name);
            form.InsertObject(std::move(part));
        }
        // The part columns stand in reverse list order; the record grid ends with its own two.
        SetTitles(record, {"", "E2", "E1", "E0", "记录日期", "备  注"});
        SetTitles(batch, {"", "E2", "E1", "E0"});
    }

    static void SetTitles(CGridlet2000& grid, const QStringList& titles)
    {
        grid.SetCols(int(titles.size()), 0);
        // Row 0 carries the titles; rows 1 and 2 give an added column entry cells to inspect.
        grid.SetRows(3, 0);
        for (int c = 0; c < titles.size(); ++c)
            grid.SetCellText(c, 0, 0, titles[c]);
    }
    static QStringList Titles(const CGridlet2000& grid)
    {
        QStringList titles;
        for (int c = 0; c < grid.GetCols(0); ++c)
            titles << grid.GetCellText(c, 0, 0);
        return titles;
    }
    // The cast is unchecked and holds because the fixture's constructor inserts nothing but
    // CDesignEdit parts.
    CDesignEdit& Edit(int i) { return static_cast<CDesignEdit&>(*form.GetObjectAt(i)); }

    CFormDoc form;
    CGridlet2000 record;
    CGridlet2000 batch;
};

} // namespace

TEST_F(GridColumnsTest, RenameRetitlesTheColumnInBothGrids)
{
    // Taken after the rename, the clone would carry the new name too and the two states would show
    // no change.
    std::unique_ptr<CDesignObject> before = Edit(1).Clone();
    Edit(1).m_strName = QStringLiteral("收款人");
    UpdateGridColumns(form, &batch, &record, *before, Edit(1));
    EXPECT_EQ(Titles(record), (QStringList{"", "E2", "收款人", "E0", "记录日期", "备  注"}));
    EXPECT_EQ(Titles(batch), (QStringList{"", "E2", "收款人", "E0"}));
}

TEST_F(GridColumnsTest, LeavingTheRecordsRemovesTheColumnAndComingBackAddsItInPlace)
{
    std::unique_ptr<CDesignObject> before = Edit(1).Clone();
    Edit(1).m_bRecord = 0;
    UpdateGridColumns(form, &batch, &record, *before, Edit(1));
    EXPECT_EQ(Titles(record), (QStringList{"", "E2", "E0", "记录日期", "备  注"}));
    EXPECT_EQ(Titles(batch), (QStringList{"", "E2", "E1", "E0"})) << "the batch column does not depend on recording";

    // A fresh clone is needed here: the first one still has recording switched on and would equal
    // the restored part.
    before = Edit(1).Clone();
    Edit(1).m_bRecord = 1;
    UpdateGridColumns(form, &batch, &record, *before, Edit(1));
    EXPECT_EQ(Titles(record), (QStringList{"", "E2", "E1", "E0", "记录日期", "备  注"}))
        << "right of the column of the next part in list order";
    EXPECT_EQ(record.GetCellInputMode(2, 1, 0), Grid::kInputReadOnly);
    EXPECT_EQ(record.GetCellInputMode(2, 2, 0), Grid::kInputReadOnly);
}

TEST_F(GridColumnsTest, AFormulaOverAnotherPartTakesTheBatchColumnAway)
{
    std::unique_ptr<CDesignObject> before = Edit(0).Clone();
    Edit(0).m_strDataLink = QStringLiteral("E1+E2");
    UpdateGridColumns(form, &batch, &record, *before, Edit(0));
    EXPECT_EQ(Titles(batch), (QStringList{"", "E2", "E1"}));

    before = Edit(0).Clone();
    Edit(0).m_strDataLink.clear();
    UpdateGridColumns(form, &batch, &record, *before, Edit(0));
    EXPECT_EQ(Titles(batch), (QStringList{"", "E2", "E1", "E0"}));
}

TEST_F(GridColumnsTest, AddingTheLastPartPutsItFirst)
{
    auto label = std::make_unique<CDesignEdit>(CRect(10, 10, 50, 20));
    label->m_strName = QStringLiteral("E3");
    label->m_bRecord = 0;
    // The pointer must be taken before the move empties label.
    CDesignEdit* e3 = label.get();
    form.InsertObject(std::move(label));
    std::unique_ptr<CDesignObject> before = e3->Clone();
    e3->m_bRecord = 1;
    // The null batch grid checks that the record grid is updated on its own.
    UpdateGridColumns(form, nullptr, &record, *before, *e3);
    EXPECT_EQ(Titles(record), (QStringList{"", "E3", "E2", "E1", "E0", "记录日期", "备  注"}));
}

TEST(GridColumnPredicates, WhichKindsOwnColumns)
{
    CFormDoc form;
    CDesignLabel label(CRect(0, 0, 10, 10));
    CDesignEdit edit(CRect(0, 0, 10, 10));
    EXPECT_FALSE(IsRecordedObject(label));
    EXPECT_FALSE(IsBatchColumn(form, label));
    EXPECT_TRUE(IsRecordedObject(edit));
    EXPECT_TRUE(IsBatchColumn(form, edit));
    edit.m_bReadOnly = 1;
    EXPECT_FALSE(IsBatchColumn(form, edit));
    // Read-only is switched off again so that the last check depends on the link alone.
    edit.m_bReadOnly = 0;
    edit.m_strDataLink = QStringLiteral("客户|名称");
    EXPECT_TRUE(IsBatchColumn(form, edit)) << "a preset-data binding keeps its column";
}
