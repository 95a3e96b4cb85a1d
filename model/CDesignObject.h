#pragma once
// The base of every part of a bill template: its kind, unique name, place on
// the paper (template units, 0.1 mm) and on the screen (view units at zoom 1,
// 0.4 per template unit), print and lock flags, TAB number and optional
// in-place window, with the operations through which the view, the template
// and the print routines treat all parts alike. Mouse tracking (moving and
// resizing by the grab handles) is done here for every kind that keeps it.
//
// Points given to the mouse operations, HitTest and PtInObject are view units
// at zoom 1; the view converts client points before calling.

#include "model/DesignKinds.h"
#include "model/OwnedWidget.h"
#include "platform/Archive.h"
#include "platform/Dc.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class CFormDoc;

// What the mouse is over (HitTest).
enum HitCode : int {
    kHitNothing = -1,
    kHitTopLeft = 0,
    kHitTopRight = 1,
    kHitBottomRight = 2,
    kHitBottomLeft = 3,
    kHitTopMiddle = 4,
    kHitRightMiddle = 5,
    kHitBottomMiddle = 6,
    kHitLeftMiddle = 7,
    kHitBody = 8,
};
inline constexpr int kHandleCount = 8;

// Display modes (SetDisplayMode of the template).
enum DisplayMode : std::int16_t {
    kDisplayDesign = 0,   // the part draws its outline and places its window
    kDisplayFill = 1,     // the in-place window is shown and paints the part
    kDisplayHidden = 2,
};

// IsEqual flags.
enum EqualFlags : int {
    kEqualIgnoreName = 1,
    kEqualIgnoreRect = 2,   // the base comparison then needs only the same kind and name
};

// How a template coordinate read from a file becomes a screen coordinate.
enum class ScreenRounding {
    Up,           // smallest integer not less than value x 0.4
    TowardZero,
    Nearest,
};

// The current printer's name and offsets, read once for a print job: while
// one lives, the parts print with what it read instead of reading the
// printer settings anew for every part. Jobs may nest; the innermost answers.
class PrintJobOffsets {
public:
    PrintJobOffsets();
    ~PrintJobOffsets();
    PrintJobOffsets(const PrintJobOffsets&) = delete;
    PrintJobOffsets& operator=(const PrintJobOffsets&) = delete;

    const QString& PrinterName() const { return m_printer; }
    // Template units, as CDesignObject::PrinterOffsets gives them.
    CPoint Offsets() const { return m_offsets; }

    // The job printing now, or null.
    static const PrintJobOffsets* Current();

private:
    QString m_printer;
    CPoint m_offsets;
    const PrintJobOffsets* m_outer;
};

class CDesignObject : public CObject {
public:
    ~CDesignObject() override;
    CDesignObject& operator=(const CDesignObject&) = delete;

    // A copy with every member, and an in-place window of its own.
    virtual std::unique_ptr<CDesignObject> Clone() const = 0;

    // --- operations every kind may replace ---------------------------------
    virtual void SetText(const QString& text) {}
    virtual QString GetText() const { return QString(); }
    // Outline of the zoomed screen rectangle with the context's pen and brush,
    // then the tracker when selected.
    virtual void Draw(Dc& dc);
    virtual void DrawTracker(Dc& dc);
    // Returns 0 when nothing was printed.
    virtual int Print(Dc& dc) { return 0; }
    virtual void DrawPreview(Dc& dc) {}
    virtual void ShowChild(bool show);
    virtual void RepositionChild() {}
    virtual void OnMouseMove(Dc& dc, int x, int y);
    virtual void OnLButtonDown(Dc& dc, int x, int y);
    virtual void OnLButtonUp(Dc& dc, int x, int y);
    virtual int HitTest(int x, int y) const;
    virtual void SetCursor();
    virtual bool PtInObject(int x, int y) const;
    // 1 when the user confirmed the part's properties, 2 when not.
    virtual int EditProperties() { return 1; }
    virtual bool IsEqual(const CDesignObject* other, int flags) const;
    virtual void SetValue(CDesignObject* changed, const QString& text, int message) {}
    virtual void FillFromList(CDesignObject* dropdown, const QString& text) {}
    virtual bool SetAlign(int code) { return false; }
    virtual bool GetAlign(int* code) const { return false; }
    virtual bool SetFont(const LOGFONT& font) { return false; }
    virtual bool GetFont(LOGFONT* font) const { return false; }

    // How the kind derives its screen rectangle from a stored template rectangle.
    virtual ScreenRounding GetScreenRounding() const { return ScreenRounding::Up; }
    // True when the part takes input in the TAB order of the template.
    virtual bool TakesTabInput() const { return false; }
    // False for kinds whose rectangle holds two end points rather than a box.
    virtual bool KeepsMinimumSize() const { return true; }

    // Moves or resizes the part: the screen rectangle, the template rectangle
    // (x 2.5, rounded) and a repaint of the view.
    void SetScreenRect(const CRect& rect);

    // Takes the first of prefix0, prefix1, ... that no part of the open
    // template bears (exact comparison).
    void MakeUniqueName(const QString& prefix);
    // The names of every other part of the open template, for the name
    // checks of the property sheets (empty without an open template).
    QStringList OtherPartNames() const;
    // A new part of the given kind: its type code and its first free name.
    void InitKind(int kind);
    // After a confirmed property sheet: tells the open template a new name
    // or a changed recording switch, so its record tables follow.
    void NotifySheetChanges(const QString& oldName, bool recordingChanged);

