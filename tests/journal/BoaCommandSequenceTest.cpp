// After every command of a sequence (add, edit, post, unpost, post all,
// delete, move), the sheet kept in place equals a fresh load of the same
// rows, and the grid the adapter changed in place equals a grid filled afresh
// from that load: values, formulas and looks of every cell.

#include "JournalFixture.h"
#include "controls/CGridlet2000.h"
#include "journal/BoaSheet.h"
#include "journal/BoaSheetGrid.h"
#include "journal/BoaWindowModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Replays short command scripts against one BoaWindowModel and one long-lived grid, checking both
// after each step. The helpers build the Op values held in kSequences, and the parameterised test
// turns each Op into a call on the model. The model's outcome decides how the grid follows: a full
// Fill after a reload, or Apply with the reported change. Entry numbers are counted on the sheet
// as it stands at that step, so reordering a script changes which rows its later commands touch.
enum OpKind { kOpAdd, kOpPost, kOpUnpost, kOpPostAll, kOpDelete, kOpEditAmount, kOpEditSummary, kOpMove };

// n: the n-th entry row of the sheet (from 0); day: a day of March 2025.
struct Op {
    OpKind kind;
    int n = 0;
    int day = 0;
    // Amounts are whole hundredths, so 2550 is 25.50. The scripts give each entry one side and
    // leave the other at 0.
    Fen debit = 0;
    Fen credit = 0;
};

Op Add(int day, Fen debit, Fen credit) { return Op{kOpAdd, 0, day, debit, credit}; }
Op Post(int n) { return Op{kOpPost, n}; }
Op Unpost(int n) { return Op{kOpUnpost, n}; }
Op PostAll() { return Op{kOpPostAll}; }
Op Delete(int n) { return Op{kOpDelete, n}; }
Op EditAmount(int n, Fen debit, Fen credit) { return Op{kOpEditAmount, n, 0, debit, credit}; }
Op EditSummary(int n) { return Op{kOpEditSummary, n}; }
Op Move(int n, int day) { return Op{kOpMove, n, day}; }

struct Sequence {
    const char* name;
    std::vector<Op> ops;
};

// In the delete script the entries start on days 3, 3, 7 and 9. Delete(0) twice empties day 3 in
// two steps, Delete(1) then takes day 9 because only 7 and 9 are left, and the last Delete(0)
// leaves no entries. In the move script, Move(0, 12) puts the first entry behind the one of day 9,
// so Move(2, 1) takes one of the two on day 12 and makes it entry 0, which Delete(0) removes.
const Sequence kSequences[] = {
    {"AddsInAndOutOfDateOrder",
     {Add(10, 10000, 0), Add(5, 0, 2550), Add(20, 1, 0), Add(10, 0, 3), Add(1, 5, 0), Add(31, 0, 700000)}},
    {"DeletesTheOnlyEntryOfADayAndOneOfSeveral",
     {Add(3, 100, 0), Add(3, 0, 40), Add(7, 250, 0), Add(9, 1, 0), Delete(0), Delete(0), Delete(1), Delete(0)}},
    {"EditsAmountsAndSummaries",
     {Add(2, 1000, 0), Add(2, 0, 1), Add(4, 300, 0), EditAmount(0, 1500, 0), EditSummary(2), EditAmount(2, 0, 333),
      EditAmount(1, 0, 1)}},
    {"PostsUnpostsAndPostsAll",
     {Add(2, 10, 0), Add(2, 20, 0), Add(6, 0, 30), Post(1), Unpost(1), Post(2), PostAll(), Unpost(0)}},
    {"MovesToAnotherDayThenAddsThere",
     {Add(2, 110, 0), Add(9, 0, 220), Move(0, 12), Add(12, 330, 0), Move(2, 1), Delete(0)}},
};

