// The template file byte for byte: the page, the properties text, the parts
// with their class tags and the picture record; round trips; files that are
// refused whole.

#include "TemplateFixtures.h"
#include "FileBytes.h"

#include "FileSizeLimit.h"

#include "model/CDesignLabel.h"
#include "model/CDesignLine.h"
#include "model/CDesignRect.h"
#include "model/CDesignSeal.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {


// Little-endian fields as the file stores them, built without the archive.
class Bytes {
public:
    Bytes& U8(int v) { return Raw(1, std::uint32_t(v)); }
    Bytes& U16(int v) { return Raw(2, std::uint32_t(v)); }
    // The wide parameter takes signed coordinates as well as unsigned colours. The cast then keeps
    // the low 32 bits, which is how both are stored.
    Bytes& U32(std::int64_t v) { return Raw(4, std::uint32_t(v)); }
    // A short text: one length byte, then its GB18030 bytes.
    Bytes& Str(const QString& text)
    {
        // The length counts GB18030 bytes, not characters: \"户名\" has two characters and is
        // written as 4 followed by four bytes.
        const QByteArray b = ToGb18030(text);
        U8(int(b.size()));
        m_bytes += b;
        return *this;
    }
    Bytes& Ascii(const char* text)
    {
        // Writes neither a length nor a closing zero. Class names in the file have a 16-bit length
        // in front, which the caller adds with U16.
        m_bytes += QByteArray(text);
        return *this;
    }
    Bytes& Rect(const CRect& r) { return U32(r.left).U32(r.top).U32(r.right).U32(r.bottom); }
    Bytes& Append(const QByteArray& b)
    {
        m_bytes += b;
        return *this;
    }
    QByteArray Get() const { return m_bytes; }

private:
    Bytes& Raw(int size, std::uint32_t v)
    {
        // Lowest byte first: 0x8001 with size 2 is written as 01 80.
        for (int i = 0; i < size; ++i)
            m_bytes.append(char((v >> (8 * i)) & 0xFF));
        return *this;
    }
    QByteArray m_bytes;
};

// The common part header; firstValue is the first spare value (a label's border).
Bytes Header(int firstValue, int tab, int type, const QString& name, const CRect& stored, int print)
{
    Bytes b;
    // The order of the calls is the order in the file. An empty text takes one zero byte, so the
    // header is 49 bytes plus the name: 55 for \"Label0\".
    b.U32(firstValue).U32(0).Str("").Str("").U32(0).U32(0).U32(tab).U16(type).Str(name).Rect(stored).U32(print).U32(0);
    return b;
}

QByteArray LabelData(int tab, const QString& name, const CRect& stored, const QString& text, int border)
{
    // The border has no field among the label's own data and travels as the header's first value.
    // The fixed values below are those of a freshly made label, so a change to its defaults shows
    // up in this test.
    return Header(border, tab, kKindLabel, name, stored, 0)
        .U32(12)                       // alignment
        .U32(RGB(255, 255, 255))       // background
        .U32(0)                        // multi-line
        .U32(1)                        // transparent
        .Str(text)
        .Str("宋体")
        .U32(36)                       // lfHeight
        .U8(0)                         // lfItalic
        .U32(400)                      // lfWeight
        .Get();
}

QByteArray RectData(int tab, const QString& name, const CRect& stored)
{
    // A rectangle adds six bytes to the header: a 32-bit colour and a 16-bit number.
    return Header(0, tab, kKindRect, name, stored, 0).U32(RGB(0, 0, 0)).U16(1).Get();
}

// Nine values joined by line feeds, with none at the end, 22 bytes in all. Empty values keep their
// place, and the fraction is written with six decimals.
const QString kDefaultProperties = "\n0\n\n0\n0.000000\n0\n0\n0\n0";

QByteArray DocHeader(int width, int height, int count)
{
    // The number of parts comes last, directly before the first part. With the default properties
    // this comes to 41 bytes.
    return Bytes().U32(width).U32(height).U32(RGB(255, 255, 255)).Str(kDefaultProperties).U32(2).U16(count).Get();
}

