// Stand-in for the outside device kit: see README.md.
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

// C linkage keeps the names unmangled, so a caller can look them up by plain name. Default
// visibility exports them even where the build hides symbols.
#define ZFMM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// A frame is STX, the packet as two hexadecimal digits per byte, then ETX. Digits never equal 0x02
// or 0x03, so both marks are unambiguous within a frame.
constexpr unsigned char kStx = 0x02;
constexpr unsigned char kEtx = 0x03;
// The device gets the longer wait to begin its answer; once bytes flow, each further one has the
// shorter limit.
constexpr int kFirstByteTimeoutMs = 3000;
constexpr int kByteTimeoutMs = 500;
// Limits the length field of a reply, which counts the status byte too, so an answer holds at most
// 127 bytes.
constexpr std::size_t kMaxPayload = 128;
constexpr std::size_t kCodeBytes = 8;

// Texts in GB18030, as the kit's callers read them.
const char* const kOpenFailed = "\xb4\xae\xbf\xda\xb4\xf2\xbf\xaa\xca\xa7\xb0\xdc";           // 串口打开失败
const char* const kTimeout = "\xb4\xae\xbf\xda\xbd\xd3\xca\xd5\xb3\xac\xca\xb1";              // 串口接收超时
const char* const kChecksum = "\xca\xfd\xbe\xdd\xb0\xfc\xd0\xa3\xd1\xe9\xba\xcd\xb4\xed\xce\xf3"; // 数据包校验和错误
const char* const kDeviceError = "\xc3\xdc\xc2\xeb\xc6\xf7\xb7\xb5\xbb\xd8\xb4\xed\xce\xf3(%02X)"; // 密码器返回错误(XX)
const char* const kBadArgument = "\xb2\xce\xca\xfd\xb4\xed\xce\xf3";                        // 参数错误

// Shared by all exports without a lock, so calls must not overlap. The port is opened anew for
// each command, while the sequence number and both texts live on between calls.
struct State {
    std::uint16_t port = 1;
    // Wraps from 255 to 0, as it fills one byte of the packet.
    std::uint8_t sequence = 0;
    std::string code;
    std::string error;
};

State& Kit()
{
    static State state;
    return state;
}

// COM<n> is the device named by the environment variable VELLIX_COM<n>, else
// /dev/ttyS<n-1>, as for the program's own serial ports.
std::string DevicePath(int port)
{
    const std::string variable = "VELLIX_COM" + std::to_string(port);
    // A variable that is set but empty counts as unset. Port 3 reads VELLIX_COM3 and falls back to
    // /dev/ttyS2.
    if (const char* named = std::getenv(variable.c_str()); named && *named)
        return named;
    return "/dev/ttyS" + std::to_string(port - 1);
}

// Owns the descriptor from constructor to destructor. A failed open or set-up leaves m_fd at -1,
// so callers must check IsOpen before reading or writing. Copying is deleted because two owners
// would close the same descriptor twice.
class Port {
public:
    explicit Port(int number)
    {
        // O_NOCTTY keeps the line from becoming the controlling terminal of the process, and
        // O_CLOEXEC keeps child programs from inheriting it.
        m_fd = ::open(DevicePath(number).c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_fd < 0)
            return;
        termios tio{};
        if (::tcgetattr(m_fd, &tio) != 0) {
            Close();
            return;
        }
        ::cfmakeraw(&tio);
        ::cfsetispeed(&tio, B9600);
        ::cfsetospeed(&tio, B9600);
        // CLOCAL ignores the modem control lines, and CREAD turns the receiver on.
        tio.c_cflag |= CLOCAL | CREAD;
        // CSIZE is a mask over the size bits, so it is cleared before CS8 is set. The result is
        // eight data bits, no parity and one stop bit.
        tio.c_cflag &= ~(PARENB | CSTOPB | CSIZE);
        tio.c_cflag |= CS8;
        if (::tcsetattr(m_fd, TCSANOW, &tio) != 0) {
            Close();
            return;
        }
        ::tcflush(m_fd, TCIOFLUSH);
    }
    ~Port() { Close(); }
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

    bool IsOpen() const { return m_fd >= 0; }

