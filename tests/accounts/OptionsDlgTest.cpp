// The options dialog over setting.ini of the current account set.
#include "accounts/COptionsDlg.h"

#include "Interceptors.h"
#include "LoginStateScope.h"
#include "TempProgram.h"
#include "controls/CExtButton.h"
#include "controls/CExtCheckBox.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtRadioButton.h"
#include "core/CAppState.h"
#include "platform/Profile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Shows the dialog as the active window, so that its buttons take clicks.
void Show(QDialog& dialog)
{
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5)); }

class OptionsDlg : public testing::Test {
protected:
    void SetUp() override
    {
        AppState().m_strAccountSet = QStringLiteral("甲公司");
        m_file = m_program.MakeAccountSet(AppState().m_strAccountSet) + "/setting.ini";
    }

    int Read(const char* section, const char* key) const { return Profile::GetInt(m_file, section, key, -999); }
    void Store(const char* section, const char* key, int value) const
    {
        ASSERT_TRUE(Profile::WriteInt(m_file, section, key, value));
    }

    TempProgram m_program;
    LoginStateScope m_loginState;
    QString m_file;
};

TEST_F(OptionsDlg, ANewAccountSetShowsTheDefaults)
{
    COptionsDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("选项"));
    EXPECT_EQ(dialog.Model().FilePath(), m_program.Home() + "/帐套/甲公司/setting.ini");
    EXPECT_EQ(dialog.AutoPostingBox()->GetCheck(), 0);
    EXPECT_EQ(dialog.CompletionWindowBox()->GetCheck(), 1);
    EXPECT_EQ(dialog.LastFourDigitsBox()->GetCheck(), 1);
    EXPECT_EQ(dialog.RuleButton(0)->GetCheck(), 1);
    EXPECT_EQ(dialog.RuleButton(1)->GetCheck(), 0);
    EXPECT_EQ(dialog.RuleButton(2)->GetCheck(), 0);
    EXPECT_EQ(dialog.PeriodCombo()->currentIndex(), 0);
    EXPECT_EQ(dialog.PeriodCombo()->currentText(), QStringLiteral("月末结账"));

    QStringList entries{QStringLiteral("月末结账")};
    for (int day = 20; day <= 28; ++day)
        entries.append(QStringLiteral("每月") + QString::number(day) + QStringLiteral("日"));
    QStringList shown;
    for (int i = 0; i < dialog.PeriodCombo()->count(); ++i)
        shown.append(dialog.PeriodCombo()->itemText(i));
    EXPECT_EQ(shown, entries);

    // Only the rule may be changed.
    EXPECT_FALSE(dialog.AutoPostingBox()->isEnabled());
    EXPECT_FALSE(dialog.CompletionWindowBox()->isEnabled());
    EXPECT_FALSE(dialog.LastFourDigitsBox()->isEnabled());
    EXPECT_FALSE(dialog.PeriodCombo()->isEnabled());
    EXPECT_TRUE(dialog.RuleButton(1)->isEnabled());
    EXPECT_FALSE(QFile::exists(m_file));
}

TEST_F(OptionsDlg, StoredClosingDaysSelectTheirEntry)
{
    const struct {
        int period2;
        int entry;
    } rows[] = {
        {0, 0}, {20, 1}, {25, 6}, {28, 9},
        {19, 0},  // 19 - 19 is the month-end entry
        {29, -1}, {10, -1}, {-5, -1}, {std::numeric_limits<int>::min(), -1}, {std::numeric_limits<int>::max(), -1},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(COptionsModel::PeriodEntry(row.period2), row.entry) << row.period2;
        Store("Period", "Period2", row.period2);
        COptionsDlg dialog;
        EXPECT_EQ(dialog.PeriodCombo()->currentIndex(), row.entry) << row.period2;
    }
}

