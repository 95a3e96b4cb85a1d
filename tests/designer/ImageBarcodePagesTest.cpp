// The picture and bar-code sheets: alignment bits and their lists, stretching
// against tiling, bar-code kinds by name with their samples, and the checks of
// every general page (name, positions, TAB number) on real parts in an open
// template.

#include "SheetsProvider.h"

#include "Interceptors.h"
#include "controls/Barcodes.h"
#include "controls/CBarcodeWnd.h"
#include "model/CDesignBarCode.h"
#include "model/CDesignImage.h"
#include "model/TemplateFixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// The two texts are worked out from one number, and a direction with no bit set gives an empty
// text. The vertical bits are the picture's own: 8 is the top here, whereas in a label's code 8
// means centred vertically.
TEST(ImagePageModel, AlignmentShowsInTheLists)
{
    // Horizontal bits are tried 1, 2, 4 and vertical 8, 16, 32; a later set bit wins.
    const struct {
        int alignment;
        const char* horizontal;
        const char* vertical;
    } rows[] = {
        {0, "", ""},
        {1 + 8, "水平居左", "垂直居上"},
        {2 + 16, "水平居右", "垂直居下"},
        {4 + 32, "水平居中", "垂直居中"},
        {1 + 2, "水平居右", ""},
        {2 + 4 + 8 + 16, "水平居中", "垂直居下"},
        {8 + 16 + 32, "", "垂直居中"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ImagePageModel::HorizontalText(row.alignment), QString::fromUtf8(row.horizontal)) << row.alignment;
        EXPECT_EQ(ImagePageModel::VerticalText(row.alignment), QString::fromUtf8(row.vertical)) << row.alignment;
    }
}

// While the picture is placed, OK builds the number anew from the two lists, so the loaded bits do
// not survive: 1 + 8 with centre and bottom chosen becomes 4 + 16. An empty list adds nothing.
// While it is tiled the lists are ignored and the loaded number stays.
TEST(ImagePageModel, OkTakesTheBitsOfTheListsWhilePlacing)
{
    const struct {
        const char* what;
        int loaded;
        bool tile;
        const char* horizontal;
        const char* vertical;
        int stored;
    } rows[] = {
        {"nothing chosen keeps 0", 0, false, "", "", 0},
        {"right and middle", 0, false, "水平居右", "垂直居中", 2 + 32},
        {"centre and bottom", 1 + 8, false, "水平居中", "垂直居下", 4 + 16},
        {"only a horizontal entry", 0, false, "水平居左", "", 1},
        {"tiling keeps the loaded bits", 2 + 8, true, "水平居中", "垂直居中", 2 + 8},
    };
    for (const auto& row : rows) {
        ImagePageModel model;
        ImageProperties values;
        // An empty name is refused, so the model needs one before Apply can accept anything.
        values.name = QStringLiteral("图像1");
        values.alignment = row.loaded;
        model.Load(values, {});
        // These members stand for the controls of the page; they are set after Load, which fills
        // them from the values.
        model.m_bTile = row.tile;
        model.m_strHorizontal = QString::fromUtf8(row.horizontal);
        model.m_strVertical = QString::fromUtf8(row.vertical);
        // Apply returns the message of a refusal, and an empty text means accepted. Save comes
        // after it and hands out what was taken.
        ASSERT_TRUE(model.Apply().isEmpty()) << row.what;
        ImageProperties out;
        model.Save(out);
        EXPECT_EQ(out.alignment, row.stored) << row.what;
    }
}

// Stretching wins over tiling when the values are stored. In the third row both are chosen and the
// stored tile is still false, so a stored picture cannot be both.
TEST(ImagePageModel, StretchingNeverTiles)
{
    const struct {
        bool stretch;
        bool tileChosen;
        bool storedTile;
    } rows[] = {{false, false, false}, {false, true, true}, {true, true, false}, {true, false, false}};
    for (const auto& row : rows) {
        ImagePageModel model;
        ImageProperties values;
        values.name = QStringLiteral("p");
        model.Load(values, {});
        model.m_bStretch = row.stretch;
        model.m_bTile = row.tileChosen;
        // The placing controls depend on stretching alone, whichever of the two radio buttons is
        // chosen.
        EXPECT_EQ(model.PlacingEnabled(), !row.stretch);
        ASSERT_TRUE(model.Apply().isEmpty());
        ImageProperties out;
        model.Save(out);
        EXPECT_EQ(out.tile, row.storedTile);
        EXPECT_EQ(out.stretch, row.stretch);
    }
}

