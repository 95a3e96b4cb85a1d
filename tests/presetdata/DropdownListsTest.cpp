// The bill view's drop-down lists from customer data: the bound column first,
// the sort orders, the cheque book's lists in reverse, number texts, column
// widths, and sources that leave a list as it was.

#include "PresetFixtures.h"

#include "designer/CDesignEditor.h"
#include "designer/DesignCommands.h"
#include "view/DropdownListFill.h"

#include <QFile>
#include <QFontMetrics>

namespace {

using DropdownLists = CustomerDataTest;

// Fills drop-down parts of a bill form from grid documents and compares the titles and rows of
// their combo lists with what is expected. A test writes its documents first, adds a part whose
// link has the form document|column, has m_view fill it and then reads the list back; the document
// must be on disk before the fill. The rows shared here stand in neither ascending nor descending
// order of 名称, so the three sort settings give three different lists. The name test near the end
// needs no form and checks which list names become file paths.
const QStringList kColumns{"编号", "名称", "地址"};
const std::vector<QVariantList> kRows{
    {"3", "乙公司", "上海"},
    {"1", "丙公司", "广州"},
    {"2", "甲公司", "北京"},
};

TEST_F(DropdownLists, TheBoundColumnComesFirstAndTheRowsFollowTheSortOrder)
{
    // 名称 is the second column of this document, so putting the bound column first is a real move:
    // 编号, 名称, 地址 becomes 名称, 编号, 地址, and the row 3, 乙公司, 上海 is listed as 乙公司, 3, 上海. The unbound
    // columns keep their order.
    WriteDocument(ListPath("客户"), kColumns, kRows);
    struct Case {
        const char* what;
        int sort;
        std::vector<QStringList> rows;
    };
    const Case cases[] = {
        {"none keeps the document's order", 0,
         {{"乙公司", "3", "上海"}, {"丙公司", "1", "广州"}, {"甲公司", "2", "北京"}}},
        {"ascending by 名称 (pinyin: bing, jia, yi)", 1,
         {{"丙公司", "1", "广州"}, {"甲公司", "2", "北京"}, {"乙公司", "3", "上海"}}},
        {"descending by 名称", 2,
         {{"乙公司", "3", "上海"}, {"甲公司", "2", "北京"}, {"丙公司", "1", "广州"}}},
    };
    for (const Case& c : cases) {
        // Each case adds one more part to the same form. FillDropdownList gets just the new part,
        // so the parts of earlier cases play no role in the comparison.
        CDesignDropdown* part = AddDropdown(QStringLiteral("收款单位"), QStringLiteral("客户|名称"), c.sort);
        m_view->FillDropdownList(part);
        EXPECT_EQ(ListTitles(*part), (QStringList{"名称", "编号", "地址"})) << c.what;
        EXPECT_EQ(ListRows(*part), c.rows) << c.what;
    }
    // The document itself is not changed by the fill.
    EXPECT_EQ(ReadRows(ListPath("客户")).front(), (QStringList{"3", "乙公司", "上海"}));
}

TEST_F(DropdownLists, ChequeFieldsWithoutBindingListTheChequeBookInReverseSortedOrder)
{
    // The flag has to be set before the fill, because parts with an empty link take their list
    // from the cheque book only on a cheque. The field name picks the document: 收款人全称 leads to
    // 收款人.gdl and 用途 to 支票用途.gdl, while 备注 has no list.
    Form().m_bCheque = 1;
    WriteDocument(m_set + "/支票簿/收款人.gdl", {"编号", "收款人全称"}, {{"1", "乙"}, {"2", "丙"}, {"3", "甲"}});
    WriteDocument(m_set + "/支票簿/支票用途.gdl", {"支票用途"}, {{"房租"}, {"货款"}, {"工资"}});
    CDesignDropdown* payee = AddDropdown(QStringLiteral("收款人全称"), QString());
    CDesignDropdown* purpose = AddDropdown(QStringLiteral("用途"), QString());
    CDesignDropdown* other = AddDropdown(QStringLiteral("备注"), QString());
    m_view->FillAllDropdownLists(0);
    // Ascending is 丙 甲 乙 (bing, jia, yi); listed from the last.
    EXPECT_EQ(ListRows(*payee), (std::vector<QStringList>{{"乙", "1"}, {"甲", "3"}, {"丙", "2"}}));
    // 房租 fang, 工资 gong, 货款 huo.
    EXPECT_EQ(ListRows(*purpose), (std::vector<QStringList>{{"货款"}, {"工资"}, {"房租"}}));
    EXPECT_TRUE(ListRows(*other).empty());

    // A bill that is no cheque lists nothing for them.
    Form().m_bCheque = 0;
    // The fill above left three rows in this combo. They are removed by hand so that an empty list
    // afterwards shows that the fill added nothing, even if it leaves an existing list alone.
    payee->Window()->Combo()->ResetContent();
    m_view->FillDropdownList(payee);
    EXPECT_TRUE(ListRows(*payee).empty());
}

TEST_F(DropdownLists, NumbersShowWithoutTrailingZeros)
{
    WriteDocument(ListPath("价格"), {"品名", "单价"},
                  {{"甲", 100.0}, {"乙", 12.5}, {"丙", -0.25}, {"丁", "12.50"}});
    // 单价 is the second column but the bound one, so it is listed first and row.front() below reads
    // the price. The column mixes doubles with one string: 12.5 is formatted as a number, 12.50 is
    // passed through as text.
    CDesignDropdown* part = AddDropdown(QStringLiteral("单价"), QStringLiteral("价格|单价"));
    m_view->FillDropdownList(part);
    QStringList shown;
    for (const QStringList& row : ListRows(*part))
        shown << row.front();
    // A text stays as typed.
    EXPECT_EQ(shown, (QStringList{"100", "12.5", "-0.25", "12.50"}));
}

TEST_F(DropdownLists, ColumnsStartAtFiftyPixelsAndGrowToHalfAgainTheirTextUpToTheMaximum)
{
    const QString longText(60, QChar(u'长'));
    WriteDocument(ListPath("宽度"), {"短", "中", "长"}, {{"a", "公司名称", longText}});
    CDesignDropdown* part = AddDropdown(QStringLiteral("短"), QStringLiteral("宽度|短"));
    m_view->FillDropdownList(part);
    const QTableWidget* list = part->Window()->Combo()->GetListCtrl();
    // The expected widths are measured with the list's own font, so they hold on machines with
    // different fonts. Multiplying before dividing keeps the fraction until the end: a text of 61
    // pixels gives 183 / 2 = 91, one of 30 gives 45 and is raised to 50, one of 120 gives 180 and
    // is cut to 150.
    const QFontMetrics metrics(list->font());
    ASSERT_EQ(list->columnCount(), 3);
    EXPECT_EQ(list->columnWidth(0), std::max(50, metrics.horizontalAdvance("a") * 3 / 2));
    EXPECT_EQ(list->columnWidth(1), std::max(50, std::min(150, metrics.horizontalAdvance("公司名称") * 3 / 2)));
    EXPECT_EQ(list->columnWidth(2), 150);
}

TEST_F(DropdownLists, SourcesThatCannotBeReadLeaveTheListAsItWas)
{
    WriteDocument(ListPath("客户"), kColumns, kRows);
    QFile damaged(ListPath("坏"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a grid document");
    // Closing writes out the buffered bytes, so the fill below meets a file with wrong content and
    // not an empty one.
    damaged.close();
    // A document outside 客户资料, reachable only through an unsafe name.
    WriteDocument(m_set + "/外面.gdl", kColumns, kRows);

    struct Case {
        const char* what;
        QString link;
    };
    const Case cases[] = {
        {"a formula", QStringLiteral("金额*2")},
        {"a missing document", QStringLiteral("没有|名称")},
        {"a damaged document", QStringLiteral("坏|名称")},
        {"a name that climbs out of the folder", QStringLiteral("../外面|名称")},
    };
    for (const Case& c : cases) {
        CDesignDropdown* part = AddDropdown(QStringLiteral("字段"), c.link);
        // One row is put in beforehand, so a list left alone can be told from one that was
        // cleared.
        part->Window()->Combo()->InsertItem(QStringLiteral("原有"));
        m_view->FillDropdownList(part);
        EXPECT_EQ(ListRows(*part), (std::vector<QStringList>{{"原有"}})) << c.what;
    }

    // A missing column empties the list.
    CDesignDropdown* part = AddDropdown(QStringLiteral("字段"), QStringLiteral("客户|电话"));
    // Here the document itself is readable and only 电话 is not among its columns. The fill
    // therefore goes ahead and replaces the old row with nothing, unlike the cases above.
    part->Window()->Combo()->InsertItem(QStringLiteral("原有"));
    m_view->FillDropdownList(part);
    EXPECT_TRUE(ListRows(*part).empty());
    EXPECT_TRUE(ListTitles(*part).isEmpty());
}

TEST_F(DropdownLists, RefreshFillsOnlyThePartsBoundToTheWrittenDocument)
{
    WriteDocument(ListPath("客户"), kColumns, kRows);
    // Both documents exist, so the empty 用途 list at the end comes from its link naming another
    // document and not from a source that is missing.
    WriteDocument(ListPath("用途表"), {"用途"}, {{"房租"}});
    CDesignDropdown* name = AddDropdown(QStringLiteral("名称"), QStringLiteral("客户|名称"));
    CDesignDropdown* purpose = AddDropdown(QStringLiteral("用途"), QStringLiteral("用途表|用途"));
    m_view->RefreshDropdownLists(QStringLiteral("客户"));
    EXPECT_EQ(ListRows(*name).size(), 3u);
    EXPECT_TRUE(ListRows(*purpose).empty());
}

TEST(ListNames, OnlyNamesThatAreSafeAsFileNamesAndIniKeysAreAccepted)
{
    struct Case {
        QString name;
        bool safe;
    };
    // A space inside a name is accepted but not at its ends, and full-width brackets pass like
    // plain ones. A dot is refused wherever it stands, as a.b shows.
    const Case cases[] = {
        {"收款人列表", true},
        {"Clients 2024", true},
        {"供应商（华东）", true},
        {"a_b-c(d)", true},
        {"", false},
        {" 前后空格 ", false},
        {"..", false},
        {"a.b", false},
        {"../外面", false},
        {"a/b", false},
        {"a\\b", false},
        {"[节]", false},
        {"键=值", false},
        {"a;b", false},
        {"a|b", false},
        {QStringLiteral("a\nb"), false},
        {"a:b", false},
        {"a*?", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSafeListName(c.name), c.safe) << c.name.toStdString();
        // The path function has to agree with the name check: a refused name gives an empty path,
        // an accepted one a path that is not empty.
        EXPECT_EQ(CustomerDataPath(c.name).isEmpty(), !c.safe) << c.name.toStdString();
    }
}

} // namespace

namespace {

TEST_F(DropdownLists, ADropdownBroughtBackByUndoListsItsSourceAgain)
{
    WriteDocument(ListPath("客户"), kColumns, kRows);
    AddDropdown(QStringLiteral("收款单位"), QStringLiteral("客户|名称"));
    CDesignCommands commands;
    CDesignEditor& editor = commands.Editor(*m_view);
    editor.SelectAll();
    {
        // Answers the delete question with yes. The scope ends before the undo, so this answer
        // covers the deletion alone.
        MessageLog deleteQuestion(IDYES);
        ASSERT_TRUE(editor.OnKeyDown(Qt::Key_Delete));
    }
    ASSERT_EQ(Form().GetCount(), 0);
    editor.Undo();
    ASSERT_EQ(Form().GetCount(), 1);
    // The part is looked up in the form again, since the undo need not bring back the same object.
    // The test calls no fill itself, so the titles and rows checked below must come from the undo.
    auto* back = dynamic_cast<CDesignDropdown*>(Form().GetObjectAt(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ListTitles(*back), (QStringList{"名称", "编号", "地址"}));
    EXPECT_EQ(ListRows(*back).size(), 3u);
}

} // namespace
