// The built-in serial driver: its payloads worked out by hand, its answer
// codes and texts, and its three transactions against a simulated device on
// a real pseudo-terminal, with the faults a device line can show.
#include "devices/CCIDrvError.h"
#include "devices/CSerialPort.h"
#include "devices/ConCICalcDRV.h"

#include "DeviceSimulator.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Fault = DeviceSimulator::Fault;

namespace {

QByteArray Hex(const char* hex)
{
    // QByteArray::fromHex skips characters that are not hexadecimal digits, so a typing slip in a
    // literal gives shorter bytes instead of an error.
    return QByteArray::fromHex(hex);
}

// Signatory 4 with 123456; assessor 2 with 654321 when given; accreditor 11
// with `accreditor` (6 or 8 characters) when given.
QByteArray Operators(bool assessor, const QByteArray& accreditor = {})
{
    // The record has three entries of ten characters, and an entry left as 'f' means that operator
    // is absent. Each entry is a role digit (0, 1, 2), the operator's number minus one as a
    // hexadecimal digit, then the password. Signatory 4 becomes "03", assessor 2 "11" and
    // accreditor 11 "2a".
    QByteArray record(30, 'f');
    record.replace(0, 8, "03123456");
    if (assessor)
        record.replace(10, 8, "11654321");
    // Six characters fill eight of the ten places and leave "ff" at the end; eight characters fill
    // the entry completely. That difference decides between the short and the long operator check
    // further down.
    if (!accreditor.isEmpty())
        record.replace(20, 2 + accreditor.size(), "2a" + accreditor);
    return record;
}

// Account 6225, type 2, bill 567, 8 May 2026, ten yuan.
const QByteArray kAccount = QByteArray(28, '0') + "6225";
// 32 + 1 + 8 + 8 + 16 = 65 characters. The bill comes before the date here, while
// CIDrvPayCodePayload takes the date before the bill, so the two orders must not be mixed up.
const QByteArray kRequest = kAccount + "2" + "00000567" + "20260508" + QByteArray(12, '0') + "1000";

} // namespace

TEST(CIDrvPayloads, PaymentCodeRequest)
{
    const QByteArray payload =
        CIDrvPayCodePayload(kAccount, '2', "20260508", "00000567", QByteArray(12, '0') + "1000");
    // The 32 account digits pack into 16 bytes behind 15 zero bytes, which gives 29 zeros before
    // 6225. The type stays the character '2' (0x32), while date, bill and amount are packed two
    // digits to a byte: 31 + 1 + 4 + 4 + 8 = 48.
    const QByteArray expected = QByteArray(29, '\0') + Hex("6225") + Hex("32") + Hex("20260508") + Hex("00000567") +
                                QByteArray(6, '\0') + Hex("1000");
    EXPECT_EQ(payload.size(), 48);
    EXPECT_EQ(payload, expected);
}

