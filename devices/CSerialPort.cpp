/*
 * Carries one request and its reply over a serial line, as hexadecimal text between STX and ETX,
 * so neither mark can occur inside a frame's data. Transact opens the port, runs SendFrame, then
 * ReceiveFrame if that succeeded, and closes the port either way. ReceiveFrame takes single
 * characters from ReadByteWait, which alternates Queued and WaitInterval until one arrives. Those
 * two, with Read and Write, are virtual, so a subclass can supply the bytes while the framing
 * stays the same.
 */
#include "devices/CSerialPort.h"

#include "devices/ConCICalcDRV.h"
#include "platform/ComPorts.h"

#include <QDeadlineTimer>
#include <QSerialPort>
#include <QThread>

namespace {

constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
// The longest frame has 2 * 128 + 14 = 270 characters, about 280 ms at 9600 baud with 10 bits a
// character.
constexpr int kWriteTimeoutMs = 1000;
// Bytes skipped while looking for the closing ETX before the reply counts as
// lost: a device that never stops talking must not hold the program.
constexpr int kMaxSkippedBeforeEtx = CSerialPort::kQueueSize;

} // namespace

CSerialPort::CSerialPort() = default;

CSerialPort::~CSerialPort()
{
    Close();
}

bool CSerialPort::Open(int comPort)
{
    Close();
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(ComPortDevice(comPort));
    if (!port->open(QIODevice::ReadWrite))
        return false;
    // Drops stale bytes, which ReceiveFrame would take for the start of the reply.
    port->clear();
    const bool set = port->setBaudRate(kBaudRate) && port->setDataBits(QSerialPort::Data8) &&
                     port->setParity(QSerialPort::NoParity) && port->setStopBits(QSerialPort::OneStop) &&
                     port->setFlowControl(QSerialPort::NoFlowControl);
    if (!set) {
        port->close();
        return false;
    }
    // Lines a port does not have (a pseudo-terminal has none) are no failure.
    port->setDataTerminalReady(true);
    port->setRequestToSend(true);
    // Kept only once fully set up, so IsOpen is never true for a port that refused its settings.
    m_port = std::move(port);
    return true;
}

void CSerialPort::Close()
{
    if (!m_port)
        return;
    m_port->setDataTerminalReady(false);
    m_port->clear();
    m_port->close();
    m_port.reset();
}

bool CSerialPort::IsOpen() const
{
    return m_port != nullptr;
}

int CSerialPort::Read(char* buffer, int count)
{
    if (!m_port)
        return 0;
    const qint64 queued = m_port->bytesAvailable();
    const qint64 n = m_port->read(buffer, qMin<qint64>(count, queued));
    if (n < 0) {
        m_port->clearError();
        return 0;
    }
    return int(n);
}

int CSerialPort::Write(const char* buffer, int count)
{
    if (!m_port || m_port->write(buffer, count) < 0) {
        if (m_port)
            m_port->clearError();
        return -1;
    }
    // One deadline covers the whole write, so a series of partial writes cannot stretch it; what
    // is still queued at the end is left out of the count returned.
    QDeadlineTimer deadline(kWriteTimeoutMs);
    while (m_port->bytesToWrite() > 0 && !deadline.hasExpired())
        if (!m_port->waitForBytesWritten(int(deadline.remainingTime())))
            break;
    return count - int(m_port->bytesToWrite());
}

int CSerialPort::Queued()
{
    return m_port ? int(qMin<qint64>(m_port->bytesAvailable(), kQueueSize)) : 0;
}

// The wait also moves arriving bytes into the buffer that Queued looks at, so polling Queued alone
// would not do without an event loop.
void CSerialPort::WaitInterval()
{
    if (m_port && !m_port->waitForReadyRead(kPollIntervalMs) && m_port->error() != QSerialPort::TimeoutError) {
        // A port in error answers at once: wait out the interval.
        m_port->clearError();
        QThread::msleep(kPollIntervalMs);
    } else if (!m_port) {
        QThread::msleep(kPollIntervalMs);
    }
}

