// A template holding date, image and bar-code parts among the others writes,
// reads and writes again byte for byte, each part coming back as its kind.

#include "TemplateFixtures.h"

#include "TempProgram.h"
#include "model/CDesignBarCode.h"
#include "model/CDesignDate.h"
#include "model/CDesignImage.h"
#include "model/CDesignLabel.h"

#include <gtest/gtest.h>

namespace {

TEST(DateImageBarcodeFile, WriteReadWriteIsByteIdentical)
{
    TempProgram program;
    TestBillView view;
    CFormDoc& doc = view.Doc();
    doc.m_nPageWidth = 2000;
    doc.m_nPageHeight = 1000;

    // The order of insertion gives the indexes used below: label 0, date 1, image 2, bar code 3.
    auto label = std::make_unique<CDesignLabel>(CRect(0, 0, 60, 20));
    label->m_strText = "出票日期";
    doc.InsertObject(std::move(label));
    auto date = std::make_unique<CDesignDate>(CRect(70, 0, 200, 20));
    date->m_nFormat = 12;
    date->m_nStyle = CDesignDate::kYearMonthDay;
    date->m_strDataLink = "Date1+30";
    // A new date has 1 here, so a field that was not written would come back changed.
    date->m_bShowSwitch = 0;
    doc.InsertObject(std::move(date));
    auto image = std::make_unique<CDesignImage>(CRect(0, 40, 80, 90));
    image->m_strPath = "/没有/这个/文件.png";   // a missing picture is no reason to refuse the file
    image->m_nAlign = 20;
    doc.InsertObject(std::move(image));
    auto code = std::make_unique<CDesignBarCode>(CRect(100, 40, 300, 90));
    code->m_nBarKind = 6;
    code->m_strBarText = "票据号 00123";
    doc.InsertObject(std::move(code));

    const QByteArray first = doc.SaveToBytes();
    CFormDoc read;
    QString error;
    ASSERT_TRUE(read.LoadFromBytes(first, &error)) << error.toStdString();
    // The count is asserted before GetObjectAt is called, so that a short result stops the test
    // instead of leading to a missing part.
    ASSERT_EQ(read.GetCount(), 4);
    EXPECT_NE(dynamic_cast<CDesignDate*>(read.GetObjectAt(1)), nullptr);
    EXPECT_NE(dynamic_cast<CDesignImage*>(read.GetObjectAt(2)), nullptr);
    EXPECT_NE(dynamic_cast<CDesignBarCode*>(read.GetObjectAt(3)), nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(read.GetObjectAt(i)->IsEqual(doc.GetObjectAt(i), 0)) << i;
    // The bytes are compared as well, because IsEqual passes over some fields, such as the date's
    // picker and switch. As hex text, a difference can be read in the failure message.
    EXPECT_EQ(read.SaveToBytes().toHex().toStdString(), first.toHex().toStdString());
}

TEST(DateImageBarcodeFile, FactoryMakesTheThreeKinds)
{
    TestBillView view;
    // kDesignKinds is indexed by the kind number, so the class the factory makes must match the
    // entry at that same place.
    for (const int kind : {kKindDate, kKindImage, kKindBarCode}) {
        const auto part = CreateDesignObject(kind);
        ASSERT_NE(part, nullptr) << kind;
        EXPECT_EQ(part->m_nType, kind);
        EXPECT_EQ(QString::fromLatin1(part->GetRuntimeClass()->m_lpszClassName),
                  QString::fromLatin1(kDesignKinds[kind].className));
    }
}

} // namespace
