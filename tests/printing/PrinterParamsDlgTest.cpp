/*
 * Drives the printer-library dialogs against a temporary program folder and checks the widgets,
 * the ini file and the picture folder afterwards. The fixture writes three models and one real
 * picture before each test; a test then opens a dialog through OnInitDialog or DoModal and works
 * its widgets directly. Nested dialogs are answered by a ModalLog callback, which receives the
 * dialog, acts on it and returns its result code, so it has to be in place before the click that
 * opens the dialog. MessageLog does the same for message boxes with queued answers. Stored values
 * are read back from the ini through Profile::GetString.
 */
#include "printing/CPicturePathDlg.h"
#include "FileBytes.h"
#include "printing/CPictureStatic.h"
#include "printing/CPictureViewDlg.h"
#include "printing/CPrinterListDlg.h"
#include "printing/CPrinterParamsDlg.h"
#include "printing/CFeedDemoDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtComboBox.h"
#include "controls/CExtEdit.h"
#include "controls/CExtRadioButton.h"
#include "core/PrinterSettings.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "printing/PrinterSettingsFile.h"
#include "support/Interceptors.h"
#include "support/TempProgram.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A new fixture object is built for each test, and m_program is constructed before SetUp runs, so
// no test sees the library or pictures left by another.
class LibraryDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        QFile f(DefaultPrinterIniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The sections are deliberately out of alphabetical order and leave keys out, so sorting
        // and defaults are exercised. Only star.bmp gets a file below; the other picture names
        // point to nothing.
        f.write(ToGb18030(QStringLiteral("[Star CR-3240]\r\nBox=2\r\nVERTLeftEdge=0.0\r\nVertBmp=star.bmp\r\nHorzBmp=STAR.BMP\r\n"
                                         "[Epson LQ-1600K]\r\nBox=1\r\nVERTLeftEdge=-2.5\r\nHORZFormfeed=1\r\n"
                                         "VertBmp=star.bmp.old\r\nHorzBmp=epson.jpg\r\n"
                                         "[Epson LQ-300K]\r\nBox=0\r\nHorzBmp=st\r\n")));
        // Closing flushes the buffered text, as the dialogs read the ini by its path and not
        // through this object.
        f.close();
        QDir().mkpath(ImageFolder());
        SavePicture(ImageFolder() + "/star.bmp", 6, 2);
    }
    QString ImageFolder() const { return m_program.System() + "/printparameter/Image"; }
    // The bytes are BMP whatever the extension says, so a .jpg made here can only be loaded by its
    // content. A failed ASSERT leaves just this helper, not the calling test.
    static void SavePicture(const QString& path, int width, int height)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(path, "BMP"));
    }
    // Answers a file dialog with a path, as the user would.
    static int AnswerFile(QDialog& d, const QString& path)
    {
        // ASSERT cannot be used in a function that returns a value, hence EXPECT followed by an
        // early return that cancels the dialog.
        auto* files = dynamic_cast<QFileDialog*>(&d);
        EXPECT_NE(files, nullptr);
        if (!files)
            return int(IDCANCEL);
        EXPECT_EQ(files->nameFilters(), QStringList{QStringLiteral("ppr 文件(*.ppr)")});
        files->selectFile(path);
        return int(IDOK);
    }

    TempProgram m_program;
};

TEST_F(LibraryDialogs, OpeningListsTheModelsSortedAndShowsTheFirst)
{
    CPrinterParamsDlg dlg;
    dlg.OnInitDialog();
    // The order is that of text, not of numbers: 1600K comes before 300K because '1' sorts before
    // '3'.
    EXPECT_EQ(dlg.m_arrModels, QStringList({"Epson LQ-1600K", "Epson LQ-300K", "Star CR-3240"}));
    EXPECT_EQ(dlg.m_listModels->currentRow(), 0);
    EXPECT_EQ(dlg.m_comboBox->currentIndex(), 1);
    EXPECT_EQ(dlg.m_comboHorzFormfeed->currentIndex(), 1);
    // Offsets are shown with 20 added, so the stored -2.5 reads 17.5.
    EXPECT_EQ(dlg.m_editVertLeft->text(), "17.5");
    // Two controls share the upright place: m_picUpright appears when the named file exists,
    // m_bmpUpright when it does not.
    EXPECT_TRUE(dlg.m_picUpright->isHidden()) << "star.bmp.old is not there";
    EXPECT_FALSE(dlg.m_bmpUpright->isHidden());
    EXPECT_TRUE(dlg.m_btnSave->isEnabled());

    dlg.m_listModels->setCurrentRow(2);
    EXPECT_FALSE(dlg.m_picUpright->isHidden());
    EXPECT_EQ(dlg.m_picUpright->GetPicturePath(), ImageFolder() + "/star.bmp");
    EXPECT_EQ(dlg.m_comboBox->currentIndex(), 2);

    // The Select flag adds row 0 to the selection instead of replacing row 2. SelectedModels
    // answers in list order, so the Epson comes first although it was selected last.
    dlg.m_listModels->setCurrentRow(0, QItemSelectionModel::Select);
    EXPECT_EQ(dlg.SelectedModels(), QStringList({"Epson LQ-1600K", "Star CR-3240"}));
    EXPECT_FALSE(dlg.m_btnSave->isEnabled()) << "two models selected";
}

