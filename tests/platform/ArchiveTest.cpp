/*
 * Checks the byte format of CArchive in both directions: a test stores values, compares the buffer
 * with hexadecimal text, then loads the same bytes and expects the values back with nothing left
 * over. Strings and counts are tried at the lengths where their prefix changes form. Objects go
 * through three small persistent classes, whose descriptors Loader registers so that names in the
 * data can be turned into objects. Classes and objects share one run of index numbers, starting at
 * 1, and much of the expected data follows from it. Damaged data must end in a CArchiveException
 * with the right cause.
 */
#include "platform/Archive.h"
#include "FileBytes.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// QByteArray::fromHex skips characters that are not hexadecimal digits, so the blanks in the
// expected strings merely group the bytes.
QByteArray Hex(const char* hex) { return QByteArray::fromHex(QByteArray(hex)); }

// Two small persistent classes and one without data.
class CTestPoint : public CObject {
public:
    static const CRuntimeClass classCTestPoint;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCTestPoint; }
    // One function serves both directions, so x and y must be stored and loaded in the same order.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) ar << x << y;
        else ar >> x >> y;
    }
    std::int32_t x = 0;
    std::int32_t y = 0;
};
// The name and the schema number go into the data: ten letters give the length 0a00, schema 1
// gives 0100. The function makes the empty object that loading then fills.
const CRuntimeClass CTestPoint::classCTestPoint{"CTestPoint", 1, [] { return std::make_unique<CTestPoint>(); }};

class CTestName : public CObject {
public:
    static const CRuntimeClass classCTestName;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCTestName; }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) ar << name;
        else ar >> name;
    }
    QString name;
};
const CRuntimeClass CTestName::classCTestName{"CTestName", 1, [] { return std::make_unique<CTestName>(); }};

// Without data of its own an object of this class adds just its tag to the archive, which keeps
// the bytes of the index tests short.
class CTestEmpty : public CObject {
public:
    static const CRuntimeClass classCTestEmpty;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCTestEmpty; }
    void Serialize(CArchive&) override {}
};
const CRuntimeClass CTestEmpty::classCTestEmpty{"CTestEmpty", 1, [] { return std::make_unique<CTestEmpty>(); }};

// A class name met in the data is looked up among the registered classes; one that is not there,
// such as the one in the UnknownClass row, ends in badClass.
CArchive Loader(const QByteArray& bytes)
{
    CArchive ar(CArchive::load, bytes);
    ar.RegisterClass(&CTestPoint::classCTestPoint);
    ar.RegisterClass(&CTestName::classCTestName);
    ar.RegisterClass(&CTestEmpty::classCTestEmpty);
    return ar;
}

// Gives nullopt when nothing is thrown, so a comparison with an expected cause then fails.
// Exceptions of other types pass through to gtest.
std::optional<CArchiveException::Cause> CauseOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return std::nullopt;
}

// Names a test after its row; gtest accepts only letters, digits and underscores here, and the
// names must differ within a suite.
template <typename Row>
std::string RowName(const testing::TestParamInfo<Row>& info) { return info.param.name; }

// ---- CString length prefixes ----

struct PrefixRow {
    const char* name;
    int length;          // GB18030 bytes of the text
    const char* prefix;  // expected prefix bytes
};

class StringPrefix : public testing::TestWithParam<PrefixRow> {};

TEST_P(StringPrefix, WritesPrefixAndBytesAndReadsBack)
{
    const PrefixRow& row = GetParam();
    // The letter 'a' is one byte in GB18030, so the number of characters is also the number of
    // bytes in the prefix.
    const QString text(row.length, u'a');
    CArchive out(CArchive::store);
    out << text;
    EXPECT_EQ(HexOf(out.Buffer()), HexOf(Hex(row.prefix) + QByteArray(row.length, 'a')));

    CArchive in(CArchive::load, out.Buffer());
    QString back;
    in >> back;
    EXPECT_EQ(back, text);
    EXPECT_EQ(in.Remaining(), 0);
}

// The rows sit on both sides of each change of form. 254 still fits one byte; 255 is written as
// ff, the mark for a longer form, and then ff00. 0xFFFE cannot use the 16-bit form, since ff feff
// marks a UTF-16 string, so it moves on to ff ffff and 32 bits.
INSTANTIATE_TEST_SUITE_P(Archive, StringPrefix, testing::Values(
    PrefixRow{"Empty", 0, "00"},
    PrefixRow{"Longest1Byte_254", 254, "fe"},
    PrefixRow{"First16Bit_255", 255, "ff ff00"},
    PrefixRow{"Longest16Bit_0xFFFD", 0xFFFD, "ff fdff"},
    PrefixRow{"First32Bit_0xFFFE", 0xFFFE, "ff ffff feff0000"}), RowName<PrefixRow>);

