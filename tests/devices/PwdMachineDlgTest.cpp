// The dialog "密码器设置" with its pages and the window "票据选择": what is
// shown from the stored settings and what "确定" stores.

#include "../records/RecordFixtures.h"
#include "controls/CExtCheckBox.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtEdit.h"
#include "controls/CGridlet2000.h"
#include "controls/grid/GridView.h"
#include "core/StoredSecret.h"
#include "devices/CJrPwdDevice.h"
#include "devices/CNotePwdMachineTable.h"
#include "devices/CPwdMachineDlg.h"
#include "devices/CPwdMachineTypes.h"
#include "devices/CPwdNoteSelectDlg.h"
#include "devices/CQvPwdDevice.h"
#include "devices/DeviceSettings.h"
#include "devices/PwdPages.h"
#include "platform/Profile.h"
#include "view/CPickTemplateDlg.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// The order of the three models fixes the list positions used in the tests: 0 is no device, 1 is
// JR, 2 is ZSX and 3 is QV.
class PwdMachineDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString file = PwdSettingsPath();
        Profile::WriteInt(file, kPwdMachineSection, "MachCount", 3);
        const char* models[][2] = {{"JR", "金融密码器"}, {"ZSX", "中顺信"}, {"QV", "QV密码器"}};
        // The keys count from 1, so the first model is stored under Mach1Type and Mach1Text. The
        // count written above must match the number of rows.
        for (int i = 0; i < 3; ++i) {
            Profile::WriteString(file, kPwdMachineSection, QStringLiteral("Mach%1Type").arg(i + 1), models[i][0]);
            Profile::WriteString(file, kPwdMachineSection, QStringLiteral("Mach%1Text").arg(i + 1),
                                 QString::fromUtf8(models[i][1]));
        }
    }
    // Reads the stored text directly, without the device classes, so that tests can see leading
    // zeros and whether a password was stored in protected form. The list of models is written
    // through PwdSettingsPath, not here.
    QString Raw(const QString& section, const QString& key) const
    {
        return Profile::GetString(DeviceSettingsPath(), section, key);
    }

    RecordDatabase db;
};

TEST_F(PwdMachineDialog, StartsOnTheModelInUseAndStoresTheChosenOneOnOk)
{
    ASSERT_EQ(CPwdMachineTypes().SetCurrType("QV"), 0);
    CPwdMachineDlg dialog;
    // Called directly because the dialog is never run as a modal one; the fields and pages are
    // read after it.
    dialog.OnInitDialog();
    // The three models and the entry for no device.
    EXPECT_EQ(dialog.m_machine->count(), 4);
    EXPECT_EQ(dialog.m_machine->currentText(), QStringLiteral("QV密码器"));
    EXPECT_FALSE(dialog.m_qvPage->isHidden());
    EXPECT_TRUE(dialog.m_jrPage->isHidden());

    dialog.m_machine->setCurrentIndex(2);  // 中顺信
    EXPECT_FALSE(dialog.m_zsxPage->isHidden());
    EXPECT_TRUE(dialog.m_qvPage->isHidden());
    // The list of ports starts at 1, so index 3 is stored as port 4.
    dialog.m_zsxPage->m_port->setCurrentIndex(3);
    dialog.m_zeroAmount->SetCheck(1);
    MessageLog messages;
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.Messages().isEmpty()) << messages.Texts().join('|').toStdString();
    EXPECT_EQ(CPwdMachineTypes().GetCurrType(), "ZSX");
    EXPECT_EQ(Raw(kZsxSection, kComNumKey), "4");
    EXPECT_TRUE(CPwdMachineTypes().GetZeroAmountPwd());
}

TEST_F(PwdMachineDialog, NoDeviceIsStoredWithTheZeroAmountSwitch)
{
    ASSERT_EQ(CPwdMachineTypes().SetCurrType("JR"), 0);
    // A type in use that no model has starts on "不使用密码器".
    Profile::WriteString(PwdSettingsPath(), kPwdMachineSection, "Mach1Type", "ZSX");
    // JR is still the type in use, but its place in the list was just overwritten with ZSX, so no
    // model matches it.
    CPwdMachineDlg dialog;
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.m_machine->currentIndex(), 0);
    EXPECT_EQ(dialog.m_machine->currentText(), QStringLiteral("不使用密码器"));
    EXPECT_TRUE(dialog.m_zeroAmount->isHidden());
    // The switch is hidden while no device is chosen, yet its value is stored all the same.
    dialog.m_zeroAmount->SetCheck(1);
    dialog.OnOK();
    EXPECT_EQ(CPwdMachineTypes().GetCurrType(), "NO");
    EXPECT_TRUE(CPwdMachineTypes().GetZeroAmountPwd());
}

