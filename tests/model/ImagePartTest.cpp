// The image part: where its picture goes by alignment, stretched and tiled,
// on the screen, in its window and on paper; which files it reads (regular
// files of a bounded size in BMP, JPEG, PNG or GIF, read once); its record.

#include "PartArchiveBytes.h"
#include "TemplateFixtures.h"

#include "TempProgram.h"
#include "model/CDesignImage.h"
#include "model/CImageWnd.h"
#include "model/IPartSheets.h"
#include "model/PictureFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The image constructor leaves the pixels undefined, so the fill is needed before saving. RGB32
// carries no alpha, which lets the same picture go to BMP and JPEG as well as PNG.
QImage Picture(int w, int h, QColor colour = QColor(10, 20, 30))
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Recording is switched on before the page is handed out, because the tests judge drawing by the
// recorded calls and their rectangles, not by pixels.
std::unique_ptr<Dc> ScreenPage()
{
    auto dc = std::make_unique<Dc>(96, 96, CSize(), CRect(), false);
    dc->SetRecording(true);
    return dc;
}

// Rectangles come out in drawing order. Callers compare whole vectors, so a change in the order of
// the calls fails a test just as a wrong place does.
std::vector<CRect> Blits(const Dc& dc, DcOp op = DcOp::BitBlt)
{
    std::vector<CRect> out;
    for (const DcRecord& r : dc.Records())
        if (r.kind == op)
            out.push_back(r.rect);
    return out;
}

// The fixture's members outlive the locals of a test body, so a part made in a test is gone before
// the view and the folder are. Saving twice under one name replaces the file, which is how tests
// change a picture behind a part's back.
class ImagePart : public testing::Test {
protected:
    // A picture file in the temporary folder.
    QString Save(const QImage& image, const QString& name, const char* format)
    {
        const QString path = dir.filePath(name);
        // An ASSERT cannot stand here because the function returns a value; a failed save is
        // reported and the test goes on with the path.
        EXPECT_TRUE(image.save(path, format));
        return path;
    }

    TempProgram program;
    TestBillView view;
    QTemporaryDir dir;
};

struct PlaceRow {
    const char* name;
    int code;
    CSize picture;
    CPoint expected;
};

class PicturePlacement : public testing::TestWithParam<PlaceRow> {};

TEST_P(PicturePlacement, InThePartsRectangle)
{
    const PlaceRow& row = GetParam();
    // The rectangle is 200 by 100 with its corner at (100, 100). For a 40 x 20 picture, centre
    // gives 100 + (200 - 40) / 2 = 180, middle 100 + (100 - 20) / 2 = 140, right 300 - 40 = 260
    // and bottom 200 - 20 = 180. Centring a 400 x 300 picture would give (0, 0), but the position
    // never goes left of or above the part's corner.
    EXPECT_EQ(CDesignImage::PicturePosition(row.code, row.picture, CRect(100, 100, 300, 200)), row.expected);
}

// A code is the sum of a horizontal and a vertical part: centre 4 and middle 32 make 36, right 2
// and bottom 16 make 18. A direction left out falls back to left or top, and so does a sum such as
// 7 that names no single place.
INSTANTIATE_TEST_SUITE_P(
    Rows, PicturePlacement,
    testing::Values(PlaceRow{"CentreMiddle", 36, {40, 20}, {180, 140}},
                    PlaceRow{"RightBottom", 18, {40, 20}, {260, 180}},
                    PlaceRow{"LeftTop", 9, {40, 20}, {100, 100}},
                    PlaceRow{"Right", 2, {40, 20}, {260, 100}},
                    PlaceRow{"Middle", 32, {40, 20}, {100, 140}},
                    PlaceRow{"Centre", 4, {40, 20}, {180, 100}},
                    PlaceRow{"CentreBottom", 20, {40, 20}, {180, 180}},
                    PlaceRow{"LeftBottom", 17, {40, 20}, {100, 180}},
                    PlaceRow{"RightMiddle", 34, {40, 20}, {260, 140}},
                    PlaceRow{"NoAlignmentIsTopLeft", 0, {40, 20}, {100, 100}},
                    PlaceRow{"UnknownCodeIsTopLeft", 7, {40, 20}, {100, 100}},
                    PlaceRow{"LargerPictureStartsAtTheCorner", 36, {400, 300}, {100, 100}}),
    [](const testing::TestParamInfo<PlaceRow>& info) { return std::string(info.param.name); });

// Both lists are checked in each row, so an empty one demands that the other way of drawing was
// not used.
struct DrawRow {
    const char* name;
    bool stretch, tile;
    int align;
    CSize picture;
    std::vector<CRect> blits;       // BitBlt places
    std::vector<CRect> stretched;   // DrawImage rectangles
};

