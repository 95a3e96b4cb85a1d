/*
 * Turns each device command into a request packet, sends it byte by byte over a Qt serial port and
 * writes the reply out as hexadecimal text. TextCommand packs text into payload bytes,
 * AccountCommand first brings an account to full width, and both end in Command, which does the
 * sending, reading and retrying. SetComPort must succeed first, since without an open port Command
 * sends nothing. The buffers, sequence counter and status are shared by all commands, so calls
 * must not overlap.
 */
#include "paycode/ZentapDevice.h"

#include "platform/ComPorts.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <QStringEncoder>
#include <QThread>

#include <cstring>

namespace zentap {

namespace {

constexpr int kIdentityAttempts = 3;
constexpr int kAccountChars = 32;
constexpr int kWriteTimeoutMs = 4000 + 100;

// One byte from the port, waited for at most the byte time-out.
class PortByteSource : public ByteSource {
public:
    PortByteSource(QSerialPort& port, int waitMs) : m_port(port), m_waitMs(waitMs) {}
    int WaitByte() override
    {
        // Started once for the whole wait, so early wake-ups do not extend the time-out.
        QElapsedTimer timer;
        timer.start();
        // Bytes Qt has already buffered are handed out without waiting.
        while (m_port.bytesAvailable() == 0) {
            const qint64 left = m_waitMs - timer.elapsed();
            if (left <= 0)
                return -1;
            if (!m_port.waitForReadyRead(int(left)) && m_port.bytesAvailable() == 0 &&
                m_port.error() != QSerialPort::TimeoutError)
                QThread::msleep(5);  // a port in error answers at once: do not spin
        }
        char byte = 0;
        if (m_port.read(&byte, 1) != 1)
            return -1;
        // The cast keeps bytes from 0x80 up positive, so 0xFF arrives as 255 and not as the -1
        // that means no byte.
        return uint8_t(byte);
    }

private:
    QSerialPort& m_port;
    int m_waitMs;
};

QString PortDevice(int port)
{
    return ComPortDevice(port == 2 || port == 3 || port == 4 ? port : 1);
}

} // namespace

ZentapDevice::ZentapDevice(int byteWaitMs) : m_byteWaitMs(byteWaitMs) {}

ZentapDevice::~ZentapDevice() = default;

int ZentapDevice::SetComPort(int port, int baudRate, int parity, int byteSize, int stopBits)
{
    if (m_open)
        return 1;
    // Only a failed open blocks later tries. Settings refused further down leave this flag alone,
    // so the caller may try again with others.
    if (m_openFailed)
        return 0;
    m_sequence = 0;
    m_port.reset();
    auto serial = std::make_unique<QSerialPort>();
    serial->setPortName(PortDevice(port));
    if (!serial->open(QIODevice::ReadWrite)) {
        m_openFailed = true;
        return 0;
    }
    // The ranges are checked before the cast to DataBits, and the chain stops at the first setting
    // the port refuses.
    const bool set = byteSize >= 5 && byteSize <= 8 && baudRate > 0 && serial->setBaudRate(baudRate) &&
                     serial->setDataBits(QSerialPort::DataBits(byteSize)) &&
                     serial->setParity(ZentapParity(parity)) && serial->setStopBits(ZentapStopBits(stopBits));
    if (!set) {
        serial->close();
        return 0;
    }
    // The member takes over only a fully set-up port, so m_open being true means m_port is not
    // null.
    m_port = std::move(serial);
    m_open = true;
    return 1;
}

int ZentapDevice::CloseComPort()
{
    // Closing twice is harmless. m_openFailed is not touched, and the sequence restarts at the
    // next successful pass through SetComPort's early checks.
    if (m_open) {
        m_port->close();
        m_port.reset();
        m_open = false;
    }
    return 1;
}

bool ZentapDevice::ZentapSendFrame(int payloadLength)
{
    if (!m_open)
        return false;
    const QByteArray wire = ZentapFrameBytes(m_request, payloadLength);
    // One byte per write, stale input dropped before each. Each byte is
    // written out before the next, so nothing of the frame is left to purge
    // on the way out.
    for (const char byte : wire) {
        m_port->clear(QSerialPort::Input);
        m_port->write(&byte, 1);
        m_port->waitForBytesWritten(kWriteTimeoutMs);
    }
    return true;
}

bool ZentapDevice::ZentapReadFrame()
{
    // Needs an open port, since m_port is dereferenced; Command gets here only after
    // ZentapSendFrame has returned true.
    PortByteSource source(*m_port, m_byteWaitMs);
    // The qualified name picks the free function; unqualified, it would find this member instead.
    return zentap::ZentapReadFrame(source, m_reply, m_status);
}

int ZentapDevice::Command(char command, const uint8_t* payload, int count, char* answer, int attempts,
                          bool notConnectedStatus)
{
    // Taken once per command, outside the loop, so repeated attempts carry the same number. It
    // advances even when the port is closed.
    m_request[0] = m_sequence++;
    m_request[1] = uint8_t(command);
    m_request[2] = 0;
    // The length fits the low byte alone: the largest payload passed in this file is 112 bytes.
    m_request[3] = uint8_t(count);
    if (count > 0)
        std::memcpy(m_request + 4, payload, size_t(count));
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (!ZentapSendFrame(count)) {
            // Other commands leave the earlier status in place when the port is not open.
            if (notConnectedStatus)
                m_status = kStatusNotConnected;
            continue;
        }
        if (!ZentapReadFrame())
            continue;
        m_status = m_reply[4];
        // A refusal by the device uses up an attempt just as a broken reply does; the last status
        // read stays for GetErrorMessage.
        if (m_status != kStatusOk)
            continue;
        // m_reply[3] counts the status byte at index 4, so the answer starts at 5 and is one
        // shorter. A length of 9 gives 8 bytes, or 16 characters.
        if (answer)
            ZentapUnpackHex(m_reply + 5, m_reply[3] - 1, answer);
        return 1;
    }
    return 0;
}