TEST_F(PwdMachineDialog, TheJrPageChecksItsEntriesOnlyWhenTheSettingsAskForIt)
{
    for (const int useMach : {0, 1}) {
        SCOPED_TRACE(useMach);
        Profile::WriteInt(DeviceSettingsPath(), kJrSection, "IsUseMach", useMach);
        // The first pass stores a password. Without this the second pass could not show that a
        // refused entry leaves nothing behind.
        Profile::DeleteKey(DeviceSettingsPath(), kJrSection, "SignatoryPwd");
        CPwdMachineDlg dialog;
        dialog.OnInitDialog();
        dialog.m_machine->setCurrentIndex(1);
        // The page counts as visible only when its window is shown, and the clicks below go to a
        // window that is really on screen.
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_TRUE(dialog.m_jrPage->isVisible());
        // The assessor's and accreditor's fields follow their check boxes.
        EXPECT_FALSE(dialog.m_jrPage->m_assessorPwd->isEnabled());
        QTest::mouseClick(dialog.m_jrPage->m_isAssessor, Qt::LeftButton);
        EXPECT_TRUE(dialog.m_jrPage->m_assessorPwd->isEnabled());
        // The second click takes the assessor out again, so the short signatory password is the
        // only entry to complain about.
        QTest::mouseClick(dialog.m_jrPage->m_isAssessor, Qt::LeftButton);
        EXPECT_EQ(dialog.m_jrPage->m_signatoryPwd->echoMode(), QLineEdit::Password);
        // Three digits where six are needed: accepted when IsUseMach is 0, refused when it is 1.
        dialog.m_jrPage->m_signatoryPwd->setText("123");
        MessageLog messages;
        dialog.OnOK();
        if (useMach == 0) {
            EXPECT_TRUE(messages.Messages().isEmpty());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            // A new device object reads the settings back and yields the plain password, while the
            // raw value must be the protected form.
            EXPECT_EQ(CJrPwdDevice().m_signatory.password, "123");
            EXPECT_TRUE(IsProtectedSecret(Raw(kJrSection, "SignatoryPwd")));
        } else {
            ASSERT_EQ(messages.Messages().size(), 1);
            EXPECT_EQ(messages.Messages()[0].text, QStringLiteral("请输入6位签发人员密码。"));
            // The dialog has not been accepted, so the user can correct the entry.
            EXPECT_EQ(dialog.result(), 0);
            EXPECT_FALSE(Profile::HasKey(DeviceSettingsPath(), kJrSection, "SignatoryPwd"));
        }
        // The IsUseMach read is written back unchanged.
        EXPECT_EQ(Raw(kJrSection, "IsUseMach"), QString::number(useMach));
    }
}

TEST_F(PwdMachineDialog, TheQvPageShowsTheAccountsWithMaskedPasswordsAndStoresThem)
{
    CQvPwdDevice().SaveAccount("1234", "135790", 2);
    CPwdMachineDlg dialog;
    dialog.OnInitDialog();
    dialog.m_machine->setCurrentIndex(3);
    CGridlet2000& grid = *dialog.m_qvPage->m_grid;
    // Row n holds account n below the heading in row 0, which leaves 20 accounts. Column 1 is the
    // label, 2 the account and 3 the password.
    ASSERT_EQ(grid.GetRows(0), 21);
    EXPECT_EQ(grid.GetCellText(1, 2, 0), QStringLiteral("账号2"));
    EXPECT_EQ(grid.GetCellText(2, 2, 0), "1234");
    // The cell's display text must differ from the password, even though editing works on the real
    // text.
    EXPECT_NE(grid.GetCellDisplayText(3, 2, 0), "135790");
    // Typed in: digits stay text, leading zeros and all.
    ASSERT_TRUE(grid.View()->CommitEdit(2, 5, "005678"));
    ASSERT_TRUE(grid.View()->CommitEdit(3, 5, "046810"));
    // The blanks around both values are to be gone when they are stored, for the password as well
    // as the account.
    grid.SetCellText(2, 6, 0, " 777 ");
    grid.SetCellText(3, 6, 0, " 111111 ");
    // Clearing both cells must clear the stored entry too, not leave the old one in place.
    grid.SetCellText(2, 2, 0, QString());
    grid.SetCellText(3, 2, 0, QString());
    dialog.OnOK();
    EXPECT_EQ(Raw(kQvSection, "Account5"), "005678");
    // The account was stored as 005678 but is found as 5678: the lookup does not depend on leading
    // zeros.
    EXPECT_EQ(CQvPwdDevice().FindAccountPwd("5678"), "046810");
    EXPECT_EQ(Raw(kQvSection, "Account6"), "777");
    EXPECT_EQ(CQvPwdDevice().FindAccountPwd("777"), "111111");
    EXPECT_EQ(Raw(kQvSection, "Account2"), "");
    // An empty password is stored as empty text, not as the protected form of nothing.
    EXPECT_EQ(Raw(kQvSection, "Account2Pwd"), "");
    EXPECT_EQ(CQvPwdDevice().FindAccountPwd("1234"), "");
}

