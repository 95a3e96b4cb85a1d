// "请选择票据": the choice and its remembered LastCheque in the account set's
// setting.ini, stored relative to the set's folder with "\".
#include "view/CPickTemplateDlg.h"
#include "view/CTemplateTree.h"

#include "LoginStateScope.h"
#include "TempProgram.h"
#include "core/CAppState.h"
#include "platform/Messages.h"
#include "platform/Profile.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class PickTemplateDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppState().m_strAccountSet = QStringLiteral("甲");
        m_set = m_program.MakeAccountSet(QStringLiteral("甲"));
        m_transfer = m_program.WriteFile(QStringLiteral("帐套/甲/支票/北京市/转账支票.che"), "x");
        m_cash = m_program.WriteFile(QStringLiteral("帐套/甲/支票/上海市/现金支票.che"), "x");
    }

    QString Settings() const { return m_set + QStringLiteral("/setting.ini"); }
    QString StoredLastCheque() const
    {
        return Profile::GetString(Settings(), QStringLiteral("SelectCheque"), QStringLiteral("LastCheque"));
    }

    TempProgram m_program;
    LoginStateScope m_loginState;
    QString m_set, m_transfer, m_cash;
};

TEST_F(PickTemplateDlgTest, TheChoiceIsRememberedRelativeWithBackslashesAndSelectedNextTime)
{
    {
        CPickTemplateDlg dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("请选择票据"));
        EXPECT_EQ(dialog.Tree()->SelectedItem(), nullptr);
        dialog.Tree()->SelectItem(dialog.Tree()->FindItemByPath(m_transfer));
        dialog.OnOK();
        EXPECT_EQ(dialog.result(), IDOK);
        EXPECT_EQ(dialog.m_strPath, m_transfer);
    }
    EXPECT_EQ(StoredLastCheque(), QStringLiteral("支票\\北京市\\转账支票.che"));
    CPickTemplateDlg again;
    ASSERT_NE(again.Tree()->SelectedItem(), nullptr);
    EXPECT_EQ(again.Tree()->GetItemPath(again.Tree()->SelectedItem()), m_transfer);
}

TEST_F(PickTemplateDlgTest, AStoredChoiceSelectsOnlyAnExactlyMatchingTemplate)
{
    const struct {
        const char* name;
        const char* stored;
        bool selectsCash;
    } rows[] = {
        {"written by hand with backslashes", "支票\\上海市\\现金支票.che", true},
        {"a file that is gone", "支票\\上海市\\已删除.che", false},
        {"another letter case", "支票\\上海市\\现金支票.CHE", false},
        {"nothing stored", "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(Profile::WriteString(Settings(), QStringLiteral("SelectCheque"), QStringLiteral("LastCheque"),
                                         QString::fromUtf8(row.stored)));
        CPickTemplateDlg dialog;
        QTreeWidgetItem* selected = dialog.Tree()->SelectedItem();
        if (row.selectsCash) {
            ASSERT_NE(selected, nullptr);
            EXPECT_EQ(dialog.Tree()->GetItemPath(selected), m_cash);
        } else {
            EXPECT_EQ(selected, nullptr);
        }
    }
}

TEST_F(PickTemplateDlgTest, AFolderCancelsAndNothingSelectedGivesAnEmptyPathWithoutWriting)
{
    {
        CPickTemplateDlg dialog;
        dialog.Tree()->SelectItem(dialog.Tree()->topLevelItem(0));  // the root 支票
        dialog.OnOK();
        EXPECT_EQ(dialog.result(), IDCANCEL);
        EXPECT_TRUE(dialog.m_strPath.isEmpty());
    }
    {
        CPickTemplateDlg dialog;
        dialog.Tree()->SelectItem(dialog.Tree()->FindItemByText(QStringLiteral("北京市")));
        dialog.OnOK();
        EXPECT_EQ(dialog.result(), IDCANCEL);
    }
    {
        CPickTemplateDlg dialog;
        dialog.OnOK();
        EXPECT_EQ(dialog.result(), IDOK);
        EXPECT_TRUE(dialog.m_strPath.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(Settings()));
}

TEST_F(PickTemplateDlgTest, DoubleClickOnATemplateChoosesEscapeDoesNothing)
{
    CPickTemplateDlg dialog;
    EXPECT_FALSE(dialog.Tree()->m_bOpenInView);
    dialog.reject();  // Escape and the close button
    EXPECT_EQ(dialog.result(), 0);
    dialog.Tree()->SelectItem(dialog.Tree()->FindItemByPath(m_cash));
    dialog.Tree()->OnDoubleClick();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.m_strPath, m_cash);
    EXPECT_EQ(StoredLastCheque(), QStringLiteral("支票\\上海市\\现金支票.che"));
}

TEST_F(PickTemplateDlgTest, CancelEndsWithoutAPath)
{
    CPickTemplateDlg dialog;
    dialog.Tree()->SelectItem(dialog.Tree()->FindItemByPath(m_cash));
    dialog.OnCancel();
    EXPECT_EQ(dialog.result(), IDCANCEL);
    EXPECT_FALSE(QFile::exists(Settings()));
}

} // namespace
