/*
 * Plays a serial device behind a pseudo-terminal: a worker thread reads the master side and
 * answers what is written to the slave side. Run() cuts the byte stream into STX to ETX frames,
 * and Handle() unpacks each one, checks it, takes the next scripted answer or a default one, and
 * sends the reply. Tests set up the script, accounts and identity and read the recorded requests
 * from their own thread, so one mutex guards that state and a condition variable announces new
 * requests.
 */
#include "DeviceSimulator.h"

#include <QCryptographicHash>

#include <chrono>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Hexadecimal text (either case) to bytes; an odd last character is dropped.
QByteArray Pack(const QByteArray& text)
{
    QByteArray bytes;
    // A character that is not a hexadecimal digit counts as 0, so "4G" becomes 0x40.
    for (int i = 0; i + 1 < text.size(); i += 2)
        bytes.append(char((qMax(0, HexValue(text[i])) << 4) | qMax(0, HexValue(text[i + 1]))));
    return bytes;
}

// The speed_t constants need not equal the rates they name, hence the table. A speed outside it
// gives 0.
int BaudOf(speed_t speed)
{
    struct Row {
        speed_t speed;
        int baud;
    };
    static const Row rows[] = {{B1200, 1200},   {B2400, 2400},   {B4800, 4800},   {B9600, 9600},
                               {B19200, 19200}, {B38400, 38400}, {B57600, 57600}, {B115200, 115200}};
    for (const Row& row : rows)
        if (row.speed == speed)
            return row.baud;
    return 0;
}

} // namespace

DeviceSimulator::DeviceSimulator(Kind kind) : m_kind(kind)
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0)
        return;
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0 || ::pipe(m_wake) != 0) {
        ::close(m_master);
        // Keeps the destructor from closing the same descriptor twice.
        m_master = -1;
        return;
    }
    m_slavePath = QString::fromLocal8Bit(::ptsname(m_master));
    // Kept open for the simulator's whole life. On Linux, reads from the master fail once no slave
    // is open, which would happen whenever the code under test closed its port. Settings() reads
    // through it too.
    m_slave = ::open(::ptsname(m_master), O_RDWR | O_NOCTTY);
    if (m_slave < 0)
        return;
    // Raw from the start: no echo of the answers back to the simulator.
    termios tio{};
    if (::tcgetattr(m_slave, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(m_slave, TCSANOW, &tio);
    }
    // Started last, when the descriptors it uses are ready.
    m_thread = std::thread([this] { Run(); });
}

// The worker's poll() has no time limit, so a byte in the pipe wakes it. Descriptors are closed
// only after the join, as the thread could otherwise use a closed or reused number.
DeviceSimulator::~DeviceSimulator()
{
    if (m_thread.joinable()) {
        const char stop = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &stop, 1);
        m_thread.join();
    }
    for (int fd : {m_slave, m_master, m_wake[0], m_wake[1]})
        if (fd >= 0)
            ::close(fd);
}

// Answers are used up first in, first out, one per request, and new ones go behind those still
// waiting.
void DeviceSimulator::Script(const QList<Answer>& answers)
{
    std::lock_guard lock(m_mutex);
    for (const Answer& answer : answers)
        m_script.push_back(answer);
}

void DeviceSimulator::ScriptStatus(int status, int times)
{
    for (int i = 0; i < times; ++i)
        Script({Answer{Fault::Status, status, 0, {}}});
}

void DeviceSimulator::ScriptFault(Fault fault, int times)
{
    for (int i = 0; i < times; ++i)
        Script({Answer{fault, 0, 0, {}}});
}

void DeviceSimulator::AddAccount(const QByteArray& account32, const QByteArray& password6)
{
    std::lock_guard lock(m_mutex);
    // Upper case on both sides, because AnswerFor() looks accounts up by upper-case hexadecimal
    // text.
    m_accounts.insert(account32.toUpper(), password6.toUpper());
}

void DeviceSimulator::SetIdentity(const QByteArray& number5, const QByteArray& chip4)
{
    std::lock_guard lock(m_mutex);
    m_number = number5;
    m_chip = chip4;
}

// Returns a copy made under the lock, so the caller can walk through it while the worker appends.
QList<DeviceSimulator::Request> DeviceSimulator::Requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

// The count is the total recorded, not the number of new ones, so it returns at once if enough
// have arrived. False means the time ran out.
bool DeviceSimulator::WaitForRequests(int count, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_requests.size() >= count; });
}