// ImagePart already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class PictureOnScreen : public ImagePart, public testing::WithParamInterface<DrawRow> {};

TEST_P(PictureOnScreen, DrawnAlignedStretchedOrTiled)
{
    const DrawRow& row = GetParam();
    CDesignImage image(CRect(100, 100, 300, 200));
    image.m_bStretch = row.stretch;
    image.m_bTile = row.tile;
    image.m_nAlign = row.align;
    image.SetText(Save(Picture(row.picture.cx, row.picture.cy), "p.png", "PNG"));
    // Stops here if the file was not read, so that a loading failure is not mistaken for wrong
    // placement.
    ASSERT_FALSE(image.Picture().isNull());
    const auto dc = ScreenPage();
    image.DrawPicture(*dc);
    EXPECT_EQ(Blits(*dc), row.blits);
    EXPECT_EQ(Blits(*dc, DcOp::DrawImage), row.stretched);
}

// Tiles run down each column before moving right. With 90 x 40 tiles the columns start at 100, 190
// and 280 and the rows at 100, 140 and 180; the last column is cut to 20 wide and the last row to
// 20 high, at the part's edges 300 and 200.
INSTANTIATE_TEST_SUITE_P(
    Rows, PictureOnScreen,
    testing::Values(DrawRow{"AlignedAtItsOwnSize", false, false, 36, {40, 20}, {{180, 140, 220, 160}}, {}},
                    DrawRow{"LargerPictureClippedToThePart", false, false, 36, {400, 300}, {{100, 100, 300, 200}}, {}},
                    DrawRow{"StretchWinsOverTile", true, true, 36, {40, 20}, {}, {{100, 100, 300, 200}}},
                    DrawRow{"TiledOverThePart",
                            false,
                            true,
                            0,
                            {90, 40},
                            {{100, 100, 190, 140}, {100, 140, 190, 180}, {100, 180, 190, 200},
                             {190, 100, 280, 140}, {190, 140, 280, 180}, {190, 180, 280, 200},
                             {280, 100, 300, 140}, {280, 140, 300, 180}, {280, 180, 300, 200}},
                            {}}),
    [](const testing::TestParamInfo<DrawRow>& info) { return std::string(info.param.name); });

// Cut tiles count too: columns start at 0, 40 and 80, rows at 0, 20 and 40, which makes 3 x 3.
TEST_F(ImagePart, TiledFortyByTwentyInAHundredByFiftyTakesNinePlaces)
{
    CDesignImage image(CRect(0, 0, 100, 50));
    image.m_bTile = 1;
    image.SetText(Save(Picture(40, 20), "tile.bmp", "BMP"));
    const auto dc = ScreenPage();
    image.DrawPicture(*dc);
    EXPECT_EQ(Blits(*dc).size(), 9u);
}

struct WindowRow {
    const char* name;
    int code;
    CPoint expected;
};

class PictureInTheWindow : public testing::TestWithParam<WindowRow> {};

TEST_P(PictureInTheWindow, PlacedByItsOwnRule)
{
    const WindowRow& row = GetParam();
    // In a 200 x 100 window the far edges keep a gap. The corner codes 17 and 18 leave one pixel
    // (200 - 40 - 1 = 159, 100 - 20 - 1 = 79); the other right and bottom codes leave two (158 and
    // 78). The part's own PicturePosition leaves none, so the two rules cannot be swapped.
    EXPECT_EQ(CImageWnd::PicturePosition(row.code, 200, 100, 40, 20), row.expected);
}

// Some codes differ from the part's table: centre is 12 here and 4 there, middle is 33 here and 32
// there.
INSTANTIATE_TEST_SUITE_P(
    Rows, PictureInTheWindow,
    testing::Values(WindowRow{"Right", 2, {158, 0}},
                    WindowRow{"Centre", 12, {80, 0}},
                    WindowRow{"Bottom", 16, {0, 78}},
                    WindowRow{"LeftBottom", 17, {0, 79}},
                    WindowRow{"RightBottom", 18, {159, 79}},
                    WindowRow{"CentreBottom", 20, {80, 78}},
                    WindowRow{"Middle", 33, {0, 40}},
                    WindowRow{"RightMiddle", 34, {158, 40}},
                    WindowRow{"CentreMiddle", 36, {80, 40}},
                    WindowRow{"LeftTopIsTheCorner", 9, {0, 0}}),
    [](const testing::TestParamInfo<WindowRow>& info) { return std::string(info.param.name); });