// Starts at row 1, past the title row. The count drops only on entry rows because && skips n-- on
// the others: for n = 1 the first entry compares 1 and the second compares 0 and is returned.
int NthEntry(const BoaSheet& sheet, int n)
{
    for (int r = 1; r < sheet.RowCount(); ++r) {
        if (sheet.IsEntryRow(r) && n-- == 0)
            return r;
    }
    ADD_FAILURE() << "no entry row " << n;
    return -1;
}

// Palette indexes depend on the order colours were first used, so looks are
// compared by their colours.
bool SameLook(const CGridlet2000& a, const CGridlet2000& b, int c, int r, int sheet)
{
    // These are copies, so colour indexes can be overwritten below without touching either grid.
    Grid::CellStyle x = a.Model().CellStyleAt(c, r, sheet);
    Grid::CellStyle y = b.Model().CellStyleAt(c, r, sheet);
    if (a.GetPaletteColor(x.textColor) != b.GetPaletteColor(y.textColor) ||
        a.GetPaletteColor(x.backColor) != b.GetPaletteColor(y.backColor))
        return false;
    for (std::size_t i = 0; i < x.borders.size(); ++i) {
        // A border with style 0 draws nothing, so its colour is ignored. If only one side has a
        // border, the final comparison still sees the differing styles.
        if (x.borders[i].style != 0 &&
            a.GetPaletteColor(x.borders[i].color) != b.GetPaletteColor(y.borders[i].color))
            return false;
        // Colours are settled by now; giving both copies the same index leaves x == y to judge
        // just the remaining fields.
        x.borders[i].color = y.borders[i].color;
    }
    x.textColor = y.textColor;
    x.backColor = y.backColor;
    return x == y;
}

void ExpectSameGrid(const CGridlet2000& live, const CGridlet2000& fresh, int sheet, const std::string& where)
{
    // The sizes must agree before the loops, which read both grids by the bounds of the fresh one.
    // A failed ASSERT leaves this function but not the calling test.
    ASSERT_EQ(live.GetRows(sheet), fresh.GetRows(sheet)) << where;
    ASSERT_EQ(live.GetCols(sheet), fresh.GetCols(sheet)) << where;
    for (int r = 0; r < fresh.GetRows(sheet); ++r) {
        for (int c = 0; c < fresh.GetCols(sheet); ++c) {
            const std::string at = where + " cell " + std::to_string(c) + "," + std::to_string(r);
            EXPECT_EQ(live.GetCellValueKind(c, r, sheet), fresh.GetCellValueKind(c, r, sheet)) << at;
            EXPECT_EQ(live.GetCellDisplayText(c, r, sheet), fresh.GetCellDisplayText(c, r, sheet)) << at;
            // Exact equality, with no tolerance for rounding: numbers changed in place must match
            // freshly loaded ones to the last bit.
            EXPECT_EQ(live.GetCellNumber(c, r, sheet), fresh.GetCellNumber(c, r, sheet)) << at;
            EXPECT_EQ(live.Model().CellFormula(c, r, sheet), fresh.Model().CellFormula(c, r, sheet)) << at;
            EXPECT_TRUE(SameLook(live, fresh, c, r, sheet)) << at;
        }
    }
}

class BoaCommandSequenceTest : public testing::TestWithParam<Sequence> {};

