#pragma once
// A drawing context with the semantics of a Windows GDI device context, drawn
// through a QPainter on any paint device (image, widget, printer, PDF writer).
//
// Coordinates are logical units with the MM_TEXT mapping: one logical unit is
// one dot of the context's logical resolution, y grows downwards, and
//   device = logical - window origin + viewport origin.
// The logical resolution may differ from the paint device's own, separately
// for x and y (a dot-matrix printer prints 360 x 180 dots per inch): device x
// maps to paint-device pixels by deviceDpiX / xdpi and y by deviceDpiY / ydpi.
// Text is never squashed: its font height is in logical y units and glyphs
// keep their proportions; text widths are reported in logical x units.
//
// A context can record every drawing call (in device units, with the state it
// was drawn with) and a context without a paint device only records; tests
// assert on what was drawn where. It can also measure text by a fixed rule
// instead of a real font, so that measured layouts are exact on any machine:
// an ASCII character is |height| / 2 wide, any other character |height|, and a
// line is |height| tall with the whole height above the baseline (ascent =
// height, descent 0, no leading); a font height of 0 stands for the default
// height, as it does with real fonts.
//
// Font heights and text measurements are held to kMaxTextExtent logical units
// either way, so that a position plus a few of them never passes the int range
// whatever height a font asks for.

#include "platform/DcRecord.h"
#include "platform/DcTextLayout.h"

#include <QImage>
#include <QRegion>
#include <QTransform>

#include <memory>
#include <optional>
#include <span>
#include <vector>

class QPaintDevice;
class QPainter;
class QFont;
struct RealizedFont;

class Dc {
public:
    // Draws on device; the logical resolution is the device's own.
    explicit Dc(QPaintDevice* device);
    // Draws on device with a logical resolution of xdpi x ydpi.
    Dc(QPaintDevice* device, int xdpi, int ydpi);
    // Draws through a painter that is already active (a widget's paint event, a
    // multi-page print); the painter's transform and clip at construction
    // stay underneath. xdpi/ydpi of 0 take the painter's device resolution.
    Dc(QPainter& painter, int xdpi = 0, int ydpi = 0);
    // Records only: a page of paperSize logical units whose printable area is
    // printable (an empty rectangle: the whole paper).
    Dc(int xdpi, int ydpi, CSize paperSize, CRect printable = {}, bool printing = true);
    ~Dc();
    Dc(const Dc&) = delete;
    Dc& operator=(const Dc&) = delete;

    static constexpr int kMaxTextExtent = 1 << 28;

    // The shared context for measuring on the screen: a 96-dpi image.
    static Dc& ScreenDc();
    // Makes ScreenDc() measure by the fixed rule (tests).
    static void SetFixedScreenMetrics(bool fixed);

    // --- device -----------------------------------------------------------
    int GetDeviceCaps(int index) const;
    bool IsPrinting() const { return m_printing; }
    // The image drawn on, when the device is an image.
    QImage* Image() const { return m_image; }

    // --- recording and measuring rule ---------------------------------------
    void SetRecording(bool on) { m_recording = on; }
    bool IsRecording() const { return m_recording; }
    const std::vector<DcRecord>& Records() const { return m_records; }
    void ClearRecords() { m_records.clear(); }
    void SetFixedTextMetrics(bool fixed) { m_fixedMetrics = fixed; }
    bool UsesFixedTextMetrics() const;

    // --- coordinates --------------------------------------------------------
    CPoint SetWindowOrg(int x, int y);
    CPoint SetViewportOrg(int x, int y);
    CPoint GetWindowOrg() const { return m_state.windowOrg; }
    CPoint GetViewportOrg() const { return m_state.viewportOrg; }
    CPoint LPtoDP(const CPoint& logical) const;
    CRect LPtoDP(const CRect& logical) const;

