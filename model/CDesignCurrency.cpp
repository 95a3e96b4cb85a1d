/*
 * Shows and prints an amount as digits in a ruled grid of columns, and lets it be entered on the
 * bill view. The amount text lives in the input window, so GetText, SetText, SetValue and Print
 * all reach it through InputWindow(). The part itself keeps the layout settings, and
 * RepositionChild copies them to the window with zoom and scroll applied; a changed member reaches
 * the window only then. Draw and DrawPreview rule the grid, while Print puts down the amount
 * alone. m_rcScreen holds the box in view units, m_rcTemplate in template units for the printer.
 */
#include "model/CDesignCurrency.h"

#include "core/DrawHelpers.h"
#include "core/ExpressionNames.h"
#include "core/NumberText.h"
#include "core/PrintLogLines.h"
#include "core/PrinterSettings.h"
#include "core/Scaling.h"
#include "controls/CNumberEdit.h"
#include "model/AmountBox.h"
#include "model/CAmountInputWnd.h"
#include "model/CDesignEdit.h"
#include "model/CExpression.h"
#include "model/CFormDoc.h"
#include "model/FieldText.h"
#include "model/IEditPartSheets.h"
#include "platform/Text.h"

#include <QStringList>

#include <algorithm>

// The factory hands out a default-built part. The class name comes from the same kDesignKinds row
// that names the input window.
const CRuntimeClass CDesignCurrency::classCDesignCurrency{kDesignKinds[kKindCurrency].className, kDesignSchema,
                                                          [] { return std::make_unique<CDesignCurrency>(); }};

namespace {

constexpr int kDefaultFontHeight = 40;   // 0.1 mm
// Formula results get two decimals, which makes 分, a hundredth of 元, their last digit.
constexpr int kAmountDecimals = 2;
// A new box is this many "分" wide and two high.
constexpr int kDefaultColumns = 9;
constexpr int kDefaultRows = 2;
// The digits start this far below the printed labels: template units on a
// printer, view units in the preview.
constexpr int kPrinterHeaderGap = 10;
constexpr int kPreviewHeaderGap = 4;
const QString kMeasuredLabel = QStringLiteral("分");
// Every label of the header row, measured for its height on a printer.
const QString kAllLabels = QStringLiteral("亿万千百十元角分");

// Line numbers inside the packed settings text. PackSettings writes the lines in this order and
// UnpackSettings picks them by index, so renumbering an entry would make stored parts read the
// wrong setting.
enum PackedLine : int { kLineLowest, kLineCapital, kPackedLines };

} // namespace

// Init has to come first, because the label is measured in the font it sets. With a label 15 wide
// and 20 high the box becomes 135 by 40, and 135 divides evenly among the 9 places of the default
// m_nHighest.
CDesignCurrency::CDesignCurrency()
{
    Init();
    const CSize label = MeasuredLabelSize();
    const int width = kDefaultColumns * label.cx;
    m_rcScreen = CRect(0, 0, width - width % m_nHighest, kDefaultRows * label.cy);
    RepositionChild();
}

CDesignCurrency::CDesignCurrency(const CRect& screenRect) : CDesignObject(screenRect)
{
    Init();
    // The template rectangle keeps the size as drawn until the next move.
    const CSize label = MeasuredLabelSize();
    // A box drawn too small grows to the right and downwards, so its top left corner stays where
    // the user put it.
    m_rcScreen.right = std::max(m_rcScreen.right, m_rcScreen.left + m_nHighest * label.cx);
    m_rcScreen.bottom = std::max(m_rcScreen.bottom, m_rcScreen.top + kDefaultRows * label.cy);
    // Trims the width to a multiple of m_nHighest, which is still the default 9 here and so never
    // a zero divisor. A box 200 wide loses 2 and becomes 198. The minimum set above is itself a
    // multiple, so trimming can't undercut it.
    m_rcScreen.right -= m_rcScreen.Width() % m_nHighest;
    RepositionChild();
}

