// One dialog on the skinned base with each skinned control, rendered off
// screen to a picture in the build tree, and its frame checked pixel by pixel
// against the skin pictures.
#include "controls/CCalendarHost.h"
#include "controls/CColorButton.h"
#include "controls/CColorPopup.h"
#include "controls/CExtButton.h"
#include "controls/CExtCheckBox.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtDateTimeCtrl.h"
#include "controls/CExtDialog.h"
#include "controls/CExtRadioButton.h"

#include "SkinFolderFixture.h"

#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The sample dialog: a form of the skinned controls.
class SampleDialog : public CExtDialog {
public:
    // The controls are created without a parent; the layouts hand them to the dialog, or to the
    // row widgets inside it, so the dialog deletes them. No member keeps them, and the second test
    // finds its controls by type with findChild. Keep to one CExtDateTimeCtrl and one CColorButton
    // here, or that lookup becomes ambiguous.
    SampleDialog()
    {
        setWindowTitle(QStringLiteral("账户设置"));
        auto* outer = new QVBoxLayout(this);
        // The client area probe at (6, h - 8) relies on these margins: x 6 is inside the left 12
        // and 8 up from the bottom is inside the lower 10, so no control covers it.
        outer->setContentsMargins(12, 10, 12, 10);
        auto* form = new QFormLayout;
        outer->addLayout(form);

        form->addRow(QStringLiteral("账户名称："), new QLineEdit(QStringLiteral("基本户")));
        auto* bank = new CExtComboBox;
        bank->setEditable(true);
        bank->addItems({QStringLiteral("中国工商银行"), QStringLiteral("中国建设银行")});
        form->addRow(QStringLiteral("开户银行："), bank);
        auto* kind = new CExtComboBox;
        kind->addItems({QStringLiteral("现金支票"), QStringLiteral("转账支票")});
        form->addRow(QStringLiteral("票据类型："), kind);
        auto* date = new CExtDateTimeCtrl;
        date->setDate(QDate(2024, 3, 5));
        form->addRow(QStringLiteral("出票日期："), date);
        auto* color = new CColorButton;
        color->SetColor(RGB(255, 0, 0));
        form->addRow(QStringLiteral("文字颜色："), color);

        auto* radios = new QWidget;
        auto* radioRow = new QHBoxLayout(radios);
        radioRow->setContentsMargins(0, 0, 0, 0);
        auto* cash = new CExtRadioButton(QStringLiteral("现金"));
        cash->SetCheck(1);
        radioRow->addWidget(cash);
        radioRow->addWidget(new CExtRadioButton(QStringLiteral("转账")));
        auto* off = new CExtRadioButton(QStringLiteral("停用"));
        off->setEnabled(false);
        radioRow->addWidget(off);
        form->addRow(QStringLiteral("用途："), radios);

        auto* checks = new QWidget;
        auto* checkRow = new QHBoxLayout(checks);
        checkRow->setContentsMargins(0, 0, 0, 0);
        auto* print = new CExtCheckBox(QStringLiteral("打印存根"));
        print->SetCheck(1);
        checkRow->addWidget(print);
        checkRow->addWidget(new CExtCheckBox(QStringLiteral("记账")));
        // The empty label still puts the check boxes in the field column, in line with the rows
        // above. Adding the widget without a label would make it span both columns.
        form->addRow(QString(), checks);

        auto* buttons = new QHBoxLayout;
        // The stretch comes first and takes the spare width, which pushes the buttons to the right
        // end.
        buttons->addStretch();
        auto* ok = new CExtButton(QStringLiteral("确定"));
        ok->setDefault(true);
        buttons->addWidget(ok);
        buttons->addWidget(new CExtButton(QStringLiteral("取消")));
        auto* help = new CExtButton(QStringLiteral("帮助"));
        help->setEnabled(false);
        buttons->addWidget(help);
        outer->addLayout(buttons);
    }
};

// A point outside the picture, or a picture that failed to load, gives an invalid colour. That
// never equals a grabbed pixel, so a missing skin picture fails the comparison.
QColor PixelOf(const QImage& picture, int x, int y)
{
    return picture.pixelColor(x, y);
}

// Creates the folder when needed; mkpath also succeeds when it already exists. Its result is not
// looked at here, but without the folder the save fails, and the callers assert the save.
QString ShotPath(const QString& name)
{
    const QString folder = QStringLiteral(VELLIX_BINARY_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder + '/' + name;
}

} // namespace

