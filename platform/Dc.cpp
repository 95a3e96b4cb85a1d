/*
 * Offers GDI-style drawing on top of QPainter. A drawing call shifts its logical coordinates by
 * the two origins into device units, records the operation if the context records, and then paints
 * through a PaintScope, where PixelX and PixelY scale device units to real pixels. A context
 * without a device or painter still measures and records but paints nothing. Text is measured and
 * painted from one FontContext per call, so layout and output agree. Realised fonts and the screen
 * context are shared by the whole process and released by routines that run as the application
 * goes down.
 */
#include "platform/Dc.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <limits>
#include <list>
#include <unordered_map>
#include <utility>

namespace {

constexpr int kScreenDpi = 96;
constexpr double kMetresPerInch = 0.0254;
constexpr double kMillimetresPerInch = 25.4;
constexpr double kPointsPerInch = 72.0;
// A font height of 0 asks for the default size.
constexpr int kDefaultFontPoints = 12;

// Dash patterns of the styled pens, in pixels on and off.
const QList<qreal> kDashPattern{18, 6};
const QList<qreal> kDotPattern{3, 3};
const QList<qreal> kDashDotPattern{9, 6, 3, 6};
const QList<qreal> kDashDotDotPattern{9, 3, 3, 3, 3, 3};

bool g_fixedScreenMetrics = false;

constexpr long long kMaxTextExtent = Dc::kMaxTextExtent;
// Qt's font engines are asked for no larger size than this many pixels: taller
// than any form, and it leaves the engine's 16-bit line height (ascent plus
// descent, up to twice the em) in range.
constexpr double kMaxFontPixels = 16000;

// Takes a long long so that callers can add or multiply first and bound the result afterwards
// without int overflow.
int ClampExtent(long long v)
{
    return int(std::clamp(v, -kMaxTextExtent, kMaxTextExtent));
}

// A measurement in pixels as logical units: rounded, within the extent bound.
int RoundExtent(double v)
{
    // Clamping lets NaN through, and rounding NaN gives no usable integer, so it is dealt with
    // first.
    if (std::isnan(v))
        return 0;
    return int(std::lround(std::clamp(v, double(-kMaxTextExtent), double(kMaxTextExtent))));
}

int PixelSize(double pixels)
{
    // One pixel is the smallest size given out, as QFont accepts only pixel sizes above zero.
    if (std::isnan(pixels))
        return 1;
    return int(std::lround(std::clamp(pixels, 1.0, kMaxFontPixels)));
}

// Members are destroyed in reverse order, so the context, which may have a painter open on the
// image, goes before the image. Keep this order.
struct ScreenContext {
    QImage image;
    std::unique_ptr<Dc> dc;
};

std::unique_ptr<ScreenContext>& Screen()
{
    static std::unique_ptr<ScreenContext> screen;
    return screen;
}

// The screen context holds fonts; it goes before the application does.
void ReleaseScreen()
{
    Screen().reset();
}

bool IsStyledPen(const DcPen& pen)
{
    // The range test relies on the four dashed styles having consecutive values from PS_DASH to
    // PS_DASHDOTDOT.
    return pen.width <= 1 && pen.style >= PS_DASH && pen.style <= PS_DASHDOTDOT;
}

QPainter::CompositionMode MixComposition(int rop2)
{
    switch (rop2) {
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    // Other modes draw normally. R2_NOP would too, so the shape methods have to return before they
    // get here.
    default: return QPainter::CompositionMode_SourceOver;
    }
}

Qt::BrushStyle HatchStyle(int hatch)
{
    switch (hatch) {
    case HS_VERTICAL: return Qt::VerPattern;
    case HS_FDIAGONAL: return Qt::FDiagPattern;
    case HS_BDIAGONAL: return Qt::BDiagPattern;
    case HS_CROSS: return Qt::CrossPattern;
    case HS_DIAGCROSS: return Qt::DiagCrossPattern;
    default: return Qt::HorPattern;
    }
}

QBrush ToQBrush(const DcBrush& brush)
{
    switch (brush.style) {
    case BS_NULL: return QBrush(Qt::NoBrush);
    case BS_HATCHED: return QBrush(ToQColor(brush.color), HatchStyle(brush.hatch));
    default: return QBrush(ToQColor(brush.color));
    }
}

int FixedTextWidth(QStringView text, int height)
{
    // Below 0x80 a character is half the height wide, otherwise the full height, and a surrogate
    // pair counts once. At height 20 a Latin letter followed by a Chinese one measures 10 + 20 =
    // 30. An odd height rounds the half down: 15 gives 7.
    long long width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        width += text[i].unicode() < 0x80 ? height / 2 : height;
        if (width > kMaxTextExtent)
            break;
    }
    return ClampExtent(width);
}

// Integer bands of a frame: top, bottom, left and right, never overlapping.
std::vector<CRect> FrameBands(const CRect& outer, int wx, int wy)
{
    // For a 10 by 6 frame with bands of 2, the top covers rows 0-1, the bottom rows 4-5, and the
    // sides only rows 2-3. If the frame is 3 high, the top takes 2 rows, the bottom the last one,
    // and the empty sides are dropped.
    const int innerTop = std::min(outer.top + wy, outer.bottom);
    const int innerBottom = std::max(outer.bottom - wy, innerTop);
    const int innerLeft = std::min(outer.left + wx, outer.right);
    const int innerRight = std::max(outer.right - wx, innerLeft);
    std::vector<CRect> bands{
        CRect(outer.left, outer.top, outer.right, innerTop),
        CRect(outer.left, innerBottom, outer.right, outer.bottom),
        CRect(outer.left, innerTop, innerLeft, innerBottom),
        CRect(innerRight, innerTop, outer.right, innerBottom),
    };
    std::erase_if(bands, [](const CRect& r) { return r.IsRectEmpty(); });
    return bands;
}

} // namespace

// A font as Qt realises it for one description and resolution, with its
// measurements in logical units.
struct RealizedFont {
    QFont font;
    // Empty when the font was realised for drawing only; tm is filled together with it.
    std::optional<QFontMetricsF> metrics;
    TEXTMETRIC tm;
};