    // --- objects and modes (each setter returns the previous value) -------
    DcPen SelectPen(const DcPen& pen);
    DcBrush SelectBrush(const DcBrush& brush);
    LOGFONT SelectFont(const LOGFONT& font);
    const DcPen& GetCurrentPen() const { return m_state.pen; }
    const DcBrush& GetCurrentBrush() const { return m_state.brush; }
    const LOGFONT& GetCurrentFont() const { return m_state.font; }
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_state.textColor; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_state.bkColor; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_state.bkMode; }
    // Applied through composition modes where the device is a raster the
    // painter can combine with (images, widgets); printers draw every mode as
    // a copy, except R2_NOP, which draws nothing anywhere.
    int SetROP2(int mode);
    int GetROP2() const { return m_state.rop2; }
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const { return m_state.polyFillMode; }
    unsigned SetTextAlign(unsigned align);
    unsigned GetTextAlign() const { return m_state.textAlign; }

    int SaveDC();
    // level > 0: that saved level; level < 0: relative to the latest (-1).
    bool RestoreDC(int level);

    // Clipping. IntersectClipRect takes logical coordinates; SelectClipRect,
    // like selecting a clip region, takes device units, and null removes it.
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(const RECT& rect) { return IntersectClipRect(rect.left, rect.top, rect.right, rect.bottom); }
    int SelectClipRect(const RECT* deviceRect);

    // --- shapes (right and bottom edges exclusive) ------------------------
    bool Rectangle(int left, int top, int right, int bottom);
    bool Rectangle(const RECT& r) { return Rectangle(r.left, r.top, r.right, r.bottom); }
    bool Ellipse(int left, int top, int right, int bottom);
    bool Ellipse(const RECT& r) { return Ellipse(r.left, r.top, r.right, r.bottom); }
    bool RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
    CPoint MoveTo(int x, int y);
    CPoint GetCurrentPosition() const { return m_state.currentPos; }
    // Draws to (x, y) without its last pixel and makes it the current position.
    bool LineTo(int x, int y);
    bool Polygon(std::span<const CPoint> points);
    bool Polyline(std::span<const CPoint> points);

    // Fills with a colour regardless of the mix mode, leaving it the
    // background colour (the class library does it with an opaque text call).
    void FillSolidRect(const RECT& rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void FillRect(const RECT& rect, const DcBrush& brush);
    // A border one logical unit wide in the brush.
    void FrameRect(const RECT& rect, const DcBrush& brush);
    // Four FillSolidRect calls: top and left edges, then right and bottom.
    void Draw3dRect(const RECT& rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    // An inverted dotted frame one pixel wide; drawing it again removes it.
    // Printers do not draw it.
    void DrawFocusRect(const RECT& rect);

    // --- text --------------------------------------------------------------
    CSize GetTextExtent(const QString& text) const;
    TEXTMETRIC GetTextMetrics() const;
    bool TextOut(int x, int y, const QString& text);
    // Returns the text height (from the rectangle's top to the text's bottom
    // with DT_VCENTER/DT_BOTTOM). DT_CALCRECT only measures: it sets the
    // rectangle's right and bottom to bound the text and draws nothing.
    int DrawText(const QString& text, RECT& rect, unsigned format);
    int DrawText(const QString& text, const RECT& rect, unsigned format);

    // --- pictures ------------------------------------------------------------
    // Stretches image over dest.
    void DrawImage(const RECT& dest, const QImage& image);
    // Copies from another image-backed context; only SRCCOPY is supported.
    bool BitBlt(int x, int y, int width, int height, const Dc& source, int xSource, int ySource,
                std::uint32_t rop = SRCCOPY);

private:
    struct State {
        DcPen pen;
        DcBrush brush;
        LOGFONT font;
        COLORREF textColor = RGB(0, 0, 0);
        COLORREF bkColor = RGB(255, 255, 255);
        int bkMode = OPAQUE;
        int rop2 = R2_COPYPEN;
        int polyFillMode = ALTERNATE;
        unsigned textAlign = TA_LEFT | TA_TOP;
        CPoint windowOrg;
        CPoint viewportOrg;
        CPoint currentPos;   // logical
        std::optional<CRect> clip;   // device units
    };
    struct FontContext;
    class PaintScope;

    void InitDevice(QPaintDevice* device, int xdpi, int ydpi);
    QPainter* ActivePainter();
    bool PenDraws() const;
    DcRecord* Record(DcOp kind);
    FontContext MakeFontContext() const;
    QFont RealFont(const LOGFONT& font) const;
    // The font realised for this context's device, from the shared cache;
    // withMetrics also measures it.
    std::shared_ptr<const RealizedFont> Realize(const LOGFONT& font, bool withMetrics) const;
    int EmHeight(const LOGFONT& font) const;
    DcTextMeasure Measure(const FontContext& fc) const;
    int DoDrawText(const QString& text, RECT& rect, unsigned format);
    void PaintTextLine(QPainter& painter, const FontContext& fc, const CPoint& reference, int dx, int dy,
                       const QString& text, bool expandTabs);

    // Device units to paint-device pixels.
    int PixelX(int x) const;
    int PixelY(int y) const;
    QRect PixelRect(const CRect& device) const;
    QPoint PixelPoint(const CPoint& device) const;

    void PaintRectangle(const CRect& device);
    void FillPixels(QPainter& painter, const QRect& pixels, const DcBrush& brush);

    QPaintDevice* m_device = nullptr;
    QImage* m_image = nullptr;
    std::unique_ptr<QPainter> m_ownPainter;
    QPainter* m_painter = nullptr;   // borrowed or m_ownPainter, once active
    bool m_paintFailed = false;
    QTransform m_baseTransform;
    std::optional<QRegion> m_baseClip;
    bool m_rasterOps = false;

    int m_xdpi = 96;
    int m_ydpi = 96;
    int m_deviceDpiX = 96;
    int m_deviceDpiY = 96;
    double m_sx = 1.0;
    double m_sy = 1.0;
    bool m_printing = false;
    CSize m_paper;       // logical; empty for displays
    CRect m_printable;   // logical, relative to the paper's corner

    bool m_recording = false;
    bool m_fixedMetrics = false;
    std::vector<DcRecord> m_records;

    State m_state;
    std::vector<State> m_saved;
};
