/*
 * Works out a skinned dialog frame from a window size, a style and a set of pictures, all in
 * window coordinates. HitTest turns a point into a hit code; the mouse methods take such a code,
 * map it to a caption button and keep the hot and pressed button, returning whether something
 * changed or which command was asked for. Draw reads the same state and the same button
 * rectangles, so what is painted and what can be hit agree. SetSize has to come first, since the
 * size starts at zero and every point then lies outside.
 */
#include "controls/CDialogFrame.h"

#include "controls/Palette.h"
#include "controls/SkinDrawing.h"
#include "platform/Dc.h"

#include <array>
#include <cmath>

namespace {

// Caption button pictures: three state images at these source x offsets.
constexpr std::array<int, 3> kButtonStateOffsets = {0, 21, 42};
constexpr int kButtonStateCount = 3;
constexpr int kButtonTop = 5;
constexpr int kCloseRightGap = 7;   // from the window's right edge
constexpr int kButtonGap = 2;

// The part of the bottom picture that is stretched along the bottom edge, and
// the corner squares at its two ends.
constexpr int kBottomSliceLeft = 3;
// Starts just past the left corner square, so source columns 3 to 22 are stretched.
constexpr int kBottomSliceWidth = 20;
constexpr int kBottomCorner = 3;

// Caption text.
constexpr int kCaptionTextLeft = 10;
constexpr int kCaptionTextTop = 1;
constexpr int kCaptionFontHeight = 12;
constexpr COLORREF kCaptionTextColor = RGB(255, 255, 255);
constexpr std::uint8_t kGb2312Charset = 134;

// Caption menu area: the caption band short of the buttons at its right.
constexpr int kCaptionMenuRightGap = 42;
constexpr int kCaptionMenuHeight = 25;

// Corner ellipse of the window shape, and how far the shape reaches below
// the window so that the bottom corners stay square.
constexpr int kCornerEllipse = 11;

// Along an edge, how far from a corner a press sizes both ways.
constexpr int kCornerGrip = 16;

} // namespace

CDialogFrame::FramePictures CDialogFrame::FramePictures::Load()
{
    FramePictures s;
    s.dialogTL = Skins::Shared(QStringLiteral("dialogTL.bmp"));
    s.frameTM = Skins::Shared(QStringLiteral("frameTM.bmp"));
    s.frameTR = Skins::Shared(QStringLiteral("frameTR.bmp"));
    s.frameL = Skins::Shared(QStringLiteral("frameL.bmp"));
    s.frameR = Skins::Shared(QStringLiteral("frameR.bmp"));
    s.frameB = Skins::Shared(QStringLiteral("frameB.bmp"));
    s.closeBtn = Skins::Shared(QStringLiteral("closeBtn.bmp"));
    s.maxBtn = Skins::Shared(QStringLiteral("maxBtn.bmp"));
    s.minBtn = Skins::Shared(QStringLiteral("minBtn.bmp"));
    s.restoreBtn = Skins::Shared(QStringLiteral("restoreBtn.bmp"));
    return s;
}

CDialogFrame::CDialogFrame(FramePictures pictures)
    : m_skins(std::move(pictures))
{
}

void CDialogFrame::SetStyle(bool caption, bool maximizeBox, bool minimizeBox)
{
    m_caption = caption;
    m_maximizeBox = maximizeBox;
    m_minimizeBox = minimizeBox;
}

void CDialogFrame::SetSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

// A 400 by 300 window gives 3, 30, 396, 297, an area of 393 by 267. The style is not consulted, so
// the caption height is taken off in every case.
CRect CDialogFrame::ClientRect() const
{
    return CRect(kLeftEdge, kCaptionHeight, m_width - kRightEdge, m_height - kBottomEdge);
}

const QImage& CDialogFrame::ButtonPicture(int button) const
{
    static const QImage none;
    switch (button) {
    case kCloseButton:
        return m_skins.closeBtn;
    case kMaximizeButton:
        return m_skins.maxBtn;   // places the restore picture too
    case kMinimizeButton:
        return m_skins.minBtn;
    default:
        return none;
    }
}

