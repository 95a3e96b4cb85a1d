#pragma once
// The device frame protocol as the library speaks it: the packet (sequence,
// command, 16-bit length, payload, checksum), its weighted checksum, its
// framing on the wire (STX, every byte as two upper-case hexadecimal
// characters, ETX) and the reader of reply frames.

#include <QByteArray>

#include <cstdint>

namespace zentap {

inline constexpr uint8_t kStx = 0x02;
inline constexpr uint8_t kEtx = 0x03;
// Request and reply buffers: 4 header bytes, payload, 2 checksum bytes.
inline constexpr int kBufferSize = 256;
inline constexpr int kMaxReplyPayload = kBufferSize - 6;
inline constexpr int kMaxRequestPayload = 112;
inline constexpr int kStxWaits = 30;
inline constexpr int kByteWaitMs = 500;

// The library's statuses; every other value is the device's own.
enum Status : uint8_t {
    kStatusOk = 0,
    kStatusIncomplete = 16,
    kStatusChecksum = 17,
    kStatusNotConnected = 72,
    kStatusBadLength = 169,
    kStatusEtxInFrame = 195,
    kStatusReading = 196,
    kStatusNoStx = 255,
};

// Sum of (count - i) * bytes[i], modulo 65536.
uint16_t ZentapChecksum(const uint8_t* bytes, int count);

// Stores the checksum behind the payload of packet (which holds the header
// and payloadLength bytes, and room for two more) and gives the wire bytes.
QByteArray ZentapFrameBytes(uint8_t* packet, int payloadLength);

// Where the reader takes its bytes from: one byte, waited for at most the
// source's byte time-out; -1 when none came.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual int WaitByte() = 0;
};

// Reads one reply frame into reply (header, payload, checksum). On success
// status is 0; otherwise 16 (bad reply command, payload time-out, missing ETX,
// a length the buffer cannot hold or no status byte), 17 (checksum), 195 (ETX
// inside the frame) or 255 (no STX within 30 waits, header time-out).
bool ZentapReadFrame(ByteSource& source, uint8_t (&reply)[kBufferSize], uint8_t& status);

// Request text to bytes: exactly 2 * count characters, high nibble first.
// False when text is missing or holds fewer characters.
bool ZentapPackHex(const char* text, int count, uint8_t* out);
// Bytes to upper-case hexadecimal text with a terminating zero (2 * count + 1 bytes).
void ZentapUnpackHex(const uint8_t* bytes, int count, char* out);

} // namespace zentap