int ZentapDevice::TextCommand(char command, const char* text, int count, char* answer)
{
    uint8_t payload[kMaxRequestPayload];
    // count is in payload bytes, so the text must hold twice as many characters: 33 bytes need 66.
    if (!ZentapPackHex(text, count, payload)) {
        m_status = kStatusBadLength;
        return 0;
    }
    return Command(command, payload, count, answer);
}

int ZentapDevice::AccountCommand(char command, const char* account, char* answer)
{
    // No account at all is refused before anything is sent: padded, it
    // would name account 000...0 on the device.
    if (!account) {
        m_status = kStatusBadLength;
        return 0;
    }
    // Padded on the left with '0' to 32 characters, or its first 32.
    const size_t length = strnlen(account, kAccountChars);
    // For "12345" the length is 5, so 27 zeros come before it. strnlen looks at no more than 32
    // characters, so longer text is cut there.
    char text[kAccountChars + 1];
    std::memset(text, '0', kAccountChars - length);
    if (length)
        std::memcpy(text + kAccountChars - length, account, length);
    text[kAccountChars] = '\0';
    return TextCommand(command, text, kAccountChars / 2, answer);
}

int ZentapDevice::ReadIDSN(char* answer)
{
    // Refused here because Command takes a null answer to mean that none is wanted and would still
    // report success.
    if (!answer) {
        m_status = kStatusBadLength;
        return 0;
    }
    return Command('1', nullptr, 0, answer, kIdentityAttempts);
}

int ZentapDevice::GenKeyNSK(const char* account, char* answer)
{
    if (!answer) {
        m_status = kStatusBadLength;
        return 0;
    }
    return AccountCommand('2', account, answer);
}

int ZentapDevice::DownAK(const char* data) { return TextCommand('3', data, 33, nullptr); }

int ZentapDevice::DeleteAccu(const char* account) { return AccountCommand('4', account, nullptr); }