CRect CDialogFrame::GetCaptionButtonRect(int button) const
{
    const QImage& picture = ButtonPicture(button);
    // An empty rectangle contains no point and is skipped in drawing, so a button without its
    // picture can be neither hit nor seen.
    if (picture.isNull())
        return CRect();
    const int w = picture.width();
    const int h = picture.height();
    // The picture holds three states side by side, so a button is a third of its width. With a 63
    // by 18 picture in a 400 wide window, close spans x 372 to 393 and y 5 to 23, maximise moves
    // left by 21 + 2 to 349, and minimise by 42 + 2 to 328. Minimise keeps that place even when
    // there is no maximise button.
    CRect r(m_width - w / kButtonStateCount - kCloseRightGap, kButtonTop, m_width - kCloseRightGap, h + kButtonTop);
    if (button == kMaximizeButton)
        r.OffsetRect(-(w / kButtonStateCount + kButtonGap), 0);
    else if (button == kMinimizeButton)
        r.OffsetRect(-(2 * w / kButtonStateCount + kButtonGap), 0);
    return r;
}

CRect CDialogFrame::ButtonSourceRect(const QImage& picture, int state)
{
    // The range check also guards the index into the offset table. The offsets are fixed, so they
    // line up with thirds of a picture 63 pixels wide.
    if (picture.isNull() || state < 0 || state >= kButtonStateCount)
        return CRect();
    return CRect(CPoint(kButtonStateOffsets[state], 0), CSize(picture.width() / kButtonStateCount, picture.height()));
}

int CDialogFrame::HitTest(const CPoint& p) const
{
    if (!CRect(0, 0, m_width, m_height).PtInRect(p))
        return HTNOWHERE;
    // The buttons lie inside the caption band, so they must be tested before the band is;
    // otherwise they would report HTCAPTION. HTSYSMENU is the code used for the close button
    // throughout.
    if (GetCaptionButtonRect(kCloseButton).PtInRect(p))
        return HTSYSMENU;
    if (m_maximizeBox && GetCaptionButtonRect(kMaximizeButton).PtInRect(p))
        return HTMAXBUTTON;
    if (m_minimizeBox && GetCaptionButtonRect(kMinimizeButton).PtInRect(p))
        return HTMINBUTTON;
    if (m_maximizeBox && !m_maximized) {
        // A sizing frame.
        const bool left = p.x < kLeftEdge;
        const bool right = p.x >= m_width - kRightEdge;
        // The top grip borrows the 3 pixel bottom thickness; the caption height would turn the
        // whole band into a sizing edge.
        const bool top = p.y < kBottomEdge;
        const bool bottom = p.y >= m_height - kBottomEdge;
        const bool nearTop = p.y < kCornerGrip;
        const bool nearBottom = p.y >= m_height - kCornerGrip;
        const bool nearLeft = p.x < kCornerGrip;
        const bool nearRight = p.x >= m_width - kCornerGrip;
        // A corner needs a point on one edge strip and within 16 pixels of the corner along it:
        // (1, 10) is top left, (1, 100) in a tall enough window is plain left, and (10, 10) is no
        // grip at all. Corners go before the edges, which would otherwise claim these points.
        if ((left && nearTop) || (top && nearLeft))
            return HTTOPLEFT;
        if ((right && nearTop) || (top && nearRight))
            return HTTOPRIGHT;
        if ((left && nearBottom) || (bottom && nearLeft))
            return HTBOTTOMLEFT;
        if ((right && nearBottom) || (bottom && nearRight))
            return HTBOTTOMRIGHT;
        if (left)
            return HTLEFT;
        if (right)
            return HTRIGHT;
        if (top)
            return HTTOP;
        if (bottom)
            return HTBOTTOM;
    }
    if (m_caption && p.y < kCaptionHeight)
        return HTCAPTION;
    if (ClientRect().PtInRect(p))
        return HTCLIENT;
    // What is left is a frame edge that does not size, or the top band of a window without a
    // caption.
    return HTBORDER;
}

bool CDialogFrame::IsCaptionMenuPoint(const CPoint& p) const
{
    // For a 400 wide window this covers x 0 to 357 and y 0 to 24.
    return CRect(0, 0, m_width - kCaptionMenuRightGap, kCaptionMenuHeight).PtInRect(p);
}

int CDialogFrame::ButtonOfHit(int hit)
{
    switch (hit) {
    case HTSYSMENU:
        return kCloseButton;
    case HTMAXBUTTON:
        return kMaximizeButton;
    case HTMINBUTTON:
        return kMinimizeButton;
    default:
        return kNoButton;
    }
}

bool CDialogFrame::OnMouseMove(int hit)
{
    // Codes that are not buttons map to kNoButton, so moving off a button clears the hover. The
    // pressed button is left alone and keeps its pressed look until release or leave.
    const int button = ButtonOfHit(hit);
    if (button == m_hotButton)
        return false;
    m_hotButton = button;
    return true;
}

