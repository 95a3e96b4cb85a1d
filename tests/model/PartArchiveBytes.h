#pragma once
// One part's archive record built field by field, as the template file
// stores it, and the part's own record written and read back.

#include "model/CDesignObject.h"
#include "platform/Text.h"

#include <QByteArray>
#include <QString>

#include <string>

class PartBytes {
public:
    PartBytes& U8(int v) { return Raw(1, std::uint32_t(v)); }
    PartBytes& U16(int v) { return Raw(2, std::uint32_t(v)); }
    PartBytes& U32(std::int64_t v) { return Raw(4, std::uint32_t(v)); }
    // A short text: one length byte, then its GB18030 bytes.
    PartBytes& Str(const QString& text)
    {
        const QByteArray b = ToGb18030(text);
        U8(int(b.size()));
        m_bytes += b;
        return *this;
    }
    PartBytes& Rect(const CRect& r) { return U32(r.left).U32(r.top).U32(r.right).U32(r.bottom); }
    // A class tag seen for the first time: new-class mark, schema, name.
    PartBytes& NewClass(const char* name)
    {
        U16(0xFFFF).U16(1).U16(int(qstrlen(name)));
        m_bytes += QByteArray(name);
        return *this;
    }
    // The common header of every part.
    PartBytes& Header(std::uint32_t firstValue, int tab, int type, const QString& name, const CRect& stored, int print,
                      const QString& spare2 = {})
    {
        return U32(firstValue).U32(0).Str("").Str(spare2).U32(0).U32(0).U32(tab).U16(type).Str(name).Rect(stored)
            .U32(print).U32(0);
    }
    QByteArray Get() const { return m_bytes; }

private:
    PartBytes& Raw(int size, std::uint32_t v)
    {
        for (int i = 0; i < size; ++i)
            m_bytes.append(char((v >> (8 * i)) & 0xFF));
        return *this;
    }
    QByteArray m_bytes;
};

inline QByteArray WritePart(CDesignObject& part)
{
    CArchive ar(CArchive::store);
    part.Serialize(ar);
    return ar.Buffer();
}

inline void ReadPart(CDesignObject& part, const QByteArray& bytes)
{
    CArchive ar(CArchive::load, bytes);
    part.Serialize(ar);
}

inline std::string Hex(const QByteArray& bytes) { return bytes.toHex(' ').toStdString(); }