// Line settings belong to the terminal, not to a descriptor, so this sees what the code under test
// set through its own.
DeviceSimulator::LineSettings DeviceSimulator::Settings() const
{
    LineSettings settings;
    termios tio{};
    if (m_slave < 0 || ::tcgetattr(m_slave, &tio) != 0)
        return settings;
    settings.baudRate = BaudOf(::cfgetospeed(&tio));
    switch (tio.c_cflag & CSIZE) {
    case CS5: settings.dataBits = 5; break;
    case CS6: settings.dataBits = 6; break;
    case CS7: settings.dataBits = 7; break;
    default: settings.dataBits = 8; break;
    }
    // PARODD has a meaning only when PARENB is set, so that flag is tested first.
    settings.parity = !(tio.c_cflag & PARENB) ? 'N' : (tio.c_cflag & PARODD) ? 'O' : 'E';
    settings.stopBits = (tio.c_cflag & CSTOPB) ? 2 : 1;
    return settings;
}

// The bytes 01 02 03 give 3*1 + 2*2 + 1*3 = 10, or 0x000A. The cast to quint8 keeps bytes above
// 0x7F from counting as negative.
quint16 DeviceSimulator::Checksum(const QByteArray& bytes)
{
    // Each byte weighted by its distance from the end of the covered bytes.
    quint32 sum = 0;
    const int count = int(bytes.size());
    for (int i = 0; i < count; ++i)
        sum += quint32(count - i) * quint8(bytes[i]);
    return quint16(sum & 0xFFFF);
}

// The checksum covers the binary packet, before the conversion to text, and follows it high byte
// first. The packet 01 31 00 01 00 sums to 203, so the text between STX and ETX is 013100010000CB.
QByteArray DeviceSimulator::Frame(const QByteArray& packetWithoutChecksum, bool lowerCase)
{
    const quint16 checksum = Checksum(packetWithoutChecksum);
    QByteArray packet = packetWithoutChecksum;
    packet.append(char(checksum >> 8));
    packet.append(char(checksum & 0xFF));
    QByteArray hex = packet.toHex();
    if (!lowerCase)
        hex = hex.toUpper();
    return kStx + hex + kEtx;
}

// The length is two bytes, high byte first, and counts the payload alone: 300 bytes give 01 2C.
QByteArray DeviceSimulator::Packet(quint8 sequence, char command, const QByteArray& payload)
{
    QByteArray packet;
    packet.append(char(sequence));
    packet.append(command);
    packet.append(char((payload.size() >> 8) & 0xFF));
    packet.append(char(payload.size() & 0xFF));
    return packet + payload;
}

QByteArray DeviceSimulator::PayCodeFor(const QByteArray& payload48)
{
    // Any fixed function of every request byte will do: a test that computes
    // the same from the bill's fields proves the request carried them.
    const QByteArray digest = QCryptographicHash::hash("paycode:" + payload48, QCryptographicHash::Sha256);
    return digest.left(8).toHex().toUpper();
}

QByteArray DeviceSimulator::PayCodePayload(const QByteArray& account32, char businessType, const QByteArray& date8,
                                           const QByteArray& bill8, const QByteArray& amount16)
{
    // With 32, 8, 8 and 16 hexadecimal digits the parts add up to 15 + 16 + 1 + 4 + 4 + 8 = 48
    // bytes. PayCodeFor() hashes them, so order and padding must match the request exactly.
    return QByteArray(15, '\0') + Pack(account32) + QByteArray(1, businessType) + Pack(date8) + Pack(bill8) +
           Pack(amount16);
}