TEST_F(PwdMachineDialog, TheBillSelectionMarksRemovedBillsUnusedUnlessReopened)
{
    CNotePwdMachineTable table;
    ASSERT_EQ(table.SetUsed("甲"), 0);
    ASSERT_EQ(table.SetUsed("乙"), 0);
    // In the first pass the list is opened again after the removal, in the second it is not; the
    // outcome for the removed bill must differ.
    for (const bool reopen : {true, false}) {
        SCOPED_TRACE(reopen);
        // Puts the bill back in use whatever the pass before has stored.
        ASSERT_EQ(table.SetUsed("甲"), 0);
        CPwdMachineDlg dialog;
        dialog.OnInitDialog();
        CPwdNoteSelectDlg& select = *dialog.m_noteSelect;
        dialog.OnSelectBills();
        ASSERT_EQ(select.Grid()->GetRows(0), 3);
        // The row is looked up because the order in which the bills are listed is not assumed.
        const int row = select.Grid()->GetCellText(1, 1, 0) == "甲" ? 1 : 2;
        select.Grid()->MoveToCell(1, row);
        select.OnDelete();
        select.OnClose();
        EXPECT_TRUE(select.isHidden());
        if (reopen) {
            // Opening again loads the stored selection anew. The removal had not been stored yet,
            // so it is lost and closing keeps both bills.
            dialog.OnSelectBills();
            select.OnClose();
        }
        // The selection reaches the table here, not when its window is closed.
        dialog.OnOK();
        EXPECT_EQ(table.GetUseStatus("甲"), reopen ? "1" : "0");
        EXPECT_EQ(table.GetUseStatus("乙"), "1");
    }
}

TEST_F(PwdMachineDialog, ATemplateIsAddedOnceByItsName)
{
    CPwdNoteSelectDlg select;
    select.OnInitDialog();
    const QString path = GetAccountSetPath() + QStringLiteral("/支票/北京市/转账支票.che");
    MessageLog messages;
    // Stands in for the user in the template picker: it sets the path and answers OK. The cast to
    // a reference throws if some other dialog comes up.
    ModalLog picker([&](QDialog& d) {
        dynamic_cast<CPickTemplateDlg&>(d).m_strPath = path;
        return int(IDOK);
    });
    select.OnChooseBill();
    EXPECT_TRUE(messages.Messages().isEmpty());
    // The same path a second time is refused with a message, and the list keeps one entry.
    select.OnChooseBill();
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].text, QStringLiteral("已经添加,请重新选择!"));
    select.OnClose();
    // The folder and the ending .che are cut off; the bill is known by the bare name, the key used
    // in the table.
    EXPECT_EQ(select.ChosenBills(), QStringList{QStringLiteral("转账支票")});
}

TEST_F(PwdMachineDialog, AFailedBillSelectionIsReported)
{
    // The table goes before the dialog is built, so opening has to work without it and the failure
    // shows up at the save.
    ASSERT_EQ(theDatabase.Execute("DROP TABLE SetNotePwdMachine"), 0);
    CPwdMachineDlg dialog;
    dialog.OnInitDialog();
    CPwdNoteSelectDlg& select = *dialog.m_noteSelect;
    ModalLog picker([&](QDialog& d) {
        dynamic_cast<CPickTemplateDlg&>(d).m_strPath = GetAccountSetPath() + QStringLiteral("/支票/样张.che");
        return int(IDOK);
    });
    select.OnChooseBill();
    select.OnClose();
    // Started just before OK, so the one message counted is the one from storing.
    MessageLog messages;
    dialog.OnOK();
    ASSERT_EQ(messages.Messages().size(), 1);
    // The bill that could not be stored is named on a line of its own.
    EXPECT_EQ(messages.Messages()[0].text, QStringLiteral("选择的票据保存失败!\n样张"));
}

} // namespace
