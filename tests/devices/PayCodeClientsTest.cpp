// The payment code clients against a simulated device on a pseudo-terminal:
// QV through the device library, ZSX through the stand-in kit, JR through the
// built-in driver. Each library is loaded from the test's program folder.

#include "DeviceSimulator.h"
#include "Interceptors.h"
#include "TempProgram.h"
#include "core/Paths.h"
#include "devices/CJrPwdDevice.h"
#include "devices/CPwdDeviceCall.h"
#include "devices/CQvPwdDevice.h"
#include "devices/DeviceSettings.h"
#include "devices/PayCodeRecords.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kAccount = QStringLiteral("6222021001");
const QString kNumber = QStringLiteral("567");
const QDate kDate(2026, 5, 8);
constexpr double kAmount = 10.0;
constexpr int kType = 2;
constexpr int kPort = 3;

// The code the device gives for these inputs, from the layout worked out by hand.
QByteArray ExpectedCode()
{
    return DeviceSimulator::PayCodeFor(DeviceSimulator::PayCodePayload(
        QByteArray(22, '0') + kAccount.toLatin1(), '2', "20260508", "00000567", "0000000000001000"));
}

class PayCodeClients : public ::testing::Test {
protected:
    void Attach(DeviceSimulator::Kind kind)
    {
        device = std::make_unique<DeviceSimulator>(kind);
        if (!device->IsOpen())
            GTEST_SKIP() << "no pseudo-terminal can be opened here";
        qputenv("VELLIX_COM3", device->PortName().toLocal8Bit());
    }
    void TearDown() override { qunsetenv("VELLIX_COM3"); }
    static void Install(const char* library, const QString& path) { ASSERT_TRUE(QFile::copy(QString::fromUtf8(library), path)); }
    QList<char> Commands() const
    {
        QList<char> commands;
        for (const DeviceSimulator::Request& r : device->Requests())
            commands << r.Command();
        return commands;
    }

    TempProgram program;
    std::unique_ptr<DeviceSimulator> device;
};

TEST_F(PayCodeClients, QvComputesThroughTheDeviceLibrary)
{
    Attach(DeviceSimulator::Kind::Zentap);
    if (IsSkipped())
        return;
    Install(ZENTAP_LIBRARY, GetAppFolder() + "/libZentap.so");
    device->AddAccount(QByteArray(22, '0') + kAccount.toLatin1(), "135790");
    CQvPwdDevice settings;
    settings.m_nComPort = kPort;
    ASSERT_EQ(settings.SaveComPort(), 0);
    ASSERT_EQ(settings.SaveAccount(kAccount, "135790", 4), 0);

    CQvPwdDevice qv;
    EXPECT_EQ(qv.CalcPayCode(kAccount, kDate, kNumber, kAmount, kType), QString::fromLatin1(ExpectedCode()));
    EXPECT_EQ(qv.GetErrorText(), QString());
    ASSERT_EQ(Commands(), (QList<char>{'Q', '8'}));
    EXPECT_EQ(device->Requests()[0].Payload(), QByteArray::fromHex(QvPasswordCheck(kAccount, "135790").toLatin1()));

    // A wrong password: the device says so and no code is asked for.
    ASSERT_EQ(settings.SaveAccount(kAccount, "000000", 4), 0);
    EXPECT_EQ(qv.CalcPayCode(kAccount, kDate, kNumber, kAmount, kType), QString());
    EXPECT_EQ(qv.GetErrorText(), QStringLiteral("帐号口令错误(已用)"));
    EXPECT_EQ(Commands().size(), 3);
}

TEST_F(PayCodeClients, QvRefusesAnAccountWithoutAStoredPasswordBeforeAnyCommand)
{
    Attach(DeviceSimulator::Kind::Zentap);
    if (IsSkipped())
        return;
    Install(ZENTAP_LIBRARY, GetAppFolder() + "/libZentap.so");
    CQvPwdDevice settings;
    settings.m_nComPort = kPort;
    ASSERT_EQ(settings.SaveComPort(), 0);
    ASSERT_EQ(settings.SaveAccount(kAccount, "   ", 1), 0);
    CQvPwdDevice qv;
    EXPECT_EQ(qv.CalcPayCode(kAccount, kDate, kNumber, kAmount, kType), QString());
    EXPECT_TRUE(qv.GetErrorText().startsWith(QStringLiteral("1.此账号在账号信息中还未设置")));
    EXPECT_FALSE(device->WaitForRequests(1, 300));
}

TEST_F(PayCodeClients, ZsxComputesThroughTheKit)
{
    Attach(DeviceSimulator::Kind::Zentap);
    if (IsSkipped())
        return;
    Install(ZFMMONLINE_LIBRARY, CPwdDeviceCall::LibraryPath());
    CPwdDeviceCall settings;
    settings.m_nComPort = kPort;
    ASSERT_EQ(settings.SaveComPort(), 0);

    CPwdDeviceCall zsx;
    EXPECT_EQ(zsx.CalcPayCode(kAccount, kDate, kNumber, kAmount, kType), QString::fromLatin1(ExpectedCode()))
        << zsx.GetErrorText().toStdString();
    ASSERT_EQ(Commands(), (QList<char>{'1', '8'}));
    // The kit got the date, the type, the number and the amount in 15 digits as the device needs them.
    EXPECT_EQ(device->Requests()[1].Payload(),
              DeviceSimulator::PayCodePayload(QByteArray(22, '0') + kAccount.toLatin1(), '2', "20260508", "00000567",
                                              "0000000000001000"));
    // The kit's own message of a device status.
    device->ScriptStatus(0x5A, 2);
    EXPECT_EQ(zsx.CalcPayCode(kAccount, kDate, kNumber, kAmount, kType), QString());
    EXPECT_EQ(zsx.GetErrorText(), QStringLiteral("密码器返回错误(5A)"));
}