namespace {

// What a realised font depends on: the parts of the description Qt is told,
// and the device's resolution and scale.
struct FontKey {
    // Whatever changes the QFont or its measurements has to be a field here, or a font made for
    // one context would be handed to another. The scales belong to it because tm is kept in
    // logical units.
    QString face;
    int height = 0;
    int weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool hasDevice = false;
    int deviceDpiY = 0;
    double sx = 1.0;
    double sy = 1.0;

    friend bool operator==(const FontKey&, const FontKey&) = default;
};

struct FontKeyHash {
    size_t operator()(const FontKey& k) const noexcept
    {
        // Takes in the same fields as the comparison, so equal keys give equal hashes.
        size_t h = qHash(k.face);
        for (long long v : {(long long)k.height, (long long)k.weight, (long long)k.italic, (long long)k.underline,
                            (long long)k.strikeOut, (long long)k.hasDevice, (long long)k.deviceDpiY})
            h = h * 1000003u ^ std::hash<long long>()(v);
        return h ^ std::hash<double>()(k.sx) * 31u ^ std::hash<double>()(k.sy);
    }
};

// The fonts realised lately, most recent first. Building a QFont and its
// metrics for every text drawn or measured costs more than the text; parts
// use a handful of fonts, fitting a few sizes of each.
class FontCache {
public:
    static constexpr size_t kCapacity = 256;

    std::shared_ptr<const RealizedFont> Find(const FontKey& key)
    {
        const auto found = m_index.find(key);
        if (found == m_index.end())
            return nullptr;
        // Moves the entry to the front without copying it. Splicing leaves list iterators valid,
        // so the one held in m_index needs no update.
        m_order.splice(m_order.begin(), m_order, found->second);
        return found->second->second;
    }
    void Add(const FontKey& key, std::shared_ptr<const RealizedFont> font)
    {
        // The list owns the fonts and the map only points into it, so the entry has to be in the
        // list before its iterator is taken.
        m_order.emplace_front(key, std::move(font));
        m_index[key] = m_order.begin();
        if (m_order.size() > kCapacity) {
            // The map entry goes first, while the key in the last list node can still be read. A
            // font dropped here stays alive for as long as a FontContext shares it.
            m_index.erase(m_order.back().first);
            m_order.pop_back();
        }
    }
    void Clear()
    {
        m_index.clear();
        m_order.clear();
    }

private:
    using Entry = std::pair<FontKey, std::shared_ptr<const RealizedFont>>;
    std::list<Entry> m_order;
    std::unordered_map<FontKey, std::list<Entry>::iterator, FontKeyHash> m_index;
};

// Never destroyed: fonts must not outlive the application, which empties
// the cache as it goes (ReleaseFonts).
FontCache& Fonts()
{
    static FontCache* cache = new FontCache;
    return *cache;
}

bool g_fontReleaseRegistered = false;

// The cached fonts hold Qt's font engines; they go before the application does.
void ReleaseFonts()
{
    Fonts().Clear();
    // The release routine runs once per application; clearing the flag lets the next font realised
    // under a new application register it again.
    g_fontReleaseRegistered = false;
}

} // namespace

// The selected font, realised for measuring (and for drawing on a device).
struct Dc::FontContext {
    bool fixed = false;
    // Set only under the fixed rule, where all widths follow from it.
    int height = 0;   // the fixed rule's height
    std::shared_ptr<const RealizedFont> real;   // null when measured by the rule without a device
    TEXTMETRIC tm;
};

// Puts the painter into the context's state for one call and back afterwards.
class Dc::PaintScope {
public:
    // applyMixMode is true for shapes drawn with pen and brush, which follow the ROP2 mode, and
    // false for fills, text and pictures, which do not.
    PaintScope(Dc& dc, bool applyMixMode)
        : m_painter(dc.ActivePainter())
    {
        // With no painter to be had the scope tests false, and callers skip painting.
        if (!m_painter)
            return;
        QPainter& p = *m_painter;
        p.save();
        // Set before the clip, because the base clip was read in the coordinates of this
        // transform. Origins and scale are not in it: the coordinates passed to the painter have
        // them applied already.
        p.setWorldTransform(dc.m_baseTransform);
        if (dc.m_baseClip)
            p.setClipRegion(*dc.m_baseClip);
        else
            p.setClipping(false);
        // The context's own clip narrows the one the painter came with; with no such clip it
        // simply becomes the clip.
        if (dc.m_state.clip)
            p.setClipRect(dc.PixelRect(*dc.m_state.clip), dc.m_baseClip ? Qt::IntersectClip : Qt::ReplaceClip);
        p.setRenderHint(QPainter::Antialiasing, false);
        // An engine without raster operations falls back to plain painting.
        p.setCompositionMode(applyMixMode && dc.m_rasterOps ? MixComposition(dc.m_state.rop2)
                                                            : QPainter::CompositionMode_SourceOver);
        p.setBackgroundMode(dc.m_state.bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
        p.setBackground(ToQColor(dc.m_state.bkColor));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::NoBrush);
    }
    ~PaintScope()
    {
        if (m_painter)
            m_painter->restore();
    }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

    explicit operator bool() const { return m_painter != nullptr; }
    QPainter* operator->() const { return m_painter; }
    QPainter& operator*() const { return *m_painter; }

private:
    QPainter* m_painter;
};

// --- construction -------------------------------------------------------------

Dc::Dc(QPaintDevice* device)
{
    InitDevice(device, 0, 0);
}

Dc::Dc(QPaintDevice* device, int xdpi, int ydpi)
{
    InitDevice(device, xdpi, ydpi);
}

Dc::Dc(QPainter& painter, int xdpi, int ydpi)
{
    // An inactive painter leaves the context without device and painter: the resolution still
    // holds, but drawing calls paint nothing.
    InitDevice(painter.isActive() ? painter.device() : nullptr, xdpi, ydpi);
    if (!painter.isActive())
        return;
    // The painter is borrowed: it must outlive this context, and the destructor does not end it.
    // Its transform and clip are kept as the base to which each PaintScope returns.
    m_painter = &painter;
    m_baseTransform = painter.worldTransform();
    if (painter.hasClipping())
        m_baseClip = painter.clipRegion();
    m_rasterOps = !m_printing && painter.paintEngine() && painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
}