TEST(Archive, StringIsStoredAsGb18030)
{
    CArchive out(CArchive::store);
    out << QStringLiteral("中文A");
    // The prefix counts bytes, not characters: two ideographs of two bytes each and one letter
    // make 5.
    EXPECT_EQ(HexOf(out.Buffer()), "05 d6 d0 ce c4 41");
}

struct WideRow {
    const char* name;
    const char* bytes;
    const char16_t* expected;
};

class WideString : public testing::TestWithParam<WideRow> {};

// After the mark ff feff a second length follows, counted in 16-bit units: 02 stands for the four
// bytes 2d4e 8765, which are U+4E2D and U+6587. That length has its own longer form, ff 0300 for
// three units.
TEST_P(WideString, IsReadAsUtf16)
{
    CArchive in(CArchive::load, Hex(GetParam().bytes));
    QString s;
    in >> s;
    EXPECT_EQ(s, QString::fromUtf16(GetParam().expected));
    EXPECT_EQ(in.Remaining(), 0);
}

INSTANTIATE_TEST_SUITE_P(Archive, WideString, testing::Values(
    WideRow{"ShortPrefix", "ff feff 02 2d4e 8765", u"中文"},
    WideRow{"WordPrefix", "ff feff ff 0300 4100 4200 4300", u"ABC"},
    WideRow{"Empty", "ff feff 00", u""}), RowName<WideRow>);

// ---- counts and integers ----

struct CountRow {
    const char* name;
    std::uint32_t count;
    const char* bytes;
};

class Count : public testing::TestWithParam<CountRow> {};

TEST_P(Count, WritesAndReadsBack)
{
    CArchive out(CArchive::store);
    out.WriteCount(GetParam().count);
    EXPECT_EQ(HexOf(out.Buffer()), HexOf(Hex(GetParam().bytes)));
    CArchive in(CArchive::load, out.Buffer());
    // The argument is the least number of bytes an element takes. No elements follow the count
    // here, so 0 keeps the check against the remaining bytes from refusing it.
    EXPECT_EQ(in.ReadCount(0), GetParam().count);
    EXPECT_EQ(in.Remaining(), 0);
}

// 0xFFFF is itself the mark for the 32-bit form, so it is the first count that needs it: ffff and
// then ffff0000.
INSTANTIATE_TEST_SUITE_P(Archive, Count, testing::Values(
    CountRow{"Zero", 0, "0000"},
    CountRow{"Largest16Bit_0xFFFE", 0xFFFE, "feff"},
    CountRow{"Escaped_0xFFFF", 0xFFFF, "ffff ffff0000"},
    CountRow{"Escaped_0x12345", 0x12345, "ffff 45230100"}), RowName<CountRow>);

TEST(Archive, CountMustFitTheRemainingBytes)
{
    CArchive fits(CArchive::load, Hex("0300 010203"));
    EXPECT_EQ(fits.ReadCount(), 3u);
    CArchive tooMany(CArchive::load, Hex("0300 0102"));
    EXPECT_EQ(CauseOf([&] { tooMany.ReadCount(); }), CArchiveException::endOfFile);
    // Two elements of four bytes need 8 bytes and 4 remain. With the default of one byte an
    // element the same data would pass.
    CArchive wide(CArchive::load, Hex("0200 01020304"));
    EXPECT_EQ(CauseOf([&] { wide.ReadCount(4); }), CArchiveException::endOfFile);
}

TEST(Archive, IntegersAreLittleEndian)
{
    CArchive out(CArchive::store);
    // The casts fix the widths: 1 + 2 + 4 + 8 + 4 bytes make the 19 expected below, with -2 as fe
    // ff ff ff.
    out << std::uint8_t(0xAB) << std::uint16_t(0x1234) << std::int32_t(-2) << 1.0 << 0.5f;
    EXPECT_EQ(HexOf(out.Buffer()), "ab 34 12 fe ff ff ff 00 00 00 00 00 00 f0 3f 00 00 00 3f");

    CArchive in(CArchive::load, out.Buffer());
    std::uint8_t b;
    std::uint16_t w;
    std::int32_t i;
    double d;
    float f;
    in >> b >> w >> i >> d >> f;
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(d, 1.0);
    EXPECT_EQ(f, 0.5f);
}

