/*
 * Handles a row of columns, one for each place from the highest down to the lowest, each with a
 * label and a digit box. The boxes belong to a CSerialEditWnd child, which holds the value and
 * gets mode, places, edit width and font from RepositionChild. SetValue works out the formula in
 * m_strDataLink and passes the result to SetText; Print later reads the characters back from the
 * boxes. Draw and DrawPreview show the labels only. Drawing and the child use ShownHighest and
 * ShownLowest, while the raw fields are what is edited and saved.
 */
#include "model/CDesignSerialEdit.h"

#include "core/DrawHelpers.h"
#include "core/ExpressionNames.h"
#include "core/Scaling.h"
#include "model/CDesignEdit.h"
#include "model/CDigitBoxEdit.h"
#include "model/CExpression.h"
#include "model/CFormDoc.h"
#include "model/CSerialEditWnd.h"
#include "model/CTextStatic.h"
#include "model/FieldText.h"
#include "model/IInputPartDialogs.h"
#include "model/PartFrames.h"
#include "model/SymbolGlyphs.h"
#include "platform/Text.h"


#include <algorithm>
#include <cmath>

const CRuntimeClass CDesignSerialEdit::classCDesignSerialEdit{
    kDesignKinds[kKindSerialEdit].className, kDesignSchema, [] { return std::make_unique<CDesignSerialEdit>(); }};

namespace {

constexpr int kDefaultFontHeight = 40;   // 0.1 mm
// The edit width of a part drawn by the user: a tenth of its width.
constexpr double kEditWidthPerWidth = 0.1;
// A text column may hold "&": printed as itself, not as a mnemonic mark.
constexpr unsigned kColumnFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
// The widest capital numeral sizes the columns of an amount.
const QString kAmountSample = QStringLiteral("捌");
const QString kLineSample = QStringLiteral("年");
constexpr int kAmountDecimals = 2;
// The list "单元个数：" starts at two columns.
constexpr int kFewestTextColumns = 2;

// A centimetre value of the sheet in template units: x 100, "%.0f", read back.
int FromCentimetres(double cm) { return TextToInt(QString::asprintf("%.0f", cm * 100.0)); }

// The value a part gives a formula: an edit part's raw input, else its text.
QString FormulaText(const CDesignObject& part)
{
    if (const auto* edit = dynamic_cast<const CDesignEdit*>(&part))
        return edit->RawText();
    return part.GetText();
}

} // namespace

CDesignSerialEdit::CDesignSerialEdit() { Init(); }

CDesignSerialEdit::CDesignSerialEdit(const CRect& screenRect) : CDesignObject(screenRect)
{
    Init();
    // A part 1200 units wide gets an edit width of 120. Init has already placed the window with
    // the earlier edit width, so RepositionChild has to run again.
    m_nEditWidth = int((m_rcTemplate.right - m_rcTemplate.left) * kEditWidthPerWidth);
    RepositionChild();
}

// Copies the fields but makes a new window, since a part owns its window. Init is not called, as
// it would reset the copied font.
CDesignSerialEdit::CDesignSerialEdit(const CDesignSerialEdit& other)
    : CDesignObject(other)
    , m_nMode(other.m_nMode)
    , m_nHighest(other.m_nHighest)
    , m_nLowest(other.m_nLowest)
    , m_nEditWidth(other.m_nEditWidth)
    , m_lf(other.m_lf)
    , m_bAutoShrink(other.m_bAutoShrink)
    , m_bRecording(other.m_bRecording)
{
    CreateWindow();
    RepositionChild();
    // Runs after RepositionChild, so the new window already knows its mode and places when the
    // text arrives.
    if (const CSerialEditWnd* source = other.Window())
        SetText(source->GetText());
}

void CDesignSerialEdit::Init()
{
    InitKind(kKindSerialEdit);
    m_lf = DefaultFont(kDefaultFontHeight);
    CreateWindow();
    RepositionChild();
}

void CDesignSerialEdit::CreateWindow()
{
    QWidget* parent = ViewWindow();
    // Without a view the part has no window: SetText then does nothing and Print returns 0.
    if (!parent)
        return;
    auto* window = new CSerialEditWnd(parent, kWindowId);  // owned through m_pWnd
    window->hide();
    window->setGeometry(QRect());
    m_pWnd.reset(window);
}

