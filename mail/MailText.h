#pragma once
// Text helpers of the mail message: line breaks, wrapping, header values
// (RFC 5322, RFC 2047) and dot-stuffing (RFC 5321).

#include <QDateTime>
#include <QString>

namespace MailText {

// Bare CR and bare LF become CRLF; CRLF stays.
QString NormaliseLineEnds(const QString& text);

// The value without CR and LF, so that it cannot end its header line or
// command and start another.
QString StripLineBreaks(const QString& value);

// Breaks every line longer than width + 1 characters at the last space
// within the line's first width + 2 characters (or, without one, at the
// first space after them); the white space at the break is dropped. A line
// without spaces stays whole. Lines end with CRLF.
void WrapText(QString& text, int width);

// The value as it may stand in a header: unchanged when it is printable
// ASCII, else UTF-8 encoded-words ("=?UTF-8?B?...?=") of at most 75
// characters each, folded onto continuation lines.
QString EncodeHeaderValue(const QString& value);

// The date of a header: "Thu, 17 Dec 2026 15:37:12 +0800" in English names
// whatever the system's language.
QString FormatDate(const QDateTime& moment);

// Every line that begins with "." gets one more in front; line ends are
// made CRLF first, so a bare LF cannot hide a line from the rule.
QString StuffDots(const QString& body);

// True when every character is printable ASCII or a tab, CR or LF.
bool IsPlainAscii(const QString& text);

} // namespace MailText
