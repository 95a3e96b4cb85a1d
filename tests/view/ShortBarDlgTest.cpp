// The customising dialog's window over its model, off screen, and the main
// window's bar reloading its buttons after the dialog's OK.
#include "view/CMainFrame.h"
#include "view/CPickTemplateDlg.h"
#include "view/CShortBar.h"
#include "view/CShortBarDlg.h"
#include "view/CTemplateTree.h"

#include "Interceptors.h"
#include "TempProgram.h"
#include "controls/CExtButton.h"
#include "controls/CExtEdit.h"
#include "controls/CHoverButton.h"
#include "core/CAppState.h"
#include "core/Paths.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "view/CChequeDoc.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ShortBarDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedSet = AppState().m_strAccountSet;
        AppState().m_strAccountSet = QStringLiteral("甲");
        m_set = m_program.MakeAccountSet(QStringLiteral("甲"));
        m_transfer = m_program.WriteFile(QStringLiteral("帐套/甲/支票/北京市/转账支票.che"), "x");
        m_program.WriteFile(QStringLiteral("帐套/甲/ShortBar.INI"),
                            ToGb18030(QStringLiteral("[ShortBar]\nNum=2\n"
                                                     "FileName1=支票\\A.che\nDescription1=甲支票\nShortName1=A\nImageID1=1\n"
                                                     "FileName2=支票\\B.che\nDescription2=乙支票\nShortName2=B\nImageID2=2\n")));
    }
    void TearDown() override { AppState().m_strAccountSet = m_savedSet; }

    QString Ini() const { return m_set + QStringLiteral("/ShortBar.INI"); }
    QByteArray IniBytes() const
    {
        QFile file(Ini());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TempProgram m_program;
    QString m_savedSet, m_set, m_transfer;
};

TEST_F(ShortBarDlgTest, TheWindowShowsTheModelAndItsButtonsDriveIt)
{
    CShortBarDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("自定义票据快速选择栏"));
    QTableWidget* list = dialog.m_list;
    ASSERT_EQ(list->rowCount(), 2);
    const QStringList headers = {"位置", "票据名称", "简称", "路径"};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(list->horizontalHeaderItem(c)->text(), headers[c]);
    EXPECT_TRUE(list->isColumnHidden(CShortBarDlg::kColPath));
    EXPECT_EQ(list->item(1, 0)->text(), "2");
    EXPECT_EQ(list->item(1, 1)->text(), QStringLiteral("乙支票"));
    EXPECT_EQ(list->item(1, 3)->text(), QStringLiteral("支票\\B.che"));
    EXPECT_EQ(dialog.m_cboIcon->count(), 39);
    EXPECT_EQ(dialog.m_cboIcon->currentIndex(), 0);
    EXPECT_EQ(dialog.m_editShortName->toolTip(), QStringLiteral("在快捷选择栏上显示的名称"));
    const std::pair<CHoverButton*, const char*> tips[] = {{dialog.m_btnAdd, "添加"},
                                                          {dialog.m_btnDelete, "删除"},
                                                          {dialog.m_btnModify, "修改"},
                                                          {dialog.m_btnMoveUp, "前移"},
                                                          {dialog.m_btnMoveDown, "后移"}};
    for (const auto& [button, tip] : tips)
        EXPECT_EQ(button->TooltipText(), QString::fromUtf8(tip));
    EXPECT_TRUE(dialog.m_btnAdd->isEnabled());
    for (CHoverButton* button : {dialog.m_btnDelete, dialog.m_btnModify, dialog.m_btnMoveUp, dialog.m_btnMoveDown})
        EXPECT_FALSE(button->isEnabled());

    // Clicking the second row fills the edits and enables what fits the last row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1, 1)).center());
    EXPECT_EQ(dialog.m_editBillName->text(), QStringLiteral("乙支票"));
    EXPECT_EQ(dialog.m_editShortName->text(), QStringLiteral("B"));
    EXPECT_EQ(dialog.m_cboIcon->currentIndex(), 1);
    EXPECT_TRUE(dialog.m_btnMoveUp->isEnabled());
    EXPECT_FALSE(dialog.m_btnMoveDown->isEnabled());
    EXPECT_TRUE(dialog.m_btnDelete->isEnabled());
    EXPECT_TRUE(dialog.m_btnModify->isEnabled());

    dialog.m_btnMoveUp->click();
    EXPECT_EQ(list->item(0, 1)->text(), QStringLiteral("乙支票"));
    EXPECT_EQ(list->item(0, 0)->text(), "1");
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_FALSE(dialog.m_btnMoveUp->isEnabled());
    EXPECT_FALSE(dialog.m_btnModify->isEnabled());

    // "选择" runs the picker; the chosen template fills the edits, then a
    // typed short name and a picked icon go into the added row.
    ModalLog modals([&](QDialog& shown) {
        auto& picker = dynamic_cast<CPickTemplateDlg&>(shown);
        picker.Tree()->SelectItem(picker.Tree()->FindItemByPath(m_transfer));
        picker.OnOK();
        return picker.result();
    });
    dialog.m_btnChoose->click();
    EXPECT_EQ(modals.Dialogs(), QStringList{"CPickTemplateDlg"});
    EXPECT_EQ(dialog.m_editBillName->text(), QStringLiteral("转账支票"));
    EXPECT_EQ(dialog.m_editShortName->text(), QStringLiteral("支票"));
    dialog.m_editShortName->clear();
    QTest::keyClicks(dialog.m_editShortName, "ZZ");
    dialog.m_cboIcon->setCurrentIndex(9);
    Q_EMIT dialog.m_cboIcon->activated(9);
    dialog.m_btnAdd->click();
    ASSERT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->item(2, 0)->text(), "3");
    EXPECT_EQ(list->item(2, 2)->text(), "ZZ");
    EXPECT_EQ(list->item(2, 3)->text(), QStringLiteral("支票\\北京市\\转账支票.che"));
    EXPECT_EQ(dialog.m_model.Rows()[2].nImage, 10);
    for (CHoverButton* button : {dialog.m_btnDelete, dialog.m_btnModify, dialog.m_btnMoveUp, dialog.m_btnMoveDown})
        EXPECT_FALSE(button->isEnabled());

    dialog.m_btnOK->click();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(Profile::GetInt(Ini(), "ShortBar", "Num", -1), 3);
    EXPECT_EQ(Profile::GetString(Ini(), "ShortBar", "ShortName1"), "B");
    EXPECT_EQ(Profile::GetString(Ini(), "ShortBar", "ShortName3"), "ZZ");
    EXPECT_EQ(Profile::GetString(Ini(), "ShortBar", "ImageID3"), "10");
}

