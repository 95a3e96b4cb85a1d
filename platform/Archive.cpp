/*
 * Stores and loads values in one byte buffer: storing appends to it, loading moves m_pos forward
 * through it. Reads of integers, floating-point values and raw bytes check the mode and the bytes
 * left before they move the position; strings, counts and object tags are built from those reads.
 * WriteObject and ReadObject number classes and objects from one shared counter, so a load has to
 * meet them in the order in which they were stored. Classes must be registered before an object
 * naming them is read.
 */
#include "platform/Archive.h"

#include "platform/Text.h"

#include <cstring>

namespace {

// Object tags.
constexpr std::uint16_t kNullTag = 0x0000;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
// This value announces a 32-bit index, so the 16-bit form can carry indexes only up to 0x7FFE.
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
constexpr std::uint32_t kBigClassTag = 0x80000000;
// The running index may not reach this; a larger map cannot be stored.
constexpr std::uint32_t kMaxMapCount = 0x3FFFFFFE;
// A stored class name is at most this long (the name buffer of the format).
constexpr std::uint16_t kMaxClassNameLength = 63;

// Length prefixes of strings.
constexpr std::uint8_t kByteLengthEscape = 0xFF;
// Taken out of the range of 16-bit lengths, which is why a string of exactly 0xFFFE bytes is
// stored with a 32-bit length.
constexpr std::uint16_t kWideStringMarker = 0xFFFE;
constexpr std::uint16_t kWordLengthEscape = 0xFFFF;
constexpr std::uint32_t kDwordLengthEscape = 0xFFFFFFFF;

// Element counts.
constexpr std::uint16_t kCountEscape = 0xFFFF;

template <typename T>
T FromLittleEndian(const char* p)
{
    T v = 0;
    // The cast to an unsigned byte keeps a char above 0x7F from being sign-extended over the
    // higher bits. Shifting makes the result independent of the host's byte order: 34 12 becomes
    // 0x1234.
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v |= T(std::uint8_t(p[i])) << (8 * i);
    return v;
}

template <typename T>
void AppendLittleEndian(QByteArray& buf, T v)
{
    for (std::size_t i = 0; i < sizeof(T); ++i)
        buf.append(char(std::uint8_t(v >> (8 * i))));
}

} // namespace

CArchiveException::CArchiveException(Cause cause, const QString& detail)
    : std::runtime_error(detail.toStdString()), m_cause(cause), m_detail(detail)
{
}

// Data passed to a storing archive is ignored; the buffer then starts empty.
CArchive::CArchive(Mode mode, const QByteArray& data)
    : m_mode(mode), m_buffer(mode == load ? data : QByteArray())
{
    // Index 0 stands for the null object.
    m_loadClasses.append(nullptr);
}

void CArchive::RegisterClass(const CRuntimeClass* cls)
{
    // The pointer itself is kept, so the class description has to outlive the archive's loads. A
    // second class under the same name replaces the first.
    if (cls)
        m_registered.insert(QByteArray(cls->m_lpszClassName), cls);
}

void CArchive::CheckMode(Mode wanted) const
{
    if (m_mode != wanted)
        throw CArchiveException(CArchiveException::generic,
                                wanted == load ? QStringLiteral("reading from a storing archive")
                                               : QStringLiteral("writing to a loading archive"));
}

void CArchive::Need(qsizetype len) const
{
    // Compared with what remains rather than added to the position, so a huge length cannot
    // overflow the sum. The position is untouched when this throws.
    if (len < 0 || len > Remaining())
        throw CArchiveException(CArchiveException::endOfFile,
                                QStringLiteral("%1 bytes wanted at offset %2, %3 left")
                                    .arg(len).arg(m_pos).arg(Remaining()));
}

// ---- raw bytes ----

void CArchive::Write(const QByteArray& bytes)
{
    CheckMode(store);
    m_buffer.append(bytes);
}

void CArchive::Write(const char* data, qsizetype len)
{
    CheckMode(store);
    m_buffer.append(data, len);
}

QByteArray CArchive::Read(qsizetype len)
{
    CheckMode(load);
    Need(len);
    QByteArray out = m_buffer.mid(m_pos, len);
    m_pos += len;
    return out;
}

// ---- integers ----

CArchive& CArchive::operator<<(std::uint8_t v)
{
    CheckMode(store);
    m_buffer.append(char(v));
    return *this;
}

