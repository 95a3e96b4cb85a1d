// The template's attributes: the properties text both ways, the TAB order
// after loading, and the reset before another template is read.

#include "TemplateFixtures.h"

#include "model/CDesignLabel.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

struct Attributes {
    QString printer;
    int checkComplete;
    QStringList linked;
    int cheque;
    double zoom;
    int reminder;
    int billType;
    int bookkeeping;
    int device;
};

Attributes Of(const CFormDoc& doc)
{
    return {doc.m_strPrinterName, doc.m_bCheckComplete, doc.m_arrLinkedBills, doc.m_bCheque, doc.m_dZoom,
            doc.m_nAmountReminder, doc.m_nBillType, doc.m_bAllowBookkeeping, doc.m_nDeviceBusinessType};
}

void Set(CFormDoc& doc, const Attributes& a)
{
    doc.m_strPrinterName = a.printer;
    doc.m_bCheckComplete = a.checkComplete;
    doc.m_arrLinkedBills = a.linked;
    doc.m_bCheque = a.cheque;
    doc.m_dZoom = a.zoom;
    doc.m_nAmountReminder = a.reminder;
    doc.m_nBillType = a.billType;
    doc.m_bAllowBookkeeping = a.bookkeeping;
    doc.m_nDeviceBusinessType = a.device;
}

void ExpectAttributes(const CFormDoc& doc, const Attributes& e)
{
    const Attributes a = Of(doc);
    EXPECT_EQ(a.printer, e.printer);
    EXPECT_EQ(a.checkComplete, e.checkComplete);
    EXPECT_EQ(a.linked, e.linked);
    EXPECT_EQ(a.cheque, e.cheque);
    EXPECT_DOUBLE_EQ(a.zoom, e.zoom);
    EXPECT_EQ(a.reminder, e.reminder);
    EXPECT_EQ(a.billType, e.billType);
    EXPECT_EQ(a.bookkeeping, e.bookkeeping);
    EXPECT_EQ(a.device, e.device);
}

