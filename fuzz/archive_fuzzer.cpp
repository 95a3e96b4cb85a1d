// The archive's read operations, in an order the input chooses: the first
// bytes pick the operations, the rest is the archive.

#include "FuzzSupport.h"
#include "platform/Archive.h"

namespace {

// Two small classes, so that object references and class tags are read.
class Leaf : public CObject {
public:
    static inline const CRuntimeClass classLeaf{"CLeaf", 1, [] { return std::make_unique<Leaf>(); }};
    const CRuntimeClass* GetRuntimeClass() const override { return &classLeaf; }
    void Serialize(CArchive& ar) override { ar >> m_value >> m_text; }
    std::uint32_t m_value = 0;
    QString m_text;
};

// Its children may be Branches again, so the input decides how deep the reading nests.
class Branch : public CObject {
public:
    static inline const CRuntimeClass classBranch{"CBranch", 2, [] { return std::make_unique<Branch>(); }};
    const CRuntimeClass* GetRuntimeClass() const override { return &classBranch; }
    void Serialize(CArchive& ar) override
    {
        const std::uint32_t count = ar.ReadCount(2);
        // At most 64 children are read: a count of 1000 leaves the other 936 unread, and their
        // bytes go to whatever is read next.
        for (std::uint32_t i = 0; i < count && i < 64; ++i)
            m_children.push_back(ar.ReadObject());
    }
    std::vector<std::unique_ptr<CObject>> m_children;
};

// One byte serves twice: op % 12 picks the operation and, in cases 9 and 10, op >> 4 sets the
// argument. 0x39 is 57, so 57 % 12 gives case 9 and the call is Read(3).
void ReadOne(CArchive& ar, std::uint8_t op)
{
    switch (op % 12) {
    case 0: { std::uint8_t v; ar >> v; break; }
    case 1: { std::uint16_t v; ar >> v; break; }
    case 2: { std::uint32_t v; ar >> v; break; }
    case 3: { std::int8_t v; ar >> v; break; }
    case 4: { std::int16_t v; ar >> v; break; }
    case 5: { std::int32_t v; ar >> v; break; }
    case 6: { double v; ar >> v; break; }
    case 7: { float v; ar >> v; break; }
    case 8: { QString s; ar >> s; break; }
    case 9: ar.Read(op >> 4); break;
    case 10: ar.ReadCount(1 + (op >> 4)); break;
    // The predicate is false for a Branch and true for a Leaf; classes are told apart by address.
    case 11: ar.ReadObject([](const CObject& o) { return o.GetRuntimeClass() != &Branch::classBranch; }); break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Reader in(data, size);
    // A first byte of 18 gives 18 % 16 + 1 = 3 operations, taken from the next three bytes; the
    // archive starts after them. Input that ends early supplies 0 for the operations still due.
    const int ops = in.Byte() % 16 + 1;
    QByteArray program;
    for (int i = 0; i < ops; ++i)
        program.append(char(in.Byte()));
    CArchive ar(CArchive::load, in.Rest());
    ar.RegisterClass(&Leaf::classLeaf);
    ar.RegisterClass(&Branch::classBranch);
    // Malformed input may end in CArchiveException, which is an ordinary outcome here; an
    // exception of another type leaves the function uncaught.
    try {
        for (char op : program)
            ReadOne(ar, std::uint8_t(op));
        // Whatever is left, read as objects to the end.
        while (ar.Remaining() > 0)
            ar.ReadObject();
    } catch (const CArchiveException&) {
    }
    return 0;
}