CArchive& CArchive::operator<<(std::uint16_t v)
{
    CheckMode(store);
    AppendLittleEndian(m_buffer, v);
    return *this;
}

CArchive& CArchive::operator<<(std::uint32_t v)
{
    CheckMode(store);
    AppendLittleEndian(m_buffer, v);
    return *this;
}

CArchive& CArchive::operator<<(double v)
{
    std::uint64_t bits;
    static_assert(sizeof bits == sizeof v);
    // Copying the bits avoids any numeric conversion: 1.0 is stored as 00 00 00 00 00 00 F0 3F.
    std::memcpy(&bits, &v, sizeof bits);
    CheckMode(store);
    AppendLittleEndian(m_buffer, bits);
    return *this;
}

CArchive& CArchive::operator<<(float v)
{
    std::uint32_t bits;
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, sizeof bits);
    // The mode check happens in the integer operator this hands over to.
    return *this << bits;
}

CArchive& CArchive::operator>>(std::uint8_t& v)
{
    CheckMode(load);
    Need(1);
    v = std::uint8_t(m_buffer[m_pos]);
    m_pos += 1;
    return *this;
}

CArchive& CArchive::operator>>(std::uint16_t& v)
{
    CheckMode(load);
    Need(2);
    v = FromLittleEndian<std::uint16_t>(m_buffer.constData() + m_pos);
    m_pos += 2;
    return *this;
}

CArchive& CArchive::operator>>(std::uint32_t& v)
{
    CheckMode(load);
    Need(4);
    v = FromLittleEndian<std::uint32_t>(m_buffer.constData() + m_pos);
    m_pos += 4;
    return *this;
}

CArchive& CArchive::operator>>(std::int8_t& v)
{
    std::uint8_t u;
    *this >> u;
    // The signed readers reinterpret the unsigned value, so a stored 0xFF comes back as -1.
    v = std::int8_t(u);
    return *this;
}

CArchive& CArchive::operator>>(std::int16_t& v)
{
    std::uint16_t u;
    *this >> u;
    v = std::int16_t(u);
    return *this;
}

CArchive& CArchive::operator>>(std::int32_t& v)
{
    std::uint32_t u;
    *this >> u;
    v = std::int32_t(u);
    return *this;
}

CArchive& CArchive::operator>>(double& v)
{
    CheckMode(load);
    Need(8);
    const auto bits = FromLittleEndian<std::uint64_t>(m_buffer.constData() + m_pos);
    m_pos += 8;
    std::memcpy(&v, &bits, sizeof v);
    return *this;
}

CArchive& CArchive::operator>>(float& v)
{
    std::uint32_t bits;
    *this >> bits;
    std::memcpy(&v, &bits, sizeof v);
    return *this;
}

// ---- strings ----

void CArchive::WriteStringLength(std::uint32_t len)
{
    // Length 254 is stored as FE, 255 as FF FF 00, and 65534 as FF FF FF FE FF 00 00, since its
    // 16-bit form would read as the wide-string marker.
    if (len < kByteLengthEscape) {
        *this << std::uint8_t(len);
    } else if (len < kWideStringMarker) {
        *this << kByteLengthEscape << std::uint16_t(len);
    } else {
        *this << kByteLengthEscape << kWordLengthEscape << len;
    }
}

std::uint64_t CArchive::ReadStringLength(bool& unicode)
{
    unicode = false;
    std::uint8_t bLen;
    *this >> bLen;
    if (bLen < kByteLengthEscape)
        return bLen;

    std::uint16_t wLen;
    *this >> wLen;
    // FF FE FF 03 announces three UTF-16 units: the byte escape, the marker, then a fresh prefix.
    // After the marker a second 0xFFFE is taken as an ordinary length.
    if (wLen == kWideStringMarker) {
        // A string stored by a wide-character build: the prefix starts over and
        // counts UTF-16 units.
        unicode = true;
        *this >> bLen;
        if (bLen < kByteLengthEscape)
            return bLen;
        *this >> wLen;
    }
    if (wLen < kWordLengthEscape)
        return wLen;

    std::uint32_t dwLen;
    *this >> dwLen;
    if (dwLen < kDwordLengthEscape)
        return dwLen;

    // The low half comes first. The full 64 bits are returned so that the caller can compare the
    // length with the data left before narrowing it.
    std::uint32_t lo, hi;
    *this >> lo >> hi;
    return (std::uint64_t(hi) << 32) | lo;
}

