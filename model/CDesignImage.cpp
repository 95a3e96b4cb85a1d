/*
 * Shows a picture file inside a rectangle of the bill, stretched, tiled or aligned. The picture is
 * read when it is first needed and kept until the path changes, so drawing, printing and
 * refreshing share one loaded image. In design the part paints the picture itself, while a child
 * window, which exists only if there is a view, shows it otherwise. RepositionChild passes the
 * picture, its options and its scaled place to that window and has to follow a change to any of
 * them. Paper output ignores tiling and alignment.
 */
#include "model/CDesignImage.h"

#include "core/Scaling.h"
#include "model/CImageWnd.h"
#include "model/IPartSheets.h"
#include "model/PictureFiles.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

const CRuntimeClass CDesignImage::classCDesignImage{kDesignKinds[kKindImage].className, kDesignSchema,
                                                    [] { return std::make_unique<CDesignImage>(); }};

namespace {

// Replaces a tab number of 0 from the property sheet.
constexpr int kMinTabNumber = 1;


} // namespace

CDesignImage::CDesignImage()
{
    Init();
    RepositionChild();
}

CDesignImage::CDesignImage(const CRect& screenRect) : CDesignObject(screenRect)
{
    Init();
    RepositionChild();
}

CDesignImage::CDesignImage(const CDesignImage& other)
    : CDesignObject(other)
    , m_strPath(other.m_strPath)
    , m_nAlign(other.m_nAlign)
    , m_bStretch(other.m_bStretch)
    , m_bTile(other.m_bTile)
    , m_picture(other.m_picture)
    , m_strLoadedPath(other.m_strLoadedPath)
    , m_bLoaded(other.m_bLoaded)
{
    // The copy takes over the loaded picture, so the file is not read again, but it needs a window
    // of its own. That window is still without picture and place until RepositionChild runs.
    CreateImageWindow();
}

void CDesignImage::Init()
{
    InitKind(kKindImage);
    CreateImageWindow();
}

void CDesignImage::CreateImageWindow()
{
    QWidget* parent = ViewWindow();
    // Without a view there is no window at all, so code that uses ImageWindow has to accept null;
    // loading and printing work without it.
    if (!parent)
        return;
    auto* window = new CImageWnd(parent);   // owned through m_pWnd
    window->hide();
    window->setGeometry(QRect());
    m_pWnd.reset(window);
}

CImageWnd* CDesignImage::ImageWindow() const { return qobject_cast<CImageWnd*>(m_pWnd.get()); }

std::unique_ptr<CDesignObject> CDesignImage::Clone() const { return std::make_unique<CDesignImage>(*this); }

// ---- the picture ----------------------------------------------------------------

bool CDesignImage::LoadPicture()
{
    // The path is noted before the file is read, so that a file that cannot be read is tried once
    // and not again at every repaint.
    m_strLoadedPath = m_strPath;
    m_bLoaded = true;
    // The part shows and prints what its path names, or nothing: never a
    // picture that the stored template no longer holds.
    m_picture = QImage();
    // No path is a valid state, an empty part, and not a failure.
    if (m_strPath.isEmpty())
        return true;
    std::optional<QImage> picture = ReadPictureFile(m_strPath);
    if (!picture)
        return false;
    m_picture = std::move(*picture);
    return true;
}

void CDesignImage::EnsurePictureLoaded()
{
    // Compares paths only: a file that was replaced under the same name is not noticed here.
    if (!m_bLoaded || m_strLoadedPath != m_strPath)
        LoadPicture();
}

void CDesignImage::SetText(const QString& text)
{
    // The text of an image part is its path; the refresh that follows loads the new file.
    m_strPath = text;
    RepositionChild();
}

CPoint CDesignImage::PicturePosition(int code, const CSize& picture, const CRect& r)
{
    const int w = picture.cx, h = picture.cy;
    // For a box of 200 by 100 at the origin, a picture of 50 by 40 has its centred place at x =
    // 100 - 25 = 75 and y = 50 - 20 = 30. Code 36 uses both, code 20 gives (75, 60), and a code
    // not listed below means the top left corner.
    const int centreX = r.left + (r.right - r.left) / 2 - w / 2;
    const int middleY = r.top + (r.bottom - r.top) / 2 - h / 2;
    CPoint p(r.left, r.top);
    switch (code) {
    case 2:
    case 10: p = CPoint(r.right - w, r.top); break;
    case 4:
    case 12: p = CPoint(centreX, r.top); break;
    case 16:
    case 17: p = CPoint(r.left, r.bottom - h); break;
    case 18: p = CPoint(r.right - w, r.bottom - h); break;
    case 20: p = CPoint(centreX, r.bottom - h); break;
    case 32:
    case 33: p = CPoint(r.left, middleY); break;
    case 34: p = CPoint(r.right - w, middleY); break;
    case 36: p = CPoint(centreX, middleY); break;
    default: break;
    }
    // A picture larger than the box would start outside it. With code 18 a picture 300 wide in a
    // box 200 wide gives x = -100, which is brought back to the left edge.
    p.x = std::max(p.x, r.left);
    p.y = std::max(p.y, r.top);
    return p;
}

