// The device settings: the model list and the device in use of Vellix.DLL,
// the per-device values of JRMachine.JRM with their protected passwords, and
// the table of templates that use the device.

#include "../records/RecordFixtures.h"
#include "FileBytes.h"
#include "Interceptors.h"
#include "TempProgram.h"
#include "core/StoredSecret.h"
#include "devices/CNotePwdMachineTable.h"
#include "devices/CPwdDeviceCall.h"
#include "devices/CPwdMachineTypes.h"
#include "devices/CQvPwdDevice.h"
#include "devices/DeviceSettings.h"
#include "platform/Profile.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// The keys count from 1, so models[0] is stored as Mach1Type and Mach1Text. The function returns
// void because ASSERT_TRUE needs that; a failed write leaves this helper but not the test that
// called it.
void WriteModels(const QList<std::pair<QString, QString>>& models)
{
    const QString file = PwdSettingsPath();
    ASSERT_TRUE(Profile::WriteInt(file, kPwdMachineSection, QStringLiteral("MachCount"), int(models.size())));
    for (int i = 0; i < models.size(); ++i) {
        ASSERT_TRUE(Profile::WriteString(file, kPwdMachineSection, QStringLiteral("Mach%1Type").arg(i + 1), models[i].first));
        ASSERT_TRUE(Profile::WriteString(file, kPwdMachineSection, QStringLiteral("Mach%1Text").arg(i + 1), models[i].second));
    }
}

// Gives the stored text as it stands, without the decoding that ReadDevicePassword does, so a test
// can tell a protected value from a plain one.
QString RawValue(const QString& section, const QString& key)
{
    return Profile::GetString(DeviceSettingsPath(), section, key);
}

TEST(PwdMachineTypes, TheTypeInUseIsOneOfTheFourCodesAndIsFoundAmongTheModels)
{
    TempProgram program;
    WriteModels({{"JR", "金融密码器"}, {"ZSX", "中顺信"}, {"QV", "QV密码器"}});
    CPwdMachineTypes types;
    // With no type stored the answer is "NO" and model 0. Zero means that no device was chosen,
    // while -1 is kept for a type that is not found or a list that cannot be loaded.
    EXPECT_EQ(types.GetCurrType(), "NO");
    EXPECT_EQ(types.GetCurrMachine(), 0);

    EXPECT_EQ(types.SetCurrType("XY"), -1);
    // A refused type must leave the file untouched, not even an empty key.
    EXPECT_FALSE(Profile::HasKey(PwdSettingsPath(), kPwdMachineSection, "CurrType"));
    // Lower case passes the check and is stored as given.
    EXPECT_EQ(types.SetCurrType("qv"), 0);
    EXPECT_EQ(Profile::GetString(PwdSettingsPath(), kPwdMachineSection, "CurrType"), "qv");
    // The stored "qv" still matches "QV", the third model, and model numbers count from 1.
    EXPECT_EQ(types.GetCurrMachine(), 3);

    // Writing straight to the file goes around the check in SetCurrType. GetCurrType has to check
    // the value again when it reads it.
    ASSERT_TRUE(Profile::WriteString(PwdSettingsPath(), kPwdMachineSection, "CurrType", "ABC"));
    EXPECT_EQ(types.GetCurrType(), "NO");

    EXPECT_EQ(types.FindMachine("jr"), 1);
    EXPECT_EQ(types.FindMachine("zsx"), 2);
    EXPECT_EQ(types.FindMachine("NO"), 0);
    EXPECT_EQ(types.FindMachine("XY"), -1);
    EXPECT_EQ(types.GetMachineType(0), "NO");
    EXPECT_EQ(types.GetMachineType(2), "ZSX");
    // A number past the end of the list gives "NO", the same answer as model 0, so callers cannot
    // tell the two apart by the type.
    EXPECT_EQ(types.GetMachineType(9), "NO");
}

TEST(PwdMachineTypes, AModelSpelledInLowerCaseInTheFileIsNeverFound)
{
    TempProgram program;
    WriteModels({{"jr", "金融密码器"}});
    CPwdMachineTypes types;
    QList<PwdMachineEntry> list;
    EXPECT_EQ(types.LoadMachineList(list), 0);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].type, "jr");
    // The case of the searched type is ignored, but the file's spelling is compared as it stands.
    // Loading accepts "jr" and keeps it in lower case, so not even "JR" finds it.
    EXPECT_EQ(types.FindMachine("JR"), -1);
}

