#pragma once
// Binary archive in the byte layout of the template files: little-endian
// integers, length-prefixed GB18030 strings, object counts and
// persistent-object class tags with a running index shared by classes and
// objects. Templates are read and written byte for byte through it.
//
// Reading past the end or meeting an unknown class, a wrong schema or a bad
// index throws CArchiveException; the code that started the load catches it
// and discards what was half read.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

class CArchive;

class CArchiveException : public std::runtime_error {
public:
    enum Cause { generic = 1, endOfFile = 3, badIndex = 5, badClass = 6, badSchema = 7 };
    CArchiveException(Cause cause, const QString& detail);
    // What went wrong, as a Chinese sentence for the user (no final stop);
    // m_detail is the technical detail that goes after it.
    QString Reason() const;
    Cause m_cause;
    QString m_detail;
};

class CObject;

// What the archive needs to know of a persistent class: its stored name, its
// schema number and how to make an empty instance of it.
struct CRuntimeClass {
    const char* m_lpszClassName;
    std::uint16_t m_wSchema;
    std::function<std::unique_ptr<CObject>()> m_pfnCreateObject;
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const = 0;
    virtual void Serialize(CArchive& ar) = 0;
};

class CArchive {
public:
    enum Mode { load, store };

    // Storing: the bytes accumulate in a buffer (Buffer()).
    // Loading: reads from the given bytes (shared, not copied).
    explicit CArchive(Mode mode, const QByteArray& data = QByteArray());

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }
    const QByteArray& Buffer() const { return m_buffer; }
    qsizetype Position() const { return m_pos; }
    qsizetype Remaining() const { return m_buffer.size() - m_pos; }

    // Classes that may be read by name. Loading a class name not registered
    // here throws badClass; one registered with another schema throws badSchema.
    void RegisterClass(const CRuntimeClass* cls);

    // Integers, little-endian.
    CArchive& operator<<(std::uint8_t v);
    CArchive& operator<<(std::uint16_t v);
    CArchive& operator<<(std::uint32_t v);
    CArchive& operator<<(std::int8_t v) { return *this << std::uint8_t(v); }
    CArchive& operator<<(std::int16_t v) { return *this << std::uint16_t(v); }
    CArchive& operator<<(std::int32_t v) { return *this << std::uint32_t(v); }
    CArchive& operator<<(double v);
    CArchive& operator<<(float v);
    CArchive& operator<<(const QString& s);  // CString: length prefix + GB18030 bytes

    CArchive& operator>>(std::uint8_t& v);
    CArchive& operator>>(std::uint16_t& v);
    CArchive& operator>>(std::uint32_t& v);
    CArchive& operator>>(std::int8_t& v);
    CArchive& operator>>(std::int16_t& v);
    CArchive& operator>>(std::int32_t& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(float& v);
    CArchive& operator>>(QString& s);

    // Raw bytes.
    void Write(const QByteArray& bytes);
    void Write(const char* data, qsizetype len);
    // Reads exactly len bytes; throws endOfFile when fewer remain.
    QByteArray Read(qsizetype len);

    // Element count of a collection: 16 bits below 0xFFFF, else 0xFFFF + 32 bits.
    void WriteCount(std::uint32_t count);
    // Each element takes at least minElementBytes bytes, so a count that needs
    // more bytes than remain throws endOfFile before anything is allocated.
    std::uint32_t ReadCount(qsizetype minElementBytes = 1);

    // Length prefix of a string: 1 byte below 255; 0xFF + 16 bits below 0xFFFE;
    // 0xFF 0xFFFF + 32 bits.
    void WriteStringLength(std::uint32_t len);

    // A persistent object with its class tag; null writes the null tag. An
    // object written twice is written the second time as a reference.
    void WriteObject(const CObject* obj);
    // Reads an object written by WriteObject: null for the null tag, else a new
    // instance of a registered class (which must be `expected` or derive from
    // it, when given, checked by the caller-supplied predicate), already
    // deserialised. An instance the predicate refuses throws badClass before
    // it reads anything. A reference to an object read earlier throws badIndex:
    // no stored format of this program shares objects.
    std::unique_ptr<CObject> ReadObject(const std::function<bool(const CObject&)>& accept = {});

private:
    void Need(qsizetype len) const;
    void WriteClass(const CRuntimeClass* cls);
    std::uint64_t ReadStringLength(bool& unicode);
    void CheckMode(Mode wanted) const;
    std::uint32_t NextIndex();

    Mode m_mode;
    QByteArray m_buffer;
    qsizetype m_pos = 0;

    QHash<QByteArray, const CRuntimeClass*> m_registered;  // by class name
    // Store: the running index of each class and object written so far.
    QHash<const void*, std::uint32_t> m_storeMap;
    // Load: what each running index stands for (nullptr for objects).
    QVector<const CRuntimeClass*> m_loadClasses;
    std::uint32_t m_nMapCount = 1;
};