TEST_F(PayCodeClients, WithoutTheLibraryOrOneOfItsExportsTheClientsStopWithTheLibraryMessages)
{
    // Looked for by full path only, never through the loader's search.
    EXPECT_TRUE(QDir::isAbsolutePath(CPwdDeviceCall::LibraryPath()));
    EXPECT_TRUE(QDir::isAbsolutePath(CQvPwdDevice::LibraryPath()));
    CQvPwdDevice qv;
    EXPECT_EQ(qv.CalcPayCode(kAccount, kDate, kNumber, kAmount, kType), QString());
    EXPECT_EQ(qv.GetErrorText(), QStringLiteral("加载动态链接库失败"));

    CPwdDeviceCall zsx;
    EXPECT_FALSE(QFile::exists(CPwdDeviceCall::LibraryPath()));
    EXPECT_EQ(zsx.CalcPayCode(kAccount, kDate, kNumber, kAmount, kType), QString());
    EXPECT_EQ(zsx.GetErrorText(), QStringLiteral("加载动态链接库失败"));

    Install(ZFMMONLINE_FIXTURE_NO_ERRMSG, CPwdDeviceCall::LibraryPath());
    EXPECT_EQ(zsx.CalcPayCode(kAccount, kDate, kNumber, kAmount, kType), QString());
    EXPECT_EQ(zsx.GetErrorText(), QStringLiteral("调用动态链接库函数GetErrMsg失败"));
    // Unloaded again: the file can be replaced by a whole kit at once.
    ASSERT_TRUE(QFile::remove(CPwdDeviceCall::LibraryPath()));
    Install(ZFMMONLINE_LIBRARY, CPwdDeviceCall::LibraryPath());
    // The limits come before the kit is touched: 16 digits are one too many here.
    EXPECT_EQ(zsx.CalcPayCode(kAccount, kDate, kNumber, 12345678901234.0, kType), QString());
    EXPECT_EQ(zsx.GetErrorText(),
              QStringLiteral("密码器最多支持15位数的金额，当前的金额已经超过了15位。1234567890123400"));
}

TEST_F(PayCodeClients, JrComputesThroughTheBuiltInDriver)
{
    Attach(DeviceSimulator::Kind::Driver);
    if (IsSkipped())
        return;
    CJrPwdDevice settings;
    settings.m_nComPort = kPort;
    settings.m_signatory = {3, "123456"};
    // An accreditor that takes no part is neither checked nor sent.
    settings.m_accreditor = {2, "87654321"};
    ASSERT_TRUE(settings.SaveSettings());

    CJrPwdDevice jr;
    EXPECT_EQ(jr.CalcPayCode(kAccount, kDate, kNumber, kAmount, kType), QString::fromLatin1(ExpectedCode()));
    ASSERT_EQ(Commands(), (QList<char>{'1', 'd', '8'}));
    EXPECT_EQ(device->Requests()[1].Payload(),
              QByteArray::fromHex("02123456ff" "ffffffffff" "ffffffffff"));
    EXPECT_EQ(device->Requests()[2].Payload(),
              DeviceSimulator::PayCodePayload(QByteArray(22, '0') + kAccount.toLatin1(), '2', "20260508", "00000567",
                                              "0000000000001000"));

    // A device status after the operator check: its message and an empty advice.
    device->Script({{}, {DeviceSimulator::Fault::Status, 0x5A}});
    EXPECT_EQ(jr.CalcPayCode(kAccount, kDate, kNumber, kAmount, kType), QString());
    EXPECT_EQ(jr.GetErrorText(), QStringLiteral("授权口令错误\n"));
}

TEST(JrClient, RefusesOperatorsBeyondTheDeviceLimitsInOrder)
{
    TempProgram program;
    const struct {
        const char* name;
        JrOperator signatory, assessor, accreditor;
        bool assessorTakesPart, accreditorTakesPart;
        QString message;
    } rows[] = {
        {"short signatory", {1, "12345"}, {1, ""}, {1, ""}, false, false,
         QStringLiteral("签发人密码固定为6位，而当前并不是6位。")},
        {"short assessor", {1, "123456"}, {1, "1"}, {1, ""}, true, false,
         QStringLiteral("审核人密码固定为6位，而当前并不是6位。")},
        {"7-digit accreditor", {1, "123456"}, {1, ""}, {1, "1234567"}, false, true,
         QStringLiteral("授权人密码固定为6位授权人口令或者8位授权卡口令。")},
        {"signatory 17", {17, "123456"}, {1, ""}, {1, ""}, false, false, QStringLiteral("签发人编号错误：17")},
        {"assessor 0 not taking part", {1, "123456"}, {0, ""}, {1, ""}, false, false,
         QStringLiteral("审核人编号错误：0")},
        {"accreditor 20", {1, "123456"}, {1, ""}, {20, ""}, false, false, QStringLiteral("授权人编号错误：20")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CJrPwdDevice jr;
        jr.m_signatory = row.signatory;
        jr.m_assessor = row.assessor;
        jr.m_accreditor = row.accreditor;
        jr.m_bIsAssessor = row.assessorTakesPart;
        jr.m_bIsAccredit = row.accreditorTakesPart;
        // Port 0 names no device: a refusal must come before the port is touched.
        jr.m_nComPort = 0;
        EXPECT_EQ(jr.CalcPayCode(kAccount, kDate, kNumber, kAmount, kType), QString());
        EXPECT_EQ(jr.GetErrorText(), row.message);
    }
}

} // namespace
