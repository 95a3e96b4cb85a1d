// A template holding every one of the thirteen kinds of parts and a
// background picture writes, reads and writes again byte for byte.
#include "TemplateFixtures.h"
#include "TempProgram.h"
#include "model/DesignKinds.h"
#include "platform/Dib.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(AllKindsFile, EveryKindWritesReadsAndWritesAgainIdentically)
{
    TempProgram program;
    TestBillView view;
    CFormDoc& doc = view.Doc();
    doc.m_nPageWidth = 2100;
    doc.m_nPageHeight = 1000;

    for (int kind = 0; kind < kDesignKindCount; ++kind) {
        std::unique_ptr<CDesignObject> part = CreateDesignObject(kind);
        ASSERT_NE(part, nullptr) << kind;
        part->m_rcTemplate = CRect(10 + kind * 150, 100, 150 + kind * 150, 180);
        doc.InsertObject(std::move(part));
    }
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(qRgb(200, 30, 60));
    doc.SetBackground(CDib::FromImage(picture));

    const QByteArray first = doc.SaveToBytes();
    CFormDoc read;
    QString error;
    ASSERT_TRUE(read.LoadFromBytes(first, &error)) << error.toStdString();
    ASSERT_EQ(read.GetCount(), kDesignKindCount);
    for (int i = 0; i < kDesignKindCount; ++i) {
        SCOPED_TRACE(kDesignKinds[i].className);
        EXPECT_EQ(read.GetObjectAt(i)->m_nType, i);
        EXPECT_STREQ(read.GetObjectAt(i)->GetRuntimeClass()->m_lpszClassName, kDesignKinds[i].className);
        EXPECT_EQ(read.GetObjectAt(i)->m_rcTemplate, doc.GetObjectAt(i)->m_rcTemplate);
    }
    ASSERT_TRUE(read.GetBackground().has_value());
    EXPECT_EQ(read.GetBackground()->ToImage().pixel(1, 1), qRgb(200, 30, 60));
    EXPECT_EQ(read.SaveToBytes().toHex().toStdString(), first.toHex().toStdString());

    // Cut anywhere, the file is refused whole and nothing of it is kept.
    for (const qsizetype cut : {qsizetype(3), first.size() / 2, first.size() - 1}) {
        CFormDoc partial;
        EXPECT_FALSE(partial.LoadFromBytes(first.left(cut), &error)) << cut;
        EXPECT_EQ(partial.GetCount(), 0) << cut;
    }
}

} // namespace
