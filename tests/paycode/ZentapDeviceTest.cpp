// The library's commands against a simulated device on a real
// pseudo-terminal: line settings, sequence bytes, request payloads, answers,
// reply faults and their statuses, and the texts of every status.
#include "paycode/Zentap.h"
#include "paycode/ZentapDevice.h"

#include "DeviceSimulator.h"

#include <QByteArray>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <functional>

using namespace zentap;
using Fault = DeviceSimulator::Fault;

namespace {

QString Decode(const QByteArray& gb)
{
    QStringDecoder decoder("GB18030");
    return decoder.decode(gb);
}

QString Message(const ZentapDevice& device)
{
    char text[ZENTAP_MESSAGE_SIZE] = {};
    device.GetErrorMessage(text);
    return Decode(QByteArray(text));
}

class ZentapOnPty : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!sim.IsOpen())
            GTEST_SKIP() << "no pseudo-terminals here: /dev/pts is not mounted";
        qputenv("VELLIX_COM1", sim.PortName().toLocal8Bit());
    }
    void TearDown() override
    {
        device.CloseComPort();
        qunsetenv("VELLIX_COM1");
        qunsetenv("VELLIX_COM2");
    }
    bool Open() { return device.SetComPort(1, 9600, 0, 8, 1) == 1; }

    DeviceSimulator sim;
    // Short byte waits, so that a silent device costs 30 x 100 ms.
    ZentapDevice device{100};
};

} // namespace

TEST(ZentapLine, ParityAndStopBitsFromTheArguments)
{
    const std::pair<int, QSerialPort::Parity> parities[] = {
        {0, QSerialPort::NoParity}, {1, QSerialPort::EvenParity}, {2, QSerialPort::OddParity},
        {3, QSerialPort::NoParity}, {-1, QSerialPort::NoParity}};
    for (const auto& [argument, parity] : parities)
        EXPECT_EQ(ZentapParity(argument), parity) << argument;
    const std::pair<int, QSerialPort::StopBits> stops[] = {
        {1, QSerialPort::OneStop}, {2, QSerialPort::TwoStop}, {0, QSerialPort::OneAndHalfStop},
        {3, QSerialPort::OneAndHalfStop}};
    for (const auto& [argument, stop] : stops)
        EXPECT_EQ(ZentapStopBits(argument), stop) << argument;
}

