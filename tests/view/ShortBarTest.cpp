// The quick selection bar over ShortBar.INI of the account set.
#include "view/CShortBar.h"
#include "view/ShortBarFile.h"

#include "LoginStateScope.h"
#include "TempProgram.h"
#include "core/CAppState.h"
#include "platform/Profile.h"
#include "platform/Text.h"

#include <QAction>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class ShortBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppState().m_strAccountSet = QStringLiteral("甲");
        m_set = m_program.MakeAccountSet(QStringLiteral("甲"));
    }

    void WriteIni(const QByteArray& text) const { m_program.WriteFile(QStringLiteral("帐套/甲/ShortBar.INI"), text); }
    QString Ini() const { return m_set + QStringLiteral("/ShortBar.INI"); }

    TempProgram m_program;
    LoginStateScope m_loginState;
    QString m_set;
};

TEST_F(ShortBarTest, EntriesWithoutAFileAreSkippedAndCommandsCountTheRest)
{
    WriteIni(ToGb18030(QStringLiteral("[ShortBar]\nNum=3\n"
                                      "FileName1=支票\\北京市\\转账支票.che\nDescription1=转账支票\nShortName1=转账\nImageID1=5\n"
                                      "FileName2=\nDescription2=空\nShortName2=空\n"
                                      "FileName3=支票\\电汇.che\nDescription3=电汇凭证\nShortName3=电汇\n")));
    CShortBar bar;
    ASSERT_EQ(bar.Buttons().size(), 2u);
    QAction* first = bar.ActionOf(9001);
    QAction* second = bar.ActionOf(9002);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->text(), QStringLiteral("转账"));
    EXPECT_EQ(first->toolTip(), QStringLiteral("转账支票"));
    EXPECT_EQ(first->property(CShortBar::kImageProperty).toInt(), 5);
    EXPECT_EQ(second->text(), QStringLiteral("电汇"));
    EXPECT_EQ(second->property(CShortBar::kImageProperty).toInt(), 0);  // ImageID missing
    EXPECT_EQ(bar.ActionOf(9003), nullptr);
    EXPECT_EQ(bar.ActionOf(9000)->text(), QStringLiteral("自定义"));
    EXPECT_EQ(bar.ActionOf(9000)->toolTip(), QStringLiteral("单击此处设置票据快速选择栏的内容"));

    QSignalSpy opened(&bar, &CShortBar::OpenTemplateRequested);
    QSignalSpy customize(&bar, &CShortBar::CustomizeRequested);
    first->trigger();
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), m_set + QStringLiteral("/支票/北京市/转账支票.che"));
    bar.ActionOf(9000)->trigger();
    EXPECT_EQ(customize.count(), 1);
}

TEST_F(ShortBarTest, OnlyTwentyBillButtonsWork)
{
    QByteArray text = "[ShortBar]\nNum=21\n";
    for (int i = 1; i <= 21; ++i)
        text += QStringLiteral("FileName%1=支票\\票%1.che\nShortName%1=票%1\n").arg(i).toUtf8();
    WriteIni(ToGb18030(QString::fromUtf8(text)));
    CShortBar bar;
    ASSERT_EQ(bar.Buttons().size(), 21u);
    QSignalSpy opened(&bar, &CShortBar::OpenTemplateRequested);
    EXPECT_TRUE(bar.ActionOf(9020)->isEnabled());
    EXPECT_FALSE(bar.ActionOf(9021)->isEnabled());
    bar.OnButtonClicked(9021);
    EXPECT_EQ(opened.count(), 0);
    bar.OnButtonClicked(9020);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), m_set + QStringLiteral("/支票/票20.che"));
}

TEST_F(ShortBarTest, WrittenRowsReadBackAndReplaceTheOldFile)
{
    WriteIni("[ShortBar]\nNum=5\nFileName5=old.che\n");
    std::vector<SHORTBARBUTTON> rows(3);
    rows[0] = {QStringLiteral("支票\\北京市\\转账支票.che"), QStringLiteral("转账支票"), QStringLiteral("支票"), 7, 0};
    rows[1] = {QString(), QStringLiteral("无文件"), QStringLiteral("无"), 3, 0};
    rows[2] = {QStringLiteral("支票\\进账单.che"), QStringLiteral("中国银行进帐单"), QStringLiteral("进账单"), 39, 0};
    ASSERT_TRUE(WriteShortBarButtons(rows));

    EXPECT_EQ(Profile::GetInt(Ini(), "ShortBar", "Num", -1), 2);
    EXPECT_FALSE(Profile::HasKey(Ini(), "ShortBar", "FileName5"));
    EXPECT_EQ(Profile::GetString(Ini(), "ShortBar", "FileName2"), QStringLiteral("支票\\进账单.che"));
    EXPECT_EQ(Profile::GetString(Ini(), "ShortBar", "ImageID2"), "39");
    EXPECT_FALSE(QFile::exists(Ini() + ".new"));

    const std::vector<SHORTBARBUTTON> read = ReadShortBarButtons();
    ASSERT_EQ(read.size(), 2u);
    const SHORTBARBUTTON* expected[] = {&rows[0], &rows[2]};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(read[i].strFile, expected[i]->strFile);
        EXPECT_EQ(read[i].strDescription, expected[i]->strDescription);
        EXPECT_EQ(read[i].strShortName, expected[i]->strShortName);
        EXPECT_EQ(read[i].nImage, expected[i]->nImage);
        EXPECT_EQ(read[i].nCommand, 9001 + i);
    }

    ASSERT_TRUE(WriteShortBarButtons({}));
    EXPECT_EQ(Profile::SectionEntries(Ini(), "ShortBar"), (QList<std::pair<QString, QString>>{{"Num", "0"}}));
}

TEST_F(ShortBarTest, AMissingFileGivesOnlyTheCustomiseButton)
{
    CShortBar bar;
    EXPECT_TRUE(bar.Buttons().empty());
    EXPECT_NE(bar.ActionOf(9000), nullptr);
    EXPECT_EQ(bar.ActionOf(9001), nullptr);
}

TEST(ShortBarTooltip, CutAt79BytesNeverInsideAChineseCharacter)
{
    const QString forty = QString(40, QChar(0x7968));  // 票, two bytes each
    const struct {
        const char* name;
        QString description;
        QString tooltip;
    } rows[] = {
        {"short", QStringLiteral("转账支票"), QStringLiteral("转账支票")},
        {"80 bytes of Chinese: 39 characters", forty, QString(39, QChar(0x7968))},
        {"one ASCII then Chinese: exactly 79 bytes", "A" + forty, "A" + QString(39, QChar(0x7968))},
        {"79 ASCII bytes stay whole", QString(79, 'x'), QString(79, 'x')},
    };
    for (const auto& row : rows) {
        SHORTBARBUTTON button;
        button.strDescription = row.description;
        EXPECT_EQ(ShortBarTooltip(button), row.tooltip) << row.name;
    }
}

TEST(ShortBarDefaultName, FirstKeywordAfterTheFirstCharacter)
{
    const struct {
        const char* name;
        const char* shortName;
    } rows[] = {
        {"支票样本", ""},          {"转账支票", "支票"},   {"中国银行进帐单", "进账单"},
        {"工行进账单", "进账单"},  {"电汇凭证", "凭证"},   {"现金收据", "收据"},
        {"普通信封", "信封"},      {"增值税发票", "发票"}, {"备忘", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(DefaultShortName(QString::fromUtf8(row.name)), QString::fromUtf8(row.shortName)) << row.name;
}

} // namespace