// Four zero bytes close a template that has no background picture; reading them leaves
// GetBackground() without a value.
const QByteArray kNoPicture = QByteArray(4, '\0');

// Three labels then a rectangle, drawn by the user in this order.
void BuildThreeLabelsAndARect(CFormDoc& doc)
{
    // No names are set here: inserting gives the parts theirs. Names are numbered within a kind,
    // while TAB numbers run through all parts, so the rectangle becomes Rect0 with TAB number 4.
    doc.m_nPageWidth = 2000;
    doc.m_nPageHeight = 1000;
    auto add = [&doc](std::unique_ptr<CDesignObject> part) { doc.InsertObject(std::move(part)); };
    auto label0 = std::make_unique<CDesignLabel>(CRect(4, 4, 44, 14));
    label0->m_strText = "户名";
    add(std::move(label0));
    auto label1 = std::make_unique<CDesignLabel>(CRect(4, 20, 44, 30));
    label1->m_strText = "A";
    label1->m_bBorder = 1;
    add(std::move(label1));
    add(std::make_unique<CDesignLabel>(CRect(4, 36, 44, 46)));
    add(std::make_unique<CDesignRect>(CRect(2, 2, 100, 50)));
}

TEST(TemplateFile, ThreeLabelsThenARectangle)
{
    TestBillView view;
    BuildThreeLabelsAndARect(view.Doc());

    // A class is spelled out once, as 0xFFFF, schema, name length and name; later parts of that
    // class use 0x8000 plus its number. Classes and objects share one count, so the rectangle
    // class is number 5. Rectangles are stored in template units: (4, 4, 44, 14) becomes (10, 10,
    // 110, 35).
    const QByteArray expected =
        Bytes()
            .Append(DocHeader(2000, 1000, 4))
            .U16(0xFFFF).U16(1).U16(12).Ascii("CDesignLabel")   // class 1, object 2
            .Append(LabelData(1, "Label0", {10, 10, 110, 35}, "户名", 0))
            .U16(0x8001)                                         // object 3
            .Append(LabelData(2, "Label1", {10, 50, 110, 75}, "A", 1))
            .U16(0x8001)                                         // object 4
            .Append(LabelData(3, "Label2", {10, 90, 110, 115}, "", 0))
            .U16(0xFFFF).U16(1).U16(11).Ascii("CDesignRect")    // class 5, object 6
            .Append(RectData(4, "Rect0", {5, 5, 250, 125}))
            .Append(kNoPicture)
            .Get();
    EXPECT_EQ(HexOf(view.Doc().SaveToBytes()), HexOf(expected));
}

TEST(TemplateFile, EmptyTemplateStoresACountOfZeroAndNoPicture)
{
    CFormDoc doc;
    const QByteArray expected = Bytes().Append(DocHeader(0, 0, 0)).Append(kNoPicture).Get();
    EXPECT_EQ(HexOf(doc.SaveToBytes()), HexOf(expected));
    EXPECT_TRUE(doc.LoadFromBytes(expected));
    EXPECT_EQ(doc.GetCount(), 0);
    EXPECT_FALSE(doc.GetBackground().has_value());
}

