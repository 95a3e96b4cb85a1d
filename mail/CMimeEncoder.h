#pragma once
// A transfer encoding of MIME part bodies.

#include <QByteArray>
#include <QByteArrayView>

class CMimeEncoder {
public:
    virtual ~CMimeEncoder() = default;
    // Decodes text into out (replaced); answers the number of bytes, 0 when
    // the text is empty or not in the encoding's alphabet.
    virtual int Decode(QByteArrayView text, QByteArray& out) = 0;
    // Encodes the bytes; the caller completes the final group if the
    // encoding has one.
    virtual QByteArray Encode(QByteArrayView bytes) = 0;
};