TEST(TemplateProperties, BuiltAsNineLines)
{
    struct Row {
        const char* name;
        Attributes attributes;
        QString text;
    };
    const Row rows[] = {
        {"a cheque last printed on P1", {"P1", 1, {"A", "B"}, 1, 1.0, 0, 3, 1, 1}, "P1\n1\nA.B\n1\n1.000000\n0\n3\n1\n1"},
        {"defaults", {"", 0, {}, 0, 0.0, 0, 0, 0, 0}, "\n0\n\n0\n0.000000\n0\n0\n0\n0"},
        {"trailing dots of the last bill go", {"", 0, {"A", "B.."}, 0, 0.25, 8, 0, 0, 5},
         "\n0\nA.B\n0\n0.250000\n8\n0\n0\n5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CFormDoc doc;
        Set(doc, row.attributes);
        doc.BuildProperties();
        EXPECT_EQ(doc.m_strProperties, row.text);
    }
}

TEST(TemplateProperties, ParsedLineByLine)
{
    // What the template holds before each text is read.
    const Attributes before{"OLD", 0, {"X"}, 1, 2.0, 4, 7, 1, 3};
    struct Row {
        const char* name;
        QString text;
        Attributes expected;
    };
    const Row rows[] = {
        {"all nine lines", "P1\n1\nA.B\n1\n1.000000\n0\n3\n1\n1", {"P1", 1, {"A", "B"}, 1, 1.0, 0, 3, 1, 1}},
        {"empty second line turns the check on", "P1\n\nA\n0\n0\n0\n0\n0\n0", {"P1", 1, {"A"}, 0, 0.0, 0, 0, 0, 0}},
        {"any line but 0 is on", "P1\n2\n\nyes\n0\n0\n0\n0\n0", {"P1", 1, {}, 1, 0.0, 0, 0, 0, 0}},
        {"fewer lines leave the rest, but reminder and device", "P2\n0", {"P2", 0, {"X"}, 1, 2.0, 0, 7, 1, 0}},
        {"final line feed adds no line", "P3\n0\n", {"P3", 0, {"X"}, 1, 2.0, 0, 7, 1, 0}},
        {"empty text", "", {"OLD", 0, {"X"}, 1, 2.0, 0, 7, 1, 0}},
        {"trailing dot gives no empty bill", "\n0\nA.B.\n0\n0\n0\n0\n0\n0", {"", 0, {"A", "B"}, 0, 0.0, 0, 0, 0, 0}},
        {"double dot gives an empty bill", "\n0\nA..B\n0\n0\n0\n0\n0\n0", {"", 0, {"A", "", "B"}, 0, 0.0, 0, 0, 0, 0}},
        {"numbers read as far as they go", "\n0\n\n0\n1.5x\n 12abc\n-2\n7\n4.9", {"", 0, {}, 0, 1.5, 12, -2, 1, 4}},
        {"no numbers read as 0", "\n0\n\n0\nabc\nx\n\nno\n", {"", 0, {}, 0, 0.0, 0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CFormDoc doc;
        Set(doc, before);
        doc.m_strProperties = row.text;
        doc.ParseProperties();
        ExpectAttributes(doc, row.expected);
    }
}

TEST(TemplateProperties, StoredTabNumbersAreSortedAndRenumbered)
{
    TestBillView view;
    CFormDoc& doc = view.Doc();
    const int stored[] = {5, 2, 2, 9};
    for (int i = 0; i < 4; ++i)
        doc.InsertObject(std::make_unique<CDesignLabel>(CRect(0, 10 * i, 40, 10 * i + 8)));
    for (int i = 0; i < 4; ++i)
        doc.GetObjectAt(i)->m_nTabOrder = stored[i];

    CFormDoc read;
    ASSERT_TRUE(read.LoadFromBytes(doc.SaveToBytes()));
    std::vector<int> numbers;
    for (int i = 0; i < read.GetCount(); ++i)
        numbers.push_back(read.GetObjectAt(i)->m_nTabOrder);
    EXPECT_EQ(numbers, (std::vector<int>{3, 1, 2, 4}));
    // The TAB order lists the first part with 2, the second, then 5 and 9.
    const QList<CDesignObject*> order = read.GetTabOrder();
    ASSERT_EQ(order.size(), 4);
    EXPECT_EQ(order[0], read.GetObjectAt(1));
    EXPECT_EQ(order[1], read.GetObjectAt(2));
    EXPECT_EQ(order[2], read.GetObjectAt(0));
    EXPECT_EQ(order[3], read.GetObjectAt(3));
}

TEST(TemplateProperties, DeleteContentsResetsEveryAttribute)
{
    TestBillView view;
    CFormDoc& doc = view.Doc();
    doc.InsertObject(std::make_unique<CDesignLabel>(CRect(0, 0, 40, 20)));
    doc.m_nPageWidth = 2000;
    doc.m_nPageHeight = 900;
    doc.m_crBackground = RGB(1, 2, 3);
    doc.m_nFeedDirection = kFeedUpright;
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    doc.SetBackground(CDib::FromImage(picture));
    Set(doc, {"P1", 1, {"A"}, 1, 1.5, 3, 4, 1, 2});
    doc.BuildProperties();

    doc.DeleteContents();
    EXPECT_EQ(doc.GetCount(), 0);
    EXPECT_EQ(doc.GetCurrentPart(), nullptr);
    EXPECT_TRUE(doc.GetTabOrder().isEmpty());
    EXPECT_EQ(doc.m_nPageWidth, 0);
    EXPECT_EQ(doc.m_nPageHeight, 0);
    EXPECT_EQ(doc.m_crBackground, RGB(255, 255, 255));
    EXPECT_EQ(doc.m_nFeedDirection, kFeedSideways);
    EXPECT_FALSE(doc.GetBackground().has_value());
    // A new template inherits nothing of the last one, the bookkeeping switch,
    // reminder level, bill type and device business type included.
    ExpectAttributes(doc, {"", 0, {}, 0, 0.0, 0, 0, 0, 0});
    EXPECT_TRUE(doc.m_strProperties.isEmpty());
}

} // namespace