CDesignCurrency::CDesignCurrency(const CDesignCurrency& other)
    : CDesignObject(other)
    , m_lf(other.m_lf)
    , m_bCurrencySign(other.m_bCurrencySign)
    , m_bHeader(other.m_bHeader)
    , m_bReadOnly(other.m_bReadOnly)
    , m_nHighest(other.m_nHighest)
    , m_nLowest(other.m_nLowest)
    , m_bTransparent(other.m_bTransparent)
    , m_crLine(other.m_crLine)
    , m_bRecord(other.m_bRecord)
    , m_bCapital(other.m_bCapital)
    , m_strPacked(other.m_strPacked)
{
    // A copy needs a window of its own, since the amount is kept there and the two parts must be
    // editable independently. It has to exist before the amount and the limit place can be carried
    // over.
    CreateInputWindow();
    if (const CAmountInputWnd* from = other.InputWindow()) {
        InputWindow()->m_strAmount = from->m_strAmount;
        InputWindow()->m_nLimitPlace = from->m_nLimitPlace;
    }
    // The new window knows none of the settings yet; this hands it the members copied above.
    RepositionChild();
}

// Shared by the two constructors that start from defaults. The copy constructor doesn't use it,
// because it would replace the copied font with the default one.
void CDesignCurrency::Init()
{
    InitKind(kKindCurrency);
    m_nMinWidth = kMinSize;
    m_nMinHeight = kMinSize;
    m_lf = DefaultFont(kDefaultFontHeight);
    CreateInputWindow();
}

void CDesignCurrency::CreateInputWindow()
{
    // Without a view the window has no parent and is never shown; it still
    // holds the amount.
    auto* window = new CAmountInputWnd(ViewWindow());  // owned through m_pWnd
    window->setObjectName(QString::fromLatin1(kDesignKinds[kKindCurrency].namePrefix));
    window->hide();
    // From here on m_pWnd owns the window, and a window it held before is destroyed together with
    // its amount.
    m_pWnd.reset(window);
}

// Gives null when there is no window or it is of another class, which is why callers test the
// result before using it.
CAmountInputWnd* CDesignCurrency::InputWindow() const { return qobject_cast<CAmountInputWnd*>(m_pWnd.get()); }

std::unique_ptr<CDesignObject> CDesignCurrency::Clone() const { return std::make_unique<CDesignCurrency>(*this); }

CSize CDesignCurrency::MeasuredLabelSize() const { return GetTextSize(m_lf, kMeasuredLabel); }

QString CDesignCurrency::Sign() const { return GetCurrencySymbol(m_nSpare3); }

QString CDesignCurrency::GetText() const
{
    const CAmountInputWnd* window = InputWindow();
    return window ? window->m_strAmount : QString();
}

void CDesignCurrency::SetText(const QString& text)
{
    CAmountInputWnd* window = InputWindow();
    if (!window)
        return;
    // The text is taken as it is, without any check or number formatting, unlike a formula result
    // in SetValue.
    window->m_strAmount = text;
    window->update();
    InvalidateView();
}

bool CDesignCurrency::SetFont(const LOGFONT& font)
{
    // Only the member changes here. The window gets the new font at the next RepositionChild, and
    // the box keeps its size.
    m_lf = font;
    return true;
}

bool CDesignCurrency::GetFont(LOGFONT* font) const
{
    if (font)
        *font = m_lf;
    return true;
}

// ---- settings ------------------------------------------------------------------------

QString CDesignCurrency::PackSettings() const
{
    // Lowest place 2 with capital digits on gives "2", line feed, "1", line feed.
    return QString::number(m_nLowest) + '\n' + QString::number(m_bCapital) + '\n';
}

void CDesignCurrency::UnpackSettings(const QString& packed)
{
    // The closing line feed makes split() return an empty last entry, which is dropped so that it
    // doesn't count as a setting. A text with fewer lines leaves the remaining members as they
    // are, so an empty text changes nothing.
    QStringList lines;
    if (!packed.isEmpty()) {
        lines = packed.split('\n');
        if (lines.last().isEmpty())
            lines.removeLast();
    }
    if (lines.size() > kLineLowest)
        m_nLowest = std::clamp(TextToInt(lines[kLineLowest]), 0, kPlaceHighestMax);
    if (lines.size() > kLineCapital)
        m_bCapital = TextToInt(lines[kLineCapital]);
}

// ---- the input window ----------------------------------------------------------------------