TEST(TemplateFile, WriteReadWriteIsByteIdentical)
{
    TestBillView view;
    CFormDoc& doc = view.Doc();
    BuildThreeLabelsAndARect(doc);
    // The values from here on differ from the defaults where possible. A field that was written
    // but not read back would return to its default and change the second set of bytes.
    auto line = std::make_unique<CDesignLine>(10, 60, 90, 60);
    line->m_crLine = RGB(1, 2, 3);
    line->m_nLineWidth = 3;
    line->m_bPrint = 1;
    doc.InsertObject(std::move(line));
    auto seal = std::make_unique<CDesignSeal>(CRect(120, 10, 160, 50));
    seal->m_strText = "财务专用章";
    seal->m_lf.lfItalic = 1;
    seal->m_bLocked = 1;
    doc.InsertObject(std::move(seal));
    doc.m_crBackground = RGB(250, 240, 230);
    doc.m_nFeedDirection = kFeedUpright;
    doc.m_strPrinterName = "LQ24";
    doc.m_arrLinkedBills = QStringList{"进账单", "电汇"};
    doc.m_bCheque = 1;
    doc.m_dZoom = 1.5;
    doc.m_nBillType = 3;
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(QColor(10, 20, 30));
    doc.SetBackground(CDib::FromImage(picture));

    const QByteArray first = doc.SaveToBytes();
    CFormDoc read;
    QString error;
    ASSERT_TRUE(read.LoadFromBytes(first, &error)) << error.toStdString();
    // Three labels, a rectangle, a line and a seal. These direct checks also catch something that
    // was lost in the first write, which comparing the two writes could not show.
    EXPECT_EQ(read.GetCount(), 6);
    EXPECT_EQ(read.m_arrLinkedBills, (QStringList{"进账单", "电汇"}));
    EXPECT_TRUE(read.GetBackground().has_value());
    EXPECT_EQ(HexOf(read.SaveToBytes()), HexOf(first));
}

TEST(TemplateFile, ReadPartsKeepTheirFields)
{
    TestBillView view;
    BuildThreeLabelsAndARect(view.Doc());
    auto* label = static_cast<CDesignLabel*>(view.Doc().GetObjectAt(0));
    // Longer than a font face name may be: a Windows LOGFONT has room for 32 characters including
    // the closing zero, so 31 come back.
    label->m_lf.lfFaceName = QString(40, u'F');
    label->m_nAlign = 4;
    label->m_bMultiLine = 1;
    const QByteArray bytes = view.Doc().SaveToBytes();

    CFormDoc read;
    ASSERT_TRUE(read.LoadFromBytes(bytes));
    // The dynamic casts show that the reader built the right classes and did not just copy fields.
    // The assertion below stops the test before a null pointer is used.
    const auto* first = dynamic_cast<const CDesignLabel*>(read.GetObjectAt(0));
    const auto* second = dynamic_cast<const CDesignLabel*>(read.GetObjectAt(1));
    const auto* rect = dynamic_cast<const CDesignRect*>(read.GetObjectAt(3));
    ASSERT_TRUE(first && second && rect);
    EXPECT_EQ(first->m_strName, "Label0");
    EXPECT_EQ(first->m_strText, "户名");
    EXPECT_EQ(first->m_lf.lfFaceName, QString(31, u'F'));
    EXPECT_EQ(first->m_nAlign, 4);
    EXPECT_EQ(first->m_bMultiLine, 1);
    // The file holds template units, so the screen rectangle is worked out again on reading: 10 /
    // 2.5 = 4 and 110 / 2.5 = 44.
    EXPECT_EQ(first->m_rcScreen, CRect(4, 4, 44, 14));
    EXPECT_EQ(second->m_bBorder, 1);
    EXPECT_EQ(first->m_bBorder, 0);
    EXPECT_EQ(rect->m_rcTemplate, CRect(5, 5, 250, 125));
    EXPECT_EQ(rect->m_nTabOrder, 4);
}