// ---- persistent objects ----

// Two points, a name, a point and null: the second class takes index 4.
const char* const kObjectList =
    "0500"
    "ffff 0100 0a00 4354657374506f696e74 01000000 02000000"  // class 1, object 2
    "0180 03000000 04000000"                                  // object 3
    "ffff 0100 0900 43546573744e616d65 04 d5c5c8fd"           // class 4, object 5
    "0180 05000000 06000000"                                  // object 6
    "0000";

TEST(Archive, ObjectListWritesClassTagsAndReadsBackByteIdentical)
{
    // The first point defines class 1 and becomes object 2, the second becomes 3; the name defines
    // class 4 and becomes 5, and the last point is 6. Points after the first refer to class 1 by
    // the tag 0x8001, the class index with the top bit set.
    CTestPoint p1, p2, p3;
    p1.x = 1; p1.y = 2; p2.x = 3; p2.y = 4; p3.x = 5; p3.y = 6;
    CTestName n;
    n.name = QStringLiteral("张三");
    const std::vector<const CObject*> list{&p1, &p2, &n, &p3, nullptr};

    CArchive out(CArchive::store);
    out.WriteCount(std::uint32_t(list.size()));
    for (const CObject* obj : list)
        out.WriteObject(obj);
    EXPECT_EQ(HexOf(out.Buffer()), HexOf(Hex(kObjectList)));

    CArchive in = Loader(out.Buffer());
    std::vector<std::unique_ptr<CObject>> read;
    // An object takes at least its two-byte tag, as the null pointer does, so 2 is the smallest
    // size the count can be checked against.
    for (std::uint32_t count = in.ReadCount(2); count > 0; --count)
        read.push_back(in.ReadObject());
    ASSERT_EQ(read.size(), 5u);
    EXPECT_EQ(in.Remaining(), 0);
    const auto* q3 = dynamic_cast<const CTestPoint*>(read[3].get());
    ASSERT_NE(q3, nullptr);
    EXPECT_EQ(q3->x, 5);
    EXPECT_EQ(q3->y, 6);
    const auto* m = dynamic_cast<const CTestName*>(read[2].get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name, n.name);
    EXPECT_EQ(read[4], nullptr);

    // The loaded objects lie at new addresses, yet must give the same numbering and the same
    // bytes, the null included.
    CArchive again(CArchive::store);
    again.WriteCount(std::uint32_t(read.size()));
    for (const auto& obj : read)
        again.WriteObject(obj.get());
    EXPECT_EQ(HexOf(again.Buffer()), HexOf(out.Buffer()));
}

// The class takes index 1 and the object index 2, so the second write is the bare tag 0200.
// Loading such a tag is refused with badIndex rather than answered with a second owner of the same
// object.
TEST(Archive, ObjectWrittenTwiceIsAReferenceThatLoadingRefuses)
{
    CTestEmpty e;
    CArchive out(CArchive::store);
    out.WriteObject(&e);
    out.WriteObject(&e);
    EXPECT_EQ(HexOf(out.Buffer()), HexOf(Hex("ffff 0100 0a00 4354657374456d707479 0200")));

    CArchive in = Loader(out.Buffer());
    EXPECT_NE(in.ReadObject(), nullptr);
    EXPECT_EQ(CauseOf([&] { in.ReadObject(); }), CArchiveException::badIndex);
}

TEST(Archive, IndexesFrom0x7FFFUseTheBigTag)
{
    // Class 1 and objects 2..0x7FFE, so the name class takes index 0x7FFF.
    constexpr int kFillers = 0x7FFD;
    std::vector<CTestEmpty> fillers(kFillers);
    CTestName a, b;
    CArchive out(CArchive::store);
    for (const CTestEmpty& f : fillers)
        out.WriteObject(&f);
    // Marks where the fillers end, so that only the bytes of the last three writes are compared.
    const qsizetype tail = out.Buffer().size();
    out.WriteObject(&a);  // class 0x7FFF, object 0x8000
    out.WriteObject(&b);  // class reference by big tag, object 0x8001
    out.WriteObject(&a);  // object reference by big tag
    // The tag ff7f says that a 32-bit tag follows. A class reference there has its top bit set,
    // 0x80007FFF for class 0x7FFF; an object reference has it clear, 0x00008000 for object a.
    EXPECT_EQ(HexOf(out.Buffer().mid(tail)),
              HexOf(Hex("ffff 0100 0900 43546573744e616d65 00"
                        "ff7f ff7f0080 00"
                        "ff7f 00800000")));

    CArchive in = Loader(out.Buffer());
    // The fillers, a and b load; the read after them meets the reference to a and is refused.
    for (int i = 0; i < kFillers + 2; ++i)
        ASSERT_NE(in.ReadObject(), nullptr) << "object " << i;
    EXPECT_EQ(CauseOf([&] { in.ReadObject(); }), CArchiveException::badIndex);
}