void CDesignCurrency::RepositionChild()
{
    // Copies the settings into the window and places it over the box. It has to be called after a
    // change to the settings, the rectangle, the zoom or the scroll position, and it never touches
    // the amount itself.
    CAmountInputWnd* window = InputWindow();
    if (!window)
        return;
    const double zoom = Zoom();
    const CRect zoomed = ScaleRect(m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom, zoom);
    window->m_bCurrencySign = m_bCurrencySign != 0;
    window->m_bHeader = m_bHeader != 0;
    window->m_nHighest = m_nHighest;
    window->m_nLowest = m_nLowest;
    // The rectangle before scrolling and without the extra column for 限额 that may be added to r
    // below.
    window->m_rcInView = zoomed;
    window->m_bTransparent = m_bTransparent != 0;
    window->m_crLine = m_crLine;
    window->m_bReadOnly = m_bReadOnly != 0;
    window->m_nCurrencyIndex = m_nSpare3;
    window->m_bCapital = m_bCapital != 0;
    // A read-only box can still be clicked but is passed over by the Tab key. The inner number
    // edit needs the same policy, as it takes focus in its own right.
    const Qt::FocusPolicy policy = m_bReadOnly ? Qt::ClickFocus : Qt::StrongFocus;
    window->setFocusPolicy(policy);
    window->NumberEdit()->setFocusPolicy(policy);

    LOGFONT font = m_lf;
    // The stored height is in template units, so it is brought to view units first and then
    // zoomed.
    font.lfHeight = int(m_lf.lfHeight * kScreenUnitsPerTemplateUnit * zoom);
    window->SetAmountFont(font);

    // The 限额 box takes one column's width more: the box's width divided by
    // its column count, which is never 0.
    CRect r = zoomed;
    const CFormDoc* doc = ActiveTemplate();
    if (doc && doc->m_bCheque) {
        const AmountColumns columns(r.left, r.Width(), m_nHighest, m_nLowest);
        window->m_bLimitBox = true;
        // A box 198 wide with 11 columns gets a limit box of 18, and the window becomes 216 wide.
        // The maximum with 0 keeps an inverted rectangle from giving a negative width.
        window->m_nLimitWidth = std::max(r.Width(), 0) / columns.Count();
        r.right += window->m_nLimitWidth;
    } else {
        window->m_bLimitBox = false;
        window->m_nLimitWidth = 0;
    }
    const CPoint scroll = ScrollPosition();
    // Widget geometry is relative to the visible part of the view, so the scroll offset comes off
    // before setGeometry.
    r.OffsetRect(-scroll.x, -scroll.y);
    window->setGeometry(r.ToQRect());
    // Comes after the settings, font and geometry, because the layout is worked out from them.
    window->UpdateLayout();
    window->update();
}

void CDesignCurrency::ShowChild(bool show)
{
    // A window without a parent would open as a separate top-level window, so it isn't shown.
    CAmountInputWnd* window = InputWindow();
    if (window && window->parentWidget())
        window->setVisible(show);
}

// ---- formula ---------------------------------------------------------------------------------

void CDesignCurrency::SetValue(CDesignObject* changed, const QString& text, int message)
{
    // Works out the amount from the formula in m_strDataLink by replacing part names with their
    // values and evaluating the result. Without a formula the present amount stays.
    if (m_strDataLink.isEmpty())
        return;
    CAmountInputWnd* window = InputWindow();
    if (!window)
        return;
    // Works on a copy, so the names in m_strDataLink survive for the next change.
    QString formula = m_strDataLink;
    if (changed && !changed->m_strName.isEmpty())
        ReplaceNameInExpression(formula, changed->m_strName, FormulaOperand(text));
    const CFormDoc* doc = ActiveTemplate();
    // The changed part's name has already been replaced by the text passed in, so this loop fills
    // in the other parts from what they hold now. Without an active template it doesn't run, and
    // names still in the formula stay unreplaced.
    for (int i = 0; doc && i < doc->GetCount(); ++i) {
        const CDesignObject* part = doc->GetObjectAt(i);
        if (part->m_strName.isEmpty() || !ExpressionUsesName(formula, part->m_strName))
            continue;
        const auto* edit = dynamic_cast<const CDesignEdit*>(part);
        // An edit supplies its raw text and other parts their GetText(), so an edit's display
        // formatting stays out of the calculation.
        ReplaceNameInExpression(formula, part->m_strName, FormulaOperand(edit ? edit->RawText() : part->GetText()));
    }
    // A formula that does not evaluate leaves the box empty rather than
    // printing 0.00 as if it were the amount.
    const std::optional<double> value = EvaluateExpression(formula);
    window->m_strAmount = value ? FormatFixed(*value, kAmountDecimals) : QString();
    window->update();
}