TEST_F(LibraryDialogs, SaveWritesTheShownValuesOfTheCurrentModel)
{
    CPrinterParamsDlg dlg;
    dlg.OnInitDialog();
    // Row 0, the Epson LQ-1600K, is current after opening. Two fields are changed and the rest
    // must survive the save: 21.5 is stored as 1.5, while the untouched 17.5 goes back to -2.5.
    dlg.m_comboBox->setCurrentIndex(3);
    dlg.m_editHorzTop->setText("21.5");
    dlg.m_btnSave->click();
    const QString ini = DefaultPrinterIniPath();
    EXPECT_EQ(Profile::GetString(ini, "Epson LQ-1600K", kKeyBox), "3");
    EXPECT_EQ(Profile::GetString(ini, "Epson LQ-1600K", kKeyHorzTopEdge), "1.5");
    EXPECT_EQ(Profile::GetString(ini, "Epson LQ-1600K", kKeyVertLeftEdge), "-2.5");
    EXPECT_EQ(Profile::GetString(ini, "Epson LQ-1600K", kKeyHorzBmp), "epson.jpg");
}

TEST_F(LibraryDialogs, ExportAndImportGoThroughTheFileDialog)
{
    const QString path = m_program.Root() + "/out.ppr";
    {
        CPrinterParamsDlg dlg;
        dlg.OnInitDialog();
        // Row 0 is already selected from opening, so this makes two models to export.
        dlg.m_listModels->setCurrentRow(2, QItemSelectionModel::Select);
        // The inner block ends this ModalLog before the import below installs its own.
        ModalLog modals([&](QDialog& d) { return AnswerFile(d, path); });
        dlg.m_btnExport->click();
        EXPECT_EQ(modals.Dialogs(), QStringList{"QFileDialog"});
    }
    const QByteArray image = Bytes(path);
    ASSERT_GE(image.size(), 4);
    // The file begins with the model count as a little-endian 32-bit number, here 2.
    EXPECT_EQ(image.left(4), QByteArray::fromHex("02000000"));

    // Importing it back asks for each model, which already is in the library.
    ASSERT_TRUE(Profile::WriteString(DefaultPrinterIniPath(), "Star CR-3240", kKeyBox, "0"));
    CPrinterParamsDlg dlg;
    dlg.OnInitDialog();
    // The answers are used in the order of the questions, which follows the order of the models in
    // the file.
    MessageLog messages(IDCANCEL);
    messages.QueueAnswer(IDCANCEL);  // Epson LQ-1600K stays
    messages.QueueAnswer(IDOK);      // Star CR-3240 is overwritten
    ModalLog modals([&](QDialog& d) { return AnswerFile(d, path); });
    dlg.m_btnImport->click();
    EXPECT_EQ(messages.Texts(), QStringList({QStringLiteral("内置参数中已有Epson LQ-1600K，覆盖吗？"),
                                             QStringLiteral("内置参数中已有Star CR-3240，覆盖吗？")}));
    // The library held 0 just before the import, so the 2 can only have come from the file.
    EXPECT_EQ(GetBuiltInFeedBox("Star CR-3240"), 2);
    EXPECT_EQ(dlg.m_listModels->currentRow(), 0) << "the list is read anew";
}