// A pseudo-terminal takes only 8 data bits without parity (Qt then refuses
// the setting); its speed and stop bits show what the port was set to.
TEST_F(ZentapOnPty, LineSettingsOnThePort)
{
    struct Row {
        const char* what;
        int port, baud, parity, byteSize, stopBits;
        int expectedBaud, expectedStopBits;
    };
    const Row rows[] = {
        {"port 7 opens COM1", 7, 9600, 0, 8, 1, 9600, 1},
        {"two stop bits", 1, 4800, 0, 8, 2, 4800, 2},
        {"port 0 opens COM1", 0, 19200, 0, 8, 1, 19200, 1},
        // One and a half stop bits do not exist on this system's serial lines: one is set.
        {"parity 3 and stop bits 0", 1, 9600, 3, 8, 0, 9600, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_EQ(device.SetComPort(row.port, row.baud, row.parity, row.byteSize, row.stopBits), 1);
        const auto settings = sim.Settings();
        EXPECT_EQ(settings.baudRate, row.expectedBaud);
        EXPECT_EQ(settings.stopBits, row.expectedStopBits);
        EXPECT_EQ(device.CloseComPort(), 1);
    }

    // Ports 2 to 4 are their own.
    qputenv("VELLIX_COM1", "/nonexistent/com1");
    qputenv("VELLIX_COM2", sim.PortName().toLocal8Bit());
    EXPECT_EQ(device.SetComPort(2, 9600, 0, 8, 1), 1);
}

TEST_F(ZentapOnPty, SecondSetComPortKeepsTheFirstSettings)
{
    ASSERT_EQ(device.SetComPort(1, 9600, 0, 8, 2), 1);
    EXPECT_EQ(device.SetComPort(1, 4800, 0, 8, 1), 1);
    const auto settings = sim.Settings();
    EXPECT_EQ(settings.baudRate, 9600);
    EXPECT_EQ(settings.stopBits, 2);
}

TEST_F(ZentapOnPty, FailedOpenIsNotTriedAgain)
{
    EXPECT_EQ(device.CloseComPort(), 1);  // nothing open
    qputenv("VELLIX_COM1", "/nonexistent/com1");
    EXPECT_EQ(device.SetComPort(1, 9600, 0, 8, 1), 0);
    qputenv("VELLIX_COM1", sim.PortName().toLocal8Bit());
    EXPECT_EQ(device.SetComPort(1, 9600, 0, 8, 1), 0);
    EXPECT_EQ(device.CloseComPort(), 1);
    // A setting the port refuses is not an open that failed.
    ZentapDevice other(20);
    EXPECT_EQ(other.SetComPort(1, 9600, 0, 9, 1), 0);
    EXPECT_EQ(other.SetComPort(1, 9600, 0, 8, 1), 1);
    other.CloseComPort();
}

TEST_F(ZentapOnPty, SequenceStartsAtZeroWithEachOpen)
{
    ASSERT_TRUE(Open());
    char answer[ZENTAP_ANSWER_TEXT_SIZE];
    EXPECT_EQ(device.EndCommunication(), 1);
    EXPECT_EQ(device.ReadIDSN(answer), 1);
    EXPECT_EQ(device.EndCommunication(), 1);
    device.CloseComPort();
    ASSERT_TRUE(Open());
    EXPECT_EQ(device.EndCommunication(), 1);

    const auto requests = sim.Requests();
    ASSERT_EQ(requests.size(), 4);
    EXPECT_EQ(requests[0].Sequence(), 0);
    EXPECT_EQ(requests[1].Sequence(), 1);
    EXPECT_EQ(requests[2].Sequence(), 2);
    EXPECT_EQ(requests[3].Sequence(), 0);
    // 'T' with sequence 0: checksum 3 * 0x54 = 0xFC.
    EXPECT_EQ(requests[0].wire, "\x02" "0054000000FC" "\x03");
    // '1' with sequence 1: 4 * 0x01 + 3 * 0x31 = 0x97.
    EXPECT_EQ(requests[1].wire, "\x02" "013100000097" "\x03");
}

TEST_F(ZentapOnPty, ReadIdsnTriesThreeTimesWithOnePacket)
{
    ASSERT_TRUE(Open());
    char answer[ZENTAP_ANSWER_TEXT_SIZE] = {};
    EXPECT_EQ(device.ReadIDSN(answer), 1);
    EXPECT_STREQ(answer, "1122334455A1B2C3D4");

    sim.ScriptStatus(0x21, 3);
    EXPECT_EQ(device.ReadIDSN(answer), 0);
    EXPECT_EQ(device.Status(), 0x21);
    EXPECT_EQ(Message(device), QStringLiteral("读芯片序列号错(已用)"));

    // Two failed attempts of other kinds, then an answer.
    sim.ScriptFault(Fault::WrongChecksum);
    sim.ScriptFault(Fault::Silence);
    EXPECT_EQ(device.ReadIDSN(answer), 1);
    EXPECT_EQ(device.Status(), 0);

    const auto requests = sim.Requests();
    ASSERT_EQ(requests.size(), 1 + 3 + 3);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(requests[i].wire, requests[1].wire);
    for (int i = 4; i < 7; ++i)
        EXPECT_EQ(requests[i].wire, requests[4].wire);
    EXPECT_EQ(requests[1].Sequence(), 1);
    EXPECT_EQ(requests[4].Sequence(), 2);
}

TEST_F(ZentapOnPty, CommandsAndTheirPayloads)
{
    ASSERT_TRUE(Open());
    const QByteArray data66 = QByteArray("0123456789ABCDEF").repeated(5).left(66);
    const QByteArray data224 = QByteArray("89abcdef01234567").repeated(14);
    const QByteArray data16 = "1020304050607080";
    const QByteArray data38 = QByteArray(26, '0') + "123456" + "654321";
    const QByteArray data96 = QByteArray(30, '0') + QByteArray(28, '0') + "6225" + "32" + "20260508" + "00000567" +
                              QByteArray(12, '0') + "1000";
    struct Row {
        const char* what;
        std::function<int(char*)> call;
        char command;
        QByteArray payload;
        const char* answer;  // nullptr: the command has no answer
    };
    const Row rows[] = {
        {"GenKeyNSK pads a short account with '0'",
         [&](char* out) { return device.GenKeyNSK("123", out); }, '2',
         QByteArray::fromHex(QByteArray(29, '0') + "123" ), "00000000"},
        {"GenKeyNSK takes the first 32 characters",
         [&](char* out) { return device.GenKeyNSK("1234567890123456789012345678901299", out); }, '2',
         QByteArray::fromHex("12345678901234567890123456789012"), "12345678"},
        {"DownAK", [&](char*) { return device.DownAK(data66.constData()); }, '3', QByteArray::fromHex(data66), nullptr},
        {"DeleteAccu", [&](char*) { return device.DeleteAccu("6225"); }, '4',
         QByteArray::fromHex(QByteArray(28, '0') + "6225"), nullptr},
        {"AddSIG", [&](char* out) { return device.AddSIG(data224.constData(), out); }, '5',
         QByteArray::fromHex(data224), "89ABCDEF"},
        {"UnlockMach", [&](char*) { return device.UnlockMach(data16.constData()); }, '6', QByteArray::fromHex(data16),
         nullptr},
        {"LaunchMach", [&](char*) { return device.LaunchMach(data16.constData()); }, '7', QByteArray::fromHex(data16),
         nullptr},
        {"VerifyPasswordOnline", [&](char*) { return device.VerifyPasswordOnline(data38.constData()); }, 'Q',
         QByteArray::fromHex(data38), nullptr},
        {"EndCommunication", [&](char*) { return device.EndCommunication(); }, 'T', {}, nullptr},
    };
    int count = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        char answer[ZENTAP_ANSWER_TEXT_SIZE] = "untouched";
        EXPECT_EQ(row.call(answer), 1);
        ASSERT_TRUE(sim.WaitForRequests(++count));
        const auto request = sim.Requests().constLast();
        EXPECT_TRUE(request.checksumOk);
        EXPECT_EQ(request.Command(), row.command);
        EXPECT_EQ(request.packet[2], 0);
        EXPECT_EQ(quint8(request.packet[3]), row.payload.size());
        EXPECT_EQ(request.Payload(), row.payload);
        EXPECT_EQ(request.wire.size(), 2 * row.payload.size() + 14);
        if (row.answer) {
            EXPECT_STREQ(answer, row.answer);
        }
    }

    // The payment code: the 48 bytes of the request, and the device's 8 code
    // bytes as 16 upper-case characters.
    char answer[ZENTAP_ANSWER_TEXT_SIZE] = {};
    EXPECT_EQ(device.OnLineCalPayCode(data96.constData(), answer), 1);
    const auto request = sim.Requests().constLast();
    EXPECT_EQ(request.Command(), '8');
    const QByteArray payload =
        DeviceSimulator::PayCodePayload(QByteArray(28, '0') + "6225", '2', "20260508", "00000567",
                                        QByteArray(12, '0') + "1000");
    EXPECT_EQ(request.Payload(), payload);
    EXPECT_EQ(quint8(payload[31]), 0x32);
    EXPECT_EQ(QByteArray(answer), DeviceSimulator::PayCodeFor(payload));
    EXPECT_EQ(qstrlen(answer), 16u);
}