QImage CDesignImage::ScreenSizedRegion() const
{
    // At least one pixel each way, so that an empty rectangle still gives a valid image.
    const int w = std::max(m_rcScreen.Width(), 1), h = std::max(m_rcScreen.Height(), 1);
    if (w == m_picture.width() && h == m_picture.height())
        return m_picture;
    QImage region(w, h, QImage::Format_RGB32);
    // What the picture does not cover stays white: a picture of 60 by 40 in a part of 100 by 80
    // leaves a strip on the right and one below. A larger picture is cut off there.
    region.fill(Qt::white);
    QPainter painter(&region);
    painter.drawImage(0, 0, m_picture);
    return region;
}

void CDesignImage::DrawPicture(Dc& dc)
{
    const CRect r = dc.IsPrinting() ? ToPrinterUnshifted(dc, m_rcTemplate)
                                    : ScaleRect(m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom,
                                                Zoom());
    // Also keeps the tile loops below from dividing by a width or height of zero.
    if (m_picture.isNull())
        return;
    const int w = m_picture.width(), h = m_picture.height();
    if (m_bStretch) {
        dc.DrawImage(r, m_picture);
        return;
    }
    // On paper a tiled picture prints as an untiled one, and once: what the
    // view shows at zoom 1 from the picture's corner, at the part's size.
    if (dc.IsPrinting()) {
        dc.DrawImage(r, ScreenSizedRegion());
        return;
    }
    Dc memory(&m_picture);
    if (m_bTile) {
        // The loops run one step past the whole tiles to reach the cut one at the edge. A width of
        // 250 with tiles of 100 gives two full tiles and one of 50; at a width of 200 the third
        // has no width left and is skipped.
        for (int i = 0; i <= r.Width() / w; ++i) {
            for (int j = 0; j <= r.Height() / h; ++j) {
                const int x = r.left + i * w, y = r.top + j * h;
                const int cx = std::min(w, r.right - x), cy = std::min(h, r.bottom - y);
                if (cx > 0 && cy > 0)
                    dc.BitBlt(x, y, cx, cy, memory, 0, 0);
            }
        }
        return;
    }
    const CPoint p = PicturePosition(m_nAlign, CSize(w, h), r);
    // The picture is cut to the size of the box, never scaled down.
    const int cx = std::min(w, r.Width()), cy = std::min(h, r.Height());
    if (cx > 0 && cy > 0)
        dc.BitBlt(p.x, p.y, cx, cy, memory, 0, 0);
}

// ---- drawing and printing ----------------------------------------------------------

void CDesignImage::Draw(Dc& dc)
{
    if (LeavesDrawingToChild())
        return;
    EnsurePictureLoaded();
    if (dc.IsPrinting()) {
        DrawPicture(dc);
        // On paper the outline comes after the picture, so it needs an empty brush; a filled
        // rectangle would cover the picture.
        const DcBrush oldBrush = dc.SelectBrush(StockBrush(NULL_BRUSH));
        dc.Rectangle(ToPrinterUnshifted(dc, m_rcTemplate));
        dc.SelectBrush(oldBrush);
        return;
    }
    dc.SetROP2(R2_COPYPEN);
    // On screen the order is reversed: the rectangle is drawn with the brush in use, so the
    // picture has to come after it.
    dc.Rectangle(ScaleRect(m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom, Zoom()));
    FinishDesignDraw(dc, m_bSelected);
    DrawPicture(dc);
    ShowChild(false);
    RepositionChild();
}

int CDesignImage::Print(Dc& dc)
{
    if (!m_bPrint)
        return 0;
    EnsurePictureLoaded();
    // An empty path or an unreadable file prints nothing and returns 0, as does a part marked as
    // not printed.
    if (m_picture.isNull())
        return 0;
    const CRect r = dc.IsPrinting() ? ToPrinter(dc, m_rcTemplate) : m_rcScreen;
    // Alignment is not used on paper; a tiled picture prints once.
    dc.DrawImage(r, m_bStretch ? m_picture : ScreenSizedRegion());
    return 1;
}

