// The drop-down part and its input window: defaults and packed options, the
// list lines, data-source links between drop-downs, text formulas through the
// view's grid, alignment codes, printing and leaving the field.

#include "FillPartFixtures.h"

#include "controls/CMultiColumnCombo.h"
#include "model/CDesignDropdown.h"
#include "model/CDropdownInputWnd.h"
#include "model/CTextStatic.h"
#include "model/GridFormula.h"

#include <QTableWidget>

namespace {

// Reads column 0 from top to bottom, so the order of the result is the order on screen. A row
// without an item in that column would be a null dereference here, so lists checked this way need
// column 0 filled.
QStringList ListOf(const CDesignDropdown& part)
{
    const QTableWidget* list = part.Window()->Combo()->GetListCtrl();
    QStringList rows;
    for (int r = 0; r < list->rowCount(); ++r)
        rows << list->item(r, 0)->text();
    return rows;
}

// The raw pointer is taken before the move because the document owns the part from then on;
// callers may use it as long as the view lives, but must not delete it. Name and link are set
// first, so the document receives a part that is already named and linked.
CDesignDropdown* AddDropdown(TestBillView& view, const QString& name, const QString& link)
{
    auto owned = std::make_unique<CDesignDropdown>(CRect(0, 0, 80, 12));
    CDesignDropdown* part = owned.get();
    part->m_strName = name;
    part->m_strDataLink = link;
    view.Doc().InsertObject(std::move(owned));
    return part;
}

TEST(DropdownPart, NewPartDefaults)
{
    // Declared before the part, so that it is destroyed after it.
    TestBillView view;
    CDesignDropdown part(CRect(0, 0, 80, 12));
    EXPECT_EQ(part.m_strName, "Dropdown0");
    EXPECT_EQ(part.m_nType, kKindDropdown);
    EXPECT_EQ(part.m_nHAlign, kDropdownNear);
    EXPECT_EQ(part.m_nVAlign, kDropdownCentre);
    EXPECT_EQ(part.m_nSortOrder, 1);
    EXPECT_EQ(part.m_bWordWrap, 0);
    EXPECT_EQ(part.m_bBorder, 1);
    EXPECT_EQ(part.m_bRecord, 1);
    EXPECT_EQ(part.m_lf.lfFaceName, "宋体");
    EXPECT_EQ(part.m_lf.lfHeight, 40);
    // The order is horizontal alignment, vertical alignment, sort order, read-only, each ended by
    // a line feed: near is 0, centre is 1, sorting is 1 and read-only is off.
    EXPECT_EQ(part.PackOptions(), "0\n1\n1\n0\n");
    EXPECT_TRUE(part.TakesTabInput());
    // An assertion rather than an expectation, because the next line dereferences the window.
    ASSERT_NE(part.Window(), nullptr);
    EXPECT_TRUE(part.Window()->HasBorder());
}

// A setting whose line is missing keeps its default. The second row guards the edge case: the line
// feed after "2" must not count as an empty second line, which would turn the vertical alignment
// from 1 into 0.
TEST(DropdownPart, OptionsReadFromTheSpareText)
{
    const struct {
        const char* name;
        QString text;
        int h, v, sort, readOnly;
    } rows[] = {
        {"only the line 2", "2", 2, 1, 1, 0},
        {"one line with its line feed", "2\n", 2, 1, 1, 0},
        {"all four", "1\n2\n0\n1\n", 1, 2, 0, 1},
        {"nothing keeps the defaults", "", 0, 1, 1, 0},
    };
    for (const auto& row : rows) {
        // A fresh part for each row, since missing lines leave the old values and an earlier row
        // would otherwise show through.
        CDesignDropdown part;
        part.UnpackOptions(row.text);
        EXPECT_EQ(part.m_nHAlign, row.h) << row.name;
        EXPECT_EQ(part.m_nVAlign, row.v) << row.name;
        EXPECT_EQ(part.m_nSortOrder, row.sort) << row.name;
        EXPECT_EQ(part.m_bReadOnly, row.readOnly) << row.name;
    }
}

// The expected order is what comes from putting each new line on top and skipping one already
// there. In the second row 甲 goes in, 乙 goes above it, the empty line is dropped and the second 甲
// changes nothing, which gives 乙, 甲.
TEST(DropdownList, LinesShowLastFirstAndOnce)
{
    const struct {
        const char* name;
        QString lines;
        int cheque;
        QString link;
        QStringList shown;
    } rows[] = {
        {"in reverse order", "甲\r\n乙\r\n丙", 0, "", {"丙", "乙", "甲"}},
        {"a repeated line once, leading blanks gone", "甲\r\n  乙\r\n\r\n甲", 0, "", {"乙", "甲"}},
        {"not in a cheque template", "甲\r\n乙", 1, "", {}},
        {"not with a data link", "甲\r\n乙", 0, "收款人|名称", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TestBillView view;
        // The cheque flag belongs to the document and the lines and link to the part; they have to
        // be in place before RepositionChild, which fills the list.
        view.Doc().m_bCheque = row.cheque;
        CDesignDropdown part(CRect(0, 0, 80, 12));
        part.m_strListLines = row.lines;
        part.m_strDataLink = row.link;
        part.RepositionChild();
        // The second call shows that filling again gives the same list, neither doubled nor turned
        // round.
        part.RepositionChild();
        EXPECT_EQ(ListOf(part), row.shown);
    }
}

// A link has the form table|column. FillFromList compares the table with that of the picked part,
// then looks for its own column among the list's headers and takes the cell of the current row.
TEST(DropdownLinks, PickingARowFillsTheOthersOfItsTable)
{
    TestBillView view;
    CDesignDropdown* a = AddDropdown(view, "A", "收款人|名称");
    CDesignDropdown* b = AddDropdown(view, "B", "收款人|账号");
    CDesignDropdown* c = AddDropdown(view, "C", "付款人|账号");
    CDesignDropdown* d = AddDropdown(view, "D", "收款人|地址");
    // The old text tells the two outcomes apart: a part that was left alone still has it, while a
    // part that was cleared is empty.
    for (CDesignDropdown* part : {b, c, d})
        part->SetText("旧");

    QTableWidget* list = a->Window()->Combo()->GetListCtrl();
    list->setColumnCount(2);
    // The header texts are what the links' column names are matched against, so they must equal
    // the part after the bar.
    list->setHorizontalHeaderItem(0, new QTableWidgetItem("名称"));
    list->setHorizontalHeaderItem(1, new QTableWidgetItem("账号"));
    a->Window()->Combo()->InsertItem("乙公司");
    // InsertItem puts the new row on top, so the second column is filled at row 0 straight after
    // each insertion. In the end row 0 is 甲公司 with 6222 01 and row 1 is 乙公司 with 6222 02.
    list->setItem(0, 1, new QTableWidgetItem("6222 02"));
    a->Window()->Combo()->InsertItem("甲公司");
    list->setItem(0, 1, new QTableWidgetItem("6222 01"));
    a->Window()->Combo()->SetCurSel(1);
    // SetCurSel marks row 1, and SelectCurrent then takes it over as the part's text.
    a->Window()->Combo()->SelectCurrent();
    ASSERT_EQ(a->GetText(), "乙公司");

    for (int i = 0; i < view.Doc().GetCount(); ++i)
        view.Doc().GetObjectAt(i)->FillFromList(a, a->GetText());
    EXPECT_EQ(b->GetText(), "6222 02");
    EXPECT_EQ(c->GetText(), "旧") << "another table";
    EXPECT_EQ(d->GetText(), QString()) << "a column the list does not have";
    EXPECT_EQ(a->GetText(), "乙公司") << "the picked part itself";

    b->SetText("旧");
    // The list still stands on the row 乙公司 while the part now says 丙公司. Filling from that row
    // would give B the account of a different name, so B has to keep its text.
    a->SetText("丙公司");
    b->FillFromList(a, QString());
    EXPECT_EQ(b->GetText(), "旧") << "the text no longer matches the row";
}

TEST(DropdownLinks, RowPickedIsSignalledOnce)
{
    TestBillView view;
    CDesignDropdown* a = AddDropdown(view, "A", "收款人|名称");
    std::vector<std::pair<CDesignObject*, QString>> picked;
    QObject::connect(a->Window(), &CDropdownInputWnd::RowPicked,
                     [&](CDesignObject* part, const QString& text) { picked.emplace_back(part, text); });
    a->Window()->Combo()->InsertItem("甲公司");
    a->Window()->Combo()->SetCurSel(0);
    a->Window()->Combo()->SelectCurrent();
    // One pick makes one signal; if SetCurSel signalled as well as SelectCurrent, there would be
    // two. The size is asserted because the next lines index the vector.
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0].first, a);
    EXPECT_EQ(picked[0].second, "甲公司");
}