// Places read from a file may be out of range; the limits are applied on use, and m_nHighest
// itself is left as it is.
int CDesignSerialEdit::ShownHighest() const { return std::clamp<int>(m_nHighest, 0, kSerialHighestPlace); }

// The upper limit is the shown highest place, so at least one column remains: highest 3 with
// lowest 5 gives 3 for both. ShownHighest is never below 0, as std::clamp needs its limits in
// order.
int CDesignSerialEdit::ShownLowest() const { return std::clamp<int>(m_nLowest, 0, ShownHighest()); }

CSerialEditWnd* CDesignSerialEdit::Window() const { return qobject_cast<CSerialEditWnd*>(m_pWnd.get()); }

std::unique_ptr<CDesignObject> CDesignSerialEdit::Clone() const { return std::make_unique<CDesignSerialEdit>(*this); }

void CDesignSerialEdit::SetText(const QString& text)
{
    if (CSerialEditWnd* window = Window()) {
        window->SetText(text);
        // Follows SetText so that the digit boxes show the new text.
        window->UpdateBoxes();
    }
}

QString CDesignSerialEdit::GetText() const
{
    if (const CSerialEditWnd* window = Window())
        return window->GetText();
    // With no window the answer is the text that the current mode gives for an empty value.
    return SerialTextFromValue(m_nMode, QString());
}

bool CDesignSerialEdit::SetFont(const LOGFONT& font)
{
    m_lf = font;
    return true;
}

bool CDesignSerialEdit::GetFont(LOGFONT* font) const
{
    if (font)
        *font = m_lf;
    return true;
}

// The smallest size in unzoomed view units. Three columns with a numeral 15 wide and an edit width
// of 20 need 3 x 15 + 3 x 20 = 105. Only an amount measures a numeral for its labels.
CSize CDesignSerialEdit::GetMinSize() const
{
    const CSize s = GetTextSize(m_lf, m_nMode == kSerialAmount ? kAmountSample : QString());
    const int n = ColumnCount();
    const double width = double(n) * s.cx + double(m_nEditWidth) * n * kScreenUnitsPerTemplateUnit;
    return CSize(int(width), s.cy);
}

// Expects the caller to have selected the font. Draw asks for button faces, DrawPreview for the
// bare labels.
void CDesignSerialEdit::DrawLabels(Dc& dc, const CRect& r, int editWidth, bool buttonFaces)
{
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const int highest = ShownHighest(), lowest = ShownLowest();
    for (int place = highest; place >= lowest; --place) {
        // Columns count from the left and places from the right: with places 4 to 0, place 4 is
        // column 0 and place 0 is column 4.
        const CRect column = SerialColumn(r, highest, lowest, highest - place);
        const CRect label = SerialLabelArea(column, editWidth);
        // The face goes down before the text, which it would otherwise cover.
        if (buttonFaces) {
            const COLORREF edge = PartFrames::ScrollBarColour();
            dc.Draw3dRect(label, edge, edge);
            PartFrames::PushButtonFace(dc, label);
        }
        dc.DrawText(SerialPlaceLabel(place, m_nMode), label, kColumnFormat);
    }
    dc.SetBkMode(oldMode);
}

void CDesignSerialEdit::Draw(Dc& dc)
{
    if (LeavesDrawingToChild())
        return;
    CRect r;
    int editWidth = 0;
    LOGFONT font = m_lf;
    if (dc.IsPrinting()) {
        // One factor, from the horizontal resolution, serves rectangle, edit width and font, so
        // they keep their proportions to each other.
        const double f = dc.GetDeviceCaps(LOGPIXELSX) * kInchesPerTemplateUnit;
        r = ScaleRect(m_rcTemplate.left, m_rcTemplate.top, m_rcTemplate.right, m_rcTemplate.bottom, f);
        editWidth = int(m_nEditWidth * f);
        font.lfHeight = int(m_lf.lfHeight * f);
    } else {
        const double zoom = Zoom();
        r = ScaleRect(m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom, zoom);
        editWidth = int(m_nEditWidth * kScreenUnitsPerTemplateUnit * zoom);
        font.lfHeight = int(m_lf.lfHeight * zoom * kScreenUnitsPerTemplateUnit);
    }
    const LOGFONT oldFont = dc.SelectFont(font);
    dc.SetROP2(R2_COPYPEN);
    PartFrames::EditFrame(dc, r);
    FinishDesignDraw(dc, m_bSelected && !dc.IsPrinting());
    DrawLabels(dc, r, editWidth, true);
    dc.SelectFont(oldFont);
    // Brings the hidden child up to date with the fields, so it is in the right place when it is
    // next shown.
    RepositionChild();
    ShowChild(false);
}