// ---- drawing and printing ----------------------------------------------------------------------

void CDesignCurrency::Draw(Dc& dc)
{
    // When the child window does the painting, the part neither draws nor moves or hides it.
    if (LeavesDrawingToChild())
        return;
    const bool printing = dc.IsPrinting();
    const DcPen oldPen = dc.SelectPen(DcPen{PS_SOLID, 1, m_crLine});
    LOGFONT font = m_lf;
    CRect box;
    if (printing) {
        // On a printer the box comes from the template rectangle, so neither the view's zoom nor
        // its rounding affects the paper.
        box = ToPrinterUnshifted(dc, m_rcTemplate);
        font.lfHeight = ToDevice(m_lf.lfHeight, dc.GetDeviceCaps(LOGPIXELSX));
    } else {
        GrowScreenToMinimum();
        const double zoom = Zoom();
        box = ScaleRect(m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom, zoom);
        font.lfHeight = int(m_lf.lfHeight * zoom * kScreenUnitsPerTemplateUnit);
    }
    const LOGFONT oldFont = dc.SelectFont(font);
    // The font must already be selected, because GetTextExtent measures with the font in the
    // device context. The header can't outgrow the box: labels 25 high in a box of 20 give a
    // header of 20.
    const int header = std::min(printing ? dc.GetTextExtent(kAllLabels).cy : int(MeasuredLabelSize().cy * Zoom()),
                                box.Height());

    const int oldMode = dc.SetBkMode(TRANSPARENT);
    dc.SetROP2(R2_COPYPEN);
    dc.Rectangle(box);
    DrawAmountColumns(dc, box, m_nHighest, m_nLowest, m_bHeader != 0, header);
    if (m_bCurrencySign) {
        CRect area = box;
        if (m_bHeader)
            area.top += header;
        // Built from the same left edge, width and places as the grid, so the sign lines up with
        // the ruled columns; only its top is lowered below the header.
        const AmountColumns columns(box.left, box.Width(), m_nHighest, m_nLowest);
        DrawInColumn(dc, area, columns, columns.Count(), Sign());
    }
    FinishDesignDraw(dc, m_bSelected && !printing);
    dc.SetBkMode(oldMode);
    dc.SelectFont(oldFont);
    dc.SelectPen(oldPen);
    // GrowScreenToMinimum may have changed m_rcScreen, so the window is placed again, then hidden
    // to leave the drawn grid visible.
    RepositionChild();
    ShowChild(false);
}

void CDesignCurrency::DrawPreview(Dc& dc)
{
    LOGFONT font = m_lf;
    font.lfHeight = int(m_lf.lfHeight * kScreenUnitsPerTemplateUnit);
    const LOGFONT oldFont = dc.SelectFont(font);
    const DcPen oldPen = dc.SelectPen(DcPen{PS_SOLID, 1, m_crLine});
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    if (m_bTransparent) {
        // Rectangle fills with the selected brush; the null brush leaves the outline and lets the
        // background show through.
        const DcBrush oldBrush = dc.SelectBrush(StockBrush(NULL_BRUSH));
        dc.Rectangle(m_rcScreen);
        dc.SelectBrush(oldBrush);
    } else {
        dc.Rectangle(m_rcScreen);
    }
    const int header = std::min(MeasuredLabelSize().cy, m_rcScreen.Height());
    DrawAmountColumns(dc, m_rcScreen, m_nHighest, m_nLowest, m_bHeader != 0, header);
    dc.SetBkMode(oldMode);
    dc.SelectPen(oldPen);
    dc.SelectFont(oldFont);
}