TEST(DialogScreenshot, RendersTheSkinnedDialogWithEveryControl)
{
    // Declared before the dialog, so it is destroyed after it and outlives the controls.
    SkinFolder skins;
    SampleDialog dialog;
    dialog.resize(420, 330);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // grab() renders the dialog with its children into a pixmap instead of copying the screen. The
    // probes below use widget coordinates as image coordinates, which holds at a device pixel
    // ratio of 1.
    const QImage shot = dialog.grab().toImage();

    ASSERT_TRUE(shot.save(ShotPath(QStringLiteral("CExtDialog.png"))));

    // The size is read back because the layout's minimum may have made the window larger than the
    // 420 x 330 asked for. The first caption probe compares column 200 % 8 = 0, so it expects a
    // tile 8 wide, repeated in step with x 0.
    const int w = dialog.width();
    const int h = dialog.height();
    // Caption band: the top-middle tile at its column, the top-left piece at the left.
    EXPECT_EQ(shot.pixelColor(200, 20), PixelOf(skins.Picture(QStringLiteral("frameTM.bmp")), 200 % 8, 20));
    EXPECT_EQ(shot.pixelColor(1, 20), PixelOf(skins.Picture(QStringLiteral("dialogTL.bmp")), 1, 20));
    // Edges: left, right (its picture ends one column short of the window's edge), bottom.
    EXPECT_EQ(shot.pixelColor(1, 150), PixelOf(skins.Picture(QStringLiteral("frameL.bmp")), 1, 0));
    // Window column w - 3 is matched with picture column 1, so the picture starts at w - 4. At a
    // width of 420 that is column 416, with probe column 417.
    EXPECT_EQ(shot.pixelColor(w - 3, 150), PixelOf(skins.Picture(QStringLiteral("frameR.bmp")), 1, 0));
    // Row 1 of the picture is expected at h - 2, so the picture starts at h - 3: row 327 for a
    // height of 330.
    EXPECT_EQ(shot.pixelColor(200, h - 2), PixelOf(skins.Picture(QStringLiteral("frameB.bmp")), 10, 1));
    // The close button in its normal state.
    const CRect close = dialog.GetCaptionButtonRect(CDialogFrame::kCloseButton);
    // The same offset (1, 9) is used in the button's rectangle and in the picture, so the normal
    // state has to lie at the picture's top left.
    EXPECT_EQ(shot.pixelColor(close.left + 1, close.top + 9),
              PixelOf(skins.Picture(QStringLiteral("closeBtn.bmp")), 1, 9));
    // The caption text is white in the band; the client area is white.
    bool whiteText = false;
    // Smoothed glyphs may have few fully white pixels, and their places depend on the font. The
    // whole text area is therefore scanned, and one exact hit is enough to end both loops.
    for (int x = 10; x < 80 && !whiteText; ++x) {
        for (int y = 8; y < 22 && !whiteText; ++y)
            whiteText = shot.pixelColor(x, y) == QColor(Qt::white);
    }
    EXPECT_TRUE(whiteText);
    EXPECT_EQ(shot.pixelColor(6, h - 8), QColor(Qt::white));
}

TEST(DialogScreenshot, RendersTheDropDownCalendarAndTheColourPopup)
{
    SkinFolder skins;
    SampleDialog dialog;
    dialog.resize(420, 330);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    auto* picker = dialog.findChild<CExtDateTimeCtrl*>();
    ASSERT_NE(picker, nullptr);
    CCalendarHost* calendar = picker->OpenCalendar();
    const QImage calendarShot = calendar->grab().toImage();
    ASSERT_TRUE(calendarShot.save(ShotPath(QStringLiteral("CCalendarHost.png"))));
    // The title band in its colour, inside the one-pixel border.
    EXPECT_EQ(calendarShot.pixelColor(3, 3), ToQColor(RGB(106, 135, 177)));
    EXPECT_EQ(calendarShot.pixelColor(0, 0), QColor(Qt::black));
    calendar->close();

    auto* button = dialog.findChild<CColorButton*>();
    ASSERT_NE(button, nullptr);
    // The click has to return with the popup still open, so opening it must not run a modal loop
    // of its own; otherwise the test would hang here.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    CColorPopup* popup = button->Popup();
    ASSERT_NE(popup, nullptr);
    const QImage popupShot = popup->grab().toImage();
    ASSERT_TRUE(popupShot.save(ShotPath(QStringLiteral("CColorPopup.png"))));
    // Every cell shows its colour in its middle.
    for (int i = 0; i < CColorPopupModel::kCellCount; ++i) {
        // The rectangle comes from the popup's own layout, so the test survives a change of cell
        // size. What it ties down is that cell i shows entry i of the colour table.
        const QPoint middle = popup->GetLayout().CellRect(i).ToQRect().center();
        EXPECT_EQ(popupShot.pixelColor(middle), ToQColor(CColorPopupModel::Colors()[i].color)) << i;
    }
    popup->close();
}