TEST(CIDrvPayloads, OperatorChecks)
{
    struct Row {
        const char* what;
        QByteArray operators;
        QByteArray shortPayload;
    };
    // Each entry turns into five bytes: its first eight characters packed into four, then 0xFF.
    // Three entries make 15 bytes whichever operators are present. In the third row the digits
    // after the leading "ff" are dropped, so stale digits in an unused entry do not reach the
    // payload.
    const Row rows[] = {
        {"signatory only", Operators(false), Hex("03123456FF") + QByteArray(10, char(0xFF))},
        {"signatory and assessor", Operators(true),
         Hex("03123456FF") + Hex("11654321FF") + QByteArray(5, char(0xFF))},
        {"an entry starting ff is all 0xFF", QByteArray("ff12345678") + Operators(false).mid(10),
         QByteArray(15, char(0xFF))},
        {"six-digit accreditor", Operators(true, "135790"),
         Hex("03123456FF") + Hex("11654321FF") + Hex("2A135790FF")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(CIDrvShortVerifyPayload(row.operators), row.shortPayload);
    }

    // The long form: numbers minus one as decimal digits, the accreditor's card password.
    const QByteArray record = CIDrvLongRecord(Operators(true, "87654321"));
    EXPECT_EQ(record, QByteArray("03123456") + "01654321" + "10" + "1" + "87654321" + QByteArray(77, 'f'));
    EXPECT_EQ(CIDrvLongVerifyPayload(record),
              Hex("03123456") + Hex("01654321") + Hex("0A0187654321") + QByteArray(42, char(0xFF)));
    // Without an assessor its four bytes are 0xFF.
    EXPECT_EQ(CIDrvLongVerifyPayload(CIDrvLongRecord(Operators(false, "87654321"))).mid(4, 4),
              QByteArray(4, char(0xFF)));
    // A six-digit password in a further slot: 0, three bytes, 0.
    QByteArray slots = record;
    // Character 27 is where the second slot starts (16 + 11), and byte 14 is its place in the
    // payload (8 + 6). The flag digit is 0 here and 1 for the eight-digit password above.
    slots.replace(27, 11, "050123456ff");
    EXPECT_EQ(CIDrvLongVerifyPayload(slots).mid(14, 6), Hex("050012345600"));

    // A hexadecimal digit becomes two decimal digits, with the change at '9' to 'a' as the case to
    // watch.
    const std::pair<char, const char*> digits[] = {{'0', "00"}, {'9', "09"}, {'a', "10"}, {'f', "15"}};
    for (const auto& [digit, code] : digits)
        EXPECT_EQ(CIDrvDigitCode(digit), code) << digit;
}

TEST(CIDrvPayloads, FrameHelpers)
{
    // These four bytes are the header of the identity request. The result is three times 0x31 and
    // not the plain byte sum, so a simple addition would fail here. The same 0093 appears on the
    // wire in PaymentCodeInThreeTransactions.
    const uint8_t identity[] = {0x00, 0x31, 0x00, 0x00};
    EXPECT_EQ(CIDrvChecksum(identity, 4), 0x0093);
    // Upper and lower case both decode; any other character counts as 0.
    EXPECT_EQ(CIDrvHexToBytes("aBcD9x"), Hex("ABCD90"));
    EXPECT_EQ(CIDrvBytesToHex(Hex("00ab5f")), "00AB5F");
}

TEST(CIDrvError, MessagesAndAdvice)
{
    struct Row {
        const char* output;
        const char* message;
        const char* advice;
    };
    // Codes starting with 0 carry a device status as two hexadecimal digits, and an unlisted
    // status is shown in lower case without the leading 0, so "0AB" reads "(ab)". The 7xx and 8xx
    // codes come from the driver itself. Advice is empty except for 001 and 811.
    const Row rows[] = {
        {"05A", "授权口令错误", ""},
        {"052", "签发口令错误", ""},
        {"060", "无该授权员", ""},
        {"021", "通讯错误", ""},
        {"001", "芯片校验错误(001)", "芯片检验错误：请关闭密码器稍后打开"},
        {"700", "授权信息或者联机参数错误!", ""},
        {"701", "读取密码器编号失败,请检查密码器是否联接正确,并处于通讯状态?", ""},
        {"811", "串口通讯超时(811)", "串口通讯超时:首先，请检查密码器是否在合适的状态;\n其次，请检查串口线是否接触良好."},
        {"816", "密码器返回错误(816)", ""},
        {"099", "未知错误(99)", ""},
        {"0AB", "未知错误(ab)", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.output);
        // SetCode keeps the code for the two static readers below it. Row 700 follows a row with
        // advice and expects none, so advice from an earlier code must not linger.
        CCIDrvError::SetCode(row.output);
        EXPECT_EQ(CCIDrvError::Message(), QString::fromUtf8(row.message));
        EXPECT_EQ(CCIDrvError::Advice(), QString::fromUtf8(row.advice));
    }
}

namespace {

// The simulator is a member, so each test starts with a new device and an empty request log.
class DriverOnPty : public ::testing::Test {
protected:
    static constexpr int kPort = 5;
    void SetUp() override
    {
        // Skipping in SetUp also keeps the test body from running. TearDown still runs, and
        // removing a variable that was not set does no harm.
        if (!sim.IsOpen())
            GTEST_SKIP() << "no pseudo-terminals here: /dev/pts is not mounted";
        // The driver takes a port number, and this variable maps number 5 to the simulator's
        // terminal. Its digit must stay equal to kPort.
        qputenv("VELLIX_COM5", sim.PortName().toLocal8Bit());
    }
    void TearDown() override { qunsetenv("VELLIX_COM5"); }

    DeviceSimulator sim{DeviceSimulator::Kind::Driver};
};

} // namespace

TEST_F(DriverOnPty, PaymentCodeInThreeTransactions)
{
    QByteArray output;
    ASSERT_EQ(CIDrvGetPayCode(kPort, Operators(false), kRequest, output), 1);
    const QByteArray payload =
        DeviceSimulator::PayCodePayload(kAccount, '2', "20260508", "00000567", QByteArray(12, '0') + "1000");
    EXPECT_EQ(output, "0001" + DeviceSimulator::PayCodeFor(payload));
    // The bill takes characters 4 to 19.
    EXPECT_EQ(output.mid(4), DeviceSimulator::PayCodeFor(payload));

    const auto requests = sim.Requests();
    ASSERT_EQ(requests.size(), 3);
    // The literal is split because a \x escape swallows all hexadecimal digits after it. The text
    // between STX and ETX is sequence 00, command 31 ('1'), length 0000 and checksum 0093.
    EXPECT_EQ(requests[0].wire, "\x02" "003100000093" "\x03");
    // The operator check has to come before the payment code, and the sequence number rises by one
    // with each transaction, starting from 0 for the identity.
    EXPECT_EQ(requests[1].Command(), 'd');
    EXPECT_EQ(requests[1].Sequence(), 1);
    EXPECT_EQ(requests[1].Payload(), Hex("03123456FF") + QByteArray(10, char(0xFF)));
    EXPECT_EQ(requests[2].Command(), '8');
    EXPECT_EQ(requests[2].Sequence(), 2);
    EXPECT_EQ(requests[2].Payload(), payload);
    for (const auto& request : requests)
        EXPECT_TRUE(request.checksumOk);
}

TEST_F(DriverOnPty, CardPasswordTakesTheLongCheck)
{
    QByteArray output;
    ASSERT_EQ(CIDrvGetPayCode(kPort, Operators(true, "87654321"), kRequest, output), 1);
    ASSERT_EQ(sim.Requests().size(), 3);
    EXPECT_EQ(sim.Requests()[1].Command(), 'e');
    EXPECT_EQ(sim.Requests()[1].Payload().size(), 56);

    // A six-digit accreditor stays with the short check.
    ASSERT_EQ(CIDrvGetPayCode(kPort, Operators(true, "135790"), kRequest, output), 1);
    // The log runs on across calls. Requests 0 to 2 belong to the first computation, so 3 is the
    // second identity request and 4 is its operator check.
    EXPECT_EQ(sim.Requests()[4].Command(), 'd');
}

TEST_F(DriverOnPty, DeviceStatusEndsTheComputation)
{
    // Answers are used in the order of the transactions, so the identity needs a normal answer
    // before the fault can hit the operator check. The fields after the fault are the status, the
    // length and a raw frame.
    sim.Script({{Fault::None, 0, 0, {}}, {Fault::Status, 0x5A, 0, {}}});
    QByteArray output;
    EXPECT_EQ(CIDrvGetPayCode(kPort, Operators(false), kRequest, output), 0);
    EXPECT_EQ(output, "05A");
    EXPECT_EQ(CCIDrvError::Message(), QStringLiteral("授权口令错误"));
    EXPECT_TRUE(CCIDrvError::Advice().isEmpty());
    // Two requests and no third: a refused operator check stops the driver before it asks for a
    // payment code.
    EXPECT_EQ(sim.Requests().size(), 2);

    sim.Script({{Fault::None, 0, 0, {}}, {Fault::None, 0, 0, {}}, {Fault::Status, 0x99, 0, {}}});
    EXPECT_EQ(CIDrvGetPayCode(kPort, Operators(false), kRequest, output), 0);
    EXPECT_EQ(output, "099");
    EXPECT_EQ(CCIDrvError::Message(), QStringLiteral("未知错误(99)"));
}

TEST_F(DriverOnPty, SwitchedOffDeviceGivesTheIdentityCode)
{
    sim.ScriptFault(Fault::Silence);
    QByteArray output;
    EXPECT_EQ(CIDrvGetPayCode(kPort, Operators(false), kRequest, output), 0);
    // CIDrvGetPayCode reports the unanswered identity request as 701, whose text asks the user to
    // check the connection. The log shows one request, so there is no second try.
    EXPECT_EQ(output, "701");
    EXPECT_EQ(CCIDrvError::Message(), QStringLiteral("读取密码器编号失败,请检查密码器是否联接正确,并处于通讯状态?"));
    EXPECT_EQ(sim.Requests().size(), 1);
}

TEST_F(DriverOnPty, MissingOrShortRecords)
{
    QByteArray output;
    EXPECT_EQ(CIDrvGetPayCode(kPort, {}, kRequest, output), 0);
    EXPECT_EQ(output, "700");
    // 64 characters is one short of a full request.
    EXPECT_EQ(CIDrvGetPayCode(kPort, Operators(false), kRequest.left(64), output), 0);
    EXPECT_EQ(output, "700");
    EXPECT_EQ(CCIDrvError::Message(), QStringLiteral("授权信息或者联机参数错误!"));
    // The whole computation answers bad input with 700, but its single steps answer with 800. Here
    // the record has 29 of 30 characters, and below the date has 7 of 8.
    EXPECT_EQ(CIDrvVerifyOperators(kPort, Operators(false).left(29), output), 0);
    EXPECT_EQ(output, "800");
    EXPECT_EQ(CIDrvCalcPayCode(kPort, kAccount, '2', "2026050", "00000567", QByteArray(16, '0'), output), 0);
    EXPECT_EQ(output, "800");
    // All four calls were turned down before a byte went out.
    EXPECT_TRUE(sim.Requests().isEmpty());
}

TEST_F(DriverOnPty, ReplyFaultsAndTheirCodes)
{
    struct Row {
        const char* what;
        DeviceSimulator::Answer answer;
        int result;
        QByteArray output;
    };
    // The driver returns the five bytes of the machine number as ten digits, followed by the four
    // chip bytes unconverted, 14 bytes in all.
    const QByteArray identity = "1122334455" + Hex("A1B2C3D4");
    // The identity's reply with stray bytes between its checksum and ETX.
    const auto noisy = [](int stray) {
        // The payload is the status byte 00, five bytes of machine number and four of chip: ten
        // bytes. That is why a length of 9 counts as too short in the table.
        QByteArray frame = DeviceSimulator::Frame(DeviceSimulator::Packet(0, '1', Hex("001122334455A1B2C3D4")));
        frame.insert(frame.size() - 1, QByteArray(stray, 'Z'));
        return DeviceSimulator::Answer{Fault::Raw, 0, 0, frame};
    };
    // Every row runs on the same terminal, so a good row after a failed one also shows that
    // leftover bytes of the earlier reply do not spoil the next.
    const Row rows[] = {
        {"good reply", {Fault::None, 0, 0, {}}, 1, identity},
        {"wrong checksum", {Fault::WrongChecksum, 0, 0, {}}, 0, "816"},
        {"stray bytes before STX", {Fault::StrayBeforeStx, 0, 0, {}}, 0, "814"},
        {"reply command X is accepted", {Fault::BadCommand, 0, 0, {}}, 1, identity},
        {"noise before ETX is skipped", {Fault::NoiseBeforeEtx, 0, 0, {}}, 1, identity},
        {"lower-case hexadecimal", {Fault::LowerCaseHex, 0, 0, {}}, 1, identity},
        // In place of the status's '0' it decodes to the same value: not detected.
        {"ETX among the characters counts as 0", {Fault::EtxInPayload, 0, 0, {}}, 1, identity},
        {"length 129", {Fault::Length, 0, 129, {}}, 0, "812"},
        {"no status byte", {Fault::Length, 0, 0, {}}, 0, "812"},
        {"an identity too short", {Fault::Length, 0, 9, {}}, 0, "812"},
        {"device status", {Fault::Status, 0x21, 0, {}}, 0, "021"},
        {"short reply", {Fault::ShortReply, 0, 0, {}}, 0, "811"},
        {"some noise before ETX is skipped", noisy(1000), 1, identity},
        // A line that keeps talking must not hold the program until it stops.
        {"more noise before ETX than the queue holds loses the reply", noisy(2 * CSerialPort::kQueueSize), 0, "811"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        sim.Script({row.answer});
        QByteArray output;
        EXPECT_EQ(CIDrvReadMachineId(kPort, output), row.result);
        EXPECT_EQ(output, row.output);
    }
}

TEST_F(DriverOnPty, FrameLayerCodes)
{
    // A port that cannot be opened.
    qputenv("VELLIX_COM6", "/nonexistent/com6");
    QByteArray output;
    EXPECT_EQ(CIDrvReadMachineId(6, output), 0);
    EXPECT_EQ(output, "801");
    // TearDown removes only the variable for port 5, so this one has to be cleared here.
    qunsetenv("VELLIX_COM6");

    CSerialPort port;
    QByteArray reply;
    EXPECT_FALSE(port.Transact(kPort, {}, reply, output));
    EXPECT_EQ(output, "800");

    // A payload over 128 bytes is not sent.
    ASSERT_TRUE(port.Open(kPort));
    QByteArray code;
    // Sequence 00, command 38 ('8'), length 0x0081 = 129, then as many bytes. The length field is
    // truthful, so the refusal comes from the size alone.
    const QByteArray packet = Hex("0038") + Hex("0081") + QByteArray(129, '\0');
    EXPECT_FALSE(port.SendFrame(packet, code));
    EXPECT_EQ(code, "812");
    // 128 is, as one frame of 2 * 128 + 14 bytes.
    EXPECT_TRUE(port.SendFrame(Hex("0038") + Hex("0080") + QByteArray(128, '\x11'), code));
    // SendFrame does not wait for a reply, so the simulator may not have read the frame yet. The
    // count of one then shows that the refused packet sent nothing.
    ASSERT_TRUE(sim.WaitForRequests(1));
    EXPECT_EQ(sim.Requests().size(), 1);
    // Each packet byte travels as two characters. The 14 others are STX, eight for the header,
    // four for the checksum, and ETX.
    EXPECT_EQ(sim.Requests()[0].wire.size(), 2 * 128 + 14);
    EXPECT_TRUE(sim.Requests()[0].checksumOk);
    port.Close();
}

TEST_F(DriverOnPty, TraceKeepsPasswordsOut)
{
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    // The trace file is created in the current directory, so the test moves to a temporary one.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    CIDrvSetTrace(true);
    QByteArray output;
    // The result is kept and asserted later. An ASSERT here would leave the test early, with the
    // trace still on and the process still in the temporary directory.
    const int result = CIDrvGetPayCode(kPort, Operators(true, "87654321"), kRequest, output);
    CIDrvSetTrace(false);
    QDir::setCurrent(before);
    ASSERT_EQ(result, 1);

    QFile file(dir.filePath("CIDrvTrace.log"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString trace = QStringDecoder("GB18030").decode(file.readAll());
    EXPECT_EQ(trace.count(QStringLiteral("*****************************************************\r\n")), 6);
    EXPECT_TRUE(trace.contains(QStringLiteral("          交易：读取机具号和芯片ID\r\n数据：无\r\n随机数0\r\n返回：成功!")));
    // This entry goes from its title straight to the sequence number. The other two have a data
    // line between them, and leaving it out is what keeps the operators' record out of the log.
    EXPECT_TRUE(trace.contains(QStringLiteral("          交易：验证授权人口令\r\n随机数1\r\n返回：成功!")));
    EXPECT_TRUE(trace.contains(QStringLiteral("数据：账号 ") + QString::fromLatin1(kAccount) +
                               QStringLiteral("      业务种类 2      日期 20260508      凭证号码 00000567      金额 ") +
                               QString(12, '0') + QStringLiteral("1000\r\n随机数2\r\n返回：成功!")));
    // None of these digit runs occurs in the account, date, bill or amount, so the traced request
    // cannot cause a false match. 654321 is also the tail of 87654321, so a leaked card password
    // fails both checks.
    for (const char* password : {"123456", "654321", "87654321"})
        EXPECT_FALSE(trace.contains(QLatin1String(password))) << password;
}