CArchive& CArchive::operator<<(const QString& s)
{
    const QByteArray bytes = ToGb18030(s);
    WriteStringLength(std::uint32_t(bytes.size()));
    Write(bytes);
    return *this;
}

CArchive& CArchive::operator>>(QString& s)
{
    bool unicode = false;
    const std::uint64_t len = ReadStringLength(unicode);
    // Checked against what is left before anything is allocated.
    const std::uint64_t left = std::uint64_t(Remaining());
    // The plain comparison comes first: once len is known not to exceed what is left, len * 2
    // cannot overflow.
    if (len > left || (unicode && len * 2 > left))
        throw CArchiveException(CArchiveException::endOfFile,
                                QStringLiteral("string of %1 characters runs past the data at offset %2")
                                    .arg(len).arg(m_pos));
    const QByteArray raw = Read(qsizetype(unicode ? len * 2 : len));
    if (unicode) {
        QString text(qsizetype(len), Qt::Uninitialized);
        // Units are copied one by one, so a surrogate pair passes through as its two halves.
        for (qsizetype i = 0; i < qsizetype(len); ++i)
            text[i] = QChar(FromLittleEndian<std::uint16_t>(raw.constData() + 2 * i));
        s = text;
    } else {
        s = FromGb18030(raw);
    }
    return *this;
}

// ---- counts ----

void CArchive::WriteCount(std::uint32_t count)
{
    if (count < kCountEscape) {
        *this << std::uint16_t(count);
    } else {
        *this << kCountEscape << count;
    }
}

std::uint32_t CArchive::ReadCount(qsizetype minElementBytes)
{
    std::uint16_t wCount;
    *this >> wCount;
    std::uint32_t count = wCount;
    if (wCount == kCountEscape)
        *this >> count;
    // Multiplied in 64 bits, as a 32-bit count times the element size could wrap around. A count
    // of 1000 with elements of at least 4 bytes needs 4000 bytes left; a minimum of 0 switches the
    // check off.
    if (minElementBytes > 0 && std::uint64_t(count) * std::uint64_t(minElementBytes) > std::uint64_t(Remaining()))
        throw CArchiveException(CArchiveException::endOfFile,
                                QStringLiteral("count %1 runs past the data at offset %2").arg(count).arg(m_pos));
    return count;
}

// ---- persistent objects ----

std::uint32_t CArchive::NextIndex()
{
    // Counting starts at 1 because 0 is the null object. Storing and loading both draw from here,
    // which keeps their numbering in step.
    if (m_nMapCount >= kMaxMapCount)
        throw CArchiveException(CArchiveException::badIndex, QStringLiteral("too many objects in one archive"));
    return m_nMapCount++;
}

void CArchive::WriteClass(const CRuntimeClass* cls)
{
    // A class is spelled out once and referred to afterwards. The first object in an archive makes
    // its class index 1 and itself index 2; the next object of that class starts with tag 0x8001
    // and becomes index 3.
    const auto known = m_storeMap.constFind(cls);
    if (known != m_storeMap.constEnd()) {
        const std::uint32_t index = known.value();
        if (index < kBigObjectTag) {
            *this << std::uint16_t(kClassTag | index);
        } else {
            *this << kBigObjectTag << std::uint32_t(kBigClassTag | index);
        }
        return;
    }
    const auto nameLength = std::uint16_t(std::strlen(cls->m_lpszClassName));
    *this << kNewClassTag << cls->m_wSchema << nameLength;
    Write(cls->m_lpszClassName, nameLength);
    m_storeMap.insert(cls, NextIndex());
}

void CArchive::WriteObject(const CObject* obj)
{
    CheckMode(store);
    if (!obj) {
        *this << kNullTag;
        return;
    }
    // Objects are recognised by address, so one already written must stay alive until storing
    // ends; another object placed at the same address would be taken for it.
    const auto known = m_storeMap.constFind(obj);
    if (known != m_storeMap.constEnd()) {
        const std::uint32_t index = known.value();
        if (index < kBigObjectTag) {
            *this << std::uint16_t(index);
        } else {
            *this << kBigObjectTag << index;
        }
        return;
    }
    WriteClass(obj->GetRuntimeClass());
    // Numbered before its contents are written: objects nested inside get later numbers, and one
    // that points back here becomes a reference instead of an endless recursion. ReadObject
    // numbers in the same order.
    m_storeMap.insert(obj, NextIndex());
    // The same Serialize also loads, so it is not const; hence the cast.
    const_cast<CObject*>(obj)->Serialize(*this);
}