int CSerialPort::ReadByteWait(char& byte)
{
    int intervals = 0;
    while (Queued() == 0) {
        // Tested before the wait: 101 intervals of 30 ms, about 3 s, pass before -2. The count
        // starts afresh for the next byte.
        if (intervals == kPolls + 1)
            return -2;
        ++intervals;
        WaitInterval();
    }
    return Read(&byte, 1) == 1 ? 1 : -1;
}

bool CSerialPort::SendFrame(const QByteArray& packet, QByteArray& code)
{
    if (packet.size() < 4) {
        code = "800";
        return false;
    }
    // The length is big-endian and rules what is sent: bytes of packet after 4 + n are dropped,
    // fewer give "800".
    const int n = (quint8(packet[2]) << 8) | quint8(packet[3]);
    if (n > kMaxPayload) {
        code = "812";
        return false;
    }
    if (packet.size() < 4 + n) {
        code = "800";
        return false;
    }
    QByteArray bytes = packet.left(4 + n);
    const uint16_t checksum = CIDrvChecksum(reinterpret_cast<const uint8_t*>(bytes.constData()), 4 + n);
    bytes.append(char(checksum >> 8));
    bytes.append(char(checksum & 0xFF));
    const QByteArray frame = kStx + CIDrvBytesToHex(bytes) + kEtx;
    // STX, ETX and two characters for each of n + 6 bytes: with n = 48 that is 2 + 108 = 110, or 2
    // * 48 + 14. A shorter write means a cut frame.
    if (Write(frame.constData(), int(frame.size())) < 2 * n + 14) {
        code = "813";
        return false;
    }
    return true;
}

bool CSerialPort::ReceiveFrame(QByteArray& reply, QByteArray& code)
{
    reply.clear();
    char byte = 0;
    const auto readChars = [&](int count, QByteArray& into) {
        for (int i = 0; i < count; ++i) {
            const int got = ReadByteWait(byte);
            if (got != 1) {
                code = got == -2 ? "811" : "815";
                return false;
            }
            into.append(byte);
        }
        return true;
    };
    const int first = ReadByteWait(byte);
    if (first != 1) {
        code = first == -2 ? "811" : "815";
        return false;
    }
    if (byte != kStx) {
        code = "814";
        return false;
    }
    QByteArray chars;
    if (!readChars(8, chars))
        return false;
    const QByteArray header = CIDrvHexToBytes(chars);
    const int n = (quint8(header[2]) << 8) | quint8(header[3]);
    if (n > kMaxPayload) {
        code = "812";
        return false;
    }
    // Two characters per payload byte and four for the checksum. The eight header characters stay
    // in front, as the checksum covers them too.
    if (!readChars(2 * n + 4, chars))
        return false;
    for (int skipped = 0;; ++skipped) {
        const int got = ReadByteWait(byte);
        if (got == -2 || skipped == kMaxSkippedBeforeEtx) {
            code = "811";
            return false;
        }
        if (got == 1 && byte == kEtx)
            break;
    }
    // Holds n + 6 bytes, so both checksum indexes are in range. It is filled before the checks
    // below, so reply means nothing when false is returned.
    reply = CIDrvHexToBytes(chars);
    const uint16_t checksum = CIDrvChecksum(reinterpret_cast<const uint8_t*>(reply.constData()), 4 + n);
    if (quint8(reply[4 + n]) != (checksum >> 8) || quint8(reply[5 + n]) != (checksum & 0xFF)) {
        code = "816";
        return false;
    }
    // Without a payload there is no status byte to read.
    if (n == 0) {
        code = "812";
        return false;
    }
    return true;
}

bool CSerialPort::Transact(int comPort, const QByteArray& packet, QByteArray& reply, QByteArray& output)
{
    if (packet.isEmpty()) {
        output = "800";
        return false;
    }
    if (!Open(comPort)) {
        output = "801";
        return false;
    }
    QByteArray code;
    const bool ok = SendFrame(packet, code) && ReceiveFrame(reply, code);
    Close();
    if (!ok)
        output = code;
    return ok;
}