TEST(TemplateFile, FilesThatCannotBeReadAreRefusedWhole)
{
    TestBillView view;
    CFormDoc& source = view.Doc();
    source.m_nPageWidth = 1500;
    source.InsertObject(std::make_unique<CDesignLabel>(CRect(0, 0, 40, 20)));
    source.InsertObject(std::make_unique<CDesignRect>(CRect(0, 30, 40, 50)));
    const QByteArray good = source.SaveToBytes();

    // Changes the first match in a copy of the good file. The class names swapped in below are
    // also 11 letters long, so the length in front of them stays right and the name alone is
    // wrong. The check on the position catches a pattern that was not found.
    auto replaced = [&good](const QByteArray& from, const QByteArray& to) {
        QByteArray b = good;
        const qsizetype at = b.indexOf(from);
        EXPECT_GE(at, 0);
        return b.replace(at, from.size(), to);
    };
    const QByteArray labelClass = Bytes().U16(0xFFFF).U16(1).U16(12).Ascii("CDesignLabel").Get();
    // Saved while the label carries the wrong kind, so the class name in the file and the kind in
    // the header disagree. The kind is put back right afterwards.
    source.GetObjectAt(0)->m_nType = kKindRect;
    const QByteArray wrongType = source.SaveToBytes();
    source.GetObjectAt(0)->m_nType = kKindLabel;

    struct Row {
        const char* name;
        QByteArray bytes;
    };
    // Cutting 10 bytes removes the 4 picture bytes and the last 6 of the rectangle, so its header
    // is whole but its own data is missing. Cutting 2 leaves half of the picture record.
    const Row rows[] = {
        {"a kind whose class is not built", replaced("CDesignRect", "CDesignEdit")},
        {"not a kind at all", replaced("CDesignRect", "CDesignFoot")},
        {"schema 2", replaced(labelClass, Bytes().U16(0xFFFF).U16(2).U16(12).Ascii("CDesignLabel").Get())},
        {"ends inside a part", good.left(good.size() - 10)},
        {"ends before the picture record", good.left(good.size() - 2)},
        {"a label claiming to be a rectangle", wrongType},
        {"a null part", Bytes().Append(DocHeader(0, 0, 1)).U16(0).Append(kNoPicture).Get()},
        {"a reference in place of a part", Bytes().Append(DocHeader(0, 0, 1)).U16(0x0001).Append(kNoPicture).Get()},
        {"an empty file", QByteArray()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CFormDoc doc;
        // Set to other values first, so the zeros checked below prove that a failed load resets
        // the document and does not leave its old state behind.
        doc.m_nPageWidth = 900;
        doc.m_bCheque = 1;
        QString error;
        EXPECT_FALSE(doc.LoadFromBytes(row.bytes, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(doc.GetCount(), 0);
        EXPECT_TRUE(doc.GetTabOrder().isEmpty());
        EXPECT_EQ(doc.m_nPageWidth, 0);
        EXPECT_EQ(doc.m_bCheque, 0);
    }
}

TEST(TemplateFile, SavedAndReadThroughAFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("支票.che");
    TestBillView view;
    BuildThreeLabelsAndARect(view.Doc());
    QString error;
    ASSERT_TRUE(view.Doc().SaveToFile(path, &error)) << error.toStdString();

    CFormDoc read;
    ASSERT_TRUE(read.LoadFromFile(path, &error)) << error.toStdString();
    EXPECT_EQ(read.GetCount(), 4);
    EXPECT_EQ(read.SaveToBytes(), view.Doc().SaveToBytes());

    // The document still holds the four parts read above, so a count of 0 shows that a file that
    // cannot be opened empties it too.
    EXPECT_FALSE(read.LoadFromFile(dir.filePath("missing.che"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(read.GetCount(), 0);
    EXPECT_FALSE(view.Doc().SaveToFile(dir.filePath("no/such/folder/x.che"), &error));
}

// A disk that fills during the save: the save fails and the template on disk
// stays whole (the buffered bytes are written only when the file is closed).
TEST(TemplateFile, ASaveThatCannotFinishKeepsTheOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("支票.che");
    // An empty template serves as the old file. It is much shorter than the new one, so the two
    // cannot be confused when the file is read back.
    CFormDoc empty;
    ASSERT_TRUE(empty.SaveToFile(path));
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray old = before.readAll();
    before.close();

    TestBillView view;
    BuildThreeLabelsAndARect(view.Doc());
    const qint64 full = view.Doc().SaveToBytes().size();
    // The limit must leave room for the old file but stop the new one 32 bytes short. With a
    // margin of 64, full - 32 stays above the old size.
    ASSERT_GT(full, old.size() + 64);
    // The callback returns 1 for a save that reports success, so 0 means that SaveToFile itself
    // noticed the failure.
    const int outcome = RunWithFileSizeLimit(full - 32, [&] { return view.Doc().SaveToFile(path) ? 1 : 0; });
    EXPECT_EQ(outcome, 0);

    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), old);
    // No half-written file may be left next to the old one under another name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("支票.che")});
}

} // namespace