TEST_F(ImagePart, WindowPaintsOnePixelHigherAndNeverFurtherOut)
{
    CImageWnd window;
    window.resize(30, 10);
    window.SetBitmap(Picture(40, 20));
    window.SetAlign(36);
    const auto dc = ScreenPage();
    // Painting then takes one more off y, giving -2. With the window's 30 x 10 as the size, the
    // right edge is -1 + 30 = 29 and the bottom -2 + 10 = 8.
    window.Paint(*dc);
    // x = 15 - 20 and y = 5 - 10 become -1; the copy is at most the window's size.
    EXPECT_EQ(Blits(*dc), (std::vector<CRect>{{-1, -2, 29, 8}}));
}

TEST_F(ImagePart, PrintsTheScreenSizedCornerAtThePartsPlace)
{
    CDesignImage image(CRect(40, 40, 80, 60));   // template (100, 100, 200, 150)
    image.m_bTile = 1;
    image.SetText(Save(Picture(10, 10), "p.jpg", "JPEG"));
    const auto preview = ScreenPage();
    // The 10 x 10 picture with tiling on still yields a single DrawImage over the part's whole 40
    // x 20 rectangle, unlike DrawPicture, which would repeat it.
    EXPECT_EQ(image.Print(*preview), 1);
    // Tiled or not, the picture prints once.
    EXPECT_EQ(Blits(*preview, DcOp::DrawImage), (std::vector<CRect>{{40, 40, 80, 60}}));

    // With printing off, Print returns 0 and leaves the page untouched, while Draw takes no notice
    // of the flag.
    image.m_bPrint = 0;
    const auto none = ScreenPage();
    EXPECT_EQ(image.Print(*none), 0);
    EXPECT_TRUE(none->Records().empty());
    // The outline still shows in design.
    const auto design = ScreenPage();
    image.Draw(*design);
    EXPECT_EQ(Blits(*design, DcOp::Rectangle).front(), CRect(40, 40, 80, 60));
}

TEST_F(ImagePart, ReadsTheFourPictureFormats)
{
    const QImage source = Picture(7, 5, QColor(200, 30, 40));
    // The first element spells out std::pair so that the list's type can be deduced; the plain
    // braces after it convert to that type.
    for (const auto& [name, format] : {std::pair{"a.bmp", "BMP"}, {"a.jpg", "JPEG"}, {"a.png", "PNG"}}) {
        SCOPED_TRACE(format);
        const std::optional<QImage> read = ReadPictureFile(Save(source, name, format));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->size(), QSize(7, 5));
    }
    // Qt writes no GIF: a 1 x 1 GIF with a transparent pixel, which reads as white.
    QFile gif(dir.filePath("dot.gif"));
    ASSERT_TRUE(gif.open(QIODevice::WriteOnly));
    gif.write(QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b"));
    // Closing flushes the buffered bytes, so they are on disk when the reader opens the file by
    // name.
    gif.close();
    const std::optional<QImage> read = ReadPictureFile(gif.fileName());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->size(), QSize(1, 1));
    EXPECT_EQ(read->pixel(0, 0), qRgb(255, 255, 255));
}