TEST_F(LibraryDialogs, AddJoinsTheSelectionWithoutPictures)
{
    ::PrinterParams p;
    p.box = kBoxLeft;
    p.vertTopEdge = 2.0;
    ASSERT_TRUE(WritePrinterParams("HP LaserJet 4", p));
    // This printer is configured too, but its name is already in the library, so the list offers
    // only the other one.
    ASSERT_TRUE(WritePrinterParams("Epson LQ-300K", p));

    CPrinterParamsDlg dlg;
    dlg.OnInitDialog();
    ModalLog modals([&](QDialog& d) {
        auto& list = dynamic_cast<CPrinterListDlg&>(d);
        EXPECT_EQ(list.m_listPrinters->count(), 1) << "the library's models are left out";
        EXPECT_EQ(list.m_listPrinters->currentRow(), 0);
        // The click runs the dialog's own OK handler, which takes over the selected printer; the
        // returned IDOK is what the opener sees.
        list.m_btnOK->click();
        return int(IDOK);
    });
    dlg.m_btnAdd->click();
    // The new model joins the selected row 0 and becomes current. The fields therefore show its
    // values (2.0 + 20 = 22.0), while two selected models keep Save disabled.
    EXPECT_EQ(dlg.SelectedModels(), QStringList({"Epson LQ-1600K", "HP LaserJet 4"}));
    EXPECT_EQ(dlg.m_listModels->currentItem()->text(), "HP LaserJet 4");
    EXPECT_EQ(dlg.m_editVertTop->text(), "22.0");
    EXPECT_FALSE(dlg.m_btnSave->isEnabled());
    EXPECT_FALSE(dlg.m_bmpUpright->isHidden()) << "no pictures: the generic ones";
    EXPECT_EQ(Profile::GetString(DefaultPrinterIniPath(), "HP LaserJet 4", kKeyVertBmp, "<none>"), "");
}

TEST_F(LibraryDialogs, BuiltInPicturesLeaveOutNamesThatBeginAListedOne)
{
    // In file order: the Star's star.bmp is listed, its STAR.BMP begins
    // star.bmp (letter case ignored) and is left out; star.bmp.old begins no
    // listed name; "st" of the last model begins star.bmp.
    EXPECT_EQ(CPicturePathDlg::BuiltInPictureNames(), QStringList({"star.bmp", "star.bmp.old", "epson.jpg"}));
}

// CopyNewPicture puts a source file into the image folder under a plain file name. It returns
// false and writes nothing when the name is taken, empty or contains a folder.
TEST_F(LibraryDialogs, NewPictureIsCopiedButNeverOverAnother)
{
    const QString source = m_program.Root() + "/新图.jpg";
    SavePicture(source, 2, 2);
    EXPECT_TRUE(CPicturePathDlg::CopyNewPicture(source, QStringLiteral("新图.jpg")));
    EXPECT_EQ(Bytes(ImageFolder() + "/新图.jpg"), Bytes(source));
    const QByteArray star = Bytes(ImageFolder() + "/star.bmp");
    EXPECT_FALSE(CPicturePathDlg::CopyNewPicture(source, QStringLiteral("star.bmp")));
    EXPECT_EQ(Bytes(ImageFolder() + "/star.bmp"), star);
    EXPECT_FALSE(CPicturePathDlg::CopyNewPicture(source, QString())) << "typed without 浏览...";
    EXPECT_FALSE(CPicturePathDlg::CopyNewPicture(source, QStringLiteral("../x.jpg")));
    // Seen from the image folder, "../x.jpg" would land here, one level up.
    EXPECT_FALSE(QFile::exists(m_program.System() + "/printparameter/x.jpg"));
}

TEST_F(LibraryDialogs, PicturePathChoiceSetsTheModelsPicture)
{
    CPrinterParamsDlg dlg;
    dlg.OnInitDialog();
    ModalLog modals([&](QDialog& d) {
        auto& path = dynamic_cast<CPicturePathDlg&>(d);
        // With the built-in choice active the list can be used and the path field cannot.
        EXPECT_EQ(path.m_nChoice, CPicturePathDlg::kChoiceBuiltIn);
        EXPECT_TRUE(path.m_listPictures->isEnabled());
        EXPECT_FALSE(path.m_editPath->isEnabled());
        // Row 2 is the third built-in name, epson.jpg.
        path.m_listPictures->setCurrentRow(2);
        path.m_btnOK->click();
        return int(IDOK);
    });
    dlg.m_btnSidewaysPicture->click();
    EXPECT_EQ(Profile::GetString(DefaultPrinterIniPath(), "Epson LQ-1600K", kKeyHorzBmp), "epson.jpg");
    EXPECT_EQ(dlg.m_model.m_strHorzBmp, "epson.jpg");
}