TEST_P(BoaCommandSequenceTest, SheetAndGridEqualAFreshLoadAfterEveryCommand)
{
    JournalDb db;
    const int account = db.AddAccount({1, 2500.00, 0, 0, 0, QDate(2025, 1, 1), QDate(2025, 3, 1)});
    // Rows before the month give the opening line a balance and year figures.
    db.AddRow(account, 1, {QDate(2025, 2, 14), 125.25, kDebitSide});
    db.AddRow(account, 1, {QDate(2025, 1, 3), -0.75, kCreditSide});

    BoaWindowModel model(theDatabase);
    model.Start();
    ASSERT_FALSE(model.ChangeAccount(account, 1));
    // This grid lives through the whole script, so anything an earlier step left behind in it
    // shows up in a later comparison.
    CGridlet2000 live;
    BoaSheetGrid liveGrid(live, 0);
    liveGrid.SetupColumns();
    liveGrid.Fill(model.Sheet());

    int step = 0;
    for (const Op& op : GetParam().ops) {
        // The increment happens here, so the first command is reported as step 0 while its summary
        // below is numbered 1.
        const std::string where = std::string(GetParam().name) + " step " + std::to_string(step++);
        BoaOutcome outcome;
        switch (op.kind) {
        case kOpAdd: {
            // The entry is given no date of its own; the day of the script reaches Add through the
            // operating date.
            model.SetOperatingDate(QDate(2025, 3, op.day));
            CBoaEntry entry;
            entry.m_nDebit = op.debit;
            entry.m_nCredit = op.credit;
            entry.m_strSummary = QStringLiteral("第%1步").arg(step);
            entry.m_strPayee = QStringLiteral("李四");
            entry.m_nChequeType = 2;
            outcome = model.Add(entry);
            break;
        }
        case kOpPost:
        case kOpUnpost:
            // Post and Unpost take no row, so the current row has to be set first.
            model.SetCurrentRow(NthEntry(model.Sheet(), op.n));
            outcome = op.kind == kOpPost ? model.Post() : model.Unpost();
            break;
        case kOpPostAll:
            outcome = model.PostAll();
            break;
        case kOpDelete: {
            const int row = NthEntry(model.Sheet(), op.n);
            ASSERT_FALSE(model.CheckDelete(row)) << where;
            outcome = model.Delete(row);
            break;
        }
        case kOpEditAmount:
        case kOpEditSummary: {
            const int row = NthEntry(model.Sheet(), op.n);
            const std::optional<BoaEditorValues> values = model.EditorFor(row);
            ASSERT_TRUE(values) << where;
            ASSERT_FALSE(values->readOnly) << where;
            // Starting from a copy of the editor's values keeps each field the command does not
            // name.
            CBoaEntry edited = values->entry;
            if (op.kind == kOpEditAmount) {
                edited.m_nDebit = op.debit;
                edited.m_nCredit = op.credit;
            } else {
                edited.m_strSummary = QStringLiteral("改过的摘要");
            }
            outcome = model.Edit(row, edited);
            break;
        }
        case kOpMove: {
            const int row = NthEntry(model.Sheet(), op.n);
            ASSERT_FALSE(model.CheckMove(row)) << where;
            outcome = model.Move(row, QDate(2025, 3, op.day));
            // A move must ask for a reload rather than describe a change. The model is refreshed
            // before the shared code below fills the grid from its sheet.
            ASSERT_TRUE(outcome.reload) << where;
            ASSERT_FALSE(model.Refresh()) << where;
            break;
        }
        }
        ASSERT_FALSE(outcome.HasMessage()) << where << ": " << outcome.text.toStdString();
        if (outcome.reload)
            liveGrid.Fill(model.Sheet());
        else {
            // Each command that does not reload must report a change, even the last edit of the
            // amounts script, which writes the amount its entry already has.
            ASSERT_TRUE(outcome.changed) << where;
            liveGrid.Apply(model.Sheet(), outcome.change);
        }

        BoaSheet fresh;
        // Reads from the database, so a command that changed the model's sheet but was not stored
        // the same way fails here.
        ASSERT_FALSE(fresh.Load(theDatabase, account, 1, model.OperatingDate(), 0, 0, model.ChequeTypes())) << where;
        EXPECT_EQ(model.Sheet().Rows(), fresh.Rows()) << where;
        CGridlet2000 freshGrid;
        BoaSheetGrid writer(freshGrid, 0);
        writer.SetupColumns();
        writer.Fill(fresh);
        ExpectSameGrid(live, freshGrid, 0, where);
    }
}

// The script's name becomes the end of the test's name, so it must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sequences, BoaCommandSequenceTest, testing::ValuesIn(kSequences),
                         [](const testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });

} // namespace