// Stretching fills the rectangle, so neither placing nor tiling applies to it. The lists stay
// enabled while tiling is chosen; only stretching greys them.
TEST(ImagePage, StretchGreysThePlacingControls)
{
    ImagePageModel model;
    ImageProperties values;
    values.tile = true;
    model.Load(values, {});
    CPropertyImagePage page(model);
    EXPECT_TRUE(page.m_radioTile->isChecked());
    EXPECT_TRUE(page.m_comboHorizontal->isEnabled());
    // A click and not setChecked, so that the box sends the same clicked signal as under a user's
    // hand.
    page.m_checkStretch->click();
    for (QWidget* w : {static_cast<QWidget*>(page.m_radioPlace), static_cast<QWidget*>(page.m_radioTile),
                       static_cast<QWidget*>(page.m_comboHorizontal), static_cast<QWidget*>(page.m_comboVertical)})
        EXPECT_FALSE(w->isEnabled());
    page.m_checkStretch->click();
    EXPECT_TRUE(page.m_comboVertical->isEnabled());
}

// The names of the open template: an image being edited among others.
struct OpenTemplate {
    // Image1 is there to be clashed with, and the second image is the one to edit. It is selected
    // last, because the sheet is opened for the current part of the document.
    OpenTemplate()
    {
        auto other = std::make_unique<CDesignImage>();
        other->m_strName = QStringLiteral("Image1");
        view.Doc().InsertObject(std::move(other));
        auto own = std::make_unique<CDesignImage>();
        own->m_strName = QStringLiteral("图像2");
        // Left 0 and width 300 differ from the top and the height, both 100, so a value written to
        // the wrong side would show.
        own->m_rcTemplate = CRect(0, 100, 300, 200);
        image = own.get();
        view.Doc().InsertObject(std::move(own));
        view.Doc().SelectObject(image);
    }
    TestBillView view;
    CDesignImage* image = nullptr;
};

// Names are compared without regard to case and after the blanks at both ends are removed. The
// part's own name is left out of the comparison, otherwise OK would fail on an unchanged sheet.
TEST(ImageSheet, NameChecks)
{
    const struct {
        const char* typed;
        const char* message;   // empty: accepted
        const char* stored;
    } rows[] = {
        {"image1", "已有该同名对象，请重新命名对象名称！", "图像2"},
        {"IMAGE1", "已有该同名对象，请重新命名对象名称！", "图像2"},
        {"   ", "对象名称不能为空！", "图像2"},
        {"图像2", "", "图像2"},             // its own name
        {" 图像3 ", "", "图像3"},           // blanks trimmed
    };
    // Has to be alive while EditProperties runs, as in the other tests that open a sheet from a
    // part.
    PartSheetsScope sheets;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        OpenTemplate open;
        MessageLog messages;
        // The function stands in for the user: it is called with the dialog when the sheet opens,
        // works its controls and returns the answer. It must be in place before EditProperties is
        // called, which does not return until the sheet is done.
        ModalLog modal([&](QDialog& d) {
            CPropertyImagePage& page = PageOf<CPropertyImagePage>(d);
            Type(page.m_editName, QString::fromUtf8(row.typed));
            return ClickAndAnswer(d, Sheet(d).OkButton());
        });
        const bool accepted = QString::fromUtf8(row.message).isEmpty();
        // The result is 1 for a sheet accepted and 2 for one left without acceptance; a refused OK
        // therefore ends in 2 with the part unchanged.
        EXPECT_EQ(open.image->EditProperties(), accepted ? 1 : 2);
        EXPECT_EQ(messages.Texts(), accepted ? QStringList() : QStringList({QString::fromUtf8(row.message)}));
        EXPECT_EQ(open.image->m_strName, QString::fromUtf8(row.stored));
    }
}