TEST_F(LibraryDialogs, PictureFillsItsControlWhateverItsShape)
{
    // A red picture three times as wide as high in a square control.
    QImage red(30, 10, QImage::Format_RGB32);
    // Keeping the proportions would make the picture 40 wide but only about 13 high and leave blue
    // above and below. Red in all four corners shows that it is stretched both ways.
    red.fill(Qt::red);
    QImage canvas(40, 40, QImage::Format_RGB32);
    canvas.fill(Qt::blue);
    {
        // The painter has to be destroyed before the pixels are read, hence the block.
        QPainter painter(&canvas);
        CPictureStatic::DrawPicture(painter, canvas.rect(), red, true);
    }
    for (const QPoint corner : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 39), QPoint(39, 39), QPoint(20, 20)})
        EXPECT_EQ(canvas.pixelColor(corner), QColor(Qt::red)) << corner.x() << "," << corner.y();

    // A missing file: white with the missing text, no picture.
    QImage missing(200, 40, QImage::Format_RGB32);
    missing.fill(Qt::blue);
    {
        QPainter painter(&missing);
        CPictureStatic::DrawPicture(painter, missing.rect(), QImage(), false);
    }
    EXPECT_EQ(missing.pixelColor(0, 0), QColor(Qt::white));
    bool text = false;
    // Looks along the middle row for the first pixel that is not white, which is enough whatever
    // the font or wording.
    for (int x = 0; x < missing.width() && !text; ++x)
        text = missing.pixelColor(x, 20) != QColor(Qt::white);
    EXPECT_TRUE(text) << "the missing-file text is drawn";
}

TEST_F(LibraryDialogs, ClickOnALoadedPictureOpensTheEnlargedView)
{
    QWidget parent;
    CPictureStatic picture(&parent);
    picture.resize(40, 30);
    QList<int> hovers;
    QObject::connect(&picture, &CPictureStatic::PictureHover, [&](int h) { hovers << h; });

    picture.SetPicture(m_program.Root() + "/nowhere.bmp");
    EXPECT_FALSE(picture.HasPicture());
    {
        ModalLog modals;
        QTest::mouseClick(&picture, Qt::LeftButton);
        EXPECT_TRUE(modals.Dialogs().isEmpty()) << "a missing picture does nothing on a click";
    }
    QFile notPicture(m_program.Root() + "/text.bmp");
    ASSERT_TRUE(notPicture.open(QIODevice::WriteOnly));
    notPicture.write("not a picture");
    notPicture.close();
    picture.SetPicture(notPicture.fileName());
    EXPECT_FALSE(picture.HasPicture());
    // The file was read but could not be decoded: its length is the 13 bytes written above,
    // although there is no picture.
    EXPECT_EQ(picture.FileLength(), 13);

    picture.SetPicture(ImageFolder() + "/star.bmp");
    EXPECT_TRUE(picture.HasPicture());
    EXPECT_EQ(picture.PictureWidth(), 6);
    EXPECT_EQ(picture.PictureHeight(), 2);
    QSize shown;
    ModalLog modals([&](QDialog& d) {
        auto& view = dynamic_cast<CPictureViewDlg&>(d);
        // The size is copied out while the view is open, for the check after the click.
        shown = view.Picture().size();
        return int(IDCANCEL);
    });
    // The move is sent by hand so that the hover begins (1) before the click; by the end of the
    // click it has been reported as over (0). The earlier clicks without a picture reported
    // nothing.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&picture, &move);
    QTest::mouseClick(&picture, Qt::LeftButton);
    EXPECT_EQ(modals.Dialogs(), QStringList{"CPictureViewDlg"});
    EXPECT_EQ(shown, QSize(6, 2));
    EXPECT_EQ(hovers, QList<int>({1, 0}));
    EXPECT_EQ(picture.toolTip(), QStringLiteral("单击图片可放大"));
}

TEST_F(LibraryDialogs, FeedDemoShowsTheThreeReferencePictures)
{
    QDir().mkpath(ImageFolder() + "/Reference");
    // 1.jpg is left out on purpose, so one of the three controls has to cope with a missing file.
    SavePicture(ImageFolder() + "/Reference/0.jpg", 3, 3);
    SavePicture(ImageFolder() + "/Reference/2.jpg", 3, 3);
    CFeedDemoDlg dlg;
    ModalLog modals([](QDialog&) { return int(IDCANCEL); });
    dlg.DoModal();
    // The controls can still be examined after DoModal returns, because the dialog object lives
    // until the end of the test.
    EXPECT_EQ(dlg.m_picCentred->GetPicturePath(), ImageFolder() + "/Reference/0.jpg");
    EXPECT_TRUE(dlg.m_picCentred->HasPicture());
    EXPECT_FALSE(dlg.m_picLeft->HasPicture()) << "1.jpg is missing";
    EXPECT_TRUE(dlg.m_picRight->HasPicture());
}

} // namespace
