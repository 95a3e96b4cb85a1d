/*
 * Builds outgoing packets into wire text and takes reply frames apart again, keeping no state
 * between calls. On the way out ZentapFrameBytes writes the checksum into the caller's packet and
 * then spells every byte as two digits. On the way in ZentapReadFrame pulls single bytes from a
 * ByteSource through ReadPair, checks header, length, ETX and checksum in that order, and leaves
 * the first failure in status. Packing and unpacking of hexadecimal text work on caller-supplied
 * buffers.
 */
#include "paycode/ZentapFrame.h"

#include <cstring>

namespace zentap {

uint16_t ZentapChecksum(const uint8_t* bytes, int count)
{
    // A running sum of the bytes and a running sum of that weight each byte
    // by its distance from the end.
    uint16_t sum = 0;
    // Because sum is added again at every step, the first byte counts count times and the last one
    // once. Bytes 1, 2, 3 give sums 1, 3, 6 and a result of 10; swapped to 2, 1, 3 they give 11,
    // so a changed order shows up.
    uint16_t weighted = 0;
    for (int i = 0; i < count; ++i) {
        sum = uint16_t(sum + bytes[i]);
        weighted = uint16_t(weighted + sum);
    }
    return weighted;
}

namespace {
char HexDigit(int value)
{
    return "0123456789ABCDEF"[value & 0x0F];
}

// Upper-case digits only: anything above '9' is taken as a letter.
uint8_t DecodeDigit(int c)
{
    // 'A' is 65, so subtracting 55 gives 10.
    return uint8_t(c <= '9' ? c - '0' : c - 55);
}

enum class Pair { Ok, Timeout, Etx };

Pair ReadPair(ByteSource& source, uint8_t& value)
{
    const int high = source.WaitByte();
    if (high < 0)
        return Pair::Timeout;
    const int low = source.WaitByte();
    if (low < 0)
        return Pair::Timeout;
    // Tested only after both waits, so an ETX followed by silence is reported as Timeout, not Etx.
    if (high == kEtx || low == kEtx)
        return Pair::Etx;
    value = uint8_t((DecodeDigit(high) << 4) | (DecodeDigit(low) & 0x0F));
    return Pair::Ok;
}

bool AllowedReplyCommand(uint8_t c)
{
    return (c >= '1' && c <= '9') || (c >= 'P' && c <= 'V') || (c >= '`' && c <= 'c');
}
} // namespace

QByteArray ZentapFrameBytes(uint8_t* packet, int payloadLength)
{
    // With 3 payload bytes, covered is 7: the checksum goes to packet[7] and packet[8], high byte
    // first, and the wire takes 2 * 9 + 2 = 20 characters.
    const int covered = 4 + payloadLength;
    const uint16_t checksum = ZentapChecksum(packet, covered);
    packet[covered] = uint8_t(checksum >> 8);
    packet[covered + 1] = uint8_t(checksum);
    QByteArray wire;
    wire.reserve(2 * (covered + 2) + 2);
    wire.append(char(kStx));
    for (int i = 0; i < covered + 2; ++i) {
        wire.append(HexDigit(packet[i] >> 4));
        wire.append(HexDigit(packet[i]));
    }
    wire.append(char(kEtx));
    return wire;
}

bool ZentapReadFrame(ByteSource& source, uint8_t (&reply)[kBufferSize], uint8_t& status)
{
    status = kStatusReading;
    int waits = 0;
    for (;;) {
        // Every wait counts, whether it timed out or brought some other byte, so stray bytes use
        // up the tries just as silence does.
        if (waits == kStxWaits) {
            status = kStatusNoStx;
            return false;
        }
        ++waits;
        if (source.WaitByte() == kStx)
            break;
    }
    for (int i = 0; i < 4; ++i) {
        switch (ReadPair(source, reply[i])) {
        case Pair::Ok:
            break;
        case Pair::Timeout:
            status = kStatusNoStx;
            return false;
        case Pair::Etx:
            status = kStatusEtxInFrame;
            return false;
        }
    }
    if (!AllowedReplyCommand(reply[1])) {
        status = kStatusIncomplete;
        return false;
    }
    // Only the low length byte counts. A length the buffer cannot hold is
    // refused before anything is stored.
    const int n = reply[3];
    // At the limit of 250 the frame fills the buffer exactly: 4 + 250 + 2 = 256.
    if (n > kMaxReplyPayload) {
        status = kStatusIncomplete;
        return false;
    }
    for (int i = 0; i < n + 2; ++i) {
        switch (ReadPair(source, reply[4 + i])) {
        case Pair::Ok:
            break;
        case Pair::Timeout:
            status = kStatusIncomplete;
            return false;
        case Pair::Etx:
            status = kStatusEtxInFrame;
            return false;
        }
    }
    if (source.WaitByte() != kEtx) {
        status = kStatusIncomplete;
        return false;
    }
    const uint16_t checksum = ZentapChecksum(reply, 4 + n);
    if (reply[4 + n] != uint8_t(checksum >> 8) || reply[5 + n] != uint8_t(checksum)) {
        status = kStatusChecksum;
        return false;
    }
    // Without a payload there is no status byte to read.
    if (n == 0) {
        status = kStatusIncomplete;
        return false;
    }
    status = kStatusOk;
    return true;
}

bool ZentapPackHex(const char* text, int count, uint8_t* out)
{
    // The search stops after 2 * count characters, so longer text is accepted and its rest
    // ignored.
    if (!text || int(strnlen(text, size_t(2 * count))) < 2 * count)
        return false;
    for (int i = 0; i < count; ++i) {
        const uint8_t high = uint8_t(text[2 * i]);
        const uint8_t low = uint8_t(text[2 * i + 1]);
        // Both letter cases work: 'A' (0x41) and 'a' (0x61) plus 9 end in the nibble A, as they do
        // after subtracting 7 for the low half.
        const uint8_t highNibble = high <= '9' ? uint8_t(high << 4) : uint8_t(((high + 9) << 4) & 0xF0);
        const uint8_t lowNibble = uint8_t((low > '9' ? low - 7 : low) & 0x0F);
        out[i] = uint8_t(highNibble | lowNibble);
    }
    return true;
}

void ZentapUnpackHex(const uint8_t* bytes, int count, char* out)
{
    for (int i = 0; i < count; ++i) {
        out[2 * i] = HexDigit(bytes[i] >> 4);
        out[2 * i + 1] = HexDigit(bytes[i]);
    }
    out[2 * count] = '\0';
}

} // namespace zentap