TEST_F(OptionsDlg, OkWritesTheShownValues)
{
    const struct {
        const char* what;
        int period2;  // stored before
        int wantPeriod1, wantPeriod2;
    } rows[] = {
        {"day 25 (entry 6)", 25, 26, 25},
        {"day 20", 20, 21, 20},
        {"day 28", 28, 29, 28},
        {"month end", 0, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QFile::remove(m_file);
        Store("Period", "Period2", row.period2);
        COptionsDlg dialog;
        Show(dialog);
        Click(dialog.OkButton());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(Read("Period", "Period1"), row.wantPeriod1);
        EXPECT_EQ(Read("Period", "Period2"), row.wantPeriod2);
        EXPECT_EQ(Read("JiZhang", "IsJiZhang"), 0);
        EXPECT_EQ(Read("JiZhang", "PopJiZhangWnd"), 1);
        EXPECT_EQ(Read("JiZhang", "JieSuanHao"), 1);
        EXPECT_EQ(Read("AskWriteHistroy", "Rule"), 0);
    }
}

TEST_F(OptionsDlg, TheChosenRuleIsWrittenAndTheViewValuesComeBack)
{
    Store("JiZhang", "IsJiZhang", 1);
    Store("JiZhang", "PopJiZhangWnd", 0);
    Store("JiZhang", "JieSuanHao", 0);
    Store("AskWriteHistroy", "Rule", 1);
    COptionsDlg dialog;
    EXPECT_EQ(dialog.AutoPostingBox()->GetCheck(), 1);
    EXPECT_EQ(dialog.CompletionWindowBox()->GetCheck(), 0);
    EXPECT_EQ(dialog.RuleButton(1)->GetCheck(), 1);
    Show(dialog);
    Click(dialog.RuleButton(2));
    EXPECT_EQ(dialog.RuleButton(2)->GetCheck(), 1);
    EXPECT_EQ(dialog.RuleButton(1)->GetCheck(), 0);
    Click(dialog.OkButton());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Read("AskWriteHistroy", "Rule"), 2);
    EXPECT_EQ(Read("JiZhang", "IsJiZhang"), 1);
    EXPECT_EQ(Read("JiZhang", "PopJiZhangWnd"), 0);
    EXPECT_EQ(Read("JiZhang", "JieSuanHao"), 0);
    EXPECT_TRUE(dialog.AutoPosting());
    EXPECT_FALSE(dialog.CompletionWindow());
}

TEST_F(OptionsDlg, ValuesNoControlShowsAreKept)
{
    Store("AskWriteHistroy", "Rule", 7);
    Store("Period", "Period1", 36);
    Store("Period", "Period2", 35);
    COptionsDlg dialog;
    for (int rule = 0; rule < 3; ++rule)
        EXPECT_EQ(dialog.RuleButton(rule)->GetCheck(), 0) << rule;
    EXPECT_EQ(dialog.PeriodCombo()->currentIndex(), -1);
    Show(dialog);
    Click(dialog.OkButton());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Read("AskWriteHistroy", "Rule"), 7);
    EXPECT_EQ(Read("Period", "Period1"), 36);
    EXPECT_EQ(Read("Period", "Period2"), 35);
}

TEST_F(OptionsDlg, CancelWritesNothing)
{
    COptionsDlg dialog;
    Show(dialog);
    Click(dialog.RuleButton(1));
    Click(dialog.CancelButton());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(QFile::exists(m_file));
}

TEST_F(OptionsDlg, AFailedWriteIsReportedAndTheDialogStaysOpen)
{
    // A folder where the file should be: nothing can be written there.
    ASSERT_TRUE(QDir().mkpath(m_file));
    MessageLog messages;
    COptionsDlg dialog;
    Show(dialog);
    Click(dialog.RuleButton(2));
    Click(dialog.OkButton());
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_TRUE(messages.Messages()[0].text.startsWith(QStringLiteral("选项未能保存")));
    EXPECT_TRUE(messages.Messages()[0].text.contains(m_file));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The view keeps what it had: the confirmed values are the ones read.
    EXPECT_FALSE(dialog.AutoPosting());
    EXPECT_TRUE(dialog.CompletionWindow());
}

} // namespace