// Field names in the formula are replaced by their texts in quotation marks, while the literal "-"
// and the blank before the comma pass through unchanged. The evaluator therefore sees finished
// text and no field names.
TEST(DropdownFormula, TheGridEvaluatesTheQuotedValues)
{
    TestBillView view;
    view.Doc().InsertObject(std::make_unique<KindPart>(kKindLabel, "Edit0", CRect(), "ab"));
    CDesignDropdown* part = AddDropdown(view, "D", "CONCATENATE(Edit0 ,\"-\", Edit0)");
    QStringList formulas;
    // The evaluator is set globally, not on the view, and this one refers to a local list, so it
    // has to be taken out again before the test returns.
    SetGridFormulaEvaluator([&](const QString& formula) {
        formulas << formula;
        return QStringLiteral("ab-ab");
    });
    part->SetValue(nullptr, QString(), 0);
    EXPECT_EQ(formulas, QStringList{"CONCATENATE(\"ab\" ,\"-\", \"ab\")"});
    EXPECT_EQ(part->GetText(), "ab-ab");

    // The bar makes this a data source. The count stays at 1 because the evaluator is not asked
    // again.
    part->m_strDataLink = "收款人|名称";
    part->SetValue(nullptr, QString(), 0);
    EXPECT_EQ(formulas.size(), 1) << "a data source is no formula";
    // This sets up the last case and also removes the evaluator, so that no later test can reach
    // the local list.
    SetGridFormulaEvaluator({});
    part->m_strDataLink = "Edit0";
    part->SetValue(nullptr, QString(), 0);
    EXPECT_EQ(part->GetText(), "ab-ab") << "without the view's grid nothing is evaluated";
}