void CDesignImage::ShowChild(bool show)
{
    if (CImageWnd* window = ImageWindow())
        window->setVisible(show);
}

void CDesignImage::RepositionChild()
{
    // Comes before the window check, so that a part without a view has its picture loaded as well.
    EnsurePictureLoaded();
    CImageWnd* window = ImageWindow();
    if (!window)
        return;
    window->SetBitmap(m_picture);
    window->SetAlign(m_nAlign);
    window->SetStretch(m_bStretch != 0);
    window->SetTile(m_bTile != 0);
    CRect r = ScaleRect(m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom, Zoom());
    const CPoint scroll = ScrollPosition();
    r.OffsetRect(-scroll.x, -scroll.y);
    window->setGeometry(r.ToQRect());
    window->update();
}

// ---- properties, comparison, archive ---------------------------------------------

bool CDesignImage::SetAlign(int code)
{
    m_nAlign = code;
    return true;
}

bool CDesignImage::GetAlign(int* code) const
{
    if (code)
        *code = m_nAlign;
    return true;
}

int CDesignImage::EditProperties()
{
    IPartSheets* sheets = GetPartSheets();
    if (!sheets)
        return 2;
    ImageProperties before;
    before.otherNames = OtherPartNames();
    before.name = m_strName;
    before.path = m_strPath;
    before.alignment = m_nAlign;
    before.stretch = m_bStretch != 0;
    before.tile = m_bTile != 0;
    before.notPrinted = m_bPrint == 0;
    before.tabNumber = m_nTabOrder;
    before.left = m_rcTemplate.left * kCentimetresPerTemplateUnit;
    before.top = m_rcTemplate.top * kCentimetresPerTemplateUnit;
    before.width = m_rcTemplate.Width() * kCentimetresPerTemplateUnit;
    before.height = m_rcTemplate.Height() * kCentimetresPerTemplateUnit;

    ImageProperties v = before;
    if (!sheets->EditImage(v))
        return 2;

    // Only changed figures are converted, so that confirming the sheet does not move the part
    // through rounding.
    if (v.left != before.left || v.top != before.top || v.width != before.width || v.height != before.height) {
        m_rcTemplate = CRect(CentimetresToTemplateCut(v.left), CentimetresToTemplateCut(v.top), CentimetresToTemplateCut(v.left + v.width),
                             CentimetresToTemplateCut(v.top + v.height));
        m_rcScreen = ScaleRect(m_rcTemplate.left, m_rcTemplate.top, m_rcTemplate.right, m_rcTemplate.bottom,
                               kScreenUnitsPerTemplateUnit);
    }
    // The path must be stored before LoadPicture below, which reads the file it names.
    m_strPath = v.path;
    m_strName = v.name;
    m_bStretch = v.stretch ? 1 : 0;
    // Stretching wins: a stretched picture is never tiled.
    m_bTile = v.tile && !v.stretch ? 1 : 0;
    m_nAlign = v.alignment;
    m_bPrint = v.notPrinted ? 0 : 1;
    m_nTabOrder = v.tabNumber == 0 ? kMinTabNumber : v.tabNumber;
    // Confirming the sheet reads the file again, so a changed picture shows.
    LoadPicture();
    RepositionChild();
    InvalidateView();
    return 1;
}

bool CDesignImage::IsEqual(const CDesignObject* other, int flags) const
{
    const auto* o = dynamic_cast<const CDesignImage*>(other);
    if (!o || o->m_nType != m_nType)
        return false;
    if (!(flags & kEqualIgnoreName) && o->m_strName != m_strName)
        return false;
    if (!(flags & kEqualIgnoreRect) && !(o->m_rcScreen == m_rcScreen))
        return false;
    return o->m_nAlign == m_nAlign && o->m_bStretch == m_bStretch && o->m_strPath == m_strPath &&
           o->m_bTile == m_bTile && o->m_bPrint == m_bPrint && o->m_nTabOrder == m_nTabOrder;
}

void CDesignImage::Serialize(CArchive& ar)
{
    SerializeHeader(ar);
    if (ar.IsStoring()) {
        // Written after the header in the same order as it is read below; the picture itself is
        // not stored, only its path.
        ar << m_nAlign << m_bStretch << m_strPath << m_bTile;
        return;
    }
    ar >> m_nAlign >> m_bStretch >> m_strPath >> m_bTile;
    // Loads the picture for the path just read and passes the options to the window, if there is
    // one.
    RepositionChild();
}
