#include "core/CWideString.h"

#include <algorithm>

CWideString::CWideString(const QString& text)
    : m_chars(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()))
{
}

CWideString CWideString::Mid(int start, int count) const
{
    const qint64 length = GetLength();
    const qint64 first = std::max(start, 0);
    const qint64 wanted = std::max(count, 0);
    CWideString result;
    if (first >= length)
        return result;
    result.m_chars = m_chars.substr(size_t(first), size_t(std::min(wanted, length - first)));
    return result;
}

QString CWideString::ToString() const
{
    return QString::fromUtf16(m_chars.data(), qsizetype(m_chars.size()));
}