TEST(DropdownField, LeavingTheFieldShowsTheCaptionAndTellsTheView)
{
    TestBillView view;
    NoticeLog notices;
    CDesignDropdown* part = AddDropdown(view, "D", "");
    CMultiColumnCombo* combo = part->Window()->Combo();
    // The signal is emitted by hand, so the test does not depend on the platform giving the edit
    // real keyboard focus.
    Q_EMIT combo->EditFocusChanged(true);
    // isHidden reads the widget's own state, so it gives the right answer even when the parent
    // window is not on screen.
    EXPECT_TRUE(part->Window()->Caption()->isHidden());
    combo->GetEdit()->setText("现金");
    Q_EMIT combo->EditFocusChanged(false);
    EXPECT_FALSE(part->Window()->Caption()->isHidden());
    EXPECT_EQ(part->Window()->Caption()->GetWindowText(), "现金");
    ASSERT_EQ(notices.notices.size(), 2u);
    EXPECT_EQ(notices.notices[1], std::make_pair(static_cast<CDesignObject*>(part), QString("现金")));
}

// Code 8 is accepted but reads back as 2. As the last row it also leaves the part aligned to the
// far side, which is why DT_RIGHT is expected of the caption below.
TEST(DropdownAlign, CommandCodesAndCaptionFormat)
{
    TestBillView view;
    CDesignDropdown part(CRect(0, 0, 80, 12));
    const struct {
        int set;
        int get;
    } rows[] = {{1, 1}, {4, 4}, {2, 2}, {8, 2}};
    for (const auto& row : rows) {
        EXPECT_TRUE(part.SetAlign(row.set));
        // Reset for each row, so that a GetAlign that wrote nothing could not pass with the
        // previous code.
        int code = 0;
        EXPECT_TRUE(part.GetAlign(&code));
        EXPECT_EQ(code, row.get) << "set " << row.set;
    }
    part.m_bWordWrap = 1;
    part.m_nVAlign = kDropdownFar;
    // Changed fields reach the caption through this call; before it the caption still has the old
    // format.
    part.RepositionChild();
    // DT_NOPREFIX is masked out, so the check holds with or without it. Word wrap brings
    // DT_WORDBREAK, and DT_SINGLELINE must be absent.
    EXPECT_EQ(part.Window()->Caption()->GetDrawFormat() & ~DT_NOPREFIX,
              DT_WORDBREAK | kDrawTextEditControl | DT_RIGHT | DT_BOTTOM);
    EXPECT_EQ(part.Window()->Caption()->GetVerticalAlign(), kAlignBottom);
}

