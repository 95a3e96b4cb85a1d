/*
 * Draws, prints and edits a tick box whose value lives in m_nCurState, with a child button that is
 * given a copy of it. ResetState, SetText and RepositionChild write that copy, so new code that
 * changes the value has to pass it on as well. Draw follows the display mode: the button shows the
 * box during filling, the part paints itself in design, and in other modes the button is hidden.
 * Design shows the initial state, whereas Print uses the current one.
 */
#include "model/CDesignCheckBox.h"

#include "core/PrintLogLines.h"
#include "core/PrinterSettings.h"
#include "core/Scaling.h"
#include "model/CCheckButton.h"
#include "model/CFormDoc.h"
#include "model/IInputPartDialogs.h"
#include "model/InputFieldLook.h"
#include "model/PartFrames.h"
#include "model/SymbolGlyphs.h"
#include "platform/Text.h"

const CRuntimeClass CDesignCheckBox::classCDesignCheckBox{kDesignKinds[kKindCheckBox].className, kDesignSchema,
                                                          [] { return std::make_unique<CDesignCheckBox>(); }};

namespace {

constexpr int kDecipointsPerUnit = 10;
constexpr unsigned kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
const QString kGlyphSeparator = QStringLiteral("|");

int FromCentimetres(double cm) { return TextToInt(QString::asprintf("%.0f", cm * 100.0)); }

} // namespace

CDesignCheckBox::CDesignCheckBox() { Init(); }

CDesignCheckBox::CDesignCheckBox(const CRect& screenRect) : CDesignObject(screenRect) { Init(); }

// A copy keeps the current state, so the clone of a ticked box is ticked; Init starts a new box
// from its initial state instead.
CDesignCheckBox::CDesignCheckBox(const CDesignCheckBox& other)
    : CDesignObject(other)
    , m_bRecording(other.m_bRecording)
    , m_bReadOnly(other.m_bReadOnly)
    , m_nCurState(other.m_nCurState)
    , m_bInitState(other.m_bInitState)
    , m_strGlyphFont(other.m_strGlyphFont)
    , m_strGroup(other.m_strGroup)
    , m_bFrame(other.m_bFrame)
    , m_strReserved(other.m_strReserved)
{
    CreateButton();
    RepositionChild();
    if (CCheckButton* button = Button())
        button->m_nState = m_nCurState;
}

void CDesignCheckBox::Init()
{
    InitKind(kKindCheckBox);
    CreateButton();
    RepositionChild();
    ResetState();
}

// Without a view window no button is made, and Button() returns null; its callers here check for
// that.
void CDesignCheckBox::CreateButton()
{
    QWidget* parent = ViewWindow();
    if (!parent)
        return;
    auto* button = new CCheckButton(parent, kWindowId);  // owned through m_pWnd
    button->setText(m_strName);
    button->hide();
    // The empty rectangle lasts until RepositionChild, which both Init and the copy constructor
    // call next.
    button->setGeometry(QRect());
    m_pWnd.reset(button);
}

CCheckButton* CDesignCheckBox::Button() const { return qobject_cast<CCheckButton*>(m_pWnd.get()); }

std::unique_ptr<CDesignObject> CDesignCheckBox::Clone() const { return std::make_unique<CDesignCheckBox>(*this); }

// "Wingdings 2|P" gives the face "Wingdings 2" and the glyph "P". Only the first bar separates, so
// a bar can itself be the glyph. Without one, face and glyph are left as they were.
bool CDesignCheckBox::SplitGlyphFont(const QString& text, QString& face, QString& glyph)
{
    const int bar = text.indexOf(kGlyphSeparator);
    if (bar < 0)
        return false;
    face = text.left(bar);
    glyph = text.mid(bar + 1);
    return true;
}

void CDesignCheckBox::ResetState()
{
    // Only the value 1 starts ticked; any other stored number gives an empty box.
    m_nCurState = m_bInitState == 1 ? 1 : 0;
    if (CCheckButton* button = Button()) {
        button->m_nState = m_nCurState;
        button->update();
    }
}

void CDesignCheckBox::SetText(const QString& text)
{
    // Numbers are accepted besides the two words: "2" ticks the box and "0" clears it.
    const bool ticked = text == kTicked || (text != kCleared && TextToInt(text) != 0);
    m_nCurState = ticked ? 1 : 0;
    if (CCheckButton* button = Button()) {
        button->m_nState = m_nCurState;
        button->update();
        // The group is handled after the button has its new state, and also when the box is being
        // cleared.
        button->UncheckGroup();
    }
}