Dc::Dc(int xdpi, int ydpi, CSize paperSize, CRect printable, bool printing)
    : m_xdpi(xdpi > 0 ? xdpi : kScreenDpi)
    , m_ydpi(ydpi > 0 ? ydpi : kScreenDpi)
    , m_printing(printing)
    , m_paper(paperSize)
    , m_printable(printable.IsRectEmpty() ? CRect(0, 0, paperSize.cx, paperSize.cy) : printable)
    , m_recording(true)
{
    // Real fonts are measured as if on a square-pixel device of the y resolution.
    m_deviceDpiX = m_ydpi;
    m_deviceDpiY = m_ydpi;
    // Glyph widths come from square pixels and are divided by this factor. At 180 by 360 dpi it is
    // 2, so an advance of 40 pixels measures 20 logical units.
    m_sx = double(m_deviceDpiX) / m_xdpi;
    m_sy = 1.0;
}

Dc::~Dc()
{
    // Only a painter opened by ActivePainter is ended here.
    if (m_ownPainter && m_ownPainter->isActive())
        m_ownPainter->end();
}

void Dc::InitDevice(QPaintDevice* device, int xdpi, int ydpi)
{
    m_device = device;
    if (device) {
        // Kept so that this context can serve as the source of BitBlt.
        if (device->devType() == QInternal::Image)
            m_image = static_cast<QImage*>(device);
        // At least 1, since the scales computed from these values are later used as divisors.
        m_deviceDpiX = std::max(1, device->logicalDpiX());
        m_deviceDpiY = std::max(1, device->logicalDpiY());
    }
    m_xdpi = xdpi > 0 ? xdpi : m_deviceDpiX;
    m_ydpi = ydpi > 0 ? ydpi : m_deviceDpiY;
    // Pixels per logical unit. If the caller asks for 203 dpi on a 96 dpi device, an inch of 203
    // units comes out as 96 pixels.
    m_sx = double(m_deviceDpiX) / m_xdpi;
    m_sy = double(m_deviceDpiY) / m_ydpi;

    if (!device)
        return;
    if (auto* paged = dynamic_cast<QPagedPaintDevice*>(device)) {
        m_printing = true;
        const QPageLayout layout = paged->pageLayout();
        // Millimetres: points are rounded to whole points by the page layout.
        const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
        const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
        // Logical units per millimetre: at 203 dpi a width of 210 mm becomes 1678 units.
        const double xPerMm = m_xdpi / kMillimetresPerInch;
        const double yPerMm = m_ydpi / kMillimetresPerInch;
        m_paper = CSize(qRound(paper.width() * xPerMm), qRound(paper.height() * yPerMm));
        // Measured from the paper's edge, so it also serves as the physical offset in
        // GetDeviceCaps.
        const int left = qRound((paint.left() - paper.left()) * xPerMm);
        const int top = qRound((paint.top() - paper.top()) * yPerMm);
        m_printable = CRect(left, top, left + qRound(paint.width() * xPerMm), top + qRound(paint.height() * yPerMm));
    } else {
        // Converted from pixels to logical units: 192 pixels at a scale of 2 are 96 units.
        m_printable = CRect(0, 0, qRound(device->width() / m_sx), qRound(device->height() / m_sy));
    }
}

QPainter* Dc::ActivePainter()
{
    if (m_painter)
        return m_painter;
    // A device that once refused a painter is not tried again, so later drawing calls return
    // quickly.
    if (!m_device || m_paintFailed)
        return nullptr;
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(m_device)) {
        m_paintFailed = true;
        return nullptr;
    }
    // Known only once the painter has started, because the features belong to its engine.
    // PaintScope fetches the painter before it looks at this flag.
    m_rasterOps = !m_printing && painter->paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    m_ownPainter = std::move(painter);
    m_painter = m_ownPainter.get();
    return m_painter;
}

Dc& Dc::ScreenDc()
{
    auto& screen = Screen();
    if (!screen) {
        screen = std::make_unique<ScreenContext>();
        screen->image = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        // 96 dpi is 3779.5 dots per metre, rounded to 3780, which comes back as 96 dpi when Qt
        // converts it.
        const int dotsPerMetre = qRound(kScreenDpi / kMetresPerInch);
        screen->image.setDotsPerMeterX(dotsPerMetre);
        screen->image.setDotsPerMeterY(dotsPerMetre);
        screen->dc = std::make_unique<Dc>(&screen->image, kScreenDpi, kScreenDpi);
        // Registered each time the context is built, so a context built again after a release is
        // released too.
        qAddPostRoutine(ReleaseScreen);
    }
    return *screen->dc;
}

void Dc::SetFixedScreenMetrics(bool fixed)
{
    g_fixedScreenMetrics = fixed;
}

bool Dc::UsesFixedTextMetrics() const
{
    if (m_fixedMetrics)
        return true;
    // Looks at the holder instead of calling ScreenDc, so asking the question does not create the
    // screen context. The global switch affects that one context; others follow their own flag.
    const auto& screen = Screen();
    return g_fixedScreenMetrics && screen && screen->dc.get() == this;
}

// --- device -------------------------------------------------------------------

int Dc::GetDeviceCaps(int index) const
{
    switch (index) {
    case LOGPIXELSX: return m_xdpi;
    case LOGPIXELSY: return m_ydpi;
    case HORZRES: return m_printable.Width();
    case VERTRES: return m_printable.Height();
    case HORZSIZE: return qRound(m_printable.Width() * kMillimetresPerInch / m_xdpi);
    case VERTSIZE: return qRound(m_printable.Height() * kMillimetresPerInch / m_ydpi);
    // Paper size and offsets are reported only when printing; for other contexts they are 0.
    case PHYSICALWIDTH: return m_printing ? m_paper.cx : 0;
    case PHYSICALHEIGHT: return m_printing ? m_paper.cy : 0;
    case PHYSICALOFFSETX: return m_printing ? m_printable.left : 0;
    case PHYSICALOFFSETY: return m_printing ? m_printable.top : 0;
    case TECHNOLOGY: return m_printing ? DT_RASPRINTER : DT_RASDISPLAY;
    case RASTERCAPS: return RC_BITBLT | RC_DI_BITMAP | RC_STRETCHBLT | RC_STRETCHDIB;
    default: return 0;
    }
}

// --- coordinates --------------------------------------------------------------

CPoint Dc::SetWindowOrg(int x, int y)
{
    const CPoint old = m_state.windowOrg;
    m_state.windowOrg = CPoint(x, y);
    return old;
}