int CDesignSerialEdit::Print(Dc& dc)
{
    // A part for the screen only puts nothing on the form.
    if (!m_bPrint)
        return 0;
    // The characters come from the boxes of the window, so a part without one has nothing to print
    // and reports 0.
    const CSerialEditWnd* window = Window();
    if (!window)
        return 0;
    CRect r;
    int editWidth = 0;
    LOGFONT font = m_lf;
    const COLORREF oldColour = dc.GetTextColor();
    if (dc.IsPrinting()) {
        const int dpiX = dc.GetDeviceCaps(LOGPIXELSX);
        const int dpiY = dc.GetDeviceCaps(LOGPIXELSY);
        r = ToPrinter(dc, m_rcTemplate);
        font.lfHeight = ToDevice(m_lf.lfHeight, dpiY);
        font.lfWidth = ToDevice(m_lf.lfWidth, dpiX);
        editWidth = ToDevice(m_nEditWidth, dpiX);
    } else {
        r = m_rcScreen;
        font.lfHeight = int(m_lf.lfHeight * kScreenUnitsPerTemplateUnit);
        font.lfWidth = int(m_lf.lfWidth * kScreenUnitsPerTemplateUnit);
        editWidth = int(m_nEditWidth * kScreenUnitsPerTemplateUnit);
        dc.SetTextColor(kPreviewTextColour);
    }
    const int highest = ShownHighest(), lowest = ShownLowest();
    for (int place = highest; place >= lowest; --place) {
        const CDigitBoxEdit* box = window->Box(place);
        // A missing box leaves its column blank. The others do not move up, because a column's
        // position follows from its place and not from the number drawn so far.
        if (!box)
            continue;
        const QString text = box->Overlay()->GetWindowText();
        const CRect column = SerialColumn(r, highest, lowest, highest - place);
        // A fresh copy for each column, so the symbol face chosen for the guard glyph does not
        // carry over to the digits after it.
        LOGFONT columnFont = font;
        if (text == kGuardGlyph)
            columnFont.lfFaceName = kWingdings2Face;
        DrawGlyphText(dc, columnFont, text, SerialCharacterArea(column, editWidth), kColumnFormat);
    }
    dc.SetTextColor(oldColour);
    return 1;
}

// Works at the size of m_rcScreen without zoom and draws no values; those come from the branch of
// Print that is not on a printer.
void CDesignSerialEdit::DrawPreview(Dc& dc)
{
    LOGFONT font = m_lf;
    font.lfHeight = int(m_lf.lfHeight * kScreenUnitsPerTemplateUnit);
    const LOGFONT oldFont = dc.SelectFont(font);
    DrawLabels(dc, m_rcScreen, int(m_nEditWidth * kScreenUnitsPerTemplateUnit), false);
    dc.SelectFont(oldFont);
}

void CDesignSerialEdit::RepositionChild()
{
    CSerialEditWnd* window = Window();
    if (!window)
        return;
    window->m_nMode = m_nMode;
    // The window gets the limited places, so its boxes match the columns that Draw and Print lay
    // out.
    window->m_nHighest = ShownHighest();
    window->m_nLowest = ShownLowest();
    // Passed on in template units, unlike the font and the rectangle, which are already scaled by
    // the zoom.
    window->m_dEditWidth = m_nEditWidth;
    const double zoom = Zoom();
    CRect r = ScaleRect(m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom, zoom);
    const CPoint scroll = ScrollPosition();
    // Turns view positions into positions in the visible area, where the child window is placed.
    r.OffsetRect(-scroll.x, -scroll.y);
    window->setGeometry(r.ToQRect());
    LOGFONT font = m_lf;
    font.lfHeight = int(m_lf.lfHeight * zoom * kScreenUnitsPerTemplateUnit);
    window->SetFont(font);
    // A hidden window has its size events held back until it shows.
    window->Layout();
    window->update();
}