int ZentapDevice::AddSIG(const char* data, char* answer)
{
    if (!answer) {
        m_status = kStatusBadLength;
        return 0;
    }
    return TextCommand('5', data, 112, answer);
}

int ZentapDevice::UnlockMach(const char* data) { return TextCommand('6', data, 8, nullptr); }

int ZentapDevice::LaunchMach(const char* data) { return TextCommand('7', data, 8, nullptr); }

int ZentapDevice::OnLineCalPayCode(const char* request, char* answer)
{
    if (!answer) {
        m_status = kStatusBadLength;
        return 0;
    }
    return TextCommand('8', request, 48, answer);
}

int ZentapDevice::VerifyPasswordOnline(const char* accountAndPassword)
{
    // 32 account characters and 6 of password make 38, packed into 19 bytes. Packed here rather
    // than through TextCommand, which has no way to ask for the not-connected status.
    uint8_t payload[19];
    if (!ZentapPackHex(accountAndPassword, 19, payload)) {
        m_status = kStatusBadLength;
        return 0;
    }
    return Command('Q', payload, 19, nullptr, 1, true);
}

int ZentapDevice::EndCommunication() { return Command('T', nullptr, 0, nullptr); }

int ZentapDevice::GetErrorMessage(char* message) const
{
    if (!message)
        return 0;
    const QByteArray text = ZentapStatusText(m_status);
    // The extra byte is the terminating zero that QByteArray keeps behind its data.
    std::memcpy(message, text.constData(), size_t(text.size()) + 1);
    return 1;
}

QSerialPort::Parity ZentapParity(int parity)
{
    return parity == 1 ? QSerialPort::EvenParity : parity == 2 ? QSerialPort::OddParity : QSerialPort::NoParity;
}

// One and a half stop bits: where the system has no such setting (Linux),
// Qt sets one.
QSerialPort::StopBits ZentapStopBits(int stopBits)
{
    return stopBits == 1 ? QSerialPort::OneStop : stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneAndHalfStop;
}

QByteArray ZentapStatusText(uint8_t status)
{
    struct Row {
        uint8_t status;
        const char* text;
    };
    static const Row rows[] = {
        {0, "命令执行成功"},
        {16, "数据包接收不完整(已用)"},
        {17, "数据包校验和错误(已用)"},
        {18, "支付密码器内存读错误"},
        {19, "支付密码器内存写错误"},
        {20, "支付密码器内存擦除错误"},
        {32, "读支付密码器序列号错(已用)"},
        {33, "读芯片序列号错(已用)"},
        {34, "支付密码器账号已满(已用)"},
        {35, "支付密码器账号已存在(已用)"},
        {36, "支付密码器未生成密钥对(已用)"},
        {37, "账号不一致(已用)"},
        {38, "账号不存在(已用)"},
        {39, "随机解锁密码不匹配(已用)"},
        {72, "串口未连接"},
        {160, "硬件错误(已用)"},
        {161, "帐号口令错误(已用)"},
        {162, "帐号已被封锁(已用)"},
        {163, "IC卡未插入(已用)"},
        {164, "IC卡非法"},
        {165, "数据包超长(已用)"},
        {166, "非法命令(已用)"},
        {167, "IC卡出错(已用) "},
        {168, "算法芯片出错(已用)"},
        {169, "数据包长度不正确(已用)"},
        {170, "帐号口令尚未核对通过"},
        {176, "超出最大金额设置"},
        {192, "数据包发送错误"},
        {193, "应答命令字不匹配"},
        {194, "应答数据长度不匹配"},
        {195, "正常接收时收到ETX"},
        {196, "串口接收超时"},
        {255, "串口接收超时"},
    };
    // Stays in use for a status without a row, such as 40.
    const char* text = "未知错误";
    for (const Row& row : rows) {
        if (row.status == status) {
            text = row.text;
            break;
        }
    }
    QStringEncoder encoder("GB18030");
    // The rows are read as UTF-8 and converted at each call, so this source must stay saved as
    // UTF-8.
    return encoder.encode(QString::fromUtf8(text));
}

} // namespace zentap