    bool Write(const std::string& bytes)
    {
        // write may take only part of the bytes, so the loop goes on from where the last call
        // stopped.
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += std::size_t(n);
        }
        return true;
    }

    // One byte within the time-out; -1 when none came.
    int Read(int timeoutMs)
    {
        // The deadline is fixed once, so interrupted waits do not lengthen the time-out, and the
        // steady clock is unaffected by changes of the system time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
            // Zero milliseconds left still polls once, so a byte that has already arrived is not
            // missed.
            if (left < 0)
                return -1;
            pollfd p{m_fd, POLLIN, 0};
            const int r = ::poll(&p, 1, int(left));
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                return -1;
            unsigned char byte = 0;
            const ssize_t n = ::read(m_fd, &byte, 1);
            if (n == 1)
                return byte;
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            // End of file or a real read error is reported just like a time-out.
            return -1;
        }
    }

private:
    void Close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    int m_fd = -1;
};

// The sum of the running sums of the bytes, modulo 65536.
std::uint16_t Checksum(const std::vector<unsigned char>& packet)
{
    // Bytes 1, 2, 3 give a = 1, 3, 6 and s = 1, 4, 10, so the result is 10; in the order 3, 2, 1
    // it is 14. Unlike a plain sum, this notices swapped bytes.
    unsigned a = 0, s = 0;
    for (unsigned char b : packet) {
        a += b;
        s += a;
    }
    return std::uint16_t(s & 0xFFFF);
}

int HexValue(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Two digits a byte, high nibble first.
void Pack(const std::string& digits, std::vector<unsigned char>& out)
{
    // A last digit without a partner is dropped: "12A" gives the single byte 0x12.
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        const int hi = HexValue(digits[i]);
        const int lo = HexValue(digits[i + 1]);
        out.push_back(static_cast<unsigned char>(((hi < 0 ? 0 : hi) << 4) | (lo < 0 ? 0 : lo)));
    }
}

std::string PadLeft(const std::string& text, std::size_t width)
{
    // Longer text keeps its rightmost characters; "123" at width 8 becomes "00000123".
    return text.size() >= width ? text.substr(text.size() - width) : std::string(width - text.size(), '0') + text;
}

// Sends one command and reads its answer (the payload after the status
// byte); false with the error text set.
bool Exchange(char command, const std::vector<unsigned char>& payload, std::vector<unsigned char>& answer)
{
    State& kit = Kit();
    // Opened for this one command and closed by the destructor on every return path.
    Port port(kit.port);
    if (!port.IsOpen()) {
        kit.error = kOpenFailed;
        return false;
    }
    std::vector<unsigned char> packet;
    packet.reserve(payload.size() + 6);
    // The packet is sequence, command, length in two bytes with the high one first, payload and a
    // two-byte checksum, hence the 6 extra bytes reserved. The number is used up even when the
    // exchange fails later.
    packet.push_back(kit.sequence++);
    packet.push_back(static_cast<unsigned char>(command));
    packet.push_back(static_cast<unsigned char>(payload.size() >> 8));
    packet.push_back(static_cast<unsigned char>(payload.size() & 0xFF));
    for (unsigned char b : payload)
        packet.push_back(b);
    // Taken over the raw header and payload, before they become hexadecimal text. With sequence 0,
    // command '1' and no payload, the bytes 00 31 00 00 sum to 0x0093, and the frame carries
    // "003100000093" between its marks.
    const std::uint16_t sum = Checksum(packet);
    packet.push_back(static_cast<unsigned char>(sum >> 8));
    packet.push_back(static_cast<unsigned char>(sum & 0xFF));
    std::string frame(1, char(kStx));
    char hex[3];
    for (unsigned char b : packet) {
        std::snprintf(hex, sizeof hex, "%02X", b);
        frame += hex;
    }
    frame += char(kEtx);
    if (!port.Write(frame)) {
        kit.error = kOpenFailed;
        return false;
    }

    int c = port.Read(kFirstByteTimeoutMs);
    // Stray bytes ahead of STX are skipped, and each one renews the short time-out.
    while (c >= 0 && c != kStx)
        c = port.Read(kByteTimeoutMs);
    if (c != kStx) {
        kit.error = kTimeout;
        return false;
    }
    std::vector<unsigned char> reply;
    auto readByte = [&](unsigned char& out) {
        const int hi = port.Read(kByteTimeoutMs);
        // The low digit is not waited for when the high one failed, so a silent line costs one
        // time-out.
        const int lo = hi < 0 ? -1 : port.Read(kByteTimeoutMs);
        if (lo < 0)
            return false;
        // A character that is no hexadecimal digit turns into the nibble F here; it is left to the
        // checksum to show the damage.
        out = static_cast<unsigned char>(((HexValue(hi) & 0xF) << 4) | (HexValue(lo) & 0xF));
        return true;
    };
    unsigned char b = 0;
    // The four header bytes come first because they hold the length that says how much more to
    // read.
    for (int i = 0; i < 4; ++i) {
        if (!readByte(b)) {
            kit.error = kTimeout;
            return false;
        }
        reply.push_back(b);
    }
    const std::size_t length = std::size_t(reply[2]) << 8 | reply[3];
    // At least one byte must follow for the status read at reply[4], and the upper limit bounds
    // the loop below.
    if (length == 0 || length > kMaxPayload) {
        kit.error = kChecksum;
        return false;
    }
    // The 2 extra bytes are the checksum, which the length does not count.
    for (std::size_t i = 0; i < length + 2; ++i) {
        if (!readByte(b)) {
            kit.error = kTimeout;
            return false;
        }
        reply.push_back(b);
    }
    for (c = port.Read(kByteTimeoutMs); c >= 0 && c != kEtx; c = port.Read(kByteTimeoutMs)) {
    }
    if (c != kEtx) {
        kit.error = kTimeout;
        return false;
    }
    // The received checksum is taken off the end before summing, because the sender's sum does not
    // include itself.
    const std::uint16_t got = std::uint16_t(reply[reply.size() - 2] << 8 | reply.back());
    reply.resize(reply.size() - 2);
    if (Checksum(reply) != got) {
        kit.error = kChecksum;
        return false;
    }
    const unsigned char status = reply[4];
    if (status != 0) {
        char text[64];
        // kDeviceError is the one text used as a format; its placeholder takes the status as two
        // digits.
        std::snprintf(text, sizeof text, kDeviceError, status);
        kit.error = text;
        return false;
    }
    // Skips four header bytes and the status. A reply of length 1 gives an empty answer.
    answer.assign(reply.begin() + 5, reply.end());
    return true;
}