CPoint Dc::SetViewportOrg(int x, int y)
{
    const CPoint old = m_state.viewportOrg;
    m_state.viewportOrg = CPoint(x, y);
    return old;
}

CPoint Dc::LPtoDP(const CPoint& p) const
{
    // A shift without scaling: with window origin (10, 0) and viewport origin (100, 50), the point
    // (15, 5) becomes (105, 55).
    return CPoint(p.x - m_state.windowOrg.x + m_state.viewportOrg.x, p.y - m_state.windowOrg.y + m_state.viewportOrg.y);
}

CRect Dc::LPtoDP(const CRect& r) const
{
    return CRect(LPtoDP(r.TopLeft()), r.Size());
}

int Dc::PixelX(int x) const
{
    return qRound(x * m_sx);
}

int Dc::PixelY(int y) const
{
    return qRound(y * m_sy);
}

QRect Dc::PixelRect(const CRect& r) const
{
    // Each edge is rounded by itself, not the width, so rectangles that share an edge still meet.
    // At a scale of 1.5 the spans 0-3 and 3-5 become 0-5 and 5-8.
    return CRect(PixelX(r.left), PixelY(r.top), PixelX(r.right), PixelY(r.bottom)).ToQRect();
}

QPoint Dc::PixelPoint(const CPoint& p) const
{
    return QPoint(PixelX(p.x), PixelY(p.y));
}

// --- state ------------------------------------------------------------------------

DcPen Dc::SelectPen(const DcPen& pen)
{
    // Like the other setters this returns the previous value, which the caller can pass back to
    // undo the change.
    return std::exchange(m_state.pen, pen);
}

DcBrush Dc::SelectBrush(const DcBrush& brush)
{
    return std::exchange(m_state.brush, brush);
}

LOGFONT Dc::SelectFont(const LOGFONT& font)
{
    return std::exchange(m_state.font, font);
}

COLORREF Dc::SetTextColor(COLORREF color)
{
    return std::exchange(m_state.textColor, color);
}

COLORREF Dc::SetBkColor(COLORREF color)
{
    return std::exchange(m_state.bkColor, color);
}

int Dc::SetBkMode(int mode)
{
    return std::exchange(m_state.bkMode, mode);
}

int Dc::SetROP2(int mode)
{
    return std::exchange(m_state.rop2, mode);
}

int Dc::SetPolyFillMode(int mode)
{
    return std::exchange(m_state.polyFillMode, mode);
}

unsigned Dc::SetTextAlign(unsigned align)
{
    return std::exchange(m_state.textAlign, align);
}

int Dc::SaveDC()
{
    // The whole state is copied: pen, brush, font, colours, modes, origins, clip and current
    // position.
    m_saved.push_back(m_state);
    return int(m_saved.size());
}

bool Dc::RestoreDC(int level)
{
    const int count = int(m_saved.size());
    // A negative level counts back from the newest. With three states saved, -1 means level 3 and
    // -3 means level 1.
    const int target = level < 0 ? count + 1 + level : level;
    if (level == 0 || target < 1 || target > count)
        return false;
    m_state = m_saved[target - 1];
    // Drops the restored level and everything saved after it, so one level can be restored only
    // once.
    m_saved.resize(target - 1);
    return true;
}