// A centimetre is 100 units. In binary 1.15 x 100 comes out just below 115, so cutting it plainly
// would store 114. The unit after the number is optional, an empty box counts as 0, and "1-2" is
// read as far as the 1.
TEST(ImageSheet, PositionsAreTakenExactly)
{
    // The picture cuts its positions toward zero; typed centimetres still give
    // their exact units (1.15 cm is 115, 2.3 cm is 230).
    const struct {
        const char* left;
        const char* width;
        CRect stored;
    } rows[] = {
        {"0", "1.15", CRect(0, 100, 115, 200)},
        {"2.3", "3.00 厘米", CRect(230, 100, 530, 200)},
        {"2.51 厘米", "0.07", CRect(251, 100, 258, 200)},
        {"", "1-2", CRect(0, 100, 100, 200)},
    };
    PartSheetsScope sheets;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.left);
        OpenTemplate open;
        ModalLog modal([&](QDialog& d) {
            CPropertyImagePage& page = PageOf<CPropertyImagePage>(d);
            // Box 0 is the left edge and box 2 the width, so the stored right edge is their sum:
            // 230 + 300 = 530 in the second row. Top and height are not typed and stay at 100.
            Type(page.m_editPosition[0], QString::fromUtf8(row.left));
            Type(page.m_editPosition[2], QString::fromUtf8(row.width));
            return ClickAndAnswer(d, Sheet(d).OkButton());
        });
        EXPECT_EQ(open.image->EditProperties(), 1);
        EXPECT_EQ(open.image->m_rcTemplate, row.stored);
    }
}

// The chosen file goes into the page's edit box first and reaches the part only with OK, so Cancel
// leaves the old path.
TEST(ImageSheet, BrowsedPathIsLostOnCancel)
{
    PartSheetsScope sheets;
    for (const bool ok : {true, false}) {
        OpenTemplate open;
        open.image->m_strPath = QStringLiteral("/old/a.bmp");
        QString shownPath;
        ModalLog modal([&](QDialog& d) {
            // The same function answers two dialogs. The click on the browse button opens the file
            // dialog from inside the first call, so the function is entered again and has to tell
            // the two apart by type.
            if (auto* files = dynamic_cast<QFileDialog*>(&d)) {
                files->selectFile(QStringLiteral("/tmp/新.jpg"));
                return 1;
            }
            CPropertyImagePage& page = PageOf<CPropertyImagePage>(d);
            page.m_btnBrowse->click();
            // Read while the sheet is open; the page must not be used after EditProperties has
            // returned.
            shownPath = page.m_editPath->text();
            return ClickAndAnswer(d, ok ? Sheet(d).OkButton() : Sheet(d).CancelButton());
        });
        EXPECT_EQ(open.image->EditProperties(), ok ? 1 : 2);
        EXPECT_EQ(shownPath, QStringLiteral("/tmp/新.jpg"));
        EXPECT_EQ(open.image->m_strPath, ok ? QStringLiteral("/tmp/新.jpg") : QStringLiteral("/old/a.bmp"));
    }
}

// Loading keeps the stored text and only adds the note for its kind. Choosing another kind
// replaces the text by that kind's sample, since the old one may not be valid there: twelve digits
// for EAN13, letters or digits for CODE39.
TEST(BarcodePageModel, AnotherKindBringsItsSampleAndNote)
{
    BarcodePageModel model;
    BarcodeProperties values;
    values.name = QStringLiteral("条码1");
    values.kind = kBarcodeEan13;
    values.text = QStringLiteral("690000000001");
    model.Load(values, {});
    EXPECT_EQ(model.m_strNote, QStringLiteral("EAN13: 12 数字"));
    EXPECT_EQ(model.m_strKindText, BarcodeKindName(kBarcodeEan13));
    model.SelectKind(kBarcodeCode39);
    EXPECT_EQ(model.m_strData, BarcodeKindSample(kBarcodeCode39));
    EXPECT_EQ(model.m_strNote, QStringLiteral("CODE39:字母/数字"));
    ASSERT_TRUE(model.Apply().isEmpty());
    BarcodeProperties out;
    model.Save(out);
    EXPECT_EQ(out.kind, kBarcodeCode39);
    EXPECT_EQ(out.text, BarcodeKindSample(kBarcodeCode39));
}