TEST_F(ZentapOnPty, PortNotOpen)
{
    // Only the password check says so; other commands keep the status.
    const QByteArray data38(38, '0');
    EXPECT_EQ(device.VerifyPasswordOnline(data38.constData()), 0);
    EXPECT_EQ(Message(device), QStringLiteral("串口未连接"));
    char answer[ZENTAP_ANSWER_TEXT_SIZE];
    EXPECT_EQ(device.ReadIDSN(answer), 0);
    EXPECT_EQ(device.EndCommunication(), 0);
    EXPECT_EQ(device.Status(), 72);
    EXPECT_TRUE(sim.Requests().isEmpty());
}

TEST_F(ZentapOnPty, PasswordCheckAnswers)
{
    sim.AddAccount(QByteArray(28, '0') + "6225", "123456");
    ASSERT_TRUE(Open());
    EXPECT_EQ(device.VerifyPasswordOnline(QByteArray(QByteArray(28, '0') + "6225" + "123456").constData()), 1);
    EXPECT_EQ(device.VerifyPasswordOnline(QByteArray(QByteArray(28, '0') + "6225" + "654321").constData()), 0);
    EXPECT_EQ(Message(device), QStringLiteral("帐号口令错误(已用)"));
    EXPECT_EQ(device.VerifyPasswordOnline(QByteArray(QByteArray(28, '0') + "7777" + "123456").constData()), 0);
    EXPECT_EQ(Message(device), QStringLiteral("账号不存在(已用)"));
}

