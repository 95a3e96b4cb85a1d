/*
 * Keeps the settings of one bill field and drives the input window that holds its value, both as
 * typed and as shown. A value enters through SetText, which stores the typed text and hands the
 * window a formatted version; SetValue works out a formula over other parts and ends in the same
 * SetText. RepositionChild copies the settings, scaled font and place to the window, so it has to
 * run after a setting changes for the window to follow. Print takes the shown text and draws it on
 * paper or in a preview. Storing packs part of the settings into a spare text of the header, and
 * loading unpacks them before the window is refreshed.
 */
#include "model/CDesignEdit.h"

#include "core/DrawHelpers.h"
#include "core/ExpressionNames.h"
#include "core/NumberText.h"
#include "core/PrintLogLines.h"
#include "core/PrinterSettings.h"
#include "core/Scaling.h"
#include "model/CAmountGridEdit.h"
#include "model/CExpression.h"
#include "model/CFormDoc.h"
#include "model/CTextStatic.h"
#include "model/PartFrames.h"
#include "model/FieldText.h"
#include "model/GridFormula.h"
#include "model/IEditPartSheets.h"
#include "model/SymbolGlyphs.h"
#include "platform/Text.h"

#include <QStringList>

const CRuntimeClass CDesignEdit::classCDesignEdit{kDesignKinds[kKindEdit].className, kDesignSchema,
                                                  [] { return std::make_unique<CDesignEdit>(); }};

