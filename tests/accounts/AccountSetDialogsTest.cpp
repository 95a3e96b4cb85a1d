// The province picker, the new-account-set dialog and account-set management.

#include "accounts/AccountSetCreation.h"
#include "accounts/CAccountSetManageDlg.h"
#include "accounts/CAccountSetManageModel.h"
#include "accounts/CNewAccountSetDlg.h"
#include "accounts/CProvinceDlg.h"
#include "controls/CExtButton.h"
#include "controls/CExtEdit.h"
#include "core/CAppState.h"

#include "InitDataFixture.h"
#include "Interceptors.h"
#include "TempProgram.h"
#include "platform/Profile.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

const QString kSaveFailed = QStringLiteral("账套保存失败");
const QString kErrorCaption = QStringLiteral("错误");

void ForgetSettingsOf(const QString& set) { OpenRegistry()->remove(QStringLiteral("帐套/") + set); }

// ---- province picker

TEST(ProvincePicker, ListsTheThirtyOneProvincesUnticked)
{
    const QStringList expected = {
        "安徽省", "北京市", "福建省", "甘肃省", "广东省", "广西省", "贵州省", "海南省", "河北省", "河南省", "黑龙江省",
        "湖北省", "湖南省", "吉林省", "江苏省", "江西省", "辽宁省", "内蒙古", "宁夏",   "青海省", "山东省", "山西省",
        "陕西省", "上海市", "四川省", "天津市", "西藏",   "新疆",   "云南省", "浙江省", "重庆市",
    };
    CProvinceDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("请选择您需要哪个省份的支票"));
    EXPECT_EQ(dialog.m_arrProvinces, expected);
    QTreeWidget* list = dialog.List();
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("省份"));
    EXPECT_EQ(list->columnWidth(0), 250);
    ASSERT_EQ(list->topLevelItemCount(), 31);
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(list->topLevelItem(i)->text(0), expected[i]);
    EXPECT_TRUE(dialog.CheckedProvinces().isEmpty());
    dialog.OnSelectAll();
    EXPECT_EQ(dialog.CheckedProvinces(), expected);
    dialog.OnSelectNone();
    EXPECT_TRUE(dialog.CheckedProvinces().isEmpty());
}

TEST(ProvincePicker, CopiesCommonFilesAndTheTickedProvincesOnly)
{
    TempProgram program;
    WriteInitData(program);
    const QString set = program.Home() + "/帐套/甲";
    CProvinceDlg dialog;
    dialog.m_strTargetFolder = set;
    dialog.SetChecked(int(dialog.m_arrProvinces.indexOf(QStringLiteral("北京市"))), true);
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(QFileInfo(set + "/支票/样张.che").isFile());
    EXPECT_TRUE(QFileInfo(set + "/支票/通用.che").isFile());
    EXPECT_TRUE(QFileInfo(set + "/支票/北京市/京.che").isFile());
    EXPECT_TRUE(QFileInfo(set + "/支票/北京市/转账/京转.che").isFile());
    EXPECT_FALSE(QFileInfo::exists(set + "/支票/上海市"));
    // A ticked province the installation lacks leaves an empty folder.
    CProvinceDlg second;
    second.m_strTargetFolder = program.Home() + "/帐套/乙";
    second.SetChecked(int(second.m_arrProvinces.indexOf(QStringLiteral("西藏"))), true);
    second.OnOK();
    EXPECT_TRUE(QFileInfo(program.Home() + "/帐套/乙/支票/通用.che").isFile());
    EXPECT_TRUE(QDir(program.Home() + "/帐套/乙/支票/西藏").isEmpty());
}

TEST(ProvincePicker, EscapeDoesNotCloseIt)
{
    TempProgram program;
    CProvinceDlg dialog;
    dialog.m_strTargetFolder = program.Home() + "/帐套/甲";
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());
    dialog.OnOK();
    EXPECT_FALSE(dialog.isVisible());
}

// ---- new account set

void EnterName(CNewAccountSetDlg& dialog, const QString& name)
{
    dialog.Edits().Edit(AccountSetFieldEdits::Name)->setText(name);
}

