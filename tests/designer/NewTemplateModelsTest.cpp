// The new-template windows without their windows: the name checks over a
// real account set's folders, the default name, the size texts, the model
// list from a real template tree and the new cheque's switches and places.
#include "designer/NewTemplateModels.h"

#include "LoginStateScope.h"
#include "TempProgram.h"
#include "core/CAppState.h"
#include "view/CTemplateTree.h"

#include <gtest/gtest.h>

using namespace NewTemplate;

namespace {

// NameError and DefaultName take no folder argument, so the fixture selects the account set
// through the global application state and builds a folder tree to match.
class NewTemplateNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This name, the folder made below and the prefix in Write must stay the same, or the
        // checks would look in a set the tests never fill.
        AppState().m_strAccountSet = QStringLiteral("测试");
        m_set = m_program.MakeAccountSet(QStringLiteral("测试"));
    }
    // One byte of content is enough, because these tests only need the files to be found by folder
    // and name.
    void Write(const QString& relative) const { m_program.WriteFile(QStringLiteral("帐套/测试/") + relative, "x"); }

    TempProgram m_program;
    LoginStateScope m_loginState;
    QString m_set;
};

TEST_F(NewTemplateNames, ChecksRunInOrderAndFindTemplatesInAnySubfolderInAnyCase)
{
    // Two levels below 支票 and in capitals, so the lookup of "abc" proves the recursion and the
    // case folding at once.
    Write(QStringLiteral("支票/北京/深处/ABC.che"));
    Write(QStringLiteral("票据/汇款/电汇单.che"));
    Write(QStringLiteral("别处/外面.che"));
    // An empty error means the name is accepted. The lone full stop shows that the illegal
    // characters are tested before emptiness.
    const struct {
        const char* what;
        const char* name;
        QString error;
    } rows[] = {
        {"a full stop is refused first", "转账.支票", kMsgIllegalName},
        {"a lone full stop is illegal, not empty", ".", kMsgIllegalName},
        {"a folder separator would leave the folder", "北京/新票", kMsgIllegalName},
        {"a backslash too", "北京\\新票", kMsgIllegalName},
        {"empty", "", kMsgEmptyName},
        {"existing under 支票 in another case", "abc", kMsgExistingName},
        {"existing under 票据", "电汇单", kMsgExistingName},
        {"a file outside both folders does not count", "外面", QString()},
        {"a new name passes", "新票", QString()},
    };
    for (const auto& row : rows)
        EXPECT_EQ(NameError(QString::fromUtf8(row.name)), row.error) << row.what;
}

TEST_F(NewTemplateNames, DefaultNameSkipsNamesInEitherFolder)
{
    // With no templates the count starts at 0. Afterwards 0 is taken below 支票 and 1 in 票据, so the
    // next free number over both folders is 2. The second call has to see files written after the
    // first.
    EXPECT_EQ(DefaultName(), QStringLiteral("票据0"));
    Write(QStringLiteral("支票/子目录/票据0.che"));
    Write(QStringLiteral("票据/票据1.che"));
    EXPECT_EQ(DefaultName(), QStringLiteral("票据2"));
}

TEST(NewTemplateSize, MeasureTextsReadAsTheSizePageReadsThem)
{
    // A leading number is read and what follows a space or the unit is dropped, so "1 2" gives
    // 1.0. A comma or a second point gives no value at all, while empty text is a valid 0.0.
    const struct {
        const char* text;
        std::optional<double> value;
    } rows[] = {
        {"12.5 厘米", 12.5}, {"15.00 厘米", 15.0}, {"12.5厘米以后", 12.5}, {"12,5", std::nullopt},
        {"", 0.0},           {"-3", -3.0},        {" 7 ", 7.0},          {"1 2", 1.0},
        {"1.2.3", std::nullopt}, {"abc", std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ParseCentimetres(QString::fromUtf8(row.text)), row.value) << row.text;
}

TEST_F(NewTemplateNames, SizePageRefusesTheNameBeforeTheMeasures)
{
    Write(QStringLiteral("支票/已有.che"));
    NewBillPage page;
    // Both the name and the width are bad here, so the message shows which check runs first.
    auto refusal = page.Apply(QStringLiteral("已有"), QStringLiteral("12,5"), QStringLiteral("8"));
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->text, kMsgExistingName);
    EXPECT_TRUE(refusal->nameCheck);
    refusal = page.Apply(QStringLiteral("新票"), QStringLiteral("12,5"), QStringLiteral("8"));
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->text, kMsgBadMeasure);
    EXPECT_FALSE(refusal->nameCheck);
    // The name was valid in the refused call but must not have been stored, since a refusal leaves
    // the page's fields alone.
    EXPECT_TRUE(page.m_strName.isEmpty());
    // No refusal means success. The empty height is accepted and becomes 0.0.
    EXPECT_FALSE(page.Apply(QStringLiteral("新票"), QStringLiteral("12.5 厘米"), QString()));
    EXPECT_EQ(page.m_strName, QStringLiteral("新票"));
    EXPECT_EQ(page.m_dWidth, 12.5);
    EXPECT_EQ(page.m_dHeight, 0.0);
}