namespace {

constexpr int kDefaultFontHeight = 40;   // 0.1 mm
// Goes in front of the words of a negative amount; figures keep their minus sign instead.
const QString kNegativeWord = QStringLiteral("负");
const QString kThousandsSeparator = QStringLiteral(",");
const QString kQuote = QStringLiteral("\"");

// Lines of the packed extra settings.
enum PackedLine : int {
    // A packed setting is known only by its line position, so these values are part of the stored
    // format. A new line belongs just before kPackedLines; one put in between would shift the
    // meaning of lines already stored.
    kLineHAlign,
    kLineMultiLine,
    kLineAutoPercent,
    kLineCapitalStyle,
    kLineDecimals,
    kLineAutoSerial,
    kLineZeroFill,
    kLineSuffix,
    kLinePrefix,
    kLineVAlign,
    kLineDefaultText,
    kPackedLines,
};

// Any value other than 0 is packed as "1".
QString Flag(std::int32_t on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace

CDesignEdit::CDesignEdit() { Init(); }

CDesignEdit::CDesignEdit(const CRect& screenRect) : CDesignObject(screenRect) { Init(); }

CDesignEdit::CDesignEdit(const CDesignEdit& other)
    : CDesignObject(other)
    , m_bRecord(other.m_bRecord)
    , m_lf(other.m_lf)
    , m_bNumeric(other.m_bNumeric)
    , m_bAmountWords(other.m_bAmountWords)
    , m_bReadOnly(other.m_bReadOnly)
    , m_bFitFont(other.m_bFitFont)
    , m_bBorder(other.m_bBorder)
    , m_bAutoPercent(other.m_bAutoPercent)
    , m_bSelfRef(other.m_bSelfRef)
    , m_bAutoSerial(other.m_bAutoSerial)
    , m_bZeroFill(other.m_bZeroFill)
    , m_nHAlign(other.m_nHAlign)
    , m_nVAlign(other.m_nVAlign)
    , m_bMultiLine(other.m_bMultiLine)
    , m_nCapitalStyle(other.m_nCapitalStyle)
    , m_nDecimals(other.m_nDecimals)
    , m_nSuffix(other.m_nSuffix)
    , m_nPrefix(other.m_nPrefix)
    , m_strDefault(other.m_strDefault)
    , m_strPacked(other.m_strPacked)
{
    // The copy gets an input window of its own; sharing the other part's window would give it two
    // owners.
    CreateInputWindow();
    // The copy holds the same value, as typed and as shown.
    if (CAmountGridEdit* from = other.InputWindow()) {
        // Typed and shown text are copied separately, because a field whose formula names itself
        // can show a result that differs from its typed text.
        InputWindow()->setText(from->RawText());
        InputWindow()->TextWindow()->SetWindowText(from->ShownText());
    }
    // Comes after the values are copied, since this call looks at the typed text: a copy of a
    // field with nothing typed gets the default text here.
    RepositionChild();
}

void CDesignEdit::Init()
{
    InitKind(kKindEdit);
    m_nMinWidth = kMinSize;
    m_nMinHeight = kMinSize;
    m_lf = DefaultFont(kDefaultFontHeight);
    // The window must exist before RepositionChild, which returns at once without one.
    CreateInputWindow();
    RepositionChild();
}

void CDesignEdit::CreateInputWindow()
{
    // Without a view the window has no parent and is never shown; it still
    // holds the value.
    auto* window = new CAmountGridEdit(ViewWindow());  // owned through m_pWnd
    window->hide();
    // Hidden from the start; Draw shows it once the bill is being filled.
    m_pWnd.reset(window);
}

// Gives null when there is no window, which is why the readers of the value fall back to an empty
// text.
CAmountGridEdit* CDesignEdit::InputWindow() const { return qobject_cast<CAmountGridEdit*>(m_pWnd.get()); }

std::unique_ptr<CDesignObject> CDesignEdit::Clone() const { return std::make_unique<CDesignEdit>(*this); }

QString CDesignEdit::RawText() const
{
    const CAmountGridEdit* window = InputWindow();
    return window ? window->RawText() : QString();
}

QString CDesignEdit::GetText() const
{
    const CAmountGridEdit* window = InputWindow();
    return window ? window->ShownText() : QString();
}

// ---- settings ----------------------------------------------------------------------

QString CDesignEdit::PackSettings() const
{
    // Sized up front so that each setting can be put at its own index. With the default settings
    // the result is "9\n0\n0\n0\n2\n0\n1\n0\n0\n1\n": the default text is empty, so the packed
    // text ends in a line feed.
    QStringList lines(kPackedLines);
    lines[kLineHAlign] = QString::number(m_nHAlign);
    lines[kLineMultiLine] = Flag(m_bMultiLine);
    lines[kLineAutoPercent] = Flag(m_bAutoPercent);
    lines[kLineCapitalStyle] = QString::number(m_nCapitalStyle);
    lines[kLineDecimals] = QString::number(m_nDecimals);
    lines[kLineAutoSerial] = Flag(m_bAutoSerial);
    lines[kLineZeroFill] = Flag(m_bZeroFill);
    lines[kLineSuffix] = QString::number(m_nSuffix);
    lines[kLinePrefix] = QString::number(m_nPrefix);
    lines[kLineVAlign] = QString::number(m_nVAlign);
    lines[kLineDefaultText] = m_strDefault;
    return lines.join('\n');
}

void CDesignEdit::UnpackSettings(const QString& packed)
{
    // These two settings have a fixed value when their line is missing: zero fill on and no
    // default text. The other settings keep what they had before the call.
    m_bZeroFill = 1;
    m_strDefault.clear();
    QStringList lines;
    if (!packed.isEmpty()) {
        lines = packed.split('\n');
        // A final line feed ends the last line; it starts no empty one.
        if (lines.last().isEmpty())
            lines.removeLast();
    }
    // Only "0" means off; any other text, an empty line included, means on.
    const auto on = [](const QString& line) { return line != QStringLiteral("0") ? 1 : 0; };
    // Fewer lines than eleven are accepted, and lines beyond the eleventh are ignored.
    for (int i = 0; i < int(lines.size()) && i < kPackedLines; ++i) {
        const QString& line = lines[i];
        switch (i) {
        case kLineHAlign: m_nHAlign = TextToInt(line); break;
        case kLineMultiLine: m_bMultiLine = on(line); break;
        case kLineAutoPercent: m_bAutoPercent = on(line); break;
        case kLineCapitalStyle: m_nCapitalStyle = TextToInt(line); break;
        case kLineDecimals: m_nDecimals = TextToInt(line); break;
        case kLineAutoSerial: m_bAutoSerial = on(line); break;
        case kLineZeroFill: m_bZeroFill = on(line); break;
        case kLineSuffix: m_nSuffix = TextToInt(line); break;
        case kLinePrefix: m_nPrefix = TextToInt(line); break;
        case kLineVAlign: m_nVAlign = TextToInt(line); break;
        case kLineDefaultText: m_strDefault = line; break;
        default: break;
        }
    }
}

unsigned CDesignEdit::TextFormat(unsigned unknownHorizontal) const
{
    unsigned format = unknownHorizontal;
    // Codes 9, 10 and 12 are 1, 2 and 4 with the vertical bit 8 added. That bit is ignored here:
    // the vertical flags below come from m_nVAlign alone. A known code replaces unknownHorizontal
    // entirely instead of being added to it.
    switch (m_nHAlign) {
    case 1:
    case 9: format = DT_LEFT; break;
    case 2:
    case 10: format = DT_RIGHT; break;
    case 4:
    case 12: format = DT_CENTER; break;
    default: break;
    }
    // DrawText honours DT_VCENTER and DT_BOTTOM only together with DT_SINGLELINE, so for wrapped
    // text the vertical flags have no effect and Print has to move the text itself.
    format |= m_bMultiLine ? DT_WORDBREAK | kDrawTextEditControl : DT_SINGLELINE;
    if (m_nVAlign == kAlignMiddle)
        format |= DT_VCENTER;
    else if (m_nVAlign == kAlignBottom)
        format |= DT_BOTTOM;
    return format;
}

bool CDesignEdit::SetAlign(int code)
{
    // Changes the part only. The window takes the new code at the next RepositionChild, and
    // m_nVAlign stays as it is.
    m_nHAlign = code;
    return true;
}

bool CDesignEdit::GetAlign(int* code) const
{
    if (code)
        *code = m_nHAlign;
    return true;
}

bool CDesignEdit::SetFont(const LOGFONT& font)
{
    // As with the alignment, the window gets the font only when RepositionChild runs.
    m_lf = font;
    return true;
}

bool CDesignEdit::GetFont(LOGFONT* font) const
{
    if (font)
        *font = m_lf;
    return true;
}

// ---- the input window ------------------------------------------------------------------

void CDesignEdit::RepositionChild()
{
    CAmountGridEdit* window = InputWindow();
    if (!window)
        return;
    const unsigned format = TextFormat(DT_LEFT);
    CTextStatic* text = window->TextWindow();
    // The settings go to the window before its place and font, and before the default text at the
    // end, so that the default meets a window that is already set up.
    window->m_nVAlign = m_nVAlign;
    window->m_bAmountWords = m_bAmountWords != 0;
    window->m_bFitFont = m_bFitFont != 0;
    window->m_bNumeric = m_bNumeric != 0;
    window->m_bReadOnly = m_bReadOnly != 0;
    window->m_bThousands = m_dwSpare2 != 0;
    text->m_bSpread = m_dwSpare1 != 0 ? 1 : 0;
    text->SetDrawFormat(format);
    text->SetVerticalAlign(unsigned(m_nVAlign));
    window->m_strCurrency = m_strSpare1;
    window->m_bAutoPercent = m_bAutoPercent != 0;
    window->m_nCapitalStyle = m_nCapitalStyle;
    window->m_bZeroFill = m_bZeroFill != 0;
    window->m_nDecimals = unsigned(m_nDecimals);
    window->m_nSuffix = unsigned(m_nSuffix);
    window->m_nPrefix = unsigned(m_nPrefix);
    window->m_strPartName = m_strName;

    window->setFrame(m_bBorder != 0);
    // A read-only field can still take the focus by a click, but the Tab key passes over it.
    window->setFocusPolicy(m_bReadOnly ? Qt::ClickFocus : Qt::StrongFocus);

    const double zoom = Zoom();
    LOGFONT font = m_lf;
    // Only this local copy is scaled. Scaling m_lf itself would make the font grow or shrink with
    // each refresh.
    font.lfHeight = int(m_lf.lfHeight * zoom * kScreenUnitsPerTemplateUnit);
    CRect r = ScaleRect(m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom, zoom);
    const CPoint scroll = ScrollPosition();
    // The scaled rectangle counts from the start of the scrolled content, while the window is
    // placed within the visible area, so the scroll position is taken off. A part at x 300 in a
    // view scrolled by 100 is placed at 200.
    r.OffsetRect(-scroll.x, -scroll.y);
    window->setGeometry(r.ToQRect());
    window->SetEditFont(font);

    // A refresh must not overwrite what the user typed: the default text
    // only fills an empty field.
    if (window->RawText().isEmpty())
        ApplyDefaultText();
}

void CDesignEdit::ApplyDefaultText()
{
    // An empty default leaves the present value alone. A default that is set replaces it without
    // asking, so the check for an empty field is the caller's task, as in RepositionChild.
    if (!m_strDefault.isEmpty())
        SetText(m_strDefault);
}

void CDesignEdit::ShowChild(bool show)
{
    // A window without the view is never shown on its own.
    CAmountGridEdit* window = InputWindow();
    if (window && window->parentWidget())
        window->setVisible(show);
}

QString CDesignEdit::FormatForShow(const QString& s) const
{
    // The symbol text is no number, so it passes through unchanged even in a numeric field.
    const bool numeric = m_bNumeric && s != CAmountGridEdit::kSymbolText;
    const QString sign = numeric && m_bAmountWords && s.startsWith('-') ? kNegativeWord : QString();
    QString t = s;
    if (numeric) {
        if (m_bAmountWords) {
            // An empty field stays empty; converting it would show the words of an amount nobody
            // entered.
            if (!t.isEmpty())
                t = CAmountGridEdit::AmountWords(TextToDouble(t), m_nCapitalStyle);
        } else {
            if (m_dwSpare2) {
                // The minus sign is taken off so that the separators are placed by the digits
                // alone, then put back. With thousands on and "$" as the currency sign, "-1234"
                // becomes "1234", "1,234", "-1,234" and at last "$-1,234".
                const bool negative = t.startsWith('-');
                if (negative)
                    t.remove(0, 1);
                InsertThousandsSeparator(t, kThousandsSeparator);
                if (negative)
                    t.prepend('-');
            }
            // The currency sign never stands alone in an empty field.
            if (!t.isEmpty())
                t = m_strSpare1 + t;
        }
    }
    return sign + t;
}

void CDesignEdit::SetText(const QString& text)
{
    CAmountGridEdit* window = InputWindow();
    if (!window)
        return;
    // When the formula names the field itself, the typed text is kept and only the shown text
    // changes. With 100 typed and a formula that doubles the field, 200 is shown and 100 stays the
    // operand; storing 200 would double it again at the next run.
    if (!m_bSelfRef)
        window->setText(text);
    window->ShowFormatted(FormatForShow(text));
}

// ---- formulas ----------------------------------------------------------------------------

QString CDesignEdit::ValueOf(const CDesignObject& part)
{
    // Another edit enters a formula with its typed text, because its shown text may hold
    // separators, a currency sign or amount words that do not calculate. Parts of other kinds give
    // their ordinary text.
    if (const auto* edit = dynamic_cast<const CDesignEdit*>(&part))
        return edit->RawText();
    return part.GetText();
}

void CDesignEdit::SetValue(CDesignObject* changed, const QString& text, int message)
{
    if (m_strDataLink.isEmpty())
        return;
    QString formula = m_strDataLink;
    // Stays true until a non-empty operand is found, so it is also true for a numeric formula that
    // names no part.
    bool allEmpty = true;
    // Must be settled before the names are replaced, since the formula no longer holds them
    // afterwards, and before SetText, which reads the flag.
    if (!m_strName.isEmpty() && ExpressionUsesName(formula, m_strName))
        m_bSelfRef = 1;

    const CFormDoc* doc = ActiveTemplate();
    // Calls replace for each named part that the formula uses. The callbacks rewrite the formula
    // as they go, so every test looks at what is left of it.
    const auto usedParts = [&](auto&& replace) {
        // The changed part goes first and with the text passed in, which may be newer than what
        // the part itself holds. Once its name is replaced, the loop below does not normally find
        // it again with an older value.
        if (changed && !changed->m_strName.isEmpty() && ExpressionUsesName(formula, changed->m_strName))
            replace(changed->m_strName, text, true);
        for (int i = 0; doc && i < doc->GetCount(); ++i) {
            const CDesignObject* part = doc->GetObjectAt(i);
            if (!part->m_strName.isEmpty() && ExpressionUsesName(formula, part->m_strName))
                replace(part->m_strName, ValueOf(*part), false);
        }
    };

    QString result;
    if (m_bNumeric) {
        usedParts([&](const QString& name, const QString& value, bool) {
            if (!value.isEmpty())
                allEmpty = false;
            // For a formula A+B with A just changed to 5 and B holding 3, the expression comes
            // down to 5+3, and with two decimals the result is 8.00.
            ReplaceNameInExpression(formula, name, FormulaOperand(value));
        });
        // A formula that does not evaluate leaves the field empty: no 0.00
        // that looks like a result.
        const std::optional<double> value = EvaluateExpression(formula);
        result = value ? FormatFixed(*value, m_nDecimals) : QString();
    } else {
        usedParts([&](const QString& name, const QString& value, bool) {
            // Quotes make each value a text literal, so that the words in a payee's name are not
            // read as names or operators.
            ReplaceNameInExpression(formula, name, kQuote + value + kQuote);
        });
        // Without the view's grid a text formula is not evaluated.
        const std::optional<QString> evaluated = EvaluateGridFormula(formula);
        // The field keeps its present value in this case, unlike a numeric formula that fails,
        // which gives an empty result.
        if (!evaluated)
            return;
        result = *evaluated;
    }

    const bool zero = TextToDouble(result) == 0.0;
    const QString current = RawText();
    // An unchanged result is not set again. A field that refers to itself is the exception: its
    // typed text says nothing about what is shown, so comparing with it proves nothing.
    bool update = result != current || m_bSelfRef;
    // A zero result does not fill an empty field, even when the operands are there.
    if (m_bNumeric && zero && current.isEmpty())
        update = false;
    // With every operand empty, a zero is no real result. If the field held 8.00 and both operands
    // are then emptied, it becomes empty instead of showing 0.00. The decision to update was made
    // above, with the zero still in place.
    if (m_bNumeric && zero && allEmpty)
        result.clear();
    if (update)
        SetText(result);
}

// ---- drawing and printing -------------------------------------------------------------------

void CDesignEdit::Draw(Dc& dc)
{
    // While the bill is filled the window paints itself, so nothing is drawn here; the window is
    // only shown if it was hidden.
    if (m_nDisplayMode == kDisplayFill) {
        const CAmountGridEdit* window = InputWindow();
        if (window && window->isHidden())
            ShowChild(true);
        return;
    }
    // In any mode other than filling and design the field draws nothing and its window is put
    // away.
    if (m_nDisplayMode != kDisplayDesign) {
        ShowChild(false);
        return;
    }
    if (dc.IsPrinting()) {
        PartFrames::HollowEditFrame(dc, ToPrinterUnshifted(dc, m_rcTemplate));
        return;
    }
    // Has to come before the frame is drawn and the window placed, as both use the screen
    // rectangle it may enlarge.
    GrowScreenToMinimum();
    dc.SetROP2(R2_COPYPEN);
    PartFrames::EditFrame(dc, ScaleRect(m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom, Zoom()));
    FinishDesignDraw(dc, m_bSelected);
    ShowChild(false);
    // The hidden window is still kept in place, because drawing in fill mode shows it without
    // moving it.
    RepositionChild();
}

void CDesignEdit::DrawPreview(Dc& dc) { DrawPreviewBorder(dc, m_bBorder != 0); }

int CDesignEdit::Print(Dc& dc)
{
    // The result is 0 only for a part marked as not printed; an empty field still counts as
    // printed and returns 1.
    if (!m_bPrint)
        return 0;
    // "&" is printed as itself.
    const unsigned format = TextFormat(DT_NOPREFIX) | DT_NOPREFIX;
    QString text = GetText();
    LOGFONT font = m_lf;
    // The face in use by the window, if it has one, wins over the face in the settings, so that
    // paper matches what the user sees.
    if (const CAmountGridEdit* window = InputWindow()) {
        const QString face = window->TextWindow()->m_lf.lfFaceName;
        if (!face.isEmpty())
            font.lfFaceName = face;
    }
    // The guard "U" in its symbol face prints as the glyph it stands for, as
    // the serial edit and the check box draw it.
    const DrawnGlyph glyph = InstalledGlyph(font.lfFaceName, text);
    font.lfFaceName = glyph.face;
    text = glyph.text;

    CRect r;
    const COLORREF oldColour = dc.GetTextColor();
    if (dc.IsPrinting()) {
        if (m_bFitFont)
            FitFontToBox(dc, font, m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom, text);
        const CPoint offset = PrinterOffsets();
        r = ToPrinter(dc, m_rcTemplate);
        // The font is converted to printer dots only after the fitting above, which works with the
        // font in template units. A height of 40, which is 4 mm, comes to about 94 dots at 600
        // dpi.
        font.lfHeight = ToDevice(font.lfHeight, dc.GetDeviceCaps(LOGPIXELSY));
        font.lfWidth = ToDevice(font.lfWidth, dc.GetDeviceCaps(LOGPIXELSX));
        const QString printer = CurrentPrinterName();
        for (const QString& line : PartPrintLogLines(LoggedPartKind::Edit, m_strName, printer, offset, r, m_rcTemplate))
            WritePrintLog(line);
    } else {
        if (m_bFitFont)
            FitFontToScreenBox(font, m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom, text);
        // The preview uses the screen rectangle as it stands, without zoom or scroll position.
        r = m_rcScreen;
        font.lfHeight = int(font.lfHeight * kScreenUnitsPerTemplateUnit);
        font.lfWidth = int(font.lfWidth * kScreenUnitsPerTemplateUnit);
        dc.SetTextColor(kPreviewTextColour);
    }

    const LOGFONT oldFont = dc.SelectFont(font);
    // Spread text fills the box by its own spacing, so the alignments below do not apply to it.
    if (m_dwSpare1) {
        DrawSpacedText(dc, r.left, r.top, r.right, r.bottom, text);
    } else if (!text.isEmpty()) {
        CRect placed = r;
        // DT_CALCRECT draws nothing; it sets the rectangle to the size the text needs.
        dc.DrawText(text, placed, format | DT_CALCRECT);
        // The measured text is moved by the space left over. In a box 100 high, text 40 high
        // leaves 60: centred it moves down 30, at the bottom 60. Text that is too large is not
        // moved and keeps the top left corner of the box.
        const int freeHeight = r.Height() - placed.Height();
        if (freeHeight > 0) {
            if (m_nVAlign == kAlignMiddle)
                placed.OffsetRect(0, freeHeight / 2);
            else if (m_nVAlign == kAlignBottom)
                placed.OffsetRect(0, freeHeight);
        }
        const int freeWidth = r.Width() - placed.Width();
        if (freeWidth > 0) {
            if (format & DT_CENTER)
                placed.OffsetRect(freeWidth / 2, 0);
            else if (format & DT_RIGHT)
                placed.OffsetRect(freeWidth, 0);
        }
        dc.DrawText(text, placed, format);
    }
    // The device context is shared with the other parts, so its font and colour are put back.
    dc.SelectFont(oldFont);
    dc.SetTextColor(oldColour);
    return 1;
}

// ---- comparison and archive -------------------------------------------------------------------

bool CDesignEdit::IsEqual(const CDesignObject* other, int flags) const
{
    // A null pointer or a part of another class gives null here and so counts as different.
    const auto* o = dynamic_cast<const CDesignEdit*>(other);
    if (!o || o->m_nType != m_nType)
        return false;
    if (!(flags & kEqualIgnoreName) && o->m_strName != m_strName)
        return false;
    if (!(flags & kEqualIgnoreRect) && !(o->m_rcScreen == m_rcScreen))
        return false;
    return o->m_bAmountWords == m_bAmountWords && o->m_bFitFont == m_bFitFont && o->m_bNumeric == m_bNumeric &&
           o->m_bReadOnly == m_bReadOnly && o->m_bRecord == m_bRecord && o->m_lf.lfHeight == m_lf.lfHeight &&
           o->m_lf.lfFaceName == m_lf.lfFaceName && o->m_lf.lfWeight == m_lf.lfWeight &&
           o->m_lf.lfItalic == m_lf.lfItalic && o->m_strDataLink == m_strDataLink && o->m_bBorder == m_bBorder &&
           o->m_bPrint == m_bPrint && o->m_dwSpare1 == m_dwSpare1 && o->m_dwSpare2 == m_dwSpare2 &&
           o->m_strSpare1 == m_strSpare1 && o->m_nTabOrder == m_nTabOrder && o->m_bZeroFill == m_bZeroFill &&
           o->m_nSuffix == m_nSuffix && o->m_nPrefix == m_nPrefix;
}

void CDesignEdit::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Packing has to come before SerializeHeader, because the header carries m_strSpare2 into
        // the archive.
        m_strPacked = PackSettings();
        m_strSpare2 = m_strPacked;
    }
    SerializeHeader(ar);
    if (ar.IsStoring()) {
        // The order and the types of these values are the stored format, and the reading below
        // must match them one by one.
        ar << m_bAmountWords << m_bFitFont << m_bNumeric << m_bReadOnly << m_bRecord << m_strDataLink << m_bBorder
           << m_lf.lfFaceName << std::int32_t(m_lf.lfHeight) << m_lf.lfItalic << std::int32_t(m_lf.lfWeight);
        return;
    }
    // Height and weight are read as 32-bit values first, to match the width they are stored with.
    std::int32_t height = 0, weight = 0;
    ar >> m_bAmountWords >> m_bFitFont >> m_bNumeric >> m_bReadOnly >> m_bRecord >> m_strDataLink >> m_bBorder
        >> m_lf.lfFaceName >> height >> m_lf.lfItalic >> weight;
    // A LOGFONT face name has 32 places including the closing zero, so at most 31 characters are
    // kept.
    m_lf.lfFaceName.truncate(LF_FACESIZE - 1);
    m_lf.lfHeight = BoundedFontHeight(height);
    m_lf.lfWeight = weight;
    m_strPacked = m_strSpare2;
    // Must follow the header, which brings in the packed text, and precede RepositionChild, which
    // passes the settings to the window and may put in the default text.
    UnpackSettings(m_strPacked);
    RepositionChild();
}