TEST(NewAccountSetDialog, CreatesTheSetAroundTheProvincePicker)
{
    TempProgram program;
    WriteInitData(program);
    ForgetSettingsOf(QStringLiteral("新账套"));
    CNewAccountSetDlg dialog;
    EnterName(dialog, QStringLiteral("新账套"));
    dialog.Edits().Edit(AccountSetFieldEdits::Telephone)->setText(QStringLiteral("010-1234"));
    ModalLog modals([&](QDialog& d) {
        auto* picker = qobject_cast<CProvinceDlg*>(&d);
        EXPECT_NE(picker, nullptr);
        if (!picker)
            return int(IDCANCEL);
        // The set's description and folder exist when the picker is shown.
        EXPECT_EQ(picker->m_strTargetFolder, program.Home() + "/帐套/新账套");
        EXPECT_TRUE(QFileInfo(picker->m_strTargetFolder + "/ZTInfo.ini").isFile());
        picker->SetChecked(int(picker->m_arrProvinces.indexOf(QStringLiteral("上海市"))), true);
        picker->OnOK();
        return int(IDOK);
    });
    dialog.OnOK();
    EXPECT_EQ(modals.Dialogs(), QStringList{"CProvinceDlg"});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.AccountSetName(), QStringLiteral("新账套"));
    const QString set = program.Home() + "/帐套/新账套";
    EXPECT_EQ(Profile::GetString(set + "/ZTInfo.ini", "新账套", "Telephone"), QStringLiteral("010-1234"));
    EXPECT_TRUE(QFileInfo(set + "/支票/上海市/沪.che").isFile());
    EXPECT_TRUE(QFileInfo(set + "/记录/查询/q.txt").isFile());
    EXPECT_TRUE(QFileInfo(set + "/客户资料/客户.gdl").isFile());
    EXPECT_TRUE(QFileInfo(set + "/支票簿").isDir());
    EXPECT_EQ(OpenRegistry()->value(QStringLiteral("帐套/新账套/RecentFile")).toString(), set + "/支票/样张.che");
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    ForgetSettingsOf(QStringLiteral("新账套"));
}

TEST(NewAccountSetDialog, RefusedNamesKeepItOpenAndWriteNothing)
{
    TempProgram program;
    program.MakeAccountSet(QStringLiteral("abc"));
    const struct {
        const char* name;
        QString message;
    } rows[] = {
        {"", QStringLiteral("请输入完整信息！")},
        {"ABC", QStringLiteral("账套名称冲突，请重新输入账套名称！")},
        {"../逃逸", AccountSetNameProblem(QStringLiteral("../逃逸"))},
    };
    for (const auto& row : rows) {
        CNewAccountSetDlg dialog;
        EnterName(dialog, QString::fromUtf8(row.name));
        MessageLog log;
        ModalLog modals;
        dialog.OnOK();
        EXPECT_EQ(log.Texts(), QStringList{row.message}) << row.name;
        EXPECT_TRUE(modals.Dialogs().isEmpty()) << row.name;
        EXPECT_NE(dialog.result(), QDialog::Accepted) << row.name;
    }
    EXPECT_FALSE(QFileInfo::exists(program.Home() + "/逃逸"));
    EXPECT_FALSE(QFileInfo::exists(program.Home() + "/帐套/abc/ZTInfo.ini"));
}

