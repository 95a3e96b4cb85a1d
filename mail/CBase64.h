#pragma once
// Base64 of RFC 2045 for mail attachments and non-ASCII text parts.

#include "mail/CMimeEncoder.h"

#include <QtGlobal>

class CBase64 : public CMimeEncoder {
public:
    // Characters per encoded line, as RFC 2045 allows at most.
    static constexpr int kLineChars = 76;

    // Stops at the first byte outside the alphabet (line breaks and spaces
    // included) with the result 0; "=" is skipped wherever it stands.
    int Decode(QByteArrayView text, QByteArray& out) override;
    // The characters of the bytes without "=" padding, a CRLF after every
    // 76th character (also after the last when it completes a line).
    QByteArray Encode(QByteArrayView bytes) override;

    // Encode with the final group padded by "=": the whole stream in lines of
    // 76 characters, each ended by CRLF.
    QByteArray EncodePadded(QByteArrayView bytes);

private:
    void AppendChar(QByteArray& out, char c, int& lineChars) const;

    const uchar* m_pInput = nullptr;
    qsizetype m_nInputLength = 0;
    quint32 m_nBits = 0;
    int m_nBitCount = 0;
};