QString CDesignCheckBox::GetText() const { return m_nCurState ? kTicked : kCleared; }

// The size is in tenths of a point, and callers pass the box height times ten: a box 20 high asks
// for a 20-point font. Nothing is drawn if the glyph font has no separator.
void CDesignCheckBox::DrawGlyph(Dc& dc, const CRect& box, int decipoints) const
{
    QString face, glyph;
    if (!SplitGlyphFont(m_strGlyphFont, face, glyph))
        return;
    LOGFONT font;
    font.lfHeight = PointFontHeight(decipoints);
    font.lfFaceName = face;
    DrawGlyphText(dc, font, glyph, box, kCentred);
}

void CDesignCheckBox::Draw(Dc& dc)
{
    if (m_nDisplayMode == kDisplayFill) {
        const CCheckButton* button = Button();
        // Showing only a button that is not yet visible avoids a needless call at each repaint.
        if (!button || !button->isVisible())
            ShowChild(true);
        return;
    }
    if (m_nDisplayMode != kDisplayDesign) {
        ShowChild(false);
        return;
    }
    if (dc.IsPrinting()) {
        // Device pixels per template unit: at 600 dpi this is about 2.36, so a box 100 units (1
        // cm) wide becomes some 236 pixels. The horizontal resolution serves both directions.
        const double f = dc.GetDeviceCaps(LOGPIXELSX) * kInchesPerTemplateUnit;
        PartFrames::HollowEditFrame(
            dc, ScaleRect(m_rcTemplate.left, m_rcTemplate.top, m_rcTemplate.right, m_rcTemplate.bottom, f));
        return;
    }
    // Comes before the rectangle is computed, so that the edge, the tick and the button all use
    // the adjusted size.
    GrowScreenToMinimum();
    dc.SetROP2(R2_COPYPEN);
    const CRect r = ScaleRect(m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom, Zoom());
    DrawSunkenEdge(dc, r);
    if (m_bInitState)
        DrawGlyph(dc, r, (r.bottom - r.top) * kDecipointsPerUnit);
    FinishDesignDraw(dc, m_bSelected);
    ShowChild(false);
    RepositionChild();
}

// Returns 1 for an empty box too; 0 means that the part is not to be printed or its glyph font has
// no separator, and then the frame is missing as well.
int CDesignCheckBox::Print(Dc& dc)
{
    QString face, glyph;
    if (!m_bPrint || !SplitGlyphFont(m_strGlyphFont, face, glyph))
        return 0;
    CRect box;
    int h = 0;
    const COLORREF oldColour = dc.GetTextColor();
    if (dc.IsPrinting()) {
        const QString printer = CurrentPrinterName();
        const CPoint offset = PrinterOffsets();
        box = ToPrinter(dc, m_rcTemplate);
        h = box.bottom - box.top;
        for (const QString& line :
             PartPrintLogLines(LoggedPartKind::CheckBox, m_strName, printer, offset, box, m_rcTemplate))
            WritePrintLog(line);
    } else {
        dc.SetTextColor(kPreviewTextColour);
        box = m_rcScreen;
        h = int((m_rcScreen.bottom - m_rcScreen.top) * kScreenUnitsPerTemplateUnit);
    }
    if (m_bFrame)
        dc.Rectangle(box);
    if (m_nCurState)
        DrawGlyph(dc, box, h * kDecipointsPerUnit);
    // The preview changed the text colour, so it is put back for whatever is drawn next on this
    // dc.
    dc.SetTextColor(oldColour);
    return 1;
}

void CDesignCheckBox::DrawPreview(Dc& dc) { DrawPreviewBorder(dc, m_bFrame != 0); }

// Overwrites the button's settings and state with the part's, so a tick made in the button must
// have reached m_nCurState before this runs.
void CDesignCheckBox::RepositionChild()
{
    CCheckButton* button = Button();
    if (!button)
        return;
    CRect r = ScaleRect(m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom, Zoom());
    const CPoint scroll = ScrollPosition();
    r.OffsetRect(-scroll.x, -scroll.y);
    button->setGeometry(r.ToQRect());
    button->m_bReadOnly = m_bReadOnly;
    button->m_strPartName = m_strName;
    button->m_strGlyphFont = m_strGlyphFont;
    button->m_strGroup = m_strGroup;
    // The state is the user's: moving, scrolling or zooming keeps it.
    button->m_nState = m_nCurState;
    button->update();
}

