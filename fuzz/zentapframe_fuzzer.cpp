// Reply frames of the payment-code device as the serial line delivers them:
// the library's reader must stop at the end of the bytes, never store past
// its reply buffer, and accept only a frame whose length fits and carries a
// status byte.

#include "FuzzSupport.h"
#include "paycode/ZentapFrame.h"

#include <cstdlib>
#include <memory>

namespace {

class InputSource : public zentap::ByteSource {
public:
    InputSource(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    int WaitByte() override { return m_pos < m_size ? m_data[m_pos++] : -1; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The buffer on the heap at its exact size, so that a store past it is seen.
    auto buffer = std::make_unique<uint8_t[]>(zentap::kBufferSize);
    auto& reply = *reinterpret_cast<uint8_t(*)[zentap::kBufferSize]>(buffer.get());
    InputSource source(data, size);
    uint8_t status = 0;
    const bool ok = zentap::ZentapReadFrame(source, reply, status);
    if (ok != (status == zentap::kStatusOk))
        std::abort();
    if (ok && (reply[3] == 0 || reply[3] > zentap::kMaxReplyPayload))
        std::abort();
    return 0;
}