// Recomputes the columns from the formula; a part without one keeps its text. With the formula
// 3*Edit0 and an Edit0 of 1.5 the text becomes "4.50".
void CDesignSerialEdit::SetValue(CDesignObject* changed, const QString& text, int)
{
    if (m_strDataLink.isEmpty())
        return;
    // Names are replaced in a copy, so m_strDataLink still holds them for the next change.
    QString formula = m_strDataLink;
    // Values go in as operands: a negative one bracketed, so that 3*Edit0
    // multiplies the whole number and not only its zero.
    if (changed && !changed->m_strName.isEmpty() && ExpressionUsesName(formula, changed->m_strName))
        ReplaceNameInExpression(formula, changed->m_strName, FormulaOperand(text));
    // The changed part went first with the text passed in, so its name is already gone from the
    // formula and this loop does not bring in the value stored in the document. Unnamed parts
    // cannot be referred to and are skipped.
    if (const CFormDoc* doc = ActiveTemplate()) {
        for (int i = 0; i < doc->GetCount(); ++i) {
            const CDesignObject* part = doc->GetObjectAt(i);
            if (!part->m_strName.isEmpty() && ExpressionUsesName(formula, part->m_strName))
                ReplaceNameInExpression(formula, part->m_strName, FormulaOperand(FormulaText(*part)));
        }
    }
    // A formula that cannot be evaluated leaves the columns empty, as a zero does.
    QString result;
    if (const std::optional<double> value = EvaluateExpression(formula)) {
        result = FormatFixed(*value, kAmountDecimals);
        // The test is on the rounded text, so 0.004 counts as zero too and leaves the columns
        // empty.
        if (result == QStringLiteral("0.00"))
            result.clear();
    }
    SetText(result);
}

// The smallest size depends on font, mode and number of columns, so it is put into the limits just
// for the base class's handling of the drag and the old limits are restored afterwards.
void CDesignSerialEdit::OnMouseMove(Dc& dc, int x, int y)
{
    const CSize minimum = GetMinSize();
    const int oldWidth = m_nMinWidth, oldHeight = m_nMinHeight;
    m_nMinWidth = minimum.cx;
    m_nMinHeight = minimum.cy;
    CDesignObject::OnMouseMove(dc, x, y);
    m_nMinWidth = oldWidth;
    m_nMinHeight = oldHeight;
}

void CDesignSerialEdit::OnLButtonUp(Dc& dc, int x, int y)
{
    const int oldWidth = m_nMinWidth, oldHeight = m_nMinHeight;
    m_nMinWidth = GetMinSize().cx;
    // The height limit is measured on one fixed character in every mode, while the width comes
    // from GetMinSize as during the drag.
    m_nMinHeight = GetTextSize(m_lf, kLineSample).cy;
    CDesignObject::OnLButtonUp(dc, x, y);
    m_nMinWidth = oldWidth;
    m_nMinHeight = oldHeight;
}