void DeviceSimulator::Run()
{
    // Outlives a single read, because a frame may arrive in pieces or several at once.
    QByteArray pending;
    for (;;) {
        pollfd fds[2] = {{m_master, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0)
            continue;
        // Tested before the input, so waiting data cannot delay the shutdown.
        if (fds[1].revents)
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        char buffer[512];
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        pending.append(buffer, int(n));
        // Whole frames: from an STX to the next ETX; anything before an STX is noise.
        for (;;) {
            const qsizetype start = pending.indexOf(kStx);
            if (start < 0) {
                pending.clear();
                break;
            }
            const qsizetype end = pending.indexOf(kEtx, start);
            if (end < 0) {
                // An unfinished frame is kept from its STX on, to be completed by a later read.
                pending.remove(0, start);
                break;
            }
            const QByteArray wire = pending.mid(start, end - start + 1);
            pending.remove(0, end + 1);
            Handle(wire);
        }
    }
}

void DeviceSimulator::Handle(const QByteArray& wire)
{
    Request request;
    request.wire = wire;
    request.packet = Pack(wire.mid(1, wire.size() - 2));
    // Four header bytes and two checksum bytes are the least a packet can have; a shorter one is
    // not checked.
    if (request.packet.size() >= 6) {
        const quint16 checksum = Checksum(request.packet.left(request.packet.size() - 2));
        request.checksumOk = quint8(request.packet[request.packet.size() - 2]) == (checksum >> 8) &&
                             quint8(request.packet[request.packet.size() - 1]) == (checksum & 0xFF);
    }
    QByteArray reply;
    {
        // Taking the answer and recording the request happen under one lock, released before
        // Send(), which may block. The request is recorded before its reply leaves, so a test
        // holding the reply will find it.
        std::lock_guard lock(m_mutex);
        Answer answer;
        if (!m_script.empty()) {
            answer = m_script.front();
            m_script.pop_front();
        }
        reply = AnswerFor(request, answer);
        m_requests.append(request);
    }
    Send(reply);
    m_changed.notify_all();
}

// Reads the accounts and identity without locking, so the caller must hold the mutex. Silence and
// Raw come before everything else; a wrong checksum then outranks a scripted status.
QByteArray DeviceSimulator::AnswerFor(const Request& request, const Answer& answer) const
{
    const quint8 sequence = quint8(request.Sequence());
    const char command = request.Command();
    if (answer.fault == Fault::Silence)
        return {};
    if (answer.fault == Fault::Raw)
        return answer.raw;

    // The normal answer: status byte and data.
    int status = 0;
    QByteArray data;
    const QByteArray payload = request.Payload();
    if (!request.checksumOk) {
        status = 0x11;
    } else if (answer.fault == Fault::Status) {
        status = answer.status;
    } else if (command == '1') {
        data = m_number + m_chip;
    } else if (command == '8') {
        const QByteArray code = QByteArray::fromHex(PayCodeFor(payload));
        // The text from PayCodeFor() turns back into 8 bytes; the Driver kind puts two more in
        // front, 10 in all.
        data = m_kind == Kind::Driver ? QByteArray::fromHex("0001") + code : code;
    } else if (command == 'Q') {
        const QByteArray account = payload.left(16).toHex().toUpper();
        const QByteArray password = payload.mid(16, 3).toHex().toUpper();
        // With no accounts added, any account and password are accepted.
        if (!m_accounts.isEmpty()) {
            if (!m_accounts.contains(account))
                status = 0x26;
            else if (m_accounts.value(account) != password)
                status = 0xA1;
        }
    } else if (command == '2' || command == '5') {
        data = payload.left(4);
    }

    char replyCommand = answer.fault == Fault::BadCommand ? 'X' : command;
    QByteArray body = QByteArray(1, char(status)) + data;
    QByteArray packet = Packet(sequence, replyCommand, body);
    if (answer.fault == Fault::Length) {
        // The scripted length includes the status byte: 5 gives five zero bytes, while 0 leaves
        // out even the status. The packet is rebuilt, so its length field and checksum still
        // agree.
        body = answer.length > 0 ? QByteArray(1, '\0') + QByteArray(answer.length - 1, '\0') : QByteArray();
        packet = Packet(sequence, replyCommand, body);
    }
    QByteArray frame = Frame(packet, answer.fault == Fault::LowerCaseHex);
    switch (answer.fault) {
    case Fault::WrongChecksum: {
        // The checksum's last character changed to another digit.
        char& last = frame[frame.size() - 2];
        last = last == '0' ? '1' : '0';
        break;
    }
    case Fault::ShortReply:
        // Keeps STX, the eight header digits and the two status digits, and so loses the checksum
        // and the ETX.
        frame = frame.left(1 + 8 + 2);
        break;
    case Fault::StrayBeforeStx:
        frame.prepend("Z0\xff");
        break;
    case Fault::EtxInPayload:
        // Index 9 is the first payload digit, after STX and eight header digits, so a reader that
        // stops at the first ETX gets a cut frame.
        frame[1 + 8] = kEtx;
        break;
    case Fault::NoiseBeforeEtx:
        frame.insert(frame.size() - 1, "ZZ");
        break;
    default:
        break;
    }
    return frame;
}

// A write may take only part of the bytes, so the rest is offered again; an error drops what is
// left.
void DeviceSimulator::Send(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            return;
        done += n;
    }
}