int CDesignCheckBox::EditProperties()
{
    IInputPartDialogs* dialogs = GetInputPartDialogs();
    if (!dialogs)
        return 2;
    CheckBoxProperties before;
    before.otherNames = OtherPartNames();
    before.dataLink = m_strDataLink;
    before.left = m_rcTemplate.left * kCentimetresPerTemplateUnit;
    before.top = m_rcTemplate.top * kCentimetresPerTemplateUnit;
    before.width = m_rcTemplate.Width() * kCentimetresPerTemplateUnit;
    before.height = m_rcTemplate.Height() * kCentimetresPerTemplateUnit;
    before.name = m_strName;
    before.frame = m_bFrame != 0;
    before.readOnly = m_bReadOnly != 0;
    before.recording = m_bRecording != 0;
    before.notPrinted = m_bPrint == 0;
    before.glyphFont = m_strGlyphFont;
    before.tabNumber = m_nTabOrder;
    before.initialState = m_bInitState != 0;
    before.group = m_strGroup;

    CheckBoxProperties v = before;
    if (!dialogs->EditCheckBox(v))
        return 2;

    // The right and bottom edges are converted as sums, not as a rounded width and height: left
    // 1.004 and width 2.004 give edges 100 and 301, although the width alone would round to 200.
    if (v.left != before.left || v.top != before.top || v.width != before.width || v.height != before.height) {
        m_rcTemplate = CRect(FromCentimetres(v.left), FromCentimetres(v.top), FromCentimetres(v.left + v.width),
                             FromCentimetres(v.top + v.height));
        m_rcScreen = ScaleRect(m_rcTemplate.left, m_rcTemplate.top, m_rcTemplate.right, m_rcTemplate.bottom,
                               kScreenUnitsPerTemplateUnit);
    }
    // The old name and recording flag are saved before being overwritten, because
    // NotifySheetChanges needs them for comparison.
    const QString oldName = m_strName;
    const std::int32_t oldRecording = m_bRecording;
    m_strName = v.name;
    m_strGroup = v.group;
    m_bReadOnly = v.readOnly ? 1 : 0;
    m_bPrint = v.notPrinted ? 0 : 1;
    m_bRecording = v.recording ? 1 : 0;
    m_bFrame = v.frame ? 1 : 0;
    m_strGlyphFont = v.glyphFont;
    m_nTabOrder = v.tabNumber == 0 ? 1 : v.tabNumber;
    m_bInitState = v.initialState ? 1 : 0;
    m_strDataLink = v.dataLink;
    NotifySheetChanges(oldName, m_bRecording != oldRecording);
    ResetState();
    RepositionChild();
    InvalidateView();
    return 1;
}

// The glyph font, the group and both states take no part, so boxes that differ only there count as
// equal.
bool CDesignCheckBox::IsEqual(const CDesignObject* other, int flags) const
{
    const auto* o = dynamic_cast<const CDesignCheckBox*>(other);
    if (!o || o->m_nType != m_nType)
        return false;
    if (!(flags & kEqualIgnoreName) && o->m_strName != m_strName)
        return false;
    if (!(flags & kEqualIgnoreRect) && !(o->m_rcScreen == m_rcScreen))
        return false;
    return o->m_bReadOnly == m_bReadOnly && o->m_bRecording == m_bRecording && o->m_strDataLink == m_strDataLink &&
           o->m_bFrame == m_bFrame && o->m_bPrint == m_bPrint && o->m_nTabOrder == m_nTabOrder;
}

void CDesignCheckBox::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The reserved text travels inside the header, so it must be copied to the spare field
        // before the header is written and taken from it after the header is read.
        m_strSpare2 = m_strReserved;
        SerializeHeader(ar);
        ar << m_bInitState << m_bReadOnly << m_bRecording << m_strDataLink << m_bFrame << m_strGlyphFont << m_strGroup;
        return;
    }
    SerializeHeader(ar);
    m_strReserved = m_strSpare2;
    ar >> m_bInitState >> m_bReadOnly >> m_bRecording >> m_strDataLink >> m_bFrame >> m_strGlyphFont >> m_strGroup;
    // The current state is not stored; a loaded box therefore starts from the initial state just
    // read, and the button then receives the remaining settings.
    ResetState();
    RepositionChild();
}
