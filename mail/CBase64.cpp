/*
 * Converts bytes to Base64 and back through a small bit buffer: new bits enter at the low end and
 * leave from the top in groups of six or eight. EncodePadded builds on Encode, which emits its
 * characters through AppendChar so that line breaks are decided in one place. Encode keeps its
 * buffer in members, so one object cannot run two encodings at the same time, while Decode works
 * on locals.
 */
#include "mail/CBase64.h"

#include <array>

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kAlphabetSize = 64;

constexpr signed char kInvalid = -1;
constexpr signed char kSkip = -2;

std::array<signed char, 128> MakeDecodeTable()
{
    std::array<signed char, 128> table{};
    table.fill(kInvalid);
    for (int i = 0; i < kAlphabetSize; ++i)
        table[uchar(kAlphabet[i])] = static_cast<signed char>(i);
    table['='] = kSkip;
    return table;
}
} // namespace

void CBase64::AppendChar(QByteArray& out, char c, int& lineChars) const
{
    out.append(c);
    if (++lineChars == kLineChars) {
        out.append("\r\n");
        lineChars = 0;
    }
}

QByteArray CBase64::Encode(QByteArrayView bytes)
{
    m_pInput = reinterpret_cast<const uchar*>(bytes.data());
    m_nInputLength = bytes.size();
    m_nBits = 0;
    m_nBitCount = 0;

    QByteArray out;
    // Six bits go into a character, rounded up: 4 bytes are 32 bits and need 6 characters.
    const qsizetype chars = (m_nInputLength * 8 + 5) / 6;
    out.reserve(chars + chars / kLineChars * 2 + 1);
    int lineChars = 0;
    for (qsizetype i = 0; i < m_nInputLength; ++i) {
        m_nBits = (m_nBits << 8) | m_pInput[i];
        m_nBitCount += 8;
        while (m_nBitCount >= 6) {
            m_nBitCount -= 6;
            AppendChar(out, kAlphabet[(m_nBits >> m_nBitCount) & 0x3F], lineChars);
        }
        m_nBits &= (1u << m_nBitCount) - 1;
    }
    // The last 2 or 4 bits are shifted up to fill six. The single byte "M" (01001101) gives T from
    // 010011 and Q from 01 followed by four zeros; EncodePadded then adds "==".
    if (m_nBitCount > 0)
        AppendChar(out, kAlphabet[(m_nBits << (6 - m_nBitCount)) & 0x3F], lineChars);
    m_pInput = nullptr;
    m_nInputLength = 0;
    m_nBits = 0;
    m_nBitCount = 0;
    return out;
}

QByteArray CBase64::EncodePadded(QByteArrayView bytes)
{
    QByteArray out = Encode(bytes);
    // Padding completes the last group of four; 76 is a multiple of four, so
    // a padded line is never a full one.
    const int padding = int((3 - bytes.size() % 3) % 3);
    out.append(padding, '=');
    // 57 bytes fill exactly one line that already ends in CRLF, so no second one is added; empty
    // input stays empty.
    if (!out.isEmpty() && !out.endsWith("\r\n"))
        out.append("\r\n");
    return out;
}

int CBase64::Decode(QByteArrayView text, QByteArray& out)
{
    static const std::array<signed char, 128> table = MakeDecodeTable();
    out.clear();
    if (text.isEmpty())
        return 0;
    out.reserve(text.size() * 3 / 4 + 1);
    quint32 bits = 0;
    int bitCount = 0;
    for (const char ch : text) {
        const uchar c = uchar(ch);
        // A byte above 0x7F is outside the alphabet, not its low seven bits.
        if (c > 0x7F || table[c] == kInvalid) {
            out.clear();
            return 0;
        }
        if (table[c] == kSkip)
            continue;
        bits = (bits << 6) | quint32(table[c]);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            out.append(char((bits >> bitCount) & 0xFF));
            bits &= (1u << bitCount) - 1;
        }
    }
    // Fewer than eight leftover bits are dropped: "TQ" holds 12 bits, which give the byte "M" and
    // four spare ones.
    return int(out.size());
}