int CDesignCurrency::Print(Dc& dc)
{
    // Returns 0 when the part is set not to print, and 1 once the amount has been drawn.
    if (!m_bPrint)
        return 0;
    const QString amount = GetText();
    LOGFONT font = m_lf;
    CRect box;
    int headerGap = 0;
    const COLORREF oldColour = dc.GetTextColor();
    if (dc.IsPrinting()) {
        // The offsets are fetched for the log lines; the box printed into comes from ToPrinter.
        const CPoint offset = PrinterOffsets();
        box = ToPrinter(dc, m_rcTemplate);
        font.lfHeight = ToDevice(m_lf.lfHeight, dc.GetDeviceCaps(LOGPIXELSY));
        font.lfWidth = ToDevice(m_lf.lfWidth, dc.GetDeviceCaps(LOGPIXELSX));
        headerGap = ToDevice(kPrinterHeaderGap, dc.GetDeviceCaps(LOGPIXELSY));
        const QString printer = CurrentPrinterName();
        for (const QString& line :
             PartPrintLogLines(LoggedPartKind::Currency, m_strName, printer, offset, box, m_rcTemplate))
            WritePrintLog(line);
    } else {
        box = m_rcScreen;
        font.lfHeight = int(m_lf.lfHeight * kScreenUnitsPerTemplateUnit);
        font.lfWidth = int(m_lf.lfWidth * kScreenUnitsPerTemplateUnit);
        headerGap = kPreviewHeaderGap;
        dc.SetTextColor(kPreviewTextColour);
    }
    const LOGFONT oldFont = dc.SelectFont(font);

    // Digits go below the header. The shift is capped at the box height, so labels 50 high with a
    // gap of 10 in a box of 40 leave an area of height 0, not a negative one.
    CRect area = box;
    if (m_bHeader)
        area.top += std::min(dc.GetTextExtent(kAllLabels).cy + headerGap, box.Height());
    AmountFace face;
    face.highest = m_nHighest;
    face.lowest = m_nLowest;
    face.capital = m_bCapital != 0;
    face.currencySign = m_bCurrencySign != 0;
    face.sign = Sign();
    if (const CAmountInputWnd* window = InputWindow())
        face.limitPlace = window->m_nLimitPlace;
    DrawAmountDigits(dc, area, face, amount);

    dc.SelectFont(oldFont);
    dc.SetTextColor(oldColour);
    return 1;
}

// ---- comparison and archive ------------------------------------------------------------------------

bool CDesignCurrency::IsEqual(const CDesignObject* other, int flags) const
{
    // The cast gives null for a null pointer as well as for another class, so both compare as
    // unequal. Of the font, the four attributes that Serialize stores are compared.
    const auto* o = dynamic_cast<const CDesignCurrency*>(other);
    if (!o || o->m_nType != m_nType)
        return false;
    if (!(flags & kEqualIgnoreName) && o->m_strName != m_strName)
        return false;
    if (!(flags & kEqualIgnoreRect) && !(o->m_rcScreen == m_rcScreen))
        return false;
    return o->m_bCurrencySign == m_bCurrencySign && o->m_bHeader == m_bHeader && o->m_lf.lfHeight == m_lf.lfHeight &&
           o->m_lf.lfFaceName == m_lf.lfFaceName && o->m_lf.lfWeight == m_lf.lfWeight &&
           o->m_lf.lfItalic == m_lf.lfItalic && o->m_nHighest == m_nHighest && o->m_strDataLink == m_strDataLink &&
           o->m_bTransparent == m_bTransparent && o->m_bPrint == m_bPrint && o->m_bReadOnly == m_bReadOnly &&
           o->m_bRecord == m_bRecord && o->m_nTabOrder == m_nTabOrder && o->m_nSpare3 == m_nSpare3;
}

void CDesignCurrency::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The settings have to be in the spare text before SerializeHeader runs, since it travels
        // with the header and the loading side below takes it from there.
        m_strPacked = PackSettings();
        m_strSpare2 = m_strPacked;
    }
    SerializeHeader(ar);
    if (ar.IsStoring()) {
        ar << m_bCurrencySign << m_bHeader << m_nHighest << m_strDataLink << m_bTransparent << m_crLine << m_bReadOnly
           << m_bRecord << m_lf.lfFaceName << std::int32_t(m_lf.lfHeight) << m_lf.lfItalic
           << std::int32_t(m_lf.lfWeight);
        return;
    }
    std::int32_t height = 0, weight = 0;
    // Reads in exactly the order the storing branch writes. A field added or moved on one side
    // alone would shift all that follow it.
    ar >> m_bCurrencySign >> m_bHeader >> m_nHighest >> m_strDataLink >> m_bTransparent >> m_crLine >> m_bReadOnly
        >> m_bRecord >> m_lf.lfFaceName >> height >> m_lf.lfItalic >> weight;
    // Leaves room for the terminating null of a LOGFONT face name.
    m_lf.lfFaceName.truncate(LF_FACESIZE - 1);
    m_lf.lfHeight = BoundedFontHeight(height);
    m_lf.lfWeight = weight;
    // Places beyond the place labels are damage: held to them, so a box never
    // has more columns than it can label.
    m_nHighest = std::clamp(m_nHighest, 0, kPlaceHighestMax);
    m_strPacked = m_strSpare2;
    UnpackSettings(m_strPacked);
    RepositionChild();
}

