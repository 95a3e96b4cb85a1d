// The checks every general page of a property sheet shares, the font page's
// lists and the data-source page, on their models; and the sheet frame: only
// an OK whose checks pass confirms it, Cancel never does.

#include "Interceptors.h"
#include "designer/CDataSourcePage.h"
#include "designer/CPropertyFontPage.h"
#include "designer/CPropertySheet.h"
#include "designer/DataSourcePageModel.h"
#include "designer/FontPageModel.h"
#include "designer/SheetChecks.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Names are compared after outer blanks are cut and without regard to case: " DATE0 " collides
// with Date0. Fixed field names are matched whole, so 备注 is refused while 备注1 passes. An accepted
// name gives nullopt, a refused one the message to show.
TEST(SheetChecks, Names)
{
    const QStringList others{QStringLiteral("Edit1"), QStringLiteral("金额"), QStringLiteral("Date0")};
    struct Row {
        const char* what;
        QString typed;
        std::optional<QString> problem;
    } rows[] = {
        {"empty", QString(), QStringLiteral("对象名称不能为空！")},
        {"blanks only", QStringLiteral("   "), QStringLiteral("对象名称不能为空！")},
        {"another part in other case", QStringLiteral("edit1"), QStringLiteral("已有该同名对象，请重新命名对象名称！")},
        {"another part, blanks around", QStringLiteral(" DATE0 "),
         QStringLiteral("已有该同名对象，请重新命名对象名称！")},
        {"a Chinese name taken", QStringLiteral("金额"), QStringLiteral("已有该同名对象，请重新命名对象名称！")},
        {"a fixed field of the record table", QStringLiteral("备注"),
         QStringLiteral("“备注”是票据记录的固定字段，请重新命名对象名称！")},
        {"another fixed field, blanks around", QStringLiteral(" 已打印 "),
         QStringLiteral("“已打印”是票据记录的固定字段，请重新命名对象名称！")},
        {"a fixed field's name within a longer one", QStringLiteral("备注1"), std::nullopt},
        {"a new name", QStringLiteral("Edit2"), std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(NameProblem(row.typed, others), row.problem) << row.what;
}

TEST(SheetChecks, Measures)
{
    struct Row {
        const char* what;
        QString text;
        std::optional<double> value;
    } rows[] = {
        {"as the edit shows it", QStringLiteral("2.35 厘米"), 2.35},
        {"without the unit", QStringLiteral("1.15"), 1.15},
        {"negative", QStringLiteral("-3"), -3.0},
        {"empty", QString(), 0.0},
        {"the leading number of 1-2", QStringLiteral("1-2"), 1.0},
        {"text after the unit is dropped", QStringLiteral("4 厘米abc"), 4.0},
        {"a comma", QStringLiteral("12,5"), std::nullopt},
        {"two points", QStringLiteral("1.2.3"), std::nullopt},
        {"letters", QStringLiteral("abc"), std::nullopt},
    };
    // Reading takes the leading number and drops what follows in some texts but not in others: 1-2
    // gives 1 and an empty text gives 0, while 12,5 and 1.2.3 are refused with nullopt instead of
    // being cut to 12 or 1.2.
    for (const Row& row : rows)
        EXPECT_EQ(ReadMeasure(row.text), row.value) << row.what;

    EXPECT_EQ(MeasureText(2.35), QStringLiteral("2.35 厘米"));
    EXPECT_EQ(MeasureText(3.0), QStringLiteral("3.00 厘米"));

    // Both start at 9, a value none of the texts holds, so an early write of the readable 1 into a
    // would show when the second text, x, refuses the set.
    double a = 9, b = 9;
    EXPECT_EQ(ReadMeasures({QStringLiteral("1"), QStringLiteral("x")}, {&a, &b}), BadMeasureMessage());
    EXPECT_EQ(a, 9);   // nothing is taken from a refused set
    EXPECT_EQ(ReadMeasures({QStringLiteral("1"), QStringLiteral("2 厘米")}, {&a, &b}), std::nullopt);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

TEST(SheetChecks, TabNumbers)
{
    struct Row {
        const char* what;
        QString text;
        bool rangeChecked;
        std::optional<int> value;
    } rows[] = {
        {"zero", QStringLiteral("0"), true, 0},
        {"the top of the range", QStringLiteral("1000"), true, 1000},
        {"beyond the range", QStringLiteral("1001"), true, std::nullopt},
        {"negative", QStringLiteral("-1"), true, std::nullopt},
        {"beyond, unchecked", QStringLiteral("1001"), false, 1001},
        {"letters", QStringLiteral("a1"), false, std::nullopt},
    };
    // With the range check on, 0 and 1000 are the accepted ends and 1001 is refused; with it off,
    // 1001 passes but text that is no number is still refused.
    for (const Row& row : rows)
        EXPECT_EQ(ReadTabNumber(row.text, row.rangeChecked), row.value) << row.what;
    QString message;
    // The message pointer is optional: the loop above leaves it out, and this call passes it to
    // see which reason the refusal gives.
    ReadTabNumber(QStringLiteral("1001"), true, &message);
    EXPECT_EQ(message, TabRangeMessage());
}

// Heights are passed as stored, four times the points, so 48 stands for a 12-point font. The
// defaults give a regular upright face.
LOGFONT Font(const QString& face, int height, int weight = 400, bool italic = false)
{
    LOGFONT f;
    f.lfFaceName = face;
    f.lfHeight = height;
    f.lfWeight = weight;
    f.lfItalic = italic ? 1 : 0;
    return f;
}

TEST(FontPage, SizesStoreFourTimesThePoints)
{
    const QStringList sizes = FontPageModel::SizeNames();
    ASSERT_EQ(sizes.size(), 35);
    struct Row {
        QString entry;
        int height;
    } rows[] = {
        {QStringLiteral("初号"), 42 * 4}, {QStringLiteral("五号"), 10 * 4}, {QStringLiteral("10"), 10 * 4},
        {QStringLiteral("八号"), 5 * 4},  {QStringLiteral("72"), 72 * 4},
    };
    for (const Row& row : rows) {
        // Each row starts from 48, a height no row expects, so a choice that changed nothing would
        // be caught.
        FontPageModel model(Font(QStringLiteral("宋体"), 48));
        model.ChooseSize(int(sizes.indexOf(row.entry)));
        EXPECT_EQ(model.Font().lfHeight, row.height) << row.entry.toStdString();
    }
    // 42 points is no entry of its own: nothing is selected when the page opens.
    EXPECT_EQ(FontPageModel(Font(QStringLiteral("宋体"), 168)).SizeIndex(), -1);
    // 48 / 4 = 12, so the entry named 12 is selected on opening.
    EXPECT_EQ(FontPageModel(Font(QStringLiteral("宋体"), 48)).SizeIndex(), sizes.indexOf(QStringLiteral("12")));
}

TEST(FontPage, Styles)
{
    struct Row {
        int weight;
        bool italic;
        int opens;
    } rows[] = {{400, false, 0}, {700, false, 1}, {400, true, 2}, {700, true, 3}, {600, false, 0}, {600, true, 0}};
    // Weight and slant must both match a style exactly: 700 upright opens as 1 and 700 italic as
    // 3, while weight 600 falls back to 0 even when italic.
    for (const Row& row : rows)
        EXPECT_EQ(FontPageModel(Font(QString(), 40, row.weight, row.italic)).StyleIndex(), row.opens) << row.weight;

    FontPageModel model(Font(QString(), 40, 600));
    EXPECT_EQ(model.Font().lfWeight, 600);   // kept unless a style is chosen
    model.ChooseStyle(3);
    EXPECT_EQ(model.Font().lfWeight, 700);
    EXPECT_EQ(model.Font().lfItalic, 1);
    // No selection, -1, is treated as the regular style and resets both the weight and the slant
    // left by style 3.
    model.ChooseStyle(-1);
    EXPECT_EQ(model.Font().lfWeight, 400);
    EXPECT_EQ(model.Font().lfItalic, 0);
}

TEST(FontPage, FacesAndSample)
{
    FontPageModel model(Font(QStringLiteral("楷体"), 100));
    // A partial match is enough and the first one wins, so 楷体 finds 楷体_GB2312 at 1 before the
    // exact 楷体 at 2.
    EXPECT_EQ(model.FaceIndex({QStringLiteral("宋体"), QStringLiteral("楷体_GB2312"), QStringLiteral("楷体")}), 1);
    EXPECT_EQ(model.FaceIndex({QStringLiteral("宋体")}), -1);
    model.ChooseFace(QString(40, QLatin1Char('A')));
    // The face name field of a LOGFONT has room for 32 characters including the ending zero, hence
    // 40 letters are cut to 31.
    EXPECT_EQ(model.Font().lfFaceName, QString(31, QLatin1Char('A')));
    EXPECT_EQ(model.SampleFont().lfHeight, 40);   // 100 x 0.4
}

TEST(DataSourcePage, Loading)
{
    struct Row {
        const char* what;
        QString link;
        bool presetAllowed;
        int choice;
        QString binding;
        QString formula;
        bool chooseEnabled;
        bool formulaEnabled;
    } rows[] = {
        {"edit box with a formula", QStringLiteral("Edit1+Edit2"), false, 1, QString(), QStringLiteral("Edit1+Edit2"),
         false, true},
        {"edit box with a binding it may not have", QStringLiteral("D|F"), false, 1, QString(), QString(), false, true},
        {"drop-down bound to D|F", QStringLiteral("D|F"), true, 0, QStringLiteral("客户资料: D\r\n字段: F"), QString(),
         true, false},
        {"drop-down with a formula", QStringLiteral("Edit1"), true, 1, QString(), QStringLiteral("Edit1"), false, true},
    };
    // A link with a bar, D|F, counts as a binding where preset data is allowed; elsewhere it opens
    // as an empty formula. The chosen kind decides which of the button and the formula edit is
    // enabled, while the preset choice itself depends on presetAllowed alone.
    for (const Row& row : rows) {
        const DataSourcePageModel model(row.link, row.presetAllowed);
        EXPECT_EQ(model.Choice(), row.choice) << row.what;
        EXPECT_EQ(model.BindingText(), row.binding) << row.what;
        EXPECT_EQ(model.FormulaText(), row.formula) << row.what;
        EXPECT_EQ(model.PresetChoiceEnabled(), row.presetAllowed) << row.what;
        EXPECT_EQ(model.ChooseButtonEnabled(), row.chooseEnabled) << row.what;
        EXPECT_EQ(model.FormulaEnabled(), row.formulaEnabled) << row.what;
    }
}

TEST(DataSourcePage, WriteBack)
{
    // Shared by the blocks below, which build on each other: the binding sets it to D, the
    // unfinished switch must leave that D, and the final choice replaces it.
    QString last = QStringLiteral("old");
    {
        DataSourcePageModel model(QStringLiteral("Edit1"), false);
        model.SetFormulaText(QString());
        model.Apply(&last);
        EXPECT_EQ(model.Link(), QString()) << "a cleared formula removes the link";
    }
    {
        DataSourcePageModel model(QStringLiteral("D|F"), true);
        model.Apply(&last);
        EXPECT_EQ(model.Link(), QStringLiteral("D|F"));
        EXPECT_EQ(last, QStringLiteral("D"));
    }
    {
        // Switching to preset data without choosing keeps the formula.
        DataSourcePageModel model(QStringLiteral("Edit1"), true);
        model.SetChoice(DataSourcePageModel::kChoicePreset);
        model.Apply(&last);
        EXPECT_EQ(model.Link(), QStringLiteral("Edit1"));
        EXPECT_EQ(last, QStringLiteral("D"));
    }
    {
        DataSourcePageModel model(QString(), true);
        // With no link of its own the model proposes the document used last, the name handed in
        // here.
        EXPECT_EQ(model.ChooserProposal(QStringLiteral("D")), QStringLiteral("D"));
        model.SetChoice(DataSourcePageModel::kChoicePreset);
        model.ChooseDocument(QStringLiteral("客户"), QStringLiteral("账号"));
        EXPECT_EQ(model.BindingText(), QStringLiteral("客户资料: 客户\r\n字段: 账号"));
        model.Apply(&last);
        EXPECT_EQ(model.Link(), QStringLiteral("客户|账号"));
        EXPECT_EQ(last, QStringLiteral("客户"));
    }
}

// A page that refuses OK until told otherwise.
class GatePage : public CPropertyPage {
public:
    GatePage() : CPropertyPage(QStringLiteral("普通")) {}
    bool OnApply() override
    {
        // Counted before answering, so a refused OK adds to the total as well.
        ++applied;
        return pass;
    }
    bool pass = false;
    int applied = 0;
};

TEST(PropertySheet, OkConfirmsOnlyWhenTheOpenedPagesPass)
{
    CPropertySheet sheet(QStringLiteral("编辑栏属性"));
    auto* general = new GatePage;
    auto* font = new CPropertyFontPage(Font(QStringLiteral("宋体"), 40));
    auto* source = new CDataSourcePage(QStringLiteral("A+B"), false);
    sheet.AddPage(general);
    sheet.AddPage(font);
    sheet.AddPage(source);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_FALSE(sheet.ApplyButton()->isVisibleTo(&sheet));

    // The text is changed on the page at index 2 while index 0 is still the active one, so the
    // edit holds C but must not reach the link on OK.
    source->FormulaEdit()->setText(QStringLiteral("C"));
    int answered = 0;
    ModalLog modals([&](QDialog& dialog) {
        ++answered;
        sheet.OkButton()->click();   // refused by the page: stays open
        EXPECT_FALSE(sheet.IsConfirmed());
        general->pass = true;
        sheet.OkButton()->click();
        return dialog.result();
    });
    EXPECT_TRUE(RunPropertySheet(sheet));
    EXPECT_EQ(answered, 1);
    // One call for the refused OK and one for the accepted one.
    EXPECT_EQ(general->applied, 2);
    // The data-source page was never opened: its link stays as loaded.
    EXPECT_EQ(source->Link(), QStringLiteral("A+B"));
}

TEST(PropertySheet, CancelAndAnOpenedPage)
{
    CPropertySheet sheet(QStringLiteral("日期属性"));
    auto* general = new GatePage;
    general->pass = true;
    auto* source = new CDataSourcePage(QStringLiteral("A+B"), false);
    sheet.AddPage(general);
    sheet.AddPage(source);
    // Opening the page is what makes the sheet apply it on OK; without this step the link would
    // stay A+B.
    sheet.SetActivePage(1);
    source->FormulaEdit()->setText(QStringLiteral("C"));
    {
        ModalLog modals([&](QDialog&) {
            sheet.CancelButton()->click();
            return sheet.result();
        });
        EXPECT_FALSE(RunPropertySheet(sheet));
    }
    EXPECT_EQ(source->Link(), QStringLiteral("A+B"));
    // The same sheet is run a second time. The C typed before the cancelled run is still in the
    // edit, so OK now writes it to the link.
    ModalLog modals([&](QDialog&) {
        sheet.OkButton()->click();
        return sheet.result();
    });
    EXPECT_TRUE(RunPropertySheet(sheet));
    EXPECT_EQ(source->Link(), QStringLiteral("C"));
}

TEST(PropertySheet, FontPageWritesTheChosenSize)
{
    // 168 is 42 x 4 and matches no size entry, so the list opens with nothing selected; picking 五号
    // then stores 10 x 4 = 40 and leaves the face alone.
    CPropertyFontPage page(Font(QStringLiteral("宋体"), 168));
    EXPECT_EQ(page.SizeList()->currentIndex(), -1);
    page.SizeList()->setCurrentIndex(int(FontPageModel::SizeNames().indexOf(QStringLiteral("五号"))));
    EXPECT_EQ(page.Font().lfHeight, 40);
    EXPECT_EQ(page.Font().lfFaceName, QStringLiteral("宋体"));
}

} // namespace
