// Reply frames of the JR devices as the serial line delivers them: the
// built-in driver's frame reader must stop at the end of the bytes, refuse
// lengths over 128 and accept only a frame that carries a status byte.

#include "FuzzSupport.h"
#include "devices/CSerialPort.h"

#include <cstdlib>

namespace {

// A port whose input is the fuzzer's bytes; nothing is opened.
class InputPort : public CSerialPort {
public:
    InputPort(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    int Read(char* buffer, int count) override
    {
        int n = 0;
        while (n < count && m_pos < m_size)
            buffer[n++] = char(m_data[m_pos++]);
        return n;
    }

protected:
    int Queued() override { return m_pos < m_size ? 1 : 0; }
    void WaitInterval() override {}

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InputPort port(data, size);
    QByteArray reply;
    QByteArray code;
    if (port.ReceiveFrame(reply, code)) {
        const int n = (quint8(reply[2]) << 8) | quint8(reply[3]);
        if (n == 0 || n > CSerialPort::kMaxPayload || reply.size() != n + 6)
            std::abort();
    } else if (code.size() != 3) {
        std::abort();
    }
    return 0;
}