int CDesignSerialEdit::EditProperties()
{
    IInputPartDialogs* dialogs = GetInputPartDialogs();
    if (!dialogs)
        return 2;
    SerialEditProperties before;
    before.font = m_lf;
    before.dataLink = m_strDataLink;
    before.name = m_strName;
    before.tabNumber = m_nTabOrder;
    before.recording = m_bRecording != 0;
    before.modeIndex = m_nMode;
    before.highestIndex = m_nHighest;
    before.lowestIndex = m_nLowest;
    // The list of counts starts at two columns, so places 4 to 0, five columns, give index 3.
    before.columnCountIndex = m_nHighest - m_nLowest - 1;
    before.autoShrink = m_bAutoShrink != 0;
    before.left = m_rcTemplate.left * kCentimetresPerTemplateUnit;
    before.top = m_rcTemplate.top * kCentimetresPerTemplateUnit;
    before.width = m_rcTemplate.Width() * kCentimetresPerTemplateUnit;
    before.height = m_rcTemplate.Height() * kCentimetresPerTemplateUnit;
    before.editWidth = m_nEditWidth * kCentimetresPerTemplateUnit;
    before.otherNames = OtherPartNames();

    SerialEditProperties v = before;
    if (!dialogs->EditSerialEdit(v))
        return 2;

    // v began as a copy of before, so a difference means the sheet changed it. Otherwise both
    // rectangles stay exactly as they are.
    if (v.left != before.left || v.top != before.top || v.width != before.width || v.height != before.height) {
        m_rcTemplate = CRect(FromCentimetres(v.left), FromCentimetres(v.top), FromCentimetres(v.left + v.width),
                             FromCentimetres(v.top + v.height));
        m_rcScreen = ScaleRect(m_rcTemplate.left, m_rcTemplate.top, m_rcTemplate.right, m_rcTemplate.bottom,
                               kScreenUnitsPerTemplateUnit);
    }
    // Rounded like the rectangle: 0.29 x 100 is slightly under 29 in binary, and a plain cut would
    // give 28.
    if (v.editWidth != before.editWidth)
        m_nEditWidth = FromCentimetres(v.editWidth);

    // The old values are needed after the fields are overwritten, to tell which notices the
    // document has to get.
    const QString oldName = m_strName;
    const std::int32_t oldRecording = m_bRecording;
    const std::int32_t oldLowest = m_nLowest;
    m_strName = v.name;
    m_bAutoShrink = v.autoShrink ? 1 : 0;
    m_bRecording = v.recording ? 1 : 0;
    m_nTabOrder = v.tabNumber;
    m_nMode = v.modeIndex;
    // Text columns have no choice of places, so the count is turned into places ending at 0: index
    // 3 gives 3 + 2 - 1 = 4, that is places 4 to 0. The other modes take both places from the
    // sheet.
    if (m_nMode == kSerialText) {
        m_nLowest = 0;
        m_nHighest = v.columnCountIndex + kFewestTextColumns - 1;
    } else {
        m_nHighest = v.highestIndex;
        m_nLowest = v.lowestIndex;
    }
    m_lf = v.font;
    m_strDataLink = v.dataLink;

    // Sent when all fields have their new values, so the document finds the part in its final
    // state. The part already carries its new name, which is why the old one goes along with the
    // rename.
    if (CFormDoc* doc = ActiveTemplate()) {
        if (m_strName != oldName)
            doc->NotifyObjectRenamed(*this, oldName);
        if (m_bRecording != oldRecording)
            doc->NotifyRecordingChanged(*this);
        if (m_nLowest != oldLowest)
            doc->NotifyDigitsChanged(*this);
    }
    InvalidateView();
    return 1;
}

// Reading must follow the order of writing exactly: flags, formula, places, edit width, mode, then
// the font.
void CDesignSerialEdit::Serialize(CArchive& ar)
{
    SerializeHeader(ar);
    if (ar.IsStoring()) {
        ar << m_bAutoShrink << m_bRecording << m_strDataLink << m_nHighest << m_nLowest << m_nEditWidth << m_nMode
           << m_lf.lfFaceName << std::int32_t(m_lf.lfHeight) << m_lf.lfItalic << std::int32_t(m_lf.lfWeight);
        return;
    }
    std::int32_t height = 0, weight = 0;
    ar >> m_bAutoShrink >> m_bRecording >> m_strDataLink >> m_nHighest >> m_nLowest >> m_nEditWidth >> m_nMode
        >> m_lf.lfFaceName >> height >> m_lf.lfItalic >> weight;
    m_lf.lfFaceName.truncate(LF_FACESIZE - 1);
    m_lf.lfHeight = BoundedFontHeight(height);
    m_lf.lfWeight = weight;
    // The window still has the settings from Init and takes over the loaded ones here.
    RepositionChild();
}
