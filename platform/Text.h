#pragma once
// Text in the code page the stored files use. Templates, ini files and device
// frames hold GBK text; GB18030 reads every GBK byte sequence unchanged and can
// encode any character, so it is the one encoding used on disk and on the wire.

#include <QByteArray>
#include <QString>

// QString -> GB18030 bytes.
QByteArray ToGb18030(const QString& text);
// GB18030 bytes -> QString. Invalid sequences become U+FFFD, never an error.
QString FromGb18030(const QByteArray& bytes);
// Number of bytes the text takes in GB18030: a Chinese character counts 2,
// ASCII 1. Input limits and numeral converters count in these bytes.
int Gb18030Length(const QString& text);
// The longest prefix of text whose GB18030 form has at most maxBytes bytes,
// never cutting a character in half.
QString TruncateToGb18030Bytes(const QString& text, int maxBytes);

// The C library's atoi on text: leading blanks, an optional sign, then digits
// up to the first non-digit; 0 when there are none. Clamps to the int range.
int TextToInt(const QString& text);

// The number at the start of the text, as the C library's atof reads it:
// blanks, an optional sign, digits with an optional point and exponent.
// 0 when there is none; infinities, NaN and out-of-range values read 0 too,
// since no amount or offset may come out of them.
double TextToDouble(const QString& text);
