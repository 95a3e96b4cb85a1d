#pragma once
// A minimal string of 16-bit characters, used to take text apart one
// character at a time (spaced text in printed boxes).

#include <QString>

#include <string>

class CWideString {
public:
    CWideString() = default;
    // An absent (null) text gives the empty string.
    explicit CWideString(const QString& text);

    int GetLength() const { return int(m_chars.size()); }
    // count characters from start. A negative start counts as 0 and a negative
    // count as 0; the count is cut at the end; a start past the end gives the
    // empty string.
    CWideString Mid(int start, int count) const;
    // The characters, terminated by a zero character.
    const char16_t* GetBuffer() const { return m_chars.c_str(); }
    QString ToString() const;

private:
    std::u16string m_chars;
};