int Dc::IntersectClipRect(int left, int top, int right, int bottom)
{
    // The clip is held in device units, so moving an origin later does not move it.
    const CRect wanted = LPtoDP(CRect(left, top, right, bottom));
    CRect clip = wanted;
    if (m_state.clip)
        clip.IntersectRect(*m_state.clip, wanted);
    else if (clip.IsRectEmpty())
        clip.SetRectEmpty();
    // An empty clip is kept as a clip that hides everything; only an unset one means no clipping.
    m_state.clip = clip;
    return clip.IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

int Dc::SelectClipRect(const RECT* deviceRect)
{
    // Unlike IntersectClipRect, this takes device units and replaces the clip, and null removes
    // it.
    if (!deviceRect) {
        m_state.clip.reset();
        return SIMPLEREGION;
    }
    CRect clip(*deviceRect);
    if (clip.IsRectEmpty())
        clip.SetRectEmpty();
    m_state.clip = clip;
    return clip.IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

DcRecord* Dc::Record(DcOp kind)
{
    // Null when nothing is recorded, so callers can put their details inside the test. They fill
    // the record at once and do not keep the pointer.
    if (!m_recording)
        return nullptr;
    DcRecord& r = m_records.emplace_back();
    r.kind = kind;
    // The drawing state is copied along, so a record can be read later without regard to what was
    // selected since.
    r.font = m_state.font;
    r.pen = m_state.pen;
    r.brush = m_state.brush;
    r.textColor = m_state.textColor;
    r.bkColor = m_state.bkColor;
    r.bkMode = m_state.bkMode;
    r.rop2 = m_state.rop2;
    r.clip = m_state.clip;
    return &r;
}

// --- shapes -----------------------------------------------------------------------

bool Dc::PenDraws() const
{
    return m_state.pen.style != PS_NULL && m_state.rop2 != R2_NOP;
}

// The pen for stroked outlines, in pixels; width 0 or 1 is one pixel, wider
// pens are drawn solid, as GDI draws wide cosmetic pens.
static QPen StrokePen(const DcPen& pen, double sx, double sy)
{
    if (pen.style == PS_NULL)
        return QPen(Qt::NoPen);
    // Pixels may not be square, so a wide pen takes the mean of both scales: width 3 at scales 2
    // and 1 gives 4.5, rounded to 5.
    const int width = pen.width <= 1 ? 1 : std::max(1, int(std::lround(pen.width * (sx + sy) / 2)));
    // Width 0 is Qt's cosmetic pen, one pixel wide under whatever transform the painter has.
    // LineTo relies on this to tell thin pens from wide ones.
    QPen qpen(ToQColor(pen.color), width == 1 ? 0 : width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    if (IsStyledPen(pen)) {
        switch (pen.style) {
        case PS_DASH: qpen.setDashPattern(kDashPattern); break;
        case PS_DOT: qpen.setDashPattern(kDotPattern); break;
        case PS_DASHDOT: qpen.setDashPattern(kDashDotPattern); break;
        default: qpen.setDashPattern(kDashDotDotPattern); break;
        }
    }
    return qpen;
}

void Dc::FillPixels(QPainter& painter, const QRect& pixels, const DcBrush& brush)
{
    // Hatches get the background colour between their lines in opaque mode
    // through the painter's background mode.
    if (brush.style != BS_NULL && !pixels.isEmpty())
        painter.fillRect(pixels, ToQBrush(brush));
}

void Dc::PaintRectangle(const CRect& device)
{
    if (m_state.rop2 == R2_NOP)
        return;
    PaintScope p(*this, true);
    if (!p)
        return;
    const QRect pixels = PixelRect(device);
    const DcPen& pen = m_state.pen;
    if (pen.style == PS_NULL) {
        // Without an outline GDI fills one pixel less to the right and bottom.
        FillPixels(*p, pixels.adjusted(0, 0, -1, -1), m_state.brush);
        return;
    }
    if (IsStyledPen(pen)) {
        // The fill stays a pixel inside the dashed outline, so the gaps between the dashes do not
        // show the brush.
        FillPixels(*p, pixels.adjusted(1, 1, -1, -1), m_state.brush);
        p->setPen(StrokePen(pen, m_sx, m_sy));
        // Qt draws an outline one pixel beyond the given width and height, so both are reduced to
        // stay inside the rectangle. The ellipse and the rounded rectangle do the same.
        p->drawRect(QRect(pixels.left(), pixels.top(), pixels.width() - 1, pixels.height() - 1));
        return;
    }
    // Solid pens as bands of whole pixels: exact, and no pixel is touched
    // twice, which matters to the XOR mix modes.
    const int wx = pen.width <= 1 ? 1 : std::max(1, PixelX(pen.width));
    const int wy = pen.width <= 1 ? 1 : std::max(1, PixelY(pen.width));
    CRect outer = CRect::FromQRect(pixels);
    // The pen is centred on the edge: width 3 covers the edge pixel and one on either side.
    // PS_INSIDEFRAME keeps the whole width within the rectangle.
    if (pen.style != PS_INSIDEFRAME)
        outer.InflateRect((wx - 1) / 2, (wy - 1) / 2);
    for (const CRect& band : FrameBands(outer, wx, wy))
        p->fillRect(band.ToQRect(), ToQColor(pen.color));
    // Starts where the bands end, so the brush does not touch outline pixels. Nothing is left to
    // fill when the pen is as thick as half the rectangle.
    const CRect inner(outer.left + wx, outer.top + wy, outer.right - wx, outer.bottom - wy);
    if (!inner.IsRectEmpty())
        FillPixels(*p, inner.ToQRect(), m_state.brush);
}

bool Dc::Rectangle(int left, int top, int right, int bottom)
{
    CRect device = LPtoDP(CRect(left, top, right, bottom));
    // Corners may be given in any order; from here on left and top are the smaller values.
    device.NormalizeRect();
    // Recorded in device units and before painting, so a mode that draws nothing still leaves a
    // record.
    if (DcRecord* r = Record(DcOp::Rectangle))
        r->rect = device;
    PaintRectangle(device);
    return true;
}

bool Dc::Ellipse(int left, int top, int right, int bottom)
{
    CRect device = LPtoDP(CRect(left, top, right, bottom));
    device.NormalizeRect();
    if (DcRecord* r = Record(DcOp::Ellipse))
        r->rect = device;
    if (m_state.rop2 == R2_NOP)
        return true;
    PaintScope p(*this, true);
    if (p) {
        const QRect pixels = PixelRect(device);
        p->setPen(StrokePen(m_state.pen, m_sx, m_sy));
        p->setBrush(ToQBrush(m_state.brush));
        p->drawEllipse(QRect(pixels.left(), pixels.top(), pixels.width() - 1, pixels.height() - 1));
    }
    return true;
}

bool Dc::RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    CRect device = LPtoDP(CRect(left, top, right, bottom));
    device.NormalizeRect();
    if (DcRecord* r = Record(DcOp::RoundRect)) {
        r->rect = device;
        // The corner size is recorded as given, in logical units and as a full diameter.
        r->corner = CSize(ellipseWidth, ellipseHeight);
    }
    if (m_state.rop2 == R2_NOP)
        return true;
    PaintScope p(*this, true);
    if (p) {
        const QRect pixels = PixelRect(device);
        p->setPen(StrokePen(m_state.pen, m_sx, m_sy));
        p->setBrush(ToQBrush(m_state.brush));
        // The arguments give the full width and height of the corner ellipse, while Qt wants
        // radii, hence the halves.
        p->drawRoundedRect(QRectF(pixels.left(), pixels.top(), pixels.width() - 1, pixels.height() - 1),
                           ellipseWidth * m_sx / 2, ellipseHeight * m_sy / 2);
    }
    return true;
}

CPoint Dc::MoveTo(int x, int y)
{
    // Kept in logical units: an origin changed between MoveTo and LineTo shifts the start of the
    // line as well.
    return std::exchange(m_state.currentPos, CPoint(x, y));
}

bool Dc::LineTo(int x, int y)
{
    const CPoint from = LPtoDP(m_state.currentPos);
    const CPoint to = LPtoDP(CPoint(x, y));
    // The position moves on even when the pen draws nothing, so that a following LineTo starts in
    // the right place.
    m_state.currentPos = CPoint(x, y);
    if (DcRecord* r = Record(DcOp::Line))
        r->points = {from, to};
    if (!PenDraws())
        return true;
    PaintScope p(*this, true);
    if (!p)
        return true;
    const QPoint a = PixelPoint(from);
    const QPoint b = PixelPoint(to);
    QPen pen = StrokePen(m_state.pen, m_sx, m_sy);
    // Thin pens report width 0 here, so only scaled wide pens take this path. They get round ends,
    // and their end point is drawn.
    if (pen.width() > 1) {
        pen.setCapStyle(Qt::RoundCap);
        p->setPen(pen);
        p->drawLine(a, b);
        return true;
    }
    // One pixel wide: the end point itself is not drawn.
    const int dx = b.x() - a.x();
    const int dy = b.y() - a.y();
    // The longer direction gives the number of pixels a thin line covers.
    const int steps = std::max(std::abs(dx), std::abs(dy));
    if (steps == 0)
        return true;
    pen.setCapStyle(Qt::SquareCap);   // both ends drawn; the end is taken off here
    p->setPen(pen);
    // A shortened line would have no length here, so the start is drawn as a single point.
    if (steps == 1) {
        p->drawPoint(a);
        return true;
    }
    // Ends the line one step early: from (0, 0) to (10, 4) keep is 0.9, and the last pixel drawn
    // is (9, 4). Connected lines therefore do not paint their shared point twice, which would
    // cancel out in XOR modes.
    const double keep = double(steps - 1) / steps;
    p->drawLine(a, QPoint(a.x() + int(std::lround(dx * keep)), a.y() + int(std::lround(dy * keep))));
    return true;
}

bool Dc::Polygon(std::span<const CPoint> points)
{
    std::vector<CPoint> device;
    device.reserve(points.size());
    for (const CPoint& pt : points)
        device.push_back(LPtoDP(pt));
    if (DcRecord* r = Record(DcOp::Polygon))
        r->points = device;
    // Fewer than two points are recorded but not painted.
    if (m_state.rop2 == R2_NOP || device.size() < 2)
        return true;
    PaintScope p(*this, true);
    if (p) {
        QPolygon polygon;
        for (const CPoint& pt : device)
            polygon << PixelPoint(pt);
        p->setPen(StrokePen(m_state.pen, m_sx, m_sy));
        p->setBrush(ToQBrush(m_state.brush));
        // The fill mode matters where the outline crosses itself; anything but WINDING fills by
        // the odd-even rule.
        p->drawPolygon(polygon, m_state.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    }
    return true;
}

bool Dc::Polyline(std::span<const CPoint> points)
{
    std::vector<CPoint> device;
    device.reserve(points.size());
    for (const CPoint& pt : points)
        device.push_back(LPtoDP(pt));
    if (DcRecord* r = Record(DcOp::Polyline))
        r->points = device;
    // An open line has no interior, so unlike a polygon it is skipped as soon as the pen draws
    // nothing.
    if (!PenDraws() || device.size() < 2)
        return true;
    PaintScope p(*this, true);
    if (p) {
        QPolygon polyline;
        for (const CPoint& pt : device)
            polyline << PixelPoint(pt);
        p->setPen(StrokePen(m_state.pen, m_sx, m_sy));
        p->drawPolyline(polyline);
    }
    return true;
}

void Dc::FillSolidRect(const RECT& rect, COLORREF color)
{
    // The background colour stays changed after the call, as with GDI's own function. It is set
    // before Record, which is how the fill colour gets into the record.
    m_state.bkColor = color;
    CRect device = LPtoDP(CRect(rect));
    // Turns negative widths and heights into proper rectangles, which Draw3dRect depends on.
    device.NormalizeRect();
    if (DcRecord* r = Record(DcOp::FillSolidRect))
        r->rect = device;
    PaintScope p(*this, false);
    if (p)
        p->fillRect(PixelRect(device), ToQColor(color));
}

void Dc::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    FillSolidRect(CRect(x, y, x + cx, y + cy), color);
}

void Dc::FillRect(const RECT& rect, const DcBrush& brush)
{
    const CRect device = LPtoDP(CRect(rect));
    if (DcRecord* r = Record(DcOp::FillRect)) {
        r->rect = device;
        // Replaces the selected brush that Record has just copied.
        r->brush = brush;
    }
    PaintScope p(*this, false);
    // The rectangle is not normalised, so one with swapped edges is recorded but paints nothing.
    if (p && !device.IsRectEmpty())
        FillPixels(*p, PixelRect(device), brush);
}

void Dc::FrameRect(const RECT& rect, const DcBrush& brush)
{
    const CRect device = LPtoDP(CRect(rect));
    if (DcRecord* r = Record(DcOp::FrameRect)) {
        r->rect = device;
        r->brush = brush;
    }
    PaintScope p(*this, false);
    if (!p || device.IsRectEmpty())
        return;
    // The border is one logical unit thick but never less than a pixel, so it does not vanish when
    // the scale is below a half.
    const int wx = std::max(1, PixelX(1));
    const int wy = std::max(1, PixelY(1));
    for (const CRect& band : FrameBands(CRect::FromQRect(PixelRect(device)), wx, wy))
        FillPixels(*p, band.ToQRect(), brush);
}

void Dc::Draw3dRect(const RECT& rect, COLORREF topLeft, COLORREF bottomRight)
{
    const CRect r(rect);
    Draw3dRect(r.left, r.top, r.Width(), r.Height(), topLeft, bottomRight);
}

void Dc::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    // The top and left strips stop one unit short, leaving the far corners to the other colour.
    // The negative sizes below reach inwards from the far edges: for a box 10 wide at 0, the right
    // strip is column 9. Since FillSolidRect sets it, the background colour ends up as
    // bottomRight.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

void Dc::DrawFocusRect(const RECT& rect)
{
    const CRect device = LPtoDP(CRect(rect));
    if (DcRecord* r = Record(DcOp::DrawFocusRect))
        r->rect = device;
    PaintScope p(*this, false);
    // The rectangle can only be shown by inverting pixels, so without raster operations it is
    // recorded and not painted.
    if (!p || !m_rasterOps || device.IsRectEmpty())
        return;
    // Every other pixel of the one-pixel frame, inverted.
    const CRect px = CRect::FromQRect(PixelRect(device));
    QPolygon dots;
    auto dot = [&dots](int x, int y) {
        // The parity comes from absolute pixel positions, so the pattern runs on evenly around the
        // corners.
        if (((x + y) & 1) == 0)
            dots << QPoint(x, y);
    };
    for (int x = px.left; x < px.right; ++x) {
        dot(x, px.top);
        // In a frame one pixel high, top and bottom are the same row; adding its dots twice would
        // invert them back. The test for the right column does the same for width.
        if (px.bottom - 1 > px.top)
            dot(x, px.bottom - 1);
    }
    for (int y = px.top + 1; y < px.bottom - 1; ++y) {
        dot(px.left, y);
        if (px.right - 1 > px.left)
            dot(px.right - 1, y);
    }
    // XOR with white inverts a pixel, so drawing the same rectangle again removes it. The mode is
    // set here because this scope was opened without the mix mode.
    p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p->setPen(QPen(Qt::white, 0));
    p->drawPoints(dots);
}

// --- text ---------------------------------------------------------------------------

int Dc::EmHeight(const LOGFONT& font) const
{
    // 12 points at 96 dpi give a height of 16.
    if (font.lfHeight == 0)
        return qRound(kDefaultFontPoints * m_ydpi / kPointsPerInch);
    // Widened before the sign is dropped, as the smallest int has no positive counterpart.
    return ClampExtent(std::llabs(static_cast<long long>(font.lfHeight)));
}

QFont Dc::RealFont(const LOGFONT& lf) const
{
    QFont font;
    // An empty name leaves Qt's default family in place, just as a weight of 0 leaves its default
    // weight.
    if (!lf.lfFaceName.isEmpty())
        font.setFamilies({lf.lfFaceName});
    if (lf.lfWeight > 0)
        font.setWeight(QFont::Weight(std::clamp(lf.lfWeight, 1, 1000)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    const double height = EmHeight(lf) * m_sy;
    font.setPixelSize(PixelSize(height));
    if (lf.lfHeight > 0) {
        // A positive height is the cell height: scale the em so that ascent
        // plus descent come to it.
        const QFontMetricsF metrics(font, m_device);
        const double cell = metrics.ascent() + metrics.descent();
        // If 20 is asked for and a 20-pixel em measures 24 from ascent to descent, the em shrinks
        // to 20 * 20 / 24, rounded to 17. A negative height skips this, being the em itself.
        if (cell > 0)
            font.setPixelSize(PixelSize(font.pixelSize() * height / cell));
    }
    return font;
}

std::shared_ptr<const RealizedFont> Dc::Realize(const LOGFONT& lf, bool withMetrics) const
{
    const FontKey key{lf.lfFaceName, lf.lfHeight, lf.lfWeight, lf.lfItalic != 0, lf.lfUnderline != 0,
                      lf.lfStrikeOut != 0, m_device != nullptr, m_deviceDpiY, m_sx, m_sy};
    FontCache& cache = Fonts();
    std::shared_ptr<const RealizedFont> found = cache.Find(key);
    // An entry made for drawing only cannot serve a caller who needs measurements; such a font is
    // realised again and added with them.
    if (found && (found->metrics || !withMetrics))
        return found;
    auto made = std::make_shared<RealizedFont>();
    made->font = RealFont(lf);
    if (withMetrics) {
        const QFontMetricsF& m = made->metrics.emplace(made->font, m_device);
        TEXTMETRIC& tm = made->tm;
        // Qt measures in pixels; dividing by the scales gives logical units, which layout and
        // callers work in.
        tm.tmAscent = RoundExtent(m.ascent() / m_sy);
        tm.tmDescent = RoundExtent(m.descent() / m_sy);
        // Added up from the rounded parts, so ascent and descent come to exactly the line height.
        tm.tmHeight = ClampExtent(static_cast<long long>(tm.tmAscent) + tm.tmDescent);
        tm.tmInternalLeading = std::max(0, tm.tmHeight - RoundExtent(made->font.pixelSize() / m_sy));
        tm.tmExternalLeading = std::max(0, RoundExtent(m.leading() / m_sy));
        tm.tmAveCharWidth = RoundExtent(m.averageCharWidth() / m_sx);
        tm.tmMaxCharWidth = RoundExtent(m.maxWidth() / m_sx);
    }
    // Registered only once an application exists, and once for each; a font realised earlier
    // leaves the flag clear for the next one.
    if (!g_fontReleaseRegistered && QCoreApplication::instance()) {
        qAddPostRoutine(ReleaseFonts);
        g_fontReleaseRegistered = true;
    }
    cache.Add(key, made);
    return made;
}

Dc::FontContext Dc::MakeFontContext() const
{
    FontContext fc;
    fc.fixed = UsesFixedTextMetrics();
    if (fc.fixed) {
        // The rule supplies all measurements, so a real font is needed only for painting. Without
        // a device none is made, and measuring then does not touch Qt's fonts.
        if (m_device)
            fc.real = Realize(m_state.font, false);
        const int h = EmHeight(m_state.font);
        fc.height = h;
        fc.tm.tmHeight = h;
        // The fixed rule puts the baseline at the bottom of the cell. At height 20 the average
        // width is 10 and the widest character 20.
        fc.tm.tmAscent = h;
        fc.tm.tmAveCharWidth = h / 2;
        fc.tm.tmMaxCharWidth = h;
        return fc;
    }
    fc.real = Realize(m_state.font, true);
    fc.tm = fc.real->tm;
    return fc;
}

DcTextMeasure Dc::Measure(const FontContext& fc) const
{
    // Tab stops every eight average characters, as DT_EXPANDTABS does.
    constexpr int kTabCharacters = 8;
    DcTextMeasure measure;
    measure.lineHeight = fc.tm.tmHeight;
    // An average width of 10 puts the tab stops 80 units apart.
    measure.tabWidth = ClampExtent(static_cast<long long>(kTabCharacters) * fc.tm.tmAveCharWidth);
    if (fc.fixed) {
        const int h = fc.height;
        // The height is captured by value, so this function does not depend on the context that
        // made it.
        measure.width = [h](QStringView s) { return FixedTextWidth(s, h); };
    } else {
        // The context keeps the font alive while the measure is used.
        const QFontMetricsF* metrics = &*fc.real->metrics;
        const double sx = m_sx;
        measure.width = [metrics, sx](QStringView s) { return RoundExtent(metrics->horizontalAdvance(s.toString()) / sx); };
    }
    return measure;
}

CSize Dc::GetTextExtent(const QString& text) const
{
    const FontContext fc = MakeFontContext();
    // The text is measured as one line: its width may vary, but the height is that of the font
    // even for empty text.
    return CSize(Measure(fc).width(text), fc.tm.tmHeight);
}

TEXTMETRIC Dc::GetTextMetrics() const
{
    return MakeFontContext().tm;
}

// Draws one line whose cell's top-left lies (dx, dy) logical units from the
// reference point (device units); an escapement turns it about that point.
void Dc::PaintTextLine(QPainter& painter, const FontContext& fc, const CPoint& reference, int dx, int dy,
                       const QString& text, bool expandTabs)
{
    const DcTextMeasure measure = Measure(fc);
    painter.save();
    // The reference point becomes the origin, so that the rotation below turns the text about it
    // and not about the corner of the page.
    painter.translate(reference.x * m_sx, reference.y * m_sy);
    // The escapement is in tenths of a degree counter-clockwise, while Qt turns clockwise: 900
    // becomes -90, and the text runs upwards.
    if (m_state.font.lfEscapement != 0)
        painter.rotate(-m_state.font.lfEscapement / 10.0);
    if (m_state.bkMode == OPAQUE) {
        // Measured with the same tab handling as the runs below, so the background reaches exactly
        // as far as the text.
        const int width = DcLineWidth(text, expandTabs, measure);
        painter.fillRect(QRectF(dx * m_sx, dy * m_sy, width * m_sx, fc.tm.tmHeight * m_sy), ToQColor(m_state.bkColor));
    }
    // The cell has been filled above if needed; the painter's own opaque mode would paint behind
    // the glyphs a second time.
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // A font is present here even under the fixed rule: painting needs a device, and with a device
    // MakeFontContext realises one.
    painter.setFont(fc.real->font);
    painter.setPen(ToQColor(m_state.textColor));
    // Qt places text by its baseline, whereas dy refers to the top of the cell.
    const double baseline = (dy + fc.tm.tmAscent) * m_sy;
    ForEachTabRun(text, expandTabs, measure, [&](int x, QStringView run) {
        painter.drawText(QPointF((dx + x) * m_sx, baseline), run.toString());
    });
    painter.restore();
}

bool Dc::TextOut(int x, int y, const QString& text)
{
    const FontContext fc = MakeFontContext();
    const int width = Measure(fc).width(text);
    const unsigned align = m_state.textAlign;
    int dx = 0;
    // TA_CENTER contains the bit of TA_RIGHT, so all its bits are compared first; otherwise
    // centred text would be taken for right-aligned. With a width of 30, centring gives dx = -15.
    if ((align & TA_CENTER) == TA_CENTER)
        dx = -width / 2;
    else if (align & TA_RIGHT)
        dx = -width;
    int dy = 0;
    // The same holds for TA_BASELINE, which contains the bit of TA_BOTTOM.
    if ((align & TA_BASELINE) == TA_BASELINE)
        dy = -fc.tm.tmAscent;
    else if (align & TA_BOTTOM)
        dy = -fc.tm.tmHeight;

    const CPoint reference = LPtoDP(CPoint(x, y));
    // Describes the text before any escapement; a rotated line is recorded with its upright box.
    const CRect box(reference.x + dx, reference.y + dy, reference.x + dx + width, reference.y + dy + fc.tm.tmHeight);
    if (DcRecord* r = Record(DcOp::TextOut)) {
        r->points = {reference};
        r->rect = box;
        r->text = text;
        r->lines = {DcTextLine{text, box}};
        r->flags = align;
    }
    PaintScope p(*this, false);
    if (p)
        PaintTextLine(*p, fc, reference, dx, dy, text, false);
    return true;
}

int Dc::DrawText(const QString& text, RECT& rect, unsigned format)
{
    return DoDrawText(text, rect, format);
}

int Dc::DrawText(const QString& text, const RECT& rect, unsigned format)
{
    // A constant rectangle cannot take results, so DT_CALCRECT works on this copy and the caller
    // gets only the height.
    RECT copy = rect;
    return DoDrawText(text, copy, format);
}

int Dc::DoDrawText(const QString& text, RECT& rect, unsigned format)
{
    const FontContext fc = MakeFontContext();
    const CRect logical(rect);
    // Lines are laid out in logical units and shifted to device units afterwards, so the origins
    // do not influence how the text breaks.
    const DcTextLayout layout = LayoutDrawText(text, logical, format, Measure(fc));
    // Measuring only: right and bottom are updated, left and top stay, and nothing is recorded or
    // painted.
    if (format & DT_CALCRECT) {
        rect.right = layout.bounds.right;
        rect.bottom = layout.bounds.bottom;
        return layout.height;
    }

    const CRect device = LPtoDP(logical);
    std::vector<DcTextLine> lines;
    for (const DcTextLine& line : layout.lines)
        lines.push_back(DcTextLine{line.text, LPtoDP(line.box)});
    if (DcRecord* r = Record(DcOp::DrawText)) {
        r->rect = device;
        r->text = text;
        r->lines = lines;
        r->flags = format;
    }
    PaintScope p(*this, false);
    if (p) {
        // Narrows the clip already in force instead of replacing it. The scope restores the
        // painter, so this clip ends with the call.
        if (!(format & DT_NOCLIP))
            p->setClipRect(PixelRect(device), p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        // Each line is its own reference point, so an escapement turns every line about its own
        // top-left corner.
        for (const DcTextLine& line : lines)
            PaintTextLine(*p, fc, line.box.TopLeft(), 0, 0, line.text, (format & DT_EXPANDTABS) != 0);
    }
    return layout.height;
}

// --- pictures -------------------------------------------------------------------------

void Dc::DrawImage(const RECT& dest, const QImage& image)
{
    const CRect device = LPtoDP(CRect(dest));
    // The record keeps the place and not the picture, and it is made even for a null image.
    if (DcRecord* r = Record(DcOp::DrawImage))
        r->rect = device;
    PaintScope p(*this, false);
    if (p && !image.isNull()) {
        p->setRenderHint(QPainter::SmoothPixmapTransform, true);
        p->drawImage(QRectF(PixelRect(device)), image);
    }
}

bool Dc::BitBlt(int x, int y, int width, int height, const Dc& source, int xSource, int ySource, std::uint32_t rop)
{
    // Only a plain copy from a context on a QImage is supported; anything else returns false
    // before it is recorded.
    if (rop != SRCCOPY || !source.m_image)
        return false;
    const CRect device = LPtoDP(CRect(x, y, x + width, y + height));
    // The source position goes through the origins of the source context, not through those of
    // this one.
    const CPoint from = source.LPtoDP(CPoint(xSource, ySource));
    if (DcRecord* r = Record(DcOp::BitBlt)) {
        r->rect = device;
        r->points = {from};
        r->flags = rop;
    }
    PaintScope p(*this, false);
    if (p) {
        // Converted with the source's own scale. The two pixel sizes may differ, and the copy is
        // then stretched to fit the destination.
        const QRect sourcePixels = source.PixelRect(CRect(from.x, from.y, from.x + width, from.y + height));
        // A copy, so that copying within one image reads what was there before.
        p->drawImage(PixelRect(device), source.m_image->copy(sourcePixels));
    }
    return true;
}