TEST(DropdownPrint, PaperWithLogLinesAndTheRedPreview)
{
    FixedMetrics metrics;
    TestBillView view;
    PrinterP printer("1.5", "2.0");
    PrintLogLines log;
    CDesignDropdown part;
    // Tenths of a millimetre here, screen pixels at 0.4 per unit in the next line: 100 becomes 40
    // and 600 becomes 240.
    part.m_rcTemplate = CRect(100, 200, 600, 300);
    part.m_rcScreen = CRect(40, 80, 240, 120);
    part.m_nHAlign = kDropdownCentre;
    part.SetText("现金");

    auto paper = PrinterPage(300, 300);
    EXPECT_EQ(part.Print(*paper), 1);
    // The offsets 1.5 and 2.0 are 15 and 20 units and are subtracted first: (100 - 15) * 300 / 254
    // is cut to 100 and (200 - 20) * 300 / 254 to 212. The last line logs the template rectangle
    // without the offsets.
    EXPECT_EQ(log.lines, (QStringList{"(****):Dropdown0|P|L15,T20", "(DROP):Dropdown0|POS:L100,T212,R690,B330",
                                      "( mm ):Dropdown0|POS:L100,T200,R600,B300"}));
    std::vector<DcRecord> texts = TextRecords(*paper);
    ASSERT_EQ(texts.size(), 1u);
    // The font height follows the same scale: 40 * 300 / 254 is cut to 47.
    EXPECT_EQ(texts[0].font.lfHeight, 47);
    // Two characters 47 wide, centred both ways in 590 x 118.
    EXPECT_EQ(texts[0].rect, CRect(100 + (590 - 94) / 2, 212 + (118 - 47) / 2, 100 + (590 - 94) / 2 + 94,
                                   212 + (118 - 47) / 2 + 47));

    log.lines.clear();
    auto preview = PreviewPage();
    part.Print(*preview);
    EXPECT_TRUE(log.lines.isEmpty());
    texts = TextRecords(*preview);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].textColor, RGB(255, 0, 0));
    // The preview uses the screen scale instead of the printer's: 40 * 0.4 = 16.
    EXPECT_EQ(texts[0].font.lfHeight, 16);

    part.m_bPrint = 0;
    auto none = PreviewPage();
    EXPECT_EQ(part.Print(*none), 0);
}

// The sheet is answered by a function that edits the values in place; true stands for OK and false
// for Cancel, which EditProperties reports as 1 and 2.
TEST(DropdownProperties, TheSheetTakesTheListAndKeepsTheRecordTablesInStep)
{
    TestBillView view;
    RecordTables tables;
    view.Doc().SetObserver(&tables);
    SheetAnswers sheet;
    CDesignDropdown* part = AddDropdown(view, "用途", "");
    sheet.dropdownEdit = [](DropdownProperties& v) {
        v.listLines = "甲\r\n乙";
        v.recording = false;
        v.tabNumber = 0;
        v.horizontalAlign = kDropdownFar;
        return true;
    };
    EXPECT_EQ(part->EditProperties(), 1);
    // The answer did not touch this value, so it shows that the sheet was loaded from the part.
    EXPECT_EQ(sheet.dropdown.verticalAlign, kDropdownCentre);
    EXPECT_EQ(ListOf(*part), (QStringList{"乙", "甲"}));
    // The tab number 0 from the sheet is raised to 1.
    EXPECT_EQ(part->m_nTabOrder, 1);
    EXPECT_EQ(part->PackOptions(), "2\n1\n1\n0\n");
    // A new part is recorded, so switching it off is one change to report. The name stayed the
    // same, hence no renaming.
    EXPECT_EQ(tables.recordingChanged, 1);
    EXPECT_TRUE(tables.renamed.isEmpty());

    // A cancelled sheet must leave the part as it was, even though the name was changed in the
    // values.
    sheet.dropdownEdit = [](DropdownProperties& v) {
        v.name = "摘要";
        return false;
    };
    EXPECT_EQ(part->EditProperties(), 2);
    EXPECT_EQ(part->m_strName, "用途");
    // The observer is declared after the view and is destroyed before it, so the document must let
    // go of the pointer here.
    view.Doc().SetObserver(nullptr);
}

} // namespace