// ---- the property sheet ----------------------------------------------------------------

int CDesignCurrency::EditProperties()
{
    // The sheet works on a copy, so a cancelled dialog leaves the part untouched. Flags whose
    // sense is turned round, such as notPrinted, are inverted on the way in and again on the way
    // out.
    IEditPartSheets* sheets = GetEditPartSheets();
    if (!sheets)
        return 2;
    AmountProperties before;
    before.name = m_strName;
    before.recorded = m_bRecord != 0;
    before.notPrinted = m_bPrint == 0;
    before.showSymbol = m_bCurrencySign != 0;
    before.readOnly = m_bReadOnly != 0;
    before.transparent = m_bTransparent != 0;
    before.showColumns = m_bHeader != 0;
    before.symbol = m_nSpare3;
    before.highestUnit = m_nHighest;
    before.lowestUnit = m_nLowest;
    before.lineColour = m_crLine;
    before.capital = m_bCapital != 0;
    before.tabNumber = m_nTabOrder;
    before.left = m_rcTemplate.left * kCentimetresPerTemplateUnit;
    before.top = m_rcTemplate.top * kCentimetresPerTemplateUnit;
    before.width = m_rcTemplate.Width() * kCentimetresPerTemplateUnit;
    before.height = m_rcTemplate.Height() * kCentimetresPerTemplateUnit;
    before.font = m_lf;
    before.dataLink = m_strDataLink;
    before.otherNames = OtherPartNames();

    AmountProperties v = before;
    if (!sheets->EditAmount(v))
        return 2;

    // The old values are kept so that the template hears only of real changes.
    const QString oldName = m_strName;
    const std::int32_t oldRecord = m_bRecord;
    const std::int32_t oldLowest = m_nLowest;
    m_strName = v.name;
    m_bRecord = v.recorded ? 1 : 0;
    m_bPrint = v.notPrinted ? 0 : 1;
    m_bCurrencySign = v.showSymbol ? 1 : 0;
    m_bReadOnly = v.readOnly ? 1 : 0;
    m_bTransparent = v.transparent ? 1 : 0;
    m_bHeader = v.showColumns ? 1 : 0;
    m_nSpare3 = v.symbol;
    m_nHighest = v.highestUnit;
    m_nLowest = v.lowestUnit;
    m_crLine = v.lineColour;
    m_bCapital = v.capital ? 1 : 0;
    // Tab number 0 is not accepted and becomes 1.
    m_nTabOrder = v.tabNumber == 0 ? 1 : v.tabNumber;
    m_lf = v.font;
    m_strDataLink = v.dataLink;
    // The rectangles are rebuilt only when a position or size was edited. Otherwise, converting to
    // centimetres and back could shift a part that nobody moved.
    if (v.left != before.left || v.top != before.top || v.width != before.width || v.height != before.height) {
        m_rcTemplate = CRect(CentimetresToTemplate(v.left), CentimetresToTemplate(v.top),
                             CentimetresToTemplate(v.left + v.width), CentimetresToTemplate(v.top + v.height));
        m_rcScreen = ScaleRect(m_rcTemplate.left, m_rcTemplate.top, m_rcTemplate.right, m_rcTemplate.bottom,
                               kScreenUnitsPerTemplateUnit);
    }
    // The template is told last, when the part already holds its new values.
    if (CFormDoc* doc = ActiveTemplate()) {
        if (m_strName != oldName)
            doc->NotifyObjectRenamed(*this, oldName);
        if (m_bRecord != oldRecord)
            doc->NotifyRecordingChanged(*this);
        if (m_nLowest != oldLowest)
            doc->NotifyDigitsChanged(*this);
    }
    InvalidateView();
    return 1;
}
