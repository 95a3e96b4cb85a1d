// The serial-edit, password, check-box and drop-down parts in the template
// file: each tail byte for byte, the screen rectangle each derives on
// reading, and templates holding them that write, read and write again
// byte-identically.

#include "FillPartFixtures.h"
#include "FileBytes.h"

#include "model/CDesignCheckBox.h"
#include "model/CDesignDropdown.h"
#include "model/CDesignPassword.h"
#include "model/CDesignSerialEdit.h"
#include "platform/Text.h"

#include <functional>

namespace {


// Little-endian fields as the file stores them, built without the archive.
class Bytes {
public:
    Bytes& U8(int v) { return Raw(1, std::uint32_t(v)); }
    Bytes& U16(int v) { return Raw(2, std::uint32_t(v)); }
    Bytes& U32(std::int64_t v) { return Raw(4, std::uint32_t(v)); }
    Bytes& Str(const QString& text)
    {
        const QByteArray b = ToGb18030(text);
        U8(int(b.size()));
        m_bytes += b;
        return *this;
    }
    Bytes& Rect(const CRect& r) { return U32(r.left).U32(r.top).U32(r.right).U32(r.bottom); }
    QByteArray Get() const { return m_bytes; }

private:
    Bytes& Raw(int size, std::uint32_t v)
    {
        for (int i = 0; i < size; ++i)
            m_bytes.append(char((v >> (8 * i)) & 0xFF));
        return *this;
    }
    QByteArray m_bytes;
};

Bytes Header(int tab, int type, const QString& name, const CRect& stored, int print, const QString& spare2 = {})
{
    Bytes b;
    b.U32(0).U32(0).Str("").Str(spare2).U32(0).U32(0).U32(tab).U16(type).Str(name).Rect(stored).U32(print).U32(0);
    return b;
}

QByteArray Write(CDesignObject& part)
{
    CArchive ar(CArchive::store);
    part.Serialize(ar);
    return ar.Buffer();
}

const CRect kStored(251, 100, 551, 200);

struct TailRow {
    const char* name;
    std::function<std::unique_ptr<CDesignObject>()> make;   // a part with fields set
    QByteArray bytes;                                         // what it writes
    CRect screen;                                             // derived from kStored on reading
};

void PrintTo(const TailRow& row, std::ostream* os) { *os << row.name; }

std::vector<TailRow> TailRows()
{
    return {
        {"serial_edit",
         [] {
             auto p = std::make_unique<CDesignSerialEdit>();
             p->m_strName = "金额";
             p->m_rcTemplate = kStored;
             p->m_nTabOrder = 3;
             p->m_bAutoShrink = 0;
             p->m_strDataLink = "Edit0+Edit1";
             p->m_nHighest = 9;
             p->m_nLowest = 0;
             p->m_nEditWidth = 30;
             p->m_nMode = kSerialText;
             p->m_lf.lfItalic = 1;
             return p;
         },
         Header(3, kKindSerialEdit, "金额", kStored, 1)
             .U32(0).U32(1).Str("Edit0+Edit1").U32(9).U32(0).U32(30).U32(1).Str("宋体").U32(40).U8(1).U32(400)
             .Get(),
         CRect(100, 40, 220, 80)},
        {"password",
         [] {
             auto p = std::make_unique<CDesignPassword>();
             p->m_strName = "Password0";
             p->m_rcTemplate = kStored;
             p->m_nPasswordType = kPasswordHint;
             p->m_bTransparent = 0;
             p->m_crLine = RGB(1, 2, 3);
             p->m_lf.lfWeight = 700;
             return p;
         },
         Header(0, kKindPassword, "Password0", kStored, 1)
             .U32(1).U32(0).U32(RGB(1, 2, 3)).U32(1).U32(1).U32(1).Str("").Str("").U32(0).U32(0)
             .Str("宋体").U32(40).U8(0).U32(700)
             .Get(),
         CRect(101, 40, 221, 80)},
        {"check_box",
         [] {
             auto p = std::make_unique<CDesignCheckBox>();
             p->m_strName = "Check0";
             p->m_rcTemplate = kStored;
             p->m_bInitState = 1;
             p->m_bReadOnly = 1;
             p->m_bFrame = 1;
             p->m_strGlyphFont = "Webdings|a";
             p->m_strGroup = "方式";
             p->m_strReserved = "备用";
             p->m_bPrint = 0;
             return p;
         },
         Header(0, kKindCheckBox, "Check0", kStored, 0, "备用")
             .U32(1).U32(1).U32(1).Str("").U32(1).Str("Webdings|a").Str("方式")
             .Get(),
         CRect(100, 40, 220, 80)},
        {"dropdown",
         [] {
             auto p = std::make_unique<CDesignDropdown>();
             p->m_strName = "收款人";
             p->m_rcTemplate = kStored;
             p->m_nHAlign = kDropdownFar;
             p->m_bReadOnly = 1;
             p->m_bFitFont = 1;
             p->m_strDataLink = "收款人|名称";
             p->m_strListLines = "甲\r\n乙";
             p->m_bBorder = 0;
             return p;
         },
         Header(0, kKindDropdown, "收款人", kStored, 1, "2\n1\n1\n1\n")
             .U32(1).U32(0).U32(1).Str("收款人|名称").U32(0).Str("甲\r\n乙").Str("宋体").U32(40).U8(0).U32(400)
             .Get(),
         CRect(101, 40, 221, 80)},
    };
}

class FillPartTails : public testing::TestWithParam<TailRow> {};

TEST_P(FillPartTails, WriteReadWriteByteForByte)
{
    const TailRow& row = GetParam();
    std::unique_ptr<CDesignObject> part = row.make();
    const QByteArray first = Write(*part);
    EXPECT_EQ(HexOf(first), HexOf(row.bytes));

    std::unique_ptr<CDesignObject> read = CreateDesignObject(part->m_nType);
    ASSERT_NE(read, nullptr);
    CArchive in(CArchive::load, first);
    read->Serialize(in);
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(read->m_rcScreen, row.screen);
    EXPECT_EQ(HexOf(Write(*read)), HexOf(first));
}

INSTANTIATE_TEST_SUITE_P(Kinds, FillPartTails, testing::ValuesIn(TailRows()),
                         [](const testing::TestParamInfo<TailRow>& info) { return std::string(info.param.name); });

TEST(FillPartFiles, PasswordReservedFieldsAreWrittenAsTheyShouldBe)
{
    const QByteArray stored = Header(0, kKindPassword, "Password0", kStored, 1)
                                  .U32(0).U32(1).U32(0).U32(1).U32(7).U32(8).Str("x").Str("y").U32(9).U32(10)
                                  .Str("宋体").U32(40).U8(0).U32(400)
                                  .Get();
    CDesignPassword part;
    CArchive in(CArchive::load, stored);
    part.Serialize(in);
    const QByteArray written = Write(part);
    const QByteArray expected = Header(0, kKindPassword, "Password0", kStored, 1)
                                    .U32(0).U32(1).U32(0).U32(1).U32(1).U32(1).Str("").Str("").U32(0).U32(0)
                                    .Str("宋体").U32(40).U8(0).U32(400)
                                    .Get();
    EXPECT_EQ(HexOf(written), HexOf(expected));
}

TEST(FillPartFiles, AFaceNameIsCutToThirtyOneCharacters)
{
    const QString longFace(40, QLatin1Char('F'));
    CDesignSerialEdit source;
    source.m_lf.lfFaceName = longFace;
    CArchive in(CArchive::load, Write(source));
    CDesignSerialEdit part;
    part.Serialize(in);
    EXPECT_EQ(part.m_lf.lfFaceName, longFace.left(31));
}

TEST(FillPartFiles, DamagedPlacesDrawWithinTheTwelve)
{
    CDesignSerialEdit part(CRect(0, 0, 120, 20));
    part.m_nHighest = 1000000;
    part.m_nLowest = -5;
    EXPECT_EQ(part.ShownHighest(), kSerialHighestPlace);
    EXPECT_EQ(part.ShownLowest(), 0);
    auto dc = PreviewPage();
    part.DrawPreview(*dc);
    EXPECT_EQ(TextRecords(*dc).size(), size_t(kSerialPlaceCount));
}

TEST(FillPartFiles, ATemplateWithEveryKindWritesReadsAndWritesAlike)
{
    TestBillView view;
    CFormDoc& doc = view.Doc();
    doc.m_nPageWidth = 2000;
    doc.m_nPageHeight = 1000;
    for (const TailRow& row : TailRows())
        doc.InsertObject(row.make());
    auto serial = std::make_unique<CDesignSerialEdit>(CRect(10, 10, 110, 30));
    serial->SetText("12.5");
    doc.InsertObject(std::move(serial));

    const QByteArray first = doc.SaveToBytes();
    CFormDoc read;
    QString error;
    ASSERT_TRUE(read.LoadFromBytes(first, &error)) << error.toStdString();
    EXPECT_EQ(read.GetCount(), 5);
    EXPECT_EQ(HexOf(read.SaveToBytes()), HexOf(first));
}

} // namespace
