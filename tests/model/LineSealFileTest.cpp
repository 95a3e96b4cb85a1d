// The line and seal parts' records in the template file, byte for byte: what
// they write, built here field by field, and what they read from bytes built
// the same way (end points in either order, the screen position rounded up,
// a long face name cut).

#include "PartArchiveBytes.h"
#include "TemplateFixtures.h"

#include "model/CDesignLine.h"
#include "model/CDesignSeal.h"

#include <gtest/gtest.h>

namespace {

// The common header with the locked flag too (PartBytes writes it as 0).
PartBytes HeaderOf(int tab, int type, const QString& name, const CRect& stored, int print, int locked)
{
    PartBytes b;
    b.U32(0).U32(0).Str("").Str("").U32(0).U32(0).U32(tab).U16(type).Str(name).Rect(stored).U32(print).U32(locked);
    return b;
}

TEST(LineFile, WritesTheHeaderThenColourAndWidth)
{
    TestBillView view;
    struct Row {
        const char* name;
        CRect drawn;        // view units: end point 1, end point 2
        COLORREF colour;
        int width;
        int print;
        CRect stored;       // the end points x 2.5
    };
    const Row rows[] = {
        {"a printed rule", {10, 60, 90, 60}, RGB(1, 2, 3), 3, 1, {25, 150, 225, 150}},
        {"drawn right to left and upwards", {90, 80, 10, 20}, RGB(0, 128, 255), 1, 0, {225, 200, 25, 50}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDesignLine line(row.drawn.left, row.drawn.top, row.drawn.right, row.drawn.bottom);
        line.m_crLine = row.colour;
        line.m_nLineWidth = std::int16_t(row.width);
        line.m_bPrint = row.print;
        line.m_nTabOrder = 7;
        const QByteArray expected =
            PartBytes().Header(0, 7, kKindLine, "Line0", row.stored, row.print).U32(row.colour).U16(row.width).Get();
        EXPECT_EQ(Hex(WritePart(line)), Hex(expected));
    }
}

TEST(LineFile, ReadsItsEndPointsInEitherOrder)
{
    struct Row {
        const char* name;
        CRect stored;
        CRect screen;   // each value x 0.4, rounded up
        int locked;
    };
    const Row rows[] = {
        {"left to right", {250, 251, 249, 251}, {100, 101, 100, 101}, 0},
        {"end point 2 left of and above end point 1", {500, 400, -3, -250}, {200, 160, -1, -100}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray bytes =
            HeaderOf(12, kKindLine, "底线", row.stored, 1, row.locked).U32(RGB(10, 20, 30)).U16(4).Get();
        CDesignLine line;
        ReadPart(line, bytes);
        EXPECT_EQ(line.m_strName, "底线");
        EXPECT_EQ(line.m_nTabOrder, 12);
        EXPECT_EQ(line.m_rcTemplate, row.stored);
        EXPECT_EQ(line.m_rcScreen, row.screen);
        EXPECT_EQ(line.m_bPrint, 1);
        EXPECT_EQ(line.m_bLocked, row.locked);
        EXPECT_EQ(line.m_crLine, RGB(10, 20, 30));
        EXPECT_EQ(line.m_nLineWidth, 4);
        EXPECT_EQ(Hex(WritePart(line)), Hex(bytes)) << "written back unchanged";
    }
}

TEST(SealFile, WritesColourTextAndFont)
{
    TestBillView view;
    CDesignSeal seal(CRect(120, 10, 160, 50));
    seal.m_crColour = RGB(200, 0, 0);
    seal.m_strText = "财务专用章";
    seal.m_lf.lfItalic = 1;
    seal.m_nTabOrder = 3;
    // A new seal: printed (of no effect), 宋体 at 48, weight 400.
    const QByteArray expected = PartBytes()
                                    .Header(0, 3, kKindSeal, "Seal0", CRect(300, 25, 400, 125), 1)
                                    .U32(RGB(200, 0, 0))
                                    .Str("财务专用章")
                                    .Str("宋体")
                                    .U32(48)
                                    .U8(1)
                                    .U32(400)
                                    .Get();
    EXPECT_EQ(Hex(WritePart(seal)), Hex(expected));
}

TEST(SealFile, ReadsItsFieldsAndCutsALongFaceName)
{
    struct Row {
        const char* name;
        QString face;
        QString kept;
        int height;
        int italic;
        int weight;
    };
    const QString longFace = "Face name of forty characters, too long!";
    const Row rows[] = {
        {"a Chinese face", "楷体", "楷体", 60, 0, 700},
        {"a face of 40 characters keeps 31", longFace, longFace.left(31), -72, 1, 400},
        {"no face and no height", "", "", 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray bytes = HeaderOf(2, kKindSeal, "Seal4", CRect(251, -3, 449, 250), 0, 1)
                                     .U32(RGB(0, 0, 255))
                                     .Str("合同专用章")
                                     .Str(row.face)
                                     .U32(row.height)
                                     .U8(row.italic)
                                     .U32(row.weight)
                                     .Get();
        CDesignSeal seal;
        ReadPart(seal, bytes);
        EXPECT_EQ(seal.m_strName, "Seal4");
        EXPECT_EQ(seal.m_nTabOrder, 2);
        EXPECT_EQ(seal.m_rcTemplate, CRect(251, -3, 449, 250));
        EXPECT_EQ(seal.m_rcScreen, CRect(101, -1, 180, 100));
        EXPECT_EQ(seal.m_bPrint, 0);
        EXPECT_EQ(seal.m_bLocked, 1);
        EXPECT_EQ(seal.m_crColour, RGB(0, 0, 255));
        EXPECT_EQ(seal.m_strText, "合同专用章");
        EXPECT_EQ(seal.m_lf.lfFaceName, row.kept);
        EXPECT_EQ(seal.m_lf.lfHeight, row.height);
        EXPECT_EQ(seal.m_lf.lfItalic, row.italic);
        EXPECT_EQ(seal.m_lf.lfWeight, row.weight);
        // The fields a record does not hold keep the constructor's values.
        EXPECT_EQ(seal.m_lf.lfCharSet, 1);
        EXPECT_EQ(seal.m_lf.lfWidth, 0);
    }
}

} // namespace
