// The library's frame layer on its own: checksums and wire bytes worked out
// by hand, and the reply reader fed from memory, so that each status is
// reached exactly and the number of bytes it took is known.
#include "paycode/ZentapFrame.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <vector>

using namespace zentap;

namespace {

// Bytes from memory; after the last one every wait times out.
class MemorySource : public ByteSource {
public:
    explicit MemorySource(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    int WaitByte() override
    {
        ++m_waits;
        return m_pos < m_bytes.size() ? uint8_t(m_bytes[m_pos++]) : -1;
    }
    int Taken() const { return int(m_pos); }
    int Waits() const { return m_waits; }

private:
    QByteArray m_bytes;
    qsizetype m_pos = 0;
    int m_waits = 0;
};

QByteArray Stx() { return QByteArray(1, '\x02'); }
QByteArray Etx() { return QByteArray(1, '\x03'); }

} // namespace

TEST(ZentapFrame, ChecksumAndWireOfHandComputedPackets)
{
    struct Row {
        const char* what;
        std::vector<uint8_t> packet;  // header and payload
        uint16_t checksum;            // sum of (n + 4 - i) * byte i, worked out by hand
        QByteArray wire;
    };
    std::vector<uint8_t> signature = {0x00, 0x35, 0x00, 0x70};
    signature.insert(signature.end(), 112, 0xFF);
    // 115 * 0x35 + 113 * 0x70 + 255 * (112 * 113 / 2) = 1632391 = 24 * 65536 + 0xE887.
    const Row rows[] = {
        {"identity request, sequence 0", {0x00, 0x31, 0x00, 0x00}, 0x0093, Stx() + "003100000093" + Etx()},
        {"unlock with 8 bytes, sequence 5",
         {0x05, 0x36, 0x00, 0x08, 1, 2, 3, 4, 5, 6, 7, 8},
         0x034E,
         Stx() + "053600080102030405060708034E" + Etx()},
        {"112 bytes 0xFF wrap around 65536", signature, 0xE887, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(ZentapChecksum(row.packet.data(), int(row.packet.size())), row.checksum);
        uint8_t buffer[kBufferSize] = {};
        std::copy(row.packet.begin(), row.packet.end(), buffer);
        const int n = int(row.packet.size()) - 4;
        const QByteArray wire = ZentapFrameBytes(buffer, n);
        EXPECT_EQ(wire.size(), 2 * n + 14);
        EXPECT_EQ(buffer[4 + n], row.checksum >> 8);
        EXPECT_EQ(buffer[5 + n], row.checksum & 0xFF);
        if (!row.wire.isEmpty())
            EXPECT_EQ(wire, row.wire);
        else
            EXPECT_EQ(wire.right(5), "E887" + Etx());
    }
}

TEST(ZentapFrame, ReaderStatuses)
{
    // A good reply to the identity command: status 0 and 0x11 0x22
    // (checksum 7*0x07 + 6*0x31 + 4*0x03 + 2*0x11 + 0x22 = 0x1A7).
    const QByteArray good = Stx() + "0731000300112201A7" + Etx();
    struct Row {
        const char* what;
        QByteArray bytes;
        bool ok;
        int status;
        int taken;  // bytes the reader took; -1: all of them
    };
    const Row rows[] = {
        {"good reply", good, true, 0, -1},
        {"checksum's last byte changed", Stx() + "0731000300112201A6" + Etx(), false, 17, -1},
        {"three stray bytes before STX", "Z0\xff" + good, true, 0, -1},
        {"lower-case letters decode by the same arithmetic", Stx() + "0731000300112201a7" + Etx(), true, 0, -1},
        {"ETX inside the payload", Stx() + "073100030" + Etx() + "112201A7" + Etx(), false, 195, 11},
        {"ETX inside the header", Stx() + "073" + Etx(), false, 195, 5},
        // 'X' with a correct checksum: 5*0x07 + 4*0x58 + 2*0x01 = 0x185.
        {"reply command X", Stx() + "07580001000185" + Etx(), false, 16, 9},
        {"noise between checksum and ETX", Stx() + "0731000300112201A7" + "Z" + Etx(), false, 16, 20},
        {"no STX within 30 bytes", QByteArray(30, 'A') + good, false, 255, 30},
        {"silence", {}, false, 255, 0},
        {"header cut short", Stx() + "0731", false, 255, -1},
        {"payload cut short", Stx() + "0731000300", false, 16, -1},
        {"no ETX after the checksum", Stx() + "0731000300112201A7", false, 16, -1},
        // Lengths the reply buffer cannot hold are refused after the header,
        // before a byte of the payload is read.
        {"length 251", Stx() + "073100FB" + QByteArray(2 * 253, '0') + Etx(), false, 16, 9},
        {"length 255", Stx() + "073100FF" + QByteArray(2 * 257, '0') + Etx(), false, 16, 9},
        // No status byte: 4*0x07 + 3*0x31 = 0xAF.
        {"length 0", Stx() + "0731000000AF" + Etx(), false, 16, -1},
        // The high length byte is not used: 0x0103 counts as 3 (checksum 0x1A7 + 5 * 0x01).
        {"high length byte ignored", Stx() + "0731010300112201AC" + Etx(), true, 0, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        MemorySource source(row.bytes);
        uint8_t reply[kBufferSize] = {};
        uint8_t status = 0xEE;
        EXPECT_EQ(ZentapReadFrame(source, reply, status), row.ok);
        EXPECT_EQ(status, row.status);
        EXPECT_EQ(source.Taken(), row.taken < 0 ? int(row.bytes.size()) : row.taken);
        if (row.ok) {
            EXPECT_EQ(reply[1], '1');
            EXPECT_EQ(reply[3], 3);
            EXPECT_EQ(reply[4], 0);
            EXPECT_EQ(reply[5], 0x11);
            EXPECT_EQ(reply[6], 0x22);
        }
    }
}

TEST(ZentapFrame, ReaderTakesThirtyWaitsForStx)
{
    MemorySource silent({});
    uint8_t reply[kBufferSize] = {};
    uint8_t status = 0;
    EXPECT_FALSE(ZentapReadFrame(silent, reply, status));
    EXPECT_EQ(status, 255);
    EXPECT_EQ(silent.Waits(), 30);

    // The 30th byte may still be the STX.
    MemorySource late(QByteArray(29, '?') + Stx() + "0731000300112201A7" + Etx());
    EXPECT_TRUE(ZentapReadFrame(late, reply, status));
    EXPECT_EQ(status, 0);
}

TEST(ZentapFrame, RequestTextPacking)
{
    struct Row {
        const char* text;
        int count;
        bool ok;
        QByteArray bytes;
    };
    const Row rows[] = {
        {"0123456789", 5, true, QByteArray::fromHex("0123456789")},
        {"ABCDEFabcdef", 6, true, QByteArray::fromHex("ABCDEFABCDEF")},
        {"1A2b", 2, true, QByteArray::fromHex("1A2B")},
        // Exactly the characters needed: what follows is not read.
        {"12345678", 2, true, QByteArray::fromHex("1234")},
        {"123", 2, false, {}},
        {"", 1, false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        uint8_t out[16] = {};
        EXPECT_EQ(ZentapPackHex(row.text, row.count, out), row.ok);
        if (row.ok) {
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(out), row.count), row.bytes);
        }
    }
    uint8_t out[1];
    EXPECT_FALSE(ZentapPackHex(nullptr, 1, out));

    char text[2 * 3 + 1];
    const uint8_t bytes[] = {0x00, 0xAB, 0x5F};
    ZentapUnpackHex(bytes, 3, text);
    EXPECT_STREQ(text, "00AB5F");
}