TEST_F(ZentapOnPty, ReplyFaultsGiveTheReadersStatus)
{
    ASSERT_TRUE(Open());
    struct Row {
        const char* what;
        DeviceSimulator::Answer answer;
        int result;
        int status;
        const char* text;
    };
    const Row rows[] = {
        {"wrong checksum", {Fault::WrongChecksum, 0, 0, {}}, 0, 17, "数据包校验和错误(已用)"},
        {"short reply", {Fault::ShortReply, 0, 0, {}}, 0, 16, "数据包接收不完整(已用)"},
        {"silence", {Fault::Silence, 0, 0, {}}, 0, 255, "串口接收超时"},
        {"stray bytes before STX", {Fault::StrayBeforeStx, 0, 0, {}}, 1, 0, "命令执行成功"},
        {"ETX in the payload", {Fault::EtxInPayload, 0, 0, {}}, 0, 195, "正常接收时收到ETX"},
        {"reply command X", {Fault::BadCommand, 0, 0, {}}, 0, 16, "数据包接收不完整(已用)"},
        {"noise before ETX", {Fault::NoiseBeforeEtx, 0, 0, {}}, 0, 16, "数据包接收不完整(已用)"},
        {"more payload than the buffer holds", {Fault::Length, 0, 251, {}}, 0, 16, "数据包接收不完整(已用)"},
        {"no status byte", {Fault::Length, 0, 0, {}}, 0, 16, "数据包接收不完整(已用)"},
        {"device status 0x99", {Fault::Status, 0x99, 0, {}}, 0, 0x99, "未知错误"},
        {"device status 0xA7", {Fault::Status, 0xA7, 0, {}}, 0, 0xA7, "IC卡出错(已用) "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        sim.Script({row.answer});
        EXPECT_EQ(device.EndCommunication(), row.result);
        EXPECT_EQ(device.Status(), row.status);
        EXPECT_EQ(Message(device), QString::fromUtf8(row.text));
        // The next exchange is clean again.
        EXPECT_EQ(device.EndCommunication(), 1);
    }
}

TEST_F(ZentapOnPty, ShortInputIsRefusedBeforeAnythingIsSent)
{
    ASSERT_TRUE(Open());
    char answer[ZENTAP_ANSWER_TEXT_SIZE];
    const QByteArray shortText(37, '1');  // one less than the shortest need beyond 16
    struct Row {
        const char* what;
        std::function<int()> call;
    };
    const Row rows[] = {
        {"DownAK 65 of 66", [&] { return device.DownAK(QByteArray(65, '1').constData()); }},
        {"AddSIG 223 of 224", [&] { return device.AddSIG(QByteArray(223, '1').constData(), answer); }},
        {"UnlockMach 15 of 16", [&] { return device.UnlockMach(QByteArray(15, '1').constData()); }},
        {"LaunchMach 15 of 16", [&] { return device.LaunchMach(QByteArray(15, '1').constData()); }},
        {"OnLineCalPayCode 95 of 96", [&] { return device.OnLineCalPayCode(QByteArray(95, '1').constData(), answer); }},
        {"VerifyPasswordOnline 37 of 38", [&] { return device.VerifyPasswordOnline(shortText.constData()); }},
        {"no text", [&] { return device.DownAK(nullptr); }},
        {"GenKeyNSK without an account", [&] { return device.GenKeyNSK(nullptr, answer); }},
        {"DeleteAccu without an account", [&] { return device.DeleteAccu(nullptr); }},
        {"VerifyPasswordOnline without a text", [&] { return device.VerifyPasswordOnline(nullptr); }},
        {"OnLineCalPayCode without a request", [&] { return device.OnLineCalPayCode(nullptr, answer); }},
        {"no answer buffer", [&] { return device.OnLineCalPayCode(QByteArray(96, '1').constData(), nullptr); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.call(), 0);
        EXPECT_EQ(Message(device), QStringLiteral("数据包长度不正确(已用)"));
    }
    // Nothing reached the device, and no sequence number was taken.
    EXPECT_EQ(device.EndCommunication(), 1);
    const auto requests = sim.Requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].Sequence(), 0);
}