bool IsDigits(const char* text, std::size_t maxLength)
{
    // Refuses null, empty and overlong text, so PadLeft never has to cut a checked argument.
    if (!text)
        return false;
    const std::size_t n = std::strlen(text);
    if (n == 0 || n > maxLength)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

} // namespace

ZFMM_EXPORT void SetCommPort(std::uint16_t port) { Kit().port = port; }

ZFMM_EXPORT std::int16_t CheckCommStatus()
{
    std::vector<unsigned char> answer;
    // Zero means success for these exports.
    return Exchange('1', {}, answer) ? 0 : 1;
}

ZFMM_EXPORT std::int16_t CalcZfmm(const char* account, const char* businessType, const char* billNumber,
                                  const char* date, const char* amount)
{
    State& kit = Kit();
    // Cleared before any check, so after a failed call GetVaryCode gives an empty text rather than
    // the previous code.
    kit.code.clear();
    if (!IsDigits(account, 32) || !IsDigits(businessType, 1) || !IsDigits(billNumber, 8) || !IsDigits(date, 8) ||
        !IsDigits(amount, 16)) {
        kit.error = kBadArgument;
        return 1;
    }
    // The payload starts with 15 zero bytes, then 16 of account, 1 of type, the date, 4 of bill
    // number and 8 of amount: 48 in all when the date has eight digits.
    std::vector<unsigned char> payload(15, 0);
    Pack(PadLeft(account, 32), payload);
    // The type travels as its character, not as a packed digit: "3" is sent as 0x33.
    payload.push_back(static_cast<unsigned char>('0' + (businessType[0] - '0')));
    Pack(date, payload);
    Pack(PadLeft(billNumber, 8), payload);
    Pack(PadLeft(amount, 16), payload);
    std::vector<unsigned char> answer;
    if (!Exchange('8', payload, answer))
        return 1;
    // A shorter answer would make the unsigned start index below wrap around.
    if (answer.size() < kCodeBytes) {
        kit.error = kChecksum;
        return 1;
    }
    char hex[3];
    for (std::size_t i = answer.size() - kCodeBytes; i < answer.size(); ++i) {
        std::snprintf(hex, sizeof hex, "%02X", answer[i]);
        kit.code += hex;
    }
    return 0;
}

// The pointer leads into the shared state and holds only until the next CalcZfmm, so callers must
// copy the text to keep it.
ZFMM_EXPORT const char* GetVaryCode() { return Kit().code.c_str(); }

// Success does not clear this text: it stays that of the latest failure, so read it only after a
// call has failed.
ZFMM_EXPORT const char* GetErrMsg() { return Kit().error.c_str(); }