TEST_F(NewTemplateNames, ModelListStartsWithNoModelAndFollowsTheTree)
{
    Write(QStringLiteral("支票/北京/转账支票.che"));
    Write(QStringLiteral("支票/上海/转账支票.che"));
    Write(QStringLiteral("支票/样张.che"));
    CTemplateTree tree;
    // The tree has to be loaded after the files are written, or the list could not contain them.
    tree.ReloadTree();
    // Folders are entered, not listed, in the tree's pinyin order (北京, 上海,
    // 样张); a name in two folders appears twice.
    EXPECT_EQ(ModelList(&tree), QStringList({kNoModel, QStringLiteral("转账支票"), QStringLiteral("转账支票"),
                                             QStringLiteral("样张")}));
    // A null tree is allowed and leaves just the fixed first entry.
    EXPECT_EQ(ModelList(nullptr), QStringList{kNoModel});
    EXPECT_TRUE(IsNoModel(QString()));
    EXPECT_TRUE(IsNoModel(kNoModel));
    EXPECT_FALSE(IsNoModel(QStringLiteral("样张")));
}

TEST(NewChequeChoiceTest, SwitchesChooseTheLayoutAndThePlacesOfTheAddedParts)
{
    // Dropping the stub moves both rectangles 560 to the left, for example 652 to 92 and 1807 to
    // 1247, and keeps their heights. The style changes the file name but not the places.
    const struct {
        bool newStyle, stub;
        const char* file;
        CRect title, password;
    } rows[] = {
        {false, true, "cheque.def", {652, 20, 1400, 85}, {1807, 380, 2115, 517}},
        {false, false, "chequeNoStub.def", {92, 20, 840, 85}, {1247, 380, 1555, 517}},
        {true, true, "Newcheque.def", {652, 20, 1400, 85}, {1807, 380, 2115, 517}},
        {true, false, "NewchequeNoStub.def", {92, 20, 840, 85}, {1247, 380, 1555, 517}},
    };
    for (const auto& row : rows) {
        NewChequeChoice choice;
        choice.m_bNewStyle = row.newStyle;
        choice.m_bStub = row.stub;
        EXPECT_EQ(choice.LayoutFileName(), QString::fromLatin1(row.file));
        EXPECT_EQ(choice.TitleRect(), row.title) << row.file;
        EXPECT_EQ(choice.PasswordRect(), row.password) << row.file;
    }
}

TEST(NewChequeChoiceTest, NewStyleClearsAndLocksThePasswordUntilItIsOffAgain)
{
    // The password is cleared when the new style goes on. Turning the style off unlocks the switch
    // but does not bring the old tick back.
    NewChequeChoice choice;
    choice.m_bPassword = true;
    choice.SetNewStyle(true);
    EXPECT_FALSE(choice.m_bPassword);
    EXPECT_FALSE(choice.PasswordEnabled());
    choice.SetNewStyle(false);
    EXPECT_FALSE(choice.m_bPassword);
    EXPECT_TRUE(choice.PasswordEnabled());
    EXPECT_EQ(NewChequeChoice::CurrencyItems(),
              QStringList({QStringLiteral("人民币￥"), QStringLiteral("美元$"), QStringLiteral("欧元€")}));
}

} // namespace
