// Templates holding edit and amount parts, byte for byte: the tail of each
// kind against hand-built bytes, the packed settings in the second spare
// text, the screen rectangles each kind derives when read, and write-read-
// write round trips.

#include "InputPartFixtures.h"
#include "FileBytes.h"

#include "model/CAmountInputWnd.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignEdit.h"
#include "platform/Text.h"

namespace {


// Little-endian fields as the file stores them, built without the archive.
class Bytes {
public:
    Bytes& U8(int v) { return Raw(1, std::uint32_t(v)); }
    Bytes& U16(int v) { return Raw(2, std::uint32_t(v)); }
    Bytes& U32(std::int64_t v) { return Raw(4, std::uint32_t(v)); }
    // A short text: one length byte, then its GB18030 bytes.
    Bytes& Str(const QString& text)
    {
        const QByteArray b = ToGb18030(text);
        U8(int(b.size()));
        m_bytes += b;
        return *this;
    }
    // A class tag seen for the first time: new-class mark, schema, name.
    Bytes& NewClass(const char* name)
    {
        U16(0xFFFF).U16(1).U16(int(qstrlen(name)));
        m_bytes += QByteArray(name);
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

struct Header {
    std::uint32_t spare1 = 0, spare2 = 0;
    QString text1, text2;
    int spare3 = 0;
    int tab = 0;
    int type = 0;
    QString name;
    CRect stored;
};

Bytes& PutHeader(Bytes& b, const Header& h)
{
    return b.U32(h.spare1).U32(h.spare2).Str(h.text1).Str(h.text2).U32(h.spare3).U32(0).U32(h.tab).U16(h.type)
        .Str(h.name).Rect(h.stored).U32(1).U32(0);
}

const QString kDefaultProperties = "\n0\n\n0\n0.000000\n0\n0\n0\n0";
const QByteArray kNoPicture(4, '\0');

struct EditTail {
    int words = 1, fit = 1, numeric = 1, readOnly = 0, record = 1;
    QString link;
    int border = 1;
    QString face = "宋体";
    int height = 40, italic = 0, weight = 400;
};

Bytes& PutEditTail(Bytes& b, const EditTail& t)
{
    return b.U32(t.words).U32(t.fit).U32(t.numeric).U32(t.readOnly).U32(t.record).Str(t.link).U32(t.border)
        .Str(t.face).U32(t.height).U8(t.italic).U32(t.weight);
}

struct CurrencyTail {
    int sign = 1, header = 1, highest = 9;
    QString link;
    int transparent = 0;
    COLORREF line = 0;
    int readOnly = 1, record = 0;
    QString face = "宋体";
    int height = 40, italic = 0, weight = 400;
};

Bytes& PutCurrencyTail(Bytes& b, const CurrencyTail& t)
{
    return b.U32(t.sign).U32(t.header).U32(t.highest).Str(t.link).U32(t.transparent).U32(t.line).U32(t.readOnly)
        .U32(t.record).Str(t.face).U32(t.height).U8(t.italic).U32(t.weight);
}

Bytes DocHeader(int count)
{
    Bytes b;
    b.U32(2000).U32(1000).U32(RGB(255, 255, 255)).Str(kDefaultProperties).U32(2).U16(count);
    return b;
}

// An edit part then an amount box, each with settings off their defaults.
void BuildEditAndAmount(CFormDoc& doc)
{
    doc.m_nPageWidth = 2000;
    doc.m_nPageHeight = 1000;
    auto edit = std::make_unique<CDesignEdit>(CRect(4, 4, 104, 24));
    edit->m_strSpare1 = "￥";
    edit->m_dwSpare2 = 1;
    edit->m_nDecimals = 3;
    edit->m_strDefault = "默认";
    edit->m_strDataLink = "Currency0*2";
    edit->m_bFitFont = 0;
    doc.InsertObject(std::move(edit));
    auto amount = std::make_unique<CDesignCurrency>(CRect(4, 30, 148, 62));
    amount->m_nLowest = 2;
    amount->m_bCapital = 1;
    amount->m_nSpare3 = 2;
    amount->m_crLine = RGB(1, 2, 3);
    doc.InsertObject(std::move(amount));
}

QByteArray ExpectedEditAndAmount()
{
    Bytes b = DocHeader(2);
    b.NewClass("CDesignEdit");
    Header edit;
    edit.spare2 = 1;
    edit.text1 = "￥";
    edit.text2 = "9\n0\n0\n0\n3\n0\n1\n0\n0\n1\n默认";
    edit.tab = 1;
    edit.type = kKindEdit;
    edit.name = "Edit0";
    edit.stored = CRect(10, 10, 260, 60);
    EditTail editTail;
    editTail.fit = 0;
    editTail.link = "Currency0*2";
    PutEditTail(PutHeader(b, edit), editTail);

    b.NewClass("CDesignCurrency");
    Header amount;
    amount.text2 = "2\n1\n";
    amount.spare3 = 2;
    amount.tab = 2;
    amount.type = kKindCurrency;
    amount.name = "Currency0";
    amount.stored = CRect(10, 75, 370, 155);
    CurrencyTail amountTail;
    amountTail.line = RGB(1, 2, 3);
    PutCurrencyTail(PutHeader(b, amount), amountTail);
    return b.Get() + kNoPicture;
}

TEST(InputPartFile, EditAndAmountTailsByteForByte)
{
    FixedScreenText fixed;
    TestBillView view;
    BuildEditAndAmount(view.Doc());
    EXPECT_EQ(HexOf(view.Doc().SaveToBytes()), HexOf(ExpectedEditAndAmount()));
}

TEST(InputPartFile, WriteReadWriteIsByteIdentical)
{
    FixedScreenText fixed;
    TestBillView view;
    BuildEditAndAmount(view.Doc());
    auto* edit = static_cast<CDesignEdit*>(view.Doc().GetObjectAt(0));
    edit->m_nHAlign = 10;
    edit->m_bMultiLine = 1;
    edit->m_nSuffix = 13;
    edit->m_nPrefix = 1;
    edit->m_lf.lfItalic = 1;
    auto* amount = static_cast<CDesignCurrency*>(view.Doc().GetObjectAt(1));
    amount->m_bHeader = 0;
    amount->m_bTransparent = 1;
    amount->m_strDataLink = "Edit0+1";
    const QByteArray first = view.Doc().SaveToBytes();

    TestBillView again;
    QString error;
    ASSERT_TRUE(again.Doc().LoadFromBytes(first, &error)) << error.toStdString();
    ASSERT_EQ(again.Doc().GetCount(), 2);
    EXPECT_EQ(HexOf(again.Doc().SaveToBytes()), HexOf(first));

    const auto* readEdit = dynamic_cast<const CDesignEdit*>(again.Doc().GetObjectAt(0));
    ASSERT_NE(readEdit, nullptr);
    EXPECT_EQ(readEdit->m_nHAlign, 10);
    EXPECT_EQ(readEdit->m_bMultiLine, 1);
    EXPECT_EQ(readEdit->m_nDecimals, 3);
    EXPECT_EQ(readEdit->m_nSuffix, 13);
    EXPECT_EQ(readEdit->m_strDefault, "默认");
    EXPECT_EQ(readEdit->m_strSpare1, "￥");
    EXPECT_TRUE(readEdit->IsEqual(edit, 0));
    const auto* readAmount = dynamic_cast<const CDesignCurrency*>(again.Doc().GetObjectAt(1));
    ASSERT_NE(readAmount, nullptr);
    EXPECT_EQ(readAmount->m_nLowest, 2);
    EXPECT_EQ(readAmount->m_bCapital, 1);
    EXPECT_EQ(readAmount->m_crLine, RGB(1, 2, 3));
    EXPECT_EQ(readAmount->m_strDataLink, "Edit0+1");
    EXPECT_TRUE(readAmount->IsEqual(amount, 0));
    // The windows follow the settings read.
    EXPECT_EQ(readAmount->InputWindow()->m_nLowest, 2);
    EXPECT_EQ(readAmount->InputWindow()->m_nCurrencyIndex, 2);
}

TEST(InputPartFile, ReadingDerivesTheScreenRectangleByKind)
{
    struct Row {
        const char* name;
        CRect stored;
        CRect edit;       // cut toward zero
        CRect amount;     // nearest
    };
    const Row rows[] = {
        {"exact", {10, 10, 260, 60}, {4, 4, 104, 24}, {4, 4, 104, 24}},
        {"251 and 249", {251, 249, 251, 249}, {100, 99, 100, 99}, {100, 100, 100, 100}},
        {"negative", {-3, -3, 0, 0}, {-1, -1, 0, 0}, {-1, -1, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bytes b = DocHeader(2);
        b.NewClass("CDesignEdit");
        Header edit;
        edit.text2 = "9\n0\n0\n0\n2\n0\n1\n0\n0\n1\n";
        edit.tab = 1;
        edit.type = kKindEdit;
        edit.name = "Edit0";
        edit.stored = row.stored;
        PutEditTail(PutHeader(b, edit), EditTail());
        b.NewClass("CDesignCurrency");
        Header amount;
        amount.text2 = "0\n0\n";
        amount.tab = 2;
        amount.type = kKindCurrency;
        amount.name = "Currency0";
        amount.stored = row.stored;
        PutCurrencyTail(PutHeader(b, amount), CurrencyTail());
        const QByteArray bytes = b.Get() + kNoPicture;

        TestBillView view;
        QString error;
        ASSERT_TRUE(view.Doc().LoadFromBytes(bytes, &error)) << error.toStdString();
        EXPECT_EQ(view.Doc().GetObjectAt(0)->m_rcScreen, row.edit);
        EXPECT_EQ(view.Doc().GetObjectAt(1)->m_rcScreen, row.amount);
        EXPECT_EQ(HexOf(view.Doc().SaveToBytes()), HexOf(bytes));
    }
}

TEST(InputPartFile, AnEmptyPackedTextIsWrittenInFull)
{
    Bytes b = DocHeader(1);
    b.NewClass("CDesignEdit");
    Header edit;
    edit.tab = 1;
    edit.type = kKindEdit;
    edit.name = "Edit0";
    edit.stored = CRect(10, 10, 260, 60);
    PutEditTail(PutHeader(b, edit), EditTail());

    TestBillView view;
    ASSERT_TRUE(view.Doc().LoadFromBytes(b.Get() + kNoPicture));
    const auto* part = static_cast<const CDesignEdit*>(view.Doc().GetObjectAt(0));
    EXPECT_EQ(part->m_nHAlign, CDesignEdit::kDefaultHAlign);
    EXPECT_EQ(part->m_bZeroFill, 1);

    Bytes rewritten = DocHeader(1);
    rewritten.NewClass("CDesignEdit");
    edit.text2 = "9\n0\n0\n0\n2\n0\n1\n0\n0\n1\n";
    PutEditTail(PutHeader(rewritten, edit), EditTail());
    EXPECT_EQ(HexOf(view.Doc().SaveToBytes()), HexOf(rewritten.Get() + kNoPicture));
}

} // namespace