TEST(ZentapStatus, EveryTextFitsTheCallersBuffer)
{
    struct Row {
        int status;
        const char* text;
    };
    const Row rows[] = {
        {0, "命令执行成功"},         {16, "数据包接收不完整(已用)"},
        {17, "数据包校验和错误(已用)"}, {18, "支付密码器内存读错误"},
        {19, "支付密码器内存写错误"},   {20, "支付密码器内存擦除错误"},
        {32, "读支付密码器序列号错(已用)"}, {33, "读芯片序列号错(已用)"},
        {34, "支付密码器账号已满(已用)"}, {35, "支付密码器账号已存在(已用)"},
        {36, "支付密码器未生成密钥对(已用)"}, {37, "账号不一致(已用)"},
        {38, "账号不存在(已用)"},       {39, "随机解锁密码不匹配(已用)"},
        {72, "串口未连接"},             {160, "硬件错误(已用)"},
        {161, "帐号口令错误(已用)"},    {162, "帐号已被封锁(已用)"},
        {163, "IC卡未插入(已用)"},      {164, "IC卡非法"},
        {165, "数据包超长(已用)"},      {166, "非法命令(已用)"},
        {167, "IC卡出错(已用) "},       {168, "算法芯片出错(已用)"},
        {169, "数据包长度不正确(已用)"}, {170, "帐号口令尚未核对通过"},
        {176, "超出最大金额设置"},      {192, "数据包发送错误"},
        {193, "应答命令字不匹配"},      {194, "应答数据长度不匹配"},
        {195, "正常接收时收到ETX"},     {196, "串口接收超时"},
        {255, "串口接收超时"},          {0x99, "未知错误"},
        {1, "未知错误"},                {21, "未知错误"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.status);
        const QByteArray text = ZentapStatusText(uint8_t(row.status));
        EXPECT_EQ(Decode(text), QString::fromUtf8(row.text));
        EXPECT_LE(text.size() + 1, 29);
    }
}