// The name in the box decides which kind is stored. If no entry has that name, or the box is
// empty, the kind chosen last is kept, so a mistyped name cannot lead to a kind outside the list.
TEST(BarcodePageModel, TheKindIsTheEntryOfTheTypedName)
{
    const struct {
        const char* what;
        int selected;
        QString typed;
        int stored;
    } rows[] = {
        {"a listed name", kBarcodeEan8, BarcodeKindName(kBarcodeMsi), kBarcodeMsi},
        {"a name not in the list", kBarcodeEan8, QStringLiteral("QR"), kBarcodeEan8},
        {"an empty text", kBarcodeCodabar, QString(), kBarcodeCodabar},
    };
    for (const auto& row : rows) {
        BarcodePageModel model;
        BarcodeProperties values;
        values.name = QStringLiteral("b");
        model.Load(values, {});
        model.SelectKind(row.selected);
        // Set after SelectKind, so that the text and the chosen kind disagree and the row shows
        // which of them counts.
        model.m_strKindText = row.typed;
        ASSERT_TRUE(model.Apply().isEmpty()) << row.what;
        BarcodeProperties out;
        model.Save(out);
        EXPECT_EQ(out.kind, row.stored) << row.what;
    }
}

TEST(BarcodeSheet, KindChoicePreviewAndWriteBack)
{
    PartSheetsScope sheets;
    for (const bool ok : {true, false}) {
        TestBillView view;
        auto part = std::make_unique<CDesignBarCode>();
        CDesignBarCode* barcode = part.get();
        barcode->m_strName = QStringLiteral("条码");
        barcode->m_nBarKind = kBarcodeEan13;
        barcode->m_strBarText = QStringLiteral("690000000001");
        barcode->m_rcTemplate = CRect(0, 0, 500, 100);
        view.Doc().InsertObject(std::move(part));
        view.Doc().SelectObject(barcode);
        QString sampleShown, previewed;
        ModalLog modal([&](QDialog& d) {
            CPropertyBarcodePage& page = PageOf<CPropertyBarcodePage>(d);
            EXPECT_EQ(d.windowTitle(), QStringLiteral("条形码属性"));
            EXPECT_EQ(page.m_comboKind->count(), kBarcodeKindCount);
            page.m_comboKind->setCurrentIndex(kBarcodeCode39);
            // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the
            // signal is sent by hand to make the page react.
            Q_EMIT page.m_comboKind->activated(kBarcodeCode39);
            // The sample has to be read here, before the next line types over it.
            sampleShown = page.m_editData->text();
            Type(page.m_editData, "ABC123");
            page.m_btnPreview->click();
            // The preview shows the text in the edit box at the time of the click, before anything
            // is stored in the part.
            previewed = page.m_preview->GetText();
            // The box is the reverse of the part's flag: checked, it stores 0 in m_bPrint.
            page.m_checkNotPrinted->setChecked(true);
            Type(page.m_editPosition[2], "1.15");
            return ClickAndAnswer(d, ok ? Sheet(d).OkButton() : Sheet(d).CancelButton());
        });
        EXPECT_EQ(barcode->EditProperties(), ok ? 1 : 2);
        EXPECT_EQ(sampleShown, BarcodeKindSample(kBarcodeCode39));
        EXPECT_EQ(previewed, QStringLiteral("ABC123"));
        if (ok) {
            EXPECT_EQ(barcode->m_nBarKind, kBarcodeCode39);
            EXPECT_EQ(barcode->m_strBarText, QStringLiteral("ABC123"));
            EXPECT_EQ(barcode->m_bPrint, 0);
            EXPECT_EQ(barcode->m_rcTemplate, CRect(0, 0, 115, 100));
        } else {
            // After Cancel the part has its old kind, text, flag and rectangle, although the page
            // had changed all four and shown a preview.
            EXPECT_EQ(barcode->m_nBarKind, kBarcodeEan13);
            EXPECT_EQ(barcode->m_strBarText, QStringLiteral("690000000001"));
            EXPECT_EQ(barcode->m_bPrint, 1);
            EXPECT_EQ(barcode->m_rcTemplate, CRect(0, 0, 500, 100));
        }
    }
}

} // namespace
