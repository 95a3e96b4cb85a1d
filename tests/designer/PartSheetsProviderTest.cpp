// The program's registration of the sheets: each kind's properties command
// opens that kind's own sheet, and nothing opens before the designer is
// registered.
#include "designer/CPartSheetsProvider.h"

#include "Interceptors.h"
#include "model/CDesignBarCode.h"
#include "model/CDesignCheckBox.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignDate.h"
#include "model/CDesignDropdown.h"
#include "model/CDesignEdit.h"
#include "model/CDesignImage.h"
#include "model/CDesignLabel.h"
#include "model/CDesignLine.h"
#include "model/CDesignPassword.h"
#include "model/CDesignRect.h"
#include "model/CDesignSerialEdit.h"

#include <QDialog>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Holds a factory instead of a part, so the loop can build a fresh part for each case.
struct KindCase {
    const char* caption;
    std::function<std::unique_ptr<CDesignObject>()> make;
};

// The inner lambda returns a pointer to the concrete part, and std::function converts it to the
// base pointer, so all kinds fit in one table.
template <class Part>
std::function<std::unique_ptr<CDesignObject>()> Make()
{
    return [] {
        auto part = std::make_unique<Part>();
        part->m_rcTemplate = CRect(100, 100, 400, 160);
        return part;
    };
}

const KindCase kKinds[] = {
    {"标签属性", Make<CDesignLabel>()},         {"矩形属性", Make<CDesignRect>()},
    {"直线属性", Make<CDesignLine>()},          {"日期属性", Make<CDesignDate>()},
    {"图像属性", Make<CDesignImage>()},         {"条形码属性", Make<CDesignBarCode>()},
    {"间隔编辑框属性", Make<CDesignSerialEdit>()}, {"支票密码属性", Make<CDesignPassword>()},
    {"检查框属性", Make<CDesignCheckBox>()},     {"下拉框属性", Make<CDesignDropdown>()},
    {"编辑栏属性", Make<CDesignEdit>()},         {"金额明细栏属性", Make<CDesignCurrency>()},
};

TEST(PartSheetsProvider, EachKindOpensItsOwnSheetOnceRegistered)
{
    for (const KindCase& kind : kKinds) {
        SCOPED_TRACE(kind.caption);
        const std::unique_ptr<CDesignObject> part = kind.make();
        QStringList captions;
        // Records the title of a dialog that opens and answers with a rejection, so the test does
        // not wait for a user.
        ModalLog modal([&captions](QDialog& d) {
            captions << d.windowTitle();
            return int(QDialog::Rejected);
        });
        // Not registered: no sheet, nothing changed.
        EXPECT_EQ(part->EditProperties(), 2);
        // The result 2 also comes back from a cancelled sheet, so only the empty list of captions
        // proves that no dialog was opened.
        EXPECT_TRUE(captions.isEmpty());

        // Registration is done and undone inside the loop, so the next kind starts unregistered
        // and its first check still means something.
        RegisterPartSheets();
        EXPECT_EQ(part->EditProperties(), 2) << "cancelled";
        UnregisterPartSheets();
        // Comparing the whole list also proves that exactly one sheet opened over both calls.
        EXPECT_EQ(captions, QStringList{QString::fromUtf8(kind.caption)});
    }
}

} // namespace