bool CDialogFrame::OnMouseLeave()
{
    // Leaving drops the press as well as the hover, so no button stays drawn as pressed once the
    // mouse is gone.
    if (m_hotButton == kNoButton && m_pressedButton == kNoButton)
        return false;
    m_hotButton = kNoButton;
    m_pressedButton = kNoButton;
    return true;
}

bool CDialogFrame::OnPress(int hit)
{
    const int button = ButtonOfHit(hit);
    // A press elsewhere changes nothing and returns false, leaving the caller free to start a move
    // or sizing.
    if (button == kNoButton)
        return false;
    m_hotButton = button;
    m_pressedButton = button;
    return true;
}

CDialogFrame::Command CDialogFrame::OnRelease(int hit)
{
    // Both states are cleared whatever was hit; the hover returns with the next OnMouseMove.
    m_hotButton = kNoButton;
    m_pressedButton = kNoButton;
    switch (hit) {
    case HTSYSMENU:
        return Command::Close;
    case HTMAXBUTTON:
        // The flag only selects the command here; it changes when the caller reports the new state
        // through SetMaximized.
        return m_maximized ? Command::Restore : Command::Maximize;
    case HTMINBUTTON:
        return Command::Minimize;
    default:
        return Command::None;
    }
}

int CDialogFrame::ButtonStateOf(int button) const
{
    // Must come first: with nothing pressed, m_pressedButton is itself kNoButton and the next test
    // would match.
    if (button == kNoButton)
        return kNormal;
    // Pressed is tested before hot because OnPress sets both to the same button.
    if (button == m_pressedButton)
        return kPressed;
    if (button == m_hotButton)
        return kHot;
    return kNormal;
}

void CDialogFrame::Draw(Dc& dc, const QString& caption) const
{
    if (m_caption) {
        // Later pieces paint over earlier ones, so the band goes under the buttons and the text
        // comes last.
        DrawCaptionBand(dc);
        DrawFrameEdges(dc);
        DrawCaptionButton(dc, kCloseButton, ButtonStateOf(kCloseButton));
        if (m_maximizeBox)
            DrawCaptionButton(dc, kMaximizeButton, ButtonStateOf(kMaximizeButton));
        if (m_minimizeBox)
            DrawCaptionButton(dc, kMinimizeButton, ButtonStateOf(kMinimizeButton));
    }
    DrawCaptionText(dc, caption);
}