// ---- the property sheet ----------------------------------------------------------------

namespace {
// The vertically-centred bit of the stored alignment.
constexpr std::int32_t kVerticalCentreBit = 8;
constexpr int kVerticalCentreIndex = 1;
} // namespace

int CDesignEdit::EditProperties()
{
    IEditPartSheets* sheets = GetEditPartSheets();
    if (!sheets)
        return 2;
    CFormDoc* doc = ActiveTemplate();
    EditBoxProperties before;
    before.name = m_strName;
    // The name of an element the document requires cannot be changed here.
    before.nameReadOnly = doc && doc->IsRequiredElement(this);
    before.defaultText = m_strDefault;
    // The sheet has separate choices for the two directions, so bit 8 is removed: a stored 9 is
    // shown as 1, left.
    before.horizontalAlign = m_nHAlign & ~kVerticalCentreBit;
    before.verticalAlign = m_nVAlign;
    before.numbersOnly = m_bNumeric != 0;
    before.decimals = m_nDecimals;
    before.zeroPad = m_bZeroFill != 0;
    before.currencySymbol = m_strSpare1;
    before.amountWords = m_bAmountWords != 0;
    before.amountWordsKind = m_nCapitalStyle;
    before.suffix = m_nSuffix;
    before.prefix = m_nPrefix;
    before.recorded = m_bRecord != 0;
    before.readOnly = m_bReadOnly != 0;
    before.notPrinted = m_bPrint == 0;
    before.spread = m_dwSpare1 != 0;
    before.border = m_bBorder != 0;
    before.autoShrink = m_bFitFont != 0;
    before.autoPercent = m_bAutoPercent != 0;
    before.thousands = m_dwSpare2 != 0;
    before.autoSerial = m_bAutoSerial != 0;
    before.multiLine = m_bMultiLine == 1;
    before.tabNumber = m_nTabOrder;
    before.left = m_rcTemplate.left * kCentimetresPerTemplateUnit;
    before.top = m_rcTemplate.top * kCentimetresPerTemplateUnit;
    before.width = m_rcTemplate.Width() * kCentimetresPerTemplateUnit;
    before.height = m_rcTemplate.Height() * kCentimetresPerTemplateUnit;
    before.font = m_lf;
    before.dataLink = m_strDataLink;
    before.otherNames = OtherPartNames();

    // The sheet edits a copy. The untouched values are needed afterwards to see whether the place
    // was changed.
    EditBoxProperties v = before;
    if (!sheets->EditEdit(v))
        return 2;

    // Kept so that the document hears only about what really changed.
    const QString oldName = m_strName;
    const std::int32_t oldRecord = m_bRecord;
    const std::int32_t oldNumeric = m_bNumeric;
    const std::int32_t oldDecimals = m_nDecimals;
    // The old name is put back for a required element, whatever the sheet returned.
    m_strName = before.nameReadOnly ? before.name : v.name;
    m_strDefault = v.defaultText;
    // Puts the bit back for a vertically centred field: 1 becomes 9, while centred text at the top
    // stays 4.
    m_nHAlign = v.horizontalAlign + (v.verticalAlign == kVerticalCentreIndex ? kVerticalCentreBit : 0);
    m_nVAlign = v.verticalAlign;
    m_bNumeric = v.numbersOnly ? 1 : 0;
    m_nDecimals = v.decimals;
    m_bZeroFill = v.zeroPad ? 1 : 0;
    m_strSpare1 = v.currencySymbol;
    m_bAmountWords = v.amountWords ? 1 : 0;
    m_nCapitalStyle = v.amountWordsKind;
    m_nSuffix = v.suffix;
    m_nPrefix = v.prefix;
    m_bRecord = v.recorded ? 1 : 0;
    m_bReadOnly = v.readOnly ? 1 : 0;
    m_bPrint = v.notPrinted ? 0 : 1;
    m_dwSpare1 = v.spread ? 1 : 0;
    m_bBorder = v.border ? 1 : 0;
    m_bFitFont = v.autoShrink ? 1 : 0;
    m_bAutoPercent = v.autoPercent ? 1 : 0;
    m_dwSpare2 = v.thousands ? 1 : 0;
    m_bAutoSerial = v.autoSerial ? 1 : 0;
    m_bMultiLine = v.multiLine ? 1 : 0;
    m_nTabOrder = v.tabNumber == 0 ? 1 : v.tabNumber;
    m_lf = v.font;
    m_strDataLink = v.dataLink;
    // The rectangles are worked out again only when a figure was changed. Converting to
    // centimetres and back could otherwise shift a part whose sheet was merely confirmed.
    if (v.left != before.left || v.top != before.top || v.width != before.width || v.height != before.height) {
        m_rcTemplate = CRect(CentimetresToTemplate(v.left), CentimetresToTemplate(v.top),
                             CentimetresToTemplate(v.left + v.width), CentimetresToTemplate(v.top + v.height));
        m_rcScreen = ScaleRect(m_rcTemplate.left, m_rcTemplate.top, m_rcTemplate.right, m_rcTemplate.bottom,
                               kScreenUnitsPerTemplateUnit);
    }
    // The document is told after all fields have their new values, since its handlers receive this
    // part.
    if (doc) {
        if (m_strName != oldName)
            doc->NotifyObjectRenamed(*this, oldName);
        if (m_bRecord != oldRecord)
            doc->NotifyRecordingChanged(*this);
        if (m_bNumeric != oldNumeric)
            doc->NotifyFieldKindChanged(*this);
        if (m_nDecimals != oldDecimals)
            doc->NotifyDigitsChanged(*this);
    }
    RepositionChild();
    InvalidateView();
    return 1;
}