TEST_F(ShortBarDlgTest, AFailedWriteKeepsTheWindowOpen)
{
    CShortBarDlg dialog;
    dialog.m_list->setCurrentCell(0, 1);
    dialog.m_btnDelete->click();
    ASSERT_TRUE(QFile::exists(Ini()));
    const QByteArray before = IniBytes();
    ASSERT_TRUE(QDir().mkpath(Ini() + QStringLiteral(".new/x")));
    MessageLog messages;
    dialog.m_btnOK->click();
    EXPECT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(dialog.result(), 0);  // not ended
    EXPECT_EQ(dialog.m_list->rowCount(), 1);
    EXPECT_EQ(IniBytes(), before);
}

TEST_F(ShortBarDlgTest, TheFrameRunsTheDialogAndTheBarReloadsOnlyAfterOk)
{
    const auto oldMode = AppState().m_nViewMode;
    const auto oldRights = AppState().m_nRights;
    AppState().m_nViewMode = 1;
    AppState().m_nRights = std::int16_t(kAllRights);
    {
        CChequeDoc doc;
        doc.OnNewDocument();
        CMainFrame frame(doc);
        CShortBar* bar = frame.ShortBar();
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->Buttons().size(), 2u);
        const QByteArray before = IniBytes();

        // The dialog is cancelled after a row was added: neither file nor bar change.
        {
            ModalLog modals([](QDialog& shown) {
                auto& dialog = dynamic_cast<CShortBarDlg&>(shown);
                dialog.m_model.OnRowChanged(0);
                dialog.OnAdd();
                return int(IDCANCEL);
            });
            bar->ActionOf(9000)->trigger();
            EXPECT_EQ(modals.Dialogs(), QStringList{"CShortBarDlg"});
        }
        EXPECT_EQ(IniBytes(), before);
        EXPECT_EQ(bar->Buttons().size(), 2u);

        // OK after the first row was deleted and a template added.
        {
            ModalLog modals([this](QDialog& shown) {
                auto& dialog = dynamic_cast<CShortBarDlg&>(shown);
                dialog.m_model.OnRowChanged(0);
                dialog.OnDelete();
                dialog.m_model.OnChoose(m_transfer);
                dialog.OnAdd();
                dialog.OnOK();
                return dialog.result();
            });
            bar->ActionOf(9000)->trigger();
        }
        ASSERT_EQ(bar->Buttons().size(), 2u);
        EXPECT_EQ(bar->ActionOf(9001)->text(), "B");
        EXPECT_EQ(bar->ActionOf(9002)->text(), QStringLiteral("支票"));
        EXPECT_EQ(bar->ActionOf(9002)->toolTip(), QStringLiteral("转账支票"));
    }
    AppState().m_nViewMode = oldMode;
    AppState().m_nRights = oldRights;
}

} // namespace