namespace {

// Copies the source rectangle of picture to (x, y) at its size.
void CopyPicture(Dc& dc, int x, int y, const QImage& picture, const CRect& source)
{
    if (picture.isNull() || source.IsRectEmpty())
        return;
    dc.DrawImage(CRect(CPoint(x, y), source.Size()), picture.copy(source.ToQRect()));
}

// Stretches the source rectangle of picture over dest, repeating pixels as a
// plain stretch copy does (no blending of the frame's lines).
void StretchPicture(Dc& dc, const CRect& dest, const QImage& picture, const CRect& source)
{
    // An empty destination arises when the window is smaller than its frame; there is then nothing
    // to scale to.
    if (picture.isNull() || source.IsRectEmpty() || dest.IsRectEmpty())
        return;
    dc.DrawImage(dest, picture.copy(source.ToQRect())
                           .scaled(dest.Width(), dest.Height(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

CRect Whole(const QImage& picture)
{
    return CRect(0, 0, picture.width(), picture.height());
}

} // namespace

void CDialogFrame::DrawCaptionBand(Dc& dc) const
{
    const FramePictures& s = m_skins;
    CopyPicture(dc, 0, 0, s.dialogTL, Whole(s.dialogTL));
    // A missing tile picture gives width 0, which would keep the loop below from advancing.
    const int tile = s.frameTM.isNull() ? 0 : s.frameTM.width();
    if (tile > 0) {
        // The last tile may run under the right piece, which is drawn afterwards and covers it.
        // With a width of 400, a left piece of 100, a right piece of 50 and tiles of 30, the last
        // tile starts at 340 and the right piece at 349.
        for (int x = s.dialogTL.width(); x < m_width - s.frameTR.width(); x += tile)
            CopyPicture(dc, x, 0, s.frameTM, Whole(s.frameTM));
    }
    // The extra pixel ends the piece one column short of the window's right edge, matching
    // WindowRegion, which leaves that column out.
    CopyPicture(dc, m_width - s.frameTR.width() - 1, 0, s.frameTR, Whole(s.frameTR));
}

void CDialogFrame::DrawFrameEdges(Dc& dc) const
{
    const FramePictures& s = m_skins;
    const int edgeHeight = m_height - kCaptionHeight - kBottomEdge;
    StretchPicture(dc, CRect(CPoint(0, kCaptionHeight), CSize(s.frameL.width(), edgeHeight)), s.frameL,
                   Whole(s.frameL));
    StretchPicture(dc, CRect(CPoint(m_width - s.frameR.width() - 1, kCaptionHeight), CSize(s.frameR.width(), edgeHeight)),
                   s.frameR, Whole(s.frameR));
    if (s.frameB.isNull())
        return;
    CRect slice(CPoint(kBottomSliceLeft, 0), CSize(kBottomSliceWidth, kBottomCorner));
    // Clips the slice to the picture, so a smaller picture stretches only pixels it has.
    slice.IntersectRect(slice, Whole(s.frameB));
    // At a width of 400 the stretched part covers columns 3 to 396 and the right corner 396 to
    // 398. They share a column, so the corners are drawn after it.
    StretchPicture(dc, CRect(CPoint(kBottomCorner, m_height - kBottomEdge), CSize(m_width - 2 * kBottomCorner, kBottomCorner)),
                   s.frameB, slice);
    CopyPicture(dc, 0, m_height - kBottomEdge, s.frameB, CRect(0, 0, kBottomCorner, kBottomCorner));
    CopyPicture(dc, m_width - kRightEdge, m_height - kBottomEdge, s.frameB,
                CRect(CPoint(s.frameB.width() - kBottomCorner, 0), CSize(kBottomCorner, kBottomCorner)));
}

void CDialogFrame::DrawCaptionButton(Dc& dc, int button, int state) const
{
    const CRect dest = GetCaptionButtonRect(button);
    if (dest.IsRectEmpty())
        return;
    // The restore picture changes only the image; the position still comes from the maximise
    // picture.
    const QImage& picture = (button == kMaximizeButton && m_maximized) ? m_skins.restoreBtn : ButtonPicture(button);
    const CRect source = ButtonSourceRect(picture, state);
    CopyPicture(dc, dest.left, dest.top, picture, source);
}

void CDialogFrame::DrawCaptionText(Dc& dc, const QString& caption) const
{
    if (caption.isEmpty())
        return;
    LOGFONT font;
    font.lfHeight = kCaptionFontHeight;
    font.lfWeight = FW_BOLD;
    font.lfCharSet = kGb2312Charset;
    font.lfFaceName = QString::fromUtf8(Palette::kFontFace);
    const LOGFONT oldFont = dc.SelectFont(font);
    const COLORREF oldColor = dc.SetTextColor(kCaptionTextColor);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    // Measured after the font is selected, as the width depends on it. The rectangle is then
    // exactly as wide as the text and does not stop at the buttons.
    const CSize extent = dc.GetTextExtent(caption);
    dc.DrawText(caption, CRect(kCaptionTextLeft, kCaptionTextTop, kCaptionTextLeft + extent.cx, kCaptionHeight),
                DT_SINGLELINE | DT_VCENTER);
    // Puts back the mode, colour and font, so later drawing on the same Dc is unaffected.
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
    dc.SelectFont(oldFont);
}

QRegion CDialogFrame::WindowRegion(int width, int height)
{
    // Like the window system's rounded region, the shape leaves out the
    // rightmost column; it reaches below the window, so only the top corners
    // are cut.
    const int right = width - 1;
    // A width of 1 leaves no column once the rightmost is dropped, so the shape is empty.
    if (right <= 0 || height <= 0)
        return QRegion();
    const double r = kCornerEllipse / 2.0;
    QRegion region;
    int y = 0;
    for (; y < height && y < kCornerEllipse / 2; ++y) {
        // Distance from the ellipse's centre line to the middle of this pixel row. With r = 5.5
        // the rows 0, 1 and 2 get dy 5, 4 and 3 and insets 3, 2 and 1; row 3 rounds to 0 and ends
        // the loop.
        const double dy = r - y - 0.5;
        const int inset = int(std::lround(r - std::sqrt(r * r - dy * dy)));
        if (inset == 0)
            break;
        // In a very narrow window the two insets can use up the row, which is then left out.
        if (right - 2 * inset > 0)
            region += QRect(inset, y, right - 2 * inset, 1);
    }
    // The remaining rows take the full width in one rectangle, from row 3 on in a window of normal
    // height.
    region += QRect(0, y, right, height - y);
    return region;
}