TEST(NewAccountSetDialog, FailedDescriptionIsReportedAndCreationStops)
{
    // 帐套 is a file: no set folder can be made, so the description cannot be written.
    TempProgram program;
    program.WriteFile("帐套", "not a folder");
    CNewAccountSetDlg dialog;
    EnterName(dialog, QStringLiteral("甲"));
    MessageLog log;
    ModalLog modals;
    dialog.OnOK();
    ASSERT_EQ(log.Messages().size(), 1);
    EXPECT_EQ(log.Messages()[0].text, kSaveFailed);
    EXPECT_EQ(log.Messages()[0].caption, kErrorCaption);
    EXPECT_EQ(log.Messages()[0].flags, unsigned(MB_OK | MB_ICONWARNING));
    EXPECT_TRUE(modals.Dialogs().isEmpty());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST(NewAccountSetDialog, SetThatCouldNotBeCompletedIsNotReturned)
{
    // A file where the set's 记录 folder belongs: no database can be made there.
    TempProgram program;
    WriteInitData(program);
    ForgetSettingsOf(QStringLiteral("乙"));
    CNewAccountSetDlg dialog;
    EnterName(dialog, QStringLiteral("乙"));
    MessageLog log;
    ModalLog modals([&](QDialog& d) {
        auto* picker = qobject_cast<CProvinceDlg*>(&d);
        if (picker)
            program.WriteFile("帐套/乙/记录", "in the way");
        return int(IDOK);
    });
    dialog.OnOK();
    EXPECT_EQ(modals.Dialogs(), QStringList{"CProvinceDlg"});
    ASSERT_EQ(log.Messages().size(), 1);
    EXPECT_TRUE(log.Messages()[0].text.contains(QStringLiteral("记录"))) << log.Messages()[0].text.toStdString();
    EXPECT_EQ(log.Messages()[0].caption, kErrorCaption);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    EXPECT_TRUE(OpenRegistry()->value(QStringLiteral("帐套/乙/RecentFile")).toString().isEmpty());
}

// ---- management

class Management : public testing::Test {
protected:
    void TearDown() override { AppState().m_strAccountSet.clear(); }

    void MakeDescribedSet(const QString& name, const QString& unit)
    {
        m_program.MakeAccountSet(name);
        CAccountSetFields fields;
        fields.Name = name;
        fields.Unitname = unit;
        ASSERT_TRUE(CAccountSetInfo().WriteInfo(fields));
    }

    TempProgram m_program;
};

TEST_F(Management, OpensSortedWithTheFirstSetShown)
{
    MakeDescribedSet(QStringLiteral("b"), QStringLiteral("B公司"));
    MakeDescribedSet(QStringLiteral("C"), QStringLiteral("C公司"));
    MakeDescribedSet(QStringLiteral("a"), QStringLiteral("A公司"));
    m_program.MakeAccountSet(QStringLiteral("帐套回收站"));
    CAccountSetManageModel model;
    model.Open();
    EXPECT_EQ(model.Names(), (QStringList{"a", "b", "C"}));
    EXPECT_EQ(model.Selection(), 0);
    EXPECT_EQ(model.SelectedName(), "a");
    EXPECT_EQ(model.Fields().Unitname, QStringLiteral("A公司"));
    model.Select(2);
    EXPECT_EQ(model.SelectedName(), "C");
    EXPECT_EQ(model.Fields().Unitname, QStringLiteral("C公司"));
}

TEST_F(Management, WithoutSetsNothingIsShownAndDeleteDoesNothing)
{
    CAccountSetManageModel model;
    model.Open();
    EXPECT_TRUE(model.Names().isEmpty());
    EXPECT_EQ(model.Selection(), -1);
    EXPECT_TRUE(model.Fields().Name.isEmpty());
    MessageLog log;
    EXPECT_FALSE(model.Delete());
    EXPECT_TRUE(log.Messages().isEmpty());
}

TEST_F(Management, DeleteKeepsTheSelectionPlaceAndRefusesTheCurrentSet)
{
    for (const char* name : {"a", "b", "c"})
        MakeDescribedSet(QString::fromUtf8(name), QString());
    AppState().m_strAccountSet = QStringLiteral("B");
    CAccountSetManageModel model;
    model.Open();
    model.Select(1);
    EXPECT_EQ(model.DeleteRefusal(), std::optional<QString>(QStringLiteral("当前账套不能删除！")));
    EXPECT_FALSE(model.Delete());  // no question, no message
    EXPECT_EQ(model.Names().size(), 3);
    EXPECT_TRUE(QFileInfo::exists(m_program.Home() + "/帐套/b"));

    model.Select(2);
    {
        MessageLog log(IDOK);
        EXPECT_TRUE(model.Delete());
    }
    // The last entry went: the new last one is selected and shown.
    EXPECT_EQ(model.Names(), (QStringList{"a", "b"}));
    EXPECT_EQ(model.Selection(), 1);
    EXPECT_EQ(model.SelectedName(), "b");
    EXPECT_EQ(model.Fields().Name, "b");
    EXPECT_TRUE(QFileInfo::exists(m_program.Home() + "/帐套/帐套回收站/c"));

    model.Select(0);
    {
        MessageLog log(IDOK);
        EXPECT_TRUE(model.Delete());
    }
    EXPECT_EQ(model.Names(), QStringList{"b"});
    EXPECT_EQ(model.Selection(), 0);
    EXPECT_EQ(model.SelectedName(), "b");
}

TEST_F(Management, FailedOrDeclinedDeletionKeepsTheEntry)
{
    MakeDescribedSet(QStringLiteral("甲"), QString());
    MakeDescribedSet(QStringLiteral("乙"), QString());
    // A set of that name is already in the recycle folder: the move fails.
    QDir().mkpath(m_program.Home() + "/帐套/帐套回收站/甲");
    CAccountSetManageModel model;
    model.Open();
    const int index = int(model.Names().indexOf(QStringLiteral("甲")));
    model.Select(index);
    {
        MessageLog log(IDOK);
        EXPECT_FALSE(model.Delete());
        EXPECT_EQ(log.Texts().last(), QStringLiteral("移动到回收站失败"));
    }
    {
        MessageLog log(IDCANCEL);
        EXPECT_FALSE(model.Delete());
    }
    EXPECT_EQ(model.Names().size(), 2);
    EXPECT_EQ(model.Selection(), index);
    EXPECT_EQ(model.SelectedName(), QStringLiteral("甲"));
    EXPECT_TRUE(QFileInfo::exists(m_program.Home() + "/帐套/甲"));
}

TEST_F(Management, SaveWritesTheShownNameAndMakesTheFolders)
{
    // A set without any description shows the unknown name, and saving
    // writes under it.
    m_program.MakeAccountSet(QStringLiteral("无描述"));
    CAccountSetManageModel model;
    model.Open();
    ASSERT_EQ(model.Fields().Name, QStringLiteral("未知账套"));
    CAccountSetFields fields = model.Fields();
    fields.Fax = QStringLiteral("123");
    ASSERT_EQ(model.SaveChanges(fields), std::nullopt);
    const QString set = m_program.Home() + "/帐套/未知账套";
    EXPECT_EQ(Profile::GetString(set + "/ZTInfo.ini", "未知账套", "Fax"), QStringLiteral("123"));
    for (const char* folder : {"票据", "支票", "记录", "客户资料", "预打票据", "支票簿"})
        EXPECT_TRUE(QFileInfo(set + '/' + QString::fromUtf8(folder)).isDir()) << folder;
}

TEST_F(Management, SaveRefusesANameThatWouldLeaveTheFolder)
{
    // The shown name comes from the description file.
    m_program.MakeAccountSet(QStringLiteral("甲"));
    ASSERT_TRUE(Profile::WriteString(m_program.Home() + "/帐套/甲/ZTInfo.ini", "甲", "Name", "../../逃逸"));
    CAccountSetManageModel model;
    model.Open();
    ASSERT_EQ(model.Fields().Name, QStringLiteral("../../逃逸"));
    EXPECT_EQ(model.SaveChanges(model.Fields()), AccountSetNameProblem(QStringLiteral("../../逃逸")));
    EXPECT_FALSE(QFileInfo::exists(m_program.Root() + "/逃逸"));
    EXPECT_FALSE(QFileInfo::exists(m_program.Home() + "/逃逸"));
}

TEST_F(Management, SaveFailureIsReported)
{
    MakeDescribedSet(QStringLiteral("甲"), QString());
    CAccountSetManageModel model;
    model.Open();
    CAccountSetManageDlg dialog;
    // A folder where the description file belongs.
    const QString info = m_program.Home() + "/帐套/甲/ZTInfo.ini";
    ASSERT_TRUE(QFile::remove(info));
    ASSERT_TRUE(QDir().mkpath(info));
    EXPECT_EQ(model.SaveChanges(model.Fields()), kSaveFailed);
    // The dialog tells it as an error.
    MessageLog log;
    dialog.SaveButton()->click();
    ASSERT_EQ(log.Messages().size(), 1);
    EXPECT_EQ(log.Messages()[0].text, kSaveFailed);
    EXPECT_EQ(log.Messages()[0].caption, kErrorCaption);
}

TEST_F(Management, NewSetIsSelectedWhereverTheFileSystemListsIt)
{
    for (const char* name : {"甲", "乙", "丙", "丁"})
        MakeDescribedSet(QString::fromUtf8(name), QString());
    // Find a name that the file system does not list last among the sets.
    QString newName;
    for (const char* candidate : {"新一", "新二", "新三", "新四", "新五"}) {
        const QString name = QString::fromUtf8(candidate);
        m_program.MakeAccountSet(name);
        QStringList listing;
        CAccountSetInfo().ListAccountSets(listing);
        QDir(m_program.Home() + "/帐套/" + name).removeRecursively();
        if (listing.last() != name) {
            newName = name;
            break;
        }
    }
    ASSERT_FALSE(newName.isEmpty());
    ForgetSettingsOf(newName);

    CAccountSetManageDlg dialog;
    ModalLog modals([&](QDialog& d) {
        if (auto* create = qobject_cast<CNewAccountSetDlg*>(&d)) {
            create->Edits().Edit(AccountSetFieldEdits::Name)->setText(newName);
            create->OnOK();
        }
        return d.result() == QDialog::Accepted ? int(IDOK) : int(IDCANCEL);
    });
    dialog.OnNew();
    EXPECT_EQ(modals.Dialogs(), (QStringList{"CNewAccountSetDlg", "CProvinceDlg"}));
    QStringList listing;
    CAccountSetInfo().ListAccountSets(listing);
    ASSERT_NE(listing.last(), newName);
    EXPECT_EQ(dialog.Model().SelectedName(), newName);
    ASSERT_NE(dialog.List()->currentItem(), nullptr);
    EXPECT_EQ(dialog.List()->currentItem()->text(), newName);
    EXPECT_EQ(dialog.Edits().Edit(AccountSetFieldEdits::Name)->text(), newName);
    EXPECT_EQ(dialog.List()->count(), 5);
    ForgetSettingsOf(newName);
}

TEST_F(Management, DialogShowsTheSelectedSetsDescription)
{
    MakeDescribedSet(QStringLiteral("a"), QStringLiteral("A公司"));
    MakeDescribedSet(QStringLiteral("b"), QStringLiteral("B公司"));
    CAccountSetManageDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("账套管理"));
    ASSERT_EQ(dialog.List()->count(), 2);
    EXPECT_EQ(dialog.List()->currentRow(), 0);
    EXPECT_TRUE(dialog.Edits().Edit(AccountSetFieldEdits::Name)->isReadOnly());
    EXPECT_EQ(dialog.Edits().Edit(AccountSetFieldEdits::Unitname)->text(), QStringLiteral("A公司"));
    dialog.List()->setCurrentRow(1);
    EXPECT_EQ(dialog.Edits().Edit(AccountSetFieldEdits::Unitname)->text(), QStringLiteral("B公司"));
    dialog.Edits().Edit(AccountSetFieldEdits::Email)->setText(QStringLiteral("b@example.org"));
    dialog.SaveButton()->click();
    EXPECT_EQ(Profile::GetString(m_program.Home() + "/帐套/b/ZTInfo.ini", "b", "Email"), QStringLiteral("b@example.org"));
    {
        MessageLog log(IDOK);
        dialog.DeleteButton()->click();
    }
    EXPECT_EQ(dialog.List()->count(), 1);
    EXPECT_EQ(dialog.List()->currentItem()->text(), "a");
    EXPECT_EQ(dialog.Edits().Edit(AccountSetFieldEdits::Unitname)->text(), QStringLiteral("A公司"));
}

} // namespace