// ---- malformed data ----

enum class Reader { Objects, String, Count };

struct BadRow {
    const char* name;
    const char* bytes;
    Reader reader;
    CArchiveException::Cause cause;
};

class BadData : public testing::TestWithParam<BadRow> {};

TEST_P(BadData, Throws)
{
    const BadRow& row = GetParam();
    CArchive in = Loader(Hex(row.bytes));
    const auto cause = CauseOf([&] {
        switch (row.reader) {
        case Reader::Objects:
            // Reads on until something throws, so a row may hold a good object before the bad one,
            // as ClassIndexOfAnObject does: object 2 loads, then 0x8002 names it as a class.
            while (true)
                in.ReadObject();
        case Reader::String: {
            QString s;
            in >> s;
            break;
        }
        case Reader::Count:
            in.ReadCount();
            break;
        }
    });
    EXPECT_EQ(cause, row.cause);
}

// The lengths past the data reach 0x7FFFFFFF for the count and the UTF-16 units and
// 0x7FFFFFFFFFFFFFFF for the 64-bit string form, with a few bytes behind them. They must end in
// endOfFile, not in a huge allocation or a wrapped size.
INSTANTIATE_TEST_SUITE_P(Archive, BadData, testing::Values(
    BadRow{"UnknownClass", "ffff 0100 0500 434e6f7065", Reader::Objects, CArchiveException::badClass},
    BadRow{"OtherSchema", "ffff 0200 0a00 4354657374506f696e74", Reader::Objects, CArchiveException::badSchema},
    BadRow{"ClassIndexZero", "0080", Reader::Objects, CArchiveException::badIndex},
    BadRow{"ClassIndexNotYetDefined", "0280", Reader::Objects, CArchiveException::badIndex},
    BadRow{"ClassIndexOfAnObject",
           "ffff 0100 0a00 4354657374506f696e74 0100000002000000 0280", Reader::Objects, CArchiveException::badIndex},
    BadRow{"BigClassIndexNotDefined", "ff7f 05000080", Reader::Objects, CArchiveException::badIndex},
    BadRow{"ObjectCutShort", "ffff 0100 0a00 4354657374506f696e74 01000000 0200", Reader::Objects,
           CArchiveException::endOfFile},
    BadRow{"TagCutShort", "ff", Reader::Objects, CArchiveException::endOfFile},
    BadRow{"ClassNamePastTheData", "ffff 0100 3000 4354657374", Reader::Objects, CArchiveException::endOfFile},
    BadRow{"StringPastTheData", "ff ffff 00000080 41", Reader::String, CArchiveException::endOfFile},
    BadRow{"WideStringPastTheData", "ff feff ff ffff ffffff7f 4100", Reader::String, CArchiveException::endOfFile},
    BadRow{"HugeStringPastTheData", "ff ffff ffffffff ffffffffffffff7f 41", Reader::String,
           CArchiveException::endOfFile},
    BadRow{"StringCutShort", "05 414243", Reader::String, CArchiveException::endOfFile},
    BadRow{"CountPastTheData", "ffff ffffff7f 00", Reader::Count, CArchiveException::endOfFile}),
    RowName<BadRow>);

TEST(Archive, RefusedClassThrowsBadClassBeforeReadingIt)
{
    // Leaves out the two bytes of the list's count, so reading starts at the tag of the first
    // point.
    CArchive in = Loader(Hex(kObjectList).mid(2));
    // The filter is handed an object and judges it by its type; the first one in the data is a
    // point, so it is refused.
    const auto onlyNames = [](const CObject& o) { return dynamic_cast<const CTestName*>(&o) != nullptr; };
    EXPECT_EQ(CauseOf([&] { in.ReadObject(onlyNames); }), CArchiveException::badClass);
}

} // namespace
