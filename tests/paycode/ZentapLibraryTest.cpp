// The built library as the main program uses it: loaded by file name, its
// thirteen exports looked up, a fresh state with each load, and the real
// byte time-outs against a silent device.
#include "paycode/Zentap.h"

#include "DeviceSimulator.h"

#include <QElapsedTimer>
#include <QLibrary>
#include <QStringDecoder>

#include <gtest/gtest.h>

namespace {

// Gives a test its own simulated device and a library not yet loaded; the test calls Load itself,
// so the port name is already in the environment when the library starts.
class ZentapLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        // After a skip here the test body does not run but TearDown does, and its isLoaded check
        // then leaves the library alone.
        if (!sim.IsOpen())
            GTEST_SKIP() << "no pseudo-terminals here: /dev/pts is not mounted";
        qputenv("VELLIX_COM3", sim.PortName().toLocal8Bit());
    }
    void TearDown() override
    {
        // The port is closed while the library's code is still mapped; after unload the resolved
        // address would be stale.
        if (library.isLoaded()) {
            if (auto close = ZentapVoidFn(library.resolve("CloseComPort")))
                close();
            library.unload();
        }
        qunsetenv("VELLIX_COM3");
    }
    bool Load()
    {
        library.setFileName(QStringLiteral(ZENTAP_LIBRARY));
        return library.load();
    }
    template <typename Fn>
    Fn Resolve(const char* name)
    {
        return reinterpret_cast<Fn>(library.resolve(name));
    }
    QString Message()
    {
        char text[ZENTAP_MESSAGE_SIZE] = {};
        Resolve<ZentapAnswerFn>("GetErrorMessage")(text);
        // The text arrives as zero-terminated GB18030 bytes; decoding them lets the tests compare
        // with Unicode literals.
        return QStringDecoder("GB18030").decode(QByteArray(text));
    }

    DeviceSimulator sim;
    QLibrary library;
};

} // namespace

TEST_F(ZentapLibrary, ExportsThePaymentCodeRoad)
{
    ASSERT_TRUE(Load()) << qPrintable(library.errorString());
    for (const char* name : {"SetComPort", "ReadIDSN", "GenKeyNSK", "DownAK", "DeleteAccu", "AddSIG", "UnlockMach",
                             "LaunchMach", "OnLineCalPayCode", "VerifyPasswordOnline", "EndCommunication",
                             "CloseComPort", "GetErrorMessage"})
        EXPECT_NE(library.resolve(name), nullptr) << name;

    // The main program's order: open, password check, payment code, close.
    const QByteArray account = QByteArray(28, '0') + "6225";
    // The account is 28 zeros and 6225, 32 digits in all; with the six-digit password the check
    // below sends 38 characters.
    sim.AddAccount(account, "135790");
    ASSERT_EQ(Resolve<ZentapSetComPortFn>("SetComPort")(3, 9600, 0, 8, 1), 1);
    EXPECT_EQ(Resolve<ZentapInFn>("VerifyPasswordOnline")(QByteArray(account + "135790").constData()), 1);
    // Laid end to end the fields make 30 + 32 + 2 + 8 + 8 + 10 + 6 = 96 characters. The expected
    // payload takes "31" as the character '1', whose code is hexadecimal 31.
    const QByteArray request = QByteArray(30, '0') + account + "31" + "20261217" + "00001234" + QByteArray(10, '0') +
                               "123456";
    char answer[ZENTAP_ANSWER_TEXT_SIZE] = {};
    EXPECT_EQ(Resolve<ZentapInAnswerFn>("OnLineCalPayCode")(request.constData(), answer), 1);
    EXPECT_EQ(QByteArray(answer), DeviceSimulator::PayCodeFor(DeviceSimulator::PayCodePayload(
                                      account, '1', "20261217", "00001234", QByteArray(10, '0') + "123456")));
    EXPECT_EQ(Resolve<ZentapVoidFn>("CloseComPort")(), 1);
    EXPECT_EQ(Message(), QStringLiteral("命令执行成功"));
}

TEST_F(ZentapLibrary, EachLoadStartsAfresh)
{
    ASSERT_TRUE(Load());
    qputenv("VELLIX_COM3", "/nonexistent/com3");
    EXPECT_EQ(Resolve<ZentapSetComPortFn>("SetComPort")(3, 9600, 0, 8, 1), 0);
    qputenv("VELLIX_COM3", sim.PortName().toLocal8Bit());
    // The variable names the working port again, yet this open is expected to fail too: one failed
    // open holds until the library is unloaded.
    EXPECT_EQ(Resolve<ZentapSetComPortFn>("SetComPort")(3, 9600, 0, 8, 1), 0);
    EXPECT_EQ(Resolve<ZentapInFn>("VerifyPasswordOnline")(QByteArray(38, '0').constData()), 0);
    EXPECT_EQ(Message(), QStringLiteral("串口未连接"));
    // The unload must succeed, or the next Load would meet the old copy with its remembered
    // failure.
    ASSERT_TRUE(library.unload());

    // Loaded again: the failed open and the status are forgotten.
    ASSERT_TRUE(Load());
    EXPECT_EQ(Message(), QStringLiteral("命令执行成功"));
    EXPECT_EQ(Resolve<ZentapSetComPortFn>("SetComPort")(3, 9600, 0, 8, 1), 1);
    EXPECT_EQ(Resolve<ZentapVoidFn>("EndCommunication")(), 1);
    ASSERT_TRUE(sim.WaitForRequests(1));
    EXPECT_EQ(sim.Requests().constFirst().Sequence(), 0);
}

TEST_F(ZentapLibrary, SilentDeviceTimesOutAfterThirtyByteWaits)
{
    ASSERT_TRUE(Load());
    ASSERT_EQ(Resolve<ZentapSetComPortFn>("SetComPort")(3, 9600, 0, 8, 1), 1);
    // The silence covers one request, which is why the second EndCommunication below is answered.
    sim.ScriptFault(DeviceSimulator::Fault::Silence);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(Resolve<ZentapVoidFn>("EndCommunication")(), 0);
    // 30 waits of 500 ms for the STX.
    EXPECT_GE(timer.elapsed(), 30 * 500 - 100);
    EXPECT_EQ(Message(), QStringLiteral("串口接收超时"));
    // A device that answers again is heard at once.
    EXPECT_EQ(Resolve<ZentapVoidFn>("EndCommunication")(), 1);
}