TEST_F(ImagePart, RefusesWhatIsNoRegularPictureFile)
{
    QFile text(dir.filePath("notes.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // The name ends in .png but the content is text, so the extension alone must not be enough.
    text.write("not a picture");
    text.close();
    QFile large(dir.filePath("large.bmp"));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    ASSERT_TRUE(large.resize(kMaxPictureFileBytes + 1));   // sparse: nothing is written
    large.close();
    const QString xpm = dir.filePath("a.xpm");
    // Qt can read XPM itself, so the refusal has to come from the reader's own choice of formats.
    ASSERT_TRUE(Picture(4, 4).save(xpm, "XPM"));

    // The folder and the device exist but are not regular files. /dev/zero supplies bytes without
    // end, so it must be turned down before an attempt to read it whole.
    const struct {
        const char* name;
        QString path;
    } rows[] = {
        {"a folder", dir.path()},
        {"a device", "/dev/zero"},
        {"a missing file", dir.filePath("missing.png")},
        {"a file that is no picture", text.fileName()},
        {"a file beyond the size limit", large.fileName()},
        {"a picture in another format", xpm},
        {"no path", QString()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(ReadPictureFile(row.path).has_value());
    }
}

TEST_F(ImagePart, PictureIsReadOnceAndFollowsThePath)
{
    const QString path = Save(Picture(40, 20), "p.png", "PNG");
    CDesignImage image(CRect(0, 0, 100, 50));
    image.SetText(path);
    ASSERT_EQ(image.Picture().size(), QSize(40, 20));

    // The file changes: repaints and moves do not go back to it.
    Save(Picture(8, 8), "p.png", "PNG");
    const auto dc = ScreenPage();
    image.Draw(*dc);
    image.RepositionChild();
    EXPECT_EQ(image.Picture().size(), QSize(40, 20));

    // A path that names no picture, or none, leaves the part without one.
    image.SetText(dir.filePath("missing.png"));
    EXPECT_TRUE(image.Picture().isNull());
    // The path was changed in between, so setting it again reads the file afresh and finds the 8 x
    // 8 picture saved over the first.
    image.SetText(path);
    EXPECT_EQ(image.Picture().size(), QSize(8, 8));
    image.SetText(QString());
    EXPECT_TRUE(image.Picture().isNull());
    const auto outline = ScreenPage();
    image.Draw(*outline);
    // Blits looks for BitBlt by default, so an outline recorded as a Rectangle does not count
    // here.
    EXPECT_TRUE(Blits(*outline).empty());
}

TEST_F(ImagePart, WindowGetsThePictureAndItsSettings)
{
    CDesignImage image(CRect(10, 10, 110, 60));
    image.m_nAlign = 36;
    view.m_zoom = 2.0;
    view.m_scroll = CPoint(5, 7);
    image.SetText(Save(Picture(40, 20), "p.png", "PNG"));
    CImageWnd* window = image.ImageWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Bitmap().size(), QSize(40, 20));
    // Zoom applies before scroll: 10 * 2 - 5 = 15 and 10 * 2 - 7 = 13, with size 100 * 2 by 50 *
    // 2. QRect takes width and height where CRect takes right and bottom.
    EXPECT_EQ(window->geometry(), QRect(15, 13, 200, 100));
}

TEST_F(ImagePart, ArchiveRecordFieldByField)
{
    CDesignImage image(CRect(4, 8, 44, 28));
    image.m_nAlign = 36;
    image.m_bStretch = 1;
    image.m_bTile = 0;
    // Set directly instead of through SetText, so no such file has to exist for the record to be
    // written.
    image.m_strPath = "/图片/标志.bmp";
    image.m_nTabOrder = 2;
    // The header holds template units, 2.5 to a screen unit here: (4, 8, 44, 28) becomes (10, 20,
    // 110, 70). After it come alignment, stretch, path and then tile; the path stands between the
    // two flags, and changing that order breaks the record.
    const QByteArray expected = PartBytes()
                                    .Header(0, 2, kKindImage, "Image0", CRect(10, 20, 110, 70), 1)
                                    .U32(36).U32(1).Str("/图片/标志.bmp").U32(0)
                                    .Get();
    const QByteArray written = WritePart(image);
    EXPECT_EQ(Hex(written), Hex(expected));
    CDesignImage read;
    ReadPart(read, written);
    EXPECT_TRUE(read.IsEqual(&image, 0));
    EXPECT_EQ(Hex(WritePart(read)), Hex(written));
}

} // namespace

namespace {

// Stands in for the property dialog. It registers itself on construction and clears the
// registration on destruction, so it must be alive while EditProperties runs, and two at once
// would disturb each other.
class ImageSheet : public IPartSheets {
public:
    ImageSheet() { SetPartSheets(this); }
    ~ImageSheet() override { SetPartSheets(nullptr); }
    bool EditDate(DateProperties&) override { return false; }
    bool EditImage(ImageProperties& v) override
    {
        // Cancelling returns before any property is touched.
        if (!confirm)
            return false;
        v.path = path;
        v.stretch = true;
        v.tile = true;
        v.left = 0.299;   // 29.9 units: cut to 29
        return true;
    }
    bool EditBarcode(BarcodeProperties&) override { return false; }
    bool confirm = true;
    QString path;
};

TEST_F(ImagePart, PropertySheetReadsThePictureAgainOnConfirming)
{
    ImageSheet sheet;
    const QString path = Save(Picture(40, 20), "p.png", "PNG");
    CDesignImage image(CRect(40, 40, 80, 60));
    image.SetText(path);
    // Picture() has not been called yet, so the 40 x 20 expected below shows that SetText itself
    // read the file, before this overwrite.
    Save(Picture(8, 8), "p.png", "PNG");

    sheet.confirm = false;
    sheet.path = dir.filePath("other.png");
    // A cancelled sheet gives 2 and a confirmed one 1. After cancelling, the part keeps its path
    // and the picture it already holds.
    EXPECT_EQ(image.EditProperties(), 2);
    EXPECT_EQ(image.m_strPath, path);
    EXPECT_EQ(image.Picture().size(), QSize(40, 20));

    sheet.confirm = true;
    // The path is the one the part already has, yet the new 8 x 8 picture is expected: confirming
    // reads the file again even when the path is unchanged.
    sheet.path = path;
    EXPECT_EQ(image.EditProperties(), 1);
    EXPECT_EQ(image.Picture().size(), QSize(8, 8));
    EXPECT_EQ(image.m_bStretch, 1);
    EXPECT_EQ(image.m_bTile, 0);   // stretching wins
    EXPECT_EQ(image.m_rcTemplate.left, 29);
    EXPECT_EQ(image.m_nTabOrder, 1);
}

} // namespace
