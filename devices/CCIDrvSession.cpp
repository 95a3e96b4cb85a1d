/*
 * Runs single commands against the device and can log them. The public commands differ only in the
 * command character they hand to Command, which builds the packet, exchanges it over the serial
 * port and keeps the reply for Reply and Answer. TraceBegin belongs before the command and
 * TraceEnd after it, since the first records the sequence number about to be sent and the second
 * the outcome.
 */
#include "devices/CCIDrvSession.h"

#include "devices/CCIDrvError.h"
#include "devices/ConCICalcDRV.h"

#include <QFile>
#include <QStringEncoder>

namespace {

// Shared by all sessions. Being one byte wide, it goes from 255 back to 0.
uint8_t& TheSequence()
{
    static uint8_t sequence = 0;
    return sequence;
}

const char* const kTraceRule = "*****************************************************\r\n";
const char* const kTraceFile = "CIDrvTrace.log";

} // namespace

CCIDrvSession::CCIDrvSession(int comPort) : m_start(QDateTime::currentDateTime()), m_comPort(comPort) {}

CCIDrvSession::~CCIDrvSession()
{
    m_serial.Close();
}

void CCIDrvSession::SetSequence(uint8_t sequence)
{
    TheSequence() = sequence;
}

uint8_t CCIDrvSession::GetSequence()
{
    return TheSequence();
}

int CCIDrvSession::Command(char command, const QByteArray& payload, QByteArray& output)
{
    QByteArray packet;
    // The packet carries the value before the increment, the one TraceBegin wrote down.
    packet.append(char(TheSequence()++));
    packet.append(command);
    // The length is sent high byte first and counts the payload alone, without the four header
    // bytes: 300 becomes 0x01 0x2C.
    packet.append(char((payload.size() >> 8) & 0xFF));
    packet.append(char(payload.size() & 0xFF));
    packet.append(payload);
    if (!m_serial.Transact(m_comPort, packet, m_reply, output))
        return 0;
    // Index 4 is the first byte after the four-byte header.
    const quint8 status = quint8(m_reply[4]);
    if (status != 0) {
        // Three digits are what CCIDrvError reads: status 0x52 becomes "052", status 5 becomes
        // "005".
        output = QByteArray::number(status, 16).toUpper().rightJustified(3, '0');
        return 0;
    }
    return 1;
}

int CCIDrvSession::ReadId(QByteArray& output)
{
    return Command('1', {}, output);
}

int CCIDrvSession::Verify(const QByteArray& payload, QByteArray& output)
{
    return Command('d', payload, output);
}

int CCIDrvSession::VerifyLong(const QByteArray& payload, QByteArray& output)
{
    return Command('e', payload, output);
}

int CCIDrvSession::CalcCode(const QByteArray& payload, QByteArray& output)
{
    return Command('8', payload, output);
}

QByteArray CCIDrvSession::Answer() const
{
    // The shortest complete reply has four header bytes, the status and the checksum; anything
    // less yields an empty answer.
    if (m_reply.size() < 6)
        return {};
    // The length includes the status byte, hence the n - 1: with n = 17, the 16 bytes from index 5
    // are returned.
    const int n = (quint8(m_reply[2]) << 8) | quint8(m_reply[3]);
    return m_reply.mid(5, n - 1);
}

void CCIDrvSession::TraceBegin(const QString& transaction, const QString& data)
{
    if (!CIDrvTraceOn())
        return;
    m_trace = QString::fromLatin1(kTraceRule) + QStringLiteral("时间： ") +
              m_start.toString(QStringLiteral("yyyy年MM月dd日HH:mm:ss")) + transaction + data +
              QStringLiteral("随机数") + QStringLiteral("%1\r\n").arg(GetSequence()) + QStringLiteral("返回：");
}

void CCIDrvSession::TraceEnd(bool ok, const QByteArray& output)
{
    if (!CIDrvTraceOn())
        return;
    m_trace += ok ? QStringLiteral("成功!") : CCIDrvError::MessageFor(output);
    m_trace += QStringLiteral("\r\n") + QString::fromLatin1(kTraceRule) + QStringLiteral("\r\n");
    QFile file(QString::fromLatin1(kTraceFile));
    // A relative file name, so the log lands in the current working directory. If it cannot be
    // opened, the block is dropped and the transaction is unaffected.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(QStringEncoder("GB18030").encode(m_trace));
    m_trace.clear();
}