    // A line for the account set's daily print log.
    static void WritePrintLog(const QString& line);

    // The in-place window, or null.
    QWidget* ChildWindow() const { return m_pWnd.get(); }

    // A template coordinate as a screen coordinate.
    static int TemplateToScreen(int value, ScreenRounding rounding);
    // Grab handle `code` (0 to 7) of a rectangle.
    static CRect HandleRect(const CRect& rect, int code);

    // --- members -------------------------------------------------------------
    std::uint16_t m_nType = 0;
    QString m_strName;
    CRect m_rcScreen;     // view units at zoom 1
    CRect m_rcTemplate;   // 0.1 mm, as stored and printed
    std::int32_t m_bPrint = 1;
    std::int32_t m_bLocked = 0;
    QString m_strDataLink;
    std::uint32_t m_dwSpare1 = 0;
    std::uint32_t m_dwSpare2 = 0;
    QString m_strSpare1;
    QString m_strSpare2;
    std::int32_t m_nSpare3 = 0;
    std::int32_t m_nSpare4 = 0;
    std::int32_t m_nTabOrder = 0;   // place in the fill-in order, from 1
    std::int16_t m_nDisplayMode = kDisplayDesign;
    std::int32_t m_nMinWidth = kDefaultMinSize;    // view units
    std::int32_t m_nMinHeight = kDefaultMinSize;
    bool m_bSelected = false;
    bool m_bPrimary = false;
    bool m_bTracking = false;
    CPoint m_ptLast;
    CPoint m_ptPress;
    std::int16_t m_nHitCode = kHitNothing;

    static constexpr int kDefaultMinSize = 6;

    // Font heights read from a template file are held to this magnitude
    // (template units): half a metre, beyond the largest paper a bill is
    // printed on and any size a font dialog offers. A larger stored height is
    // read as this one, keeping its sign.
    static constexpr int kMaxFontHeight = 5000;
    static int BoundedFontHeight(std::int32_t height);
    // Part positions read from a template file are held to this magnitude
    // (template units, 100 m): far beyond any page, and small enough that
    // extents, centres and device positions at any resolution fit an int.
    static constexpr int kMaxCoordinate = 1'000'000;

protected:
    CDesignObject();
    // A part drawn by the user: screen rectangle in view units.
    explicit CDesignObject(const CRect& screenRect);
    // Copies every member but the in-place window.
    CDesignObject(const CDesignObject& other);

    // The header every kind's archive record starts with. firstValue, when
    // given, is stored in place of the first spare value.
    void SerializeHeader(CArchive& ar, std::int32_t* firstValue = nullptr);

    // The zoom, page offset and scroll position of the view (zoom 1, no
    // offsets without one).
    static double Zoom();
    // A view-unit rectangle in client pixels: zoomed, less the page offset and
    // the scroll position.
    static CRect ToClient(const CRect& viewRect);
    static CRect ToClientUnscrolled(const CRect& viewRect);
    static CPoint ScrollPosition();
    static void InvalidateView();
    static void MarkRulers(const CRect& clientRect);
    static CFormDoc* ActiveTemplate();
    static QWidget* ViewWindow();

    // Property dialogs show positions in centimetres.
    static constexpr double kCentimetresPerTemplateUnit = 0.01;
    // A centimetre value of a dialog in template units, to the nearest unit.
    static int CentimetresToTemplate(double cm);
    // The same, cut toward zero as some sheets take their positions; a value
    // typed exactly (2.51) keeps its last unit despite binary fractions.
    static int CentimetresToTemplateCut(double cm);
    // The font of a new part: "宋体" of the given height (0.1 mm), normal weight.
    static LOGFONT DefaultFont(int height);
    // The kinds that print text draw it in this colour in the preview.
    static constexpr COLORREF kPreviewTextColour = RGB(255, 0, 0);

    // Template units to printer dots of the given resolution (cut toward zero).
    static int ToDevice(double templateUnits, int dpi);
    // A template rectangle on a printer: less the current printer's offsets,
    // then in dots (x with LOGPIXELSX, y with LOGPIXELSY).
    static CRect ToPrinter(Dc& dc, const CRect& templateRect);
    // A template rectangle on a printer without offsets (x with LOGPIXELSX, y with LOGPIXELSY).
    static CRect ToPrinterUnshifted(Dc& dc, const CRect& templateRect);
    // The current printer's offsets in template units (millimetres x 10, cut
    // toward zero); within a print job, those the job read.
    static CPoint PrinterOffsets();
    // The current printer's name; within a print job, the one the job read.
    static QString CurrentPrinterName();


    // The colour of the grab handles: white, blue for the primary part, yellow
    // for a locked primary part that is the single selection.
    COLORREF HandleColour() const;

    // The rubber band of point p by the hit code, before any minimum.
    CRect RubberRect(const CPoint& p) const;
    // Keeps a minimum width and height by moving the dragged sides.
    void KeepMinimum(CRect& rect, int minWidth, int minHeight) const;
    // Grows the screen rectangle rightward and downward to the minimum size.
    void GrowScreenToMinimum();
    // The common end of a design drawing: back to the XOR pen, then the
    // handles when wanted.
    void FinishDesignDraw(Dc& dc, bool withTracker);
    // Outside design the in-place window stands for the part: shown in fill
    // mode, hidden otherwise. True then, and the kind draws nothing.
    bool LeavesDrawingToChild();
    // The outline some kinds show in the print preview when their border is on.
    void DrawPreviewBorder(Dc& dc, bool border) const;

    OwnedWidget<QWidget> m_pWnd;
};