TEST(PwdMachineTypes, ConfigurationErrorsAreShownAndLeaveNoDeviceInUse)
{
    // The first model is good in both rows and the second one is broken, to show that one bad
    // entry spoils the whole list.
    const struct {
        const char* name;
        QList<std::pair<QString, QString>> models;
        QString message;
    } rows[] = {
        {"unknown type", {{"JR", "金融"}, {"XX", "别的"}}, QStringLiteral("密码器类型配置出错。")},
        {"empty text", {{"JR", "金融"}, {"QV", ""}}, QStringLiteral("密码器名称配置出错。")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempProgram program;
        WriteModels(row.models);
        CPwdMachineTypes types;
        // The type in use is the intact first model, yet GetCurrMachine below gives -1, since the
        // number is not worked out from a partly valid list.
        ASSERT_EQ(types.SetCurrType("JR"), 0);
        MessageLog messages;
        QList<PwdMachineEntry> list;
        EXPECT_EQ(types.LoadMachineList(list), -1);
        EXPECT_EQ(types.GetCurrMachine(), -1);
        // Two messages for two calls: LoadMachineList reports the error, and so does
        // GetCurrMachine.
        ASSERT_EQ(messages.Messages().size(), 2);
        EXPECT_EQ(messages.Messages()[0].text, row.message);
        EXPECT_EQ(messages.Messages()[0].caption, QStringLiteral("提示"));
    }
}

TEST(PwdMachineTypes, TheZeroAmountSwitchRoundTrips)
{
    TempProgram program;
    CPwdMachineTypes types;
    EXPECT_FALSE(types.GetZeroAmountPwd());
    ASSERT_TRUE(types.SetZeroAmountPwd(1));
    EXPECT_EQ(RawValue(kZeroAmountSection, kZeroAmountKey), "1");
    EXPECT_TRUE(types.GetZeroAmountPwd());
    // A value other than 0 or 1 is not refused: 5 is stored as "0" and the call still succeeds.
    ASSERT_TRUE(types.SetZeroAmountPwd(5));
    EXPECT_EQ(RawValue(kZeroAmountSection, kZeroAmountKey), "0");
    EXPECT_FALSE(types.GetZeroAmountPwd());
}

TEST(DevicePasswords, AreStoredProtectedAndNeverInTheFile)
{
    TempProgram program;
    CQvPwdDevice qv;
    ASSERT_EQ(qv.SaveAccount("11112222", "135790", 3), 0);
    // The search goes over the raw bytes of the file, so the password would be found under any key
    // or section. The account number is not protected and stays readable.
    const QByteArray bytes = Bytes(DeviceSettingsPath());
    EXPECT_TRUE(bytes.contains("11112222"));
    EXPECT_FALSE(bytes.contains("135790"));
    EXPECT_TRUE(IsProtectedSecret(RawValue(kQvSection, "Account3Pwd")));
    qv.LoadAccount(3);
    EXPECT_EQ(qv.m_strAccount, "11112222");
    EXPECT_EQ(qv.m_strPassword, "135790");
}

TEST(DevicePasswords, ALegacyPlainValueIsReadAndThenRewrittenProtected)
{
    TempProgram program;
    ASSERT_TRUE(Profile::WriteString(DeviceSettingsPath(), kQvSection, "Account1", "12345"));
    // Plain passwords are planted directly, past the methods that would protect them on saving.
    ASSERT_TRUE(Profile::WriteString(DeviceSettingsPath(), kQvSection, "Account1Pwd", " 246810 "));
    ASSERT_TRUE(Profile::WriteString(DeviceSettingsPath(), kJrSection, "SignatoryPwd", "111111"));
    CQvPwdDevice qv;
    // Blanks trimmed; the account matched as 32 characters padded with '0'.
    EXPECT_EQ(qv.FindAccountPwd("0012345"), "246810");
    EXPECT_EQ(qv.FindAccountPwd("12346"), "");
    EXPECT_EQ(ReadDevicePassword(kJrSection, "SignatoryPwd"), "111111");
    // Nothing was saved in this test; the reads above did the rewriting. These checks therefore
    // have to follow them.
    EXPECT_TRUE(IsProtectedSecret(RawValue(kQvSection, "Account1Pwd")));
    EXPECT_TRUE(IsProtectedSecret(RawValue(kJrSection, "SignatoryPwd")));
    EXPECT_FALSE(Bytes(DeviceSettingsPath()).contains("246810"));
    EXPECT_FALSE(Bytes(DeviceSettingsPath()).contains("111111"));
    // Read again from the protected form.
    EXPECT_EQ(qv.FindAccountPwd("12345"), "246810");
}

TEST(DevicePasswords, AProtectedValueOfAnotherKeyReadsAsEmpty)
{
    TempProgram program;
    ASSERT_TRUE(WriteDevicePassword(kJrSection, "AssessorPwd", "222222"));
    // The value was protected with the key in this file. Once it is gone, the next ProtectSecret
    // call makes a different key, and the old value must then read as empty, not as its protected
    // text.
    ASSERT_TRUE(QFile::remove(StoredSecretKeyPath()));
    ASSERT_TRUE(ProtectSecret("x"));  // a new key
    EXPECT_EQ(ReadDevicePassword(kJrSection, "AssessorPwd"), "");
}

TEST(DeviceSettings, PortsDefaultToOneAndRoundTrip)
{
    TempProgram program;
    CPwdDeviceCall zsx;
    CQvPwdDevice qv;
    EXPECT_EQ(zsx.m_nComPort, 1);
    EXPECT_EQ(qv.m_nComPort, 1);
    // Two different numbers, so that a port saved in the other device's place would show.
    zsx.m_nComPort = 4;
    qv.m_nComPort = 7;
    ASSERT_EQ(zsx.SaveComPort(), 0);
    ASSERT_EQ(qv.SaveComPort(), 0);
    // New objects are used because the constructor loads the saved port; the old ones would only
    // repeat the value just assigned.
    EXPECT_EQ(CPwdDeviceCall().m_nComPort, 4);
    EXPECT_EQ(CQvPwdDevice().m_nComPort, 7);
    EXPECT_EQ(RawValue(kZsxSection, kComNumKey), "4");
}

TEST(NotePwdMachineTable, TheUseStatusIsFoundByTheExactName)
{
    RecordDatabase db;
    CNotePwdMachineTable table;
    ASSERT_EQ(table.SetUsed(QStringLiteral("转账支票")), 0);
    // "1" is used, "0" is not used, and an empty string means no decision is stored for that name.
    EXPECT_EQ(table.GetUseStatus(QStringLiteral("转账支票")), "1");
    // A template whose name the other one merely ends with is not decided yet.
    EXPECT_EQ(table.GetUseStatus(QStringLiteral("支票")), "");
    // Names are values, never SQL.
    EXPECT_EQ(table.GetUseStatus(QStringLiteral("x' OR '1'='1")), "");
    // This name has no row yet, so SetUnused adds one with "0". The longer name must keep its "1".
    ASSERT_EQ(table.SetUnused(QStringLiteral("支票")), 0);
    EXPECT_EQ(table.GetUseStatus(QStringLiteral("支票")), "0");
    EXPECT_EQ(table.GetUseStatus(QStringLiteral("转账支票")), "1");
}

TEST(NotePwdMachineTable, SettingTwiceKeepsOneRowAndTheSelectionIsSaved)
{
    RecordDatabase db;
    CNotePwdMachineTable table;
    ASSERT_EQ(table.SetUsed(QStringLiteral("样张")), 0);
    ASSERT_EQ(table.SetUsed(QStringLiteral("样张")), 0);
    // The column holds one entry, so the second SetUsed updated the row and did not add another.
    EXPECT_EQ(RecordDatabase::Column("SELECT UseStatus FROM SetNotePwdMachine WHERE NoteID = ?", {QStringLiteral("样张")}),
              QStringList{"1"});
    // The first list is switched off and the second on. Names are trimmed, null and blank ones are
    // passed over, and the result holds the names that failed, here none.
    EXPECT_TRUE(table.SaveSelection({QStringLiteral(" 样张 "), QString()}, {QStringLiteral("汇票"), QStringLiteral("  ")}).isEmpty());
    EXPECT_EQ(table.GetUseStatus(QStringLiteral("样张")), "0");
    EXPECT_EQ(table.GetUsedNotes(), QStringList{QStringLiteral("汇票")});
    // AppendUsedNotes adds to the end and keeps what the caller already had in the list.
    QStringList names{QStringLiteral("先有")};
    table.AppendUsedNotes(names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("先有"), QStringLiteral("汇票")}));
}

TEST(NotePwdMachineTable, AFailedStoreKeepsItsTextAndNamesTheTemplate)
{
    RecordDatabase db;
    // Without its table each store fails.
    ASSERT_EQ(theDatabase.Execute("DROP TABLE SetNotePwdMachine"), 0);
    CNotePwdMachineTable table;
    EXPECT_EQ(table.SetUsed(QStringLiteral("样张")), -1);
    EXPECT_EQ(table.GetLastError(), QStringLiteral("选择的票据保存失败!"));
    // The first failure does not stop the run: both names are tried and both come back, the
    // switched-off one first.
    EXPECT_EQ(table.SaveSelection({QStringLiteral("甲")}, {QStringLiteral("乙")}),
              (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
}

} // namespace