std::unique_ptr<CObject> CArchive::ReadObject(const std::function<bool(const CObject&)>& accept)
{
    CheckMode(load);
    std::uint16_t wTag;
    *this >> wTag;
    std::uint32_t obTag;
    // Both tag sizes are brought to the 32-bit form with the class flag in the top bit: 0x8001
    // becomes 0x80000001, and 0x0005 stays 5.
    if (wTag == kBigObjectTag)
        *this >> obTag;
    else
        obTag = (std::uint32_t(wTag & kClassTag) << 16) | std::uint32_t(wTag & ~kClassTag);

    if (!(obTag & kBigClassTag)) {
        if (obTag == kNullTag)
            return nullptr;
        throw CArchiveException(CArchiveException::badIndex,
                                QStringLiteral("reference to object %1 at offset %2").arg(obTag).arg(m_pos));
    }

    const CRuntimeClass* cls = nullptr;
    // The 16-bit tag is tested here, because after widening 0xFFFF has become 0x80007FFF and looks
    // like an ordinary class index.
    if (wTag == kNewClassTag) {
        std::uint16_t schema, nameLength;
        *this >> schema >> nameLength;
        // Comes before the length limit, so a name cut off by the end of the data is reported as
        // endOfFile even when its length is also too large.
        Need(nameLength);
        if (nameLength > kMaxClassNameLength)
            throw CArchiveException(CArchiveException::badClass,
                                    QStringLiteral("class name of %1 bytes").arg(nameLength));
        const QByteArray name = Read(nameLength);
        cls = m_registered.value(name, nullptr);
        if (!cls)
            throw CArchiveException(CArchiveException::badClass,
                                    QStringLiteral("unknown class %1").arg(QString::fromLatin1(name)));
        if (cls->m_wSchema != schema)
            throw CArchiveException(CArchiveException::badSchema,
                                    QStringLiteral("class %1 with schema %2, expected %3")
                                        .arg(QString::fromLatin1(name)).arg(schema).arg(cls->m_wSchema));
        // Each number taken while loading goes with one entry appended to m_loadClasses, so a
        // number is also the position of its entry. Leaving out either step would shift every
        // later class reference.
        NextIndex();
        m_loadClasses.append(cls);
    } else {
        const std::uint32_t classIndex = obTag & ~kBigClassTag;
        if (classIndex > 0 && classIndex < std::uint32_t(m_loadClasses.size()))
            cls = m_loadClasses[classIndex];
        // Index 0, an index not yet given out or one given to an object.
        if (!cls)
            throw CArchiveException(CArchiveException::badIndex,
                                    QStringLiteral("class index %1 at offset %2").arg(classIndex).arg(m_pos));
    }

    // A missing factory and one that returns null both end in badClass.
    std::unique_ptr<CObject> obj = cls->m_pfnCreateObject ? cls->m_pfnCreateObject() : nullptr;
    if (!obj)
        throw CArchiveException(CArchiveException::badClass,
                                QStringLiteral("class %1 cannot be created").arg(QString::fromLatin1(cls->m_lpszClassName)));
    if (accept && !accept(*obj))
        throw CArchiveException(CArchiveException::badClass,
                                QStringLiteral("class %1 not expected here").arg(QString::fromLatin1(cls->m_lpszClassName)));
    // The object takes its number before Serialize, since nested objects take the numbers after
    // it. Its entry is null, so a class tag that points at an object is refused.
    NextIndex();
    m_loadClasses.append(nullptr);
    obj->Serialize(*this);
    return obj;
}

QString CArchiveException::Reason() const
{
    switch (m_cause) {
    case endOfFile: return QStringLiteral("文件在内容读完之前就结束了，可能只保存或复制了一部分");
    case badClass: return QStringLiteral("文件中有本程序不认识的内容");
    case badSchema: return QStringLiteral("文件中有本程序不能读取的版本的内容");
    case badIndex: return QStringLiteral("文件中的内容互相引用不正确");
    case generic: break;
    }
    // Serves generic as well as a cause outside the enumeration.
    return QStringLiteral("文件内容不正确");
}
