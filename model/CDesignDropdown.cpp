/*
 * Models a pick-list field of a bill form. The field's text lives in a child window's combo edit,
 * not in the part, so a part created without a view window has no text. The stored settings reach
 * that window through RepositionChild, which loading, copying, property editing and design drawing
 * call once they have changed or read them. The data link has two forms: with a "|" it names a
 * table and a column, and FillFromList copies a cell from another field's picked row; without one
 * it is a formula that SetValue evaluates. Printing reads the text back from the window and places
 * it with the part's own alignment.
 */
#include "model/CDesignDropdown.h"

#include "core/DrawHelpers.h"
#include "core/ExpressionNames.h"
#include "core/PrintLogLines.h"
#include "core/PrinterSettings.h"
#include "core/Scaling.h"
#include "controls/CMultiColumnCombo.h"
#include "model/CDesignEdit.h"
#include "model/CDropdownInputWnd.h"
#include "model/CFormDoc.h"
#include "model/CTextStatic.h"
#include "model/GridFormula.h"
#include "model/IInputPartDialogs.h"
#include "model/InputFieldLook.h"
#include "model/PartFrames.h"
#include "platform/Text.h"

#include <QTableWidget>

#include <algorithm>
#include <array>

const CRuntimeClass CDesignDropdown::classCDesignDropdown{kDesignKinds[kKindDropdown].className, kDesignSchema,
                                                          [] { return std::make_unique<CDesignDropdown>(); }};

namespace {

constexpr int kDefaultFontHeight = 40;   // 0.1 mm
const QString kSourceSeparator = QStringLiteral("|");
// A part's value stands in a text formula as a quoted string.
const QString kQuote = QStringLiteral("\"");
const QString kLineBreak = QStringLiteral("\r\n");
const QChar kOptionBreak = QLatin1Char('\n');
// Must match the number of lines PackOptions writes and the number of pointers in UnpackOptions.
constexpr int kOptionCount = 4;

// Alignment codes of the view's commands: 1 left, 4 centre, 2 right.
constexpr int kAlignCodeLeft = 1;
constexpr int kAlignCodeRight = 2;
constexpr int kAlignCodeCentre = 4;

// The design box's button: 16 pixels wide on the screen, 4.5 mm on paper.
constexpr int kScreenButtonWidth = 16;
constexpr int kPrinterButtonWidth = 45;   // 0.1 mm
constexpr int kButtonInset = 2;

// Going through "%.0f" rounds to the nearest 0.1 mm where a plain cast would truncate: 0.29 *
// 100.0 is slightly below 29 in a double, and still gives 29 here.
int FromCentimetres(double cm) { return TextToInt(QString::asprintf("%.0f", cm * 100.0)); }

// The value a part gives a text formula: an edit part's raw input, else its text.
QString FormulaText(const CDesignObject& part)
{
    if (const auto* edit = dynamic_cast<const CDesignEdit*>(&part))
        return edit->RawText();
    return part.GetText();
}

// "Clients|Phone" gives "Clients". Without a separator the whole link comes back, so FillFromList
// checks for the separator first.
QString TableOf(const QString& link) { return link.left(link.indexOf(kSourceSeparator)); }

// "Clients|Phone" gives "Phone"; only the first separator splits, so a later "|" stays in the
// column name.
QString ColumnOf(const QString& link) { return link.mid(link.indexOf(kSourceSeparator) + 1); }

// Removes leading white space only; trailing spaces stay part of a list line.
QString TrimLeft(const QString& text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return text.mid(i);
}

} // namespace

CDesignDropdown::CDesignDropdown() { Init(); }

CDesignDropdown::CDesignDropdown(const CRect& screenRect) : CDesignObject(screenRect) { Init(); }

// The window is not shared: the copy makes its own and then receives the text through it. The text
// goes in last, so that SetText fits the font with the box, font and fit flag already in place.
CDesignDropdown::CDesignDropdown(const CDesignDropdown& other)
    : CDesignObject(other)
    , m_bRecord(other.m_bRecord)
    , m_lf(other.m_lf)
    , m_bFitFont(other.m_bFitFont)
    , m_bWordWrap(other.m_bWordWrap)
    , m_bBorder(other.m_bBorder)
    , m_nHAlign(other.m_nHAlign)
    , m_nVAlign(other.m_nVAlign)
    , m_nSortOrder(other.m_nSortOrder)
    , m_bReadOnly(other.m_bReadOnly)
    , m_strListLines(other.m_strListLines)
    , m_strOptions(other.m_strOptions)
{
    CreateWindow();
    RepositionChild();
    if (other.Window())
        SetText(other.GetText());
}

// The font must be set before RepositionChild, which scales it and hands it to the new window.
void CDesignDropdown::Init()
{
    InitKind(kKindDropdown);
    m_lf = DefaultFont(kDefaultFontHeight);
    CreateWindow();
    RepositionChild();
}

// Without a view window the part stays windowless, and the methods that use the window test for
// null. The new window is hidden and has an empty rectangle until RepositionChild places it.
void CDesignDropdown::CreateWindow()
{
    QWidget* parent = ViewWindow();
    if (!parent)
        return;
    auto* window = new CDropdownInputWnd(parent, kWindowId);  // owned through m_pWnd
    window->m_pPart = this;
    window->hide();
    window->setGeometry(QRect());
    m_pWnd.reset(window);
}

// Null when no window was created.
CDropdownInputWnd* CDesignDropdown::Window() const { return qobject_cast<CDropdownInputWnd*>(m_pWnd.get()); }

std::unique_ptr<CDesignObject> CDesignDropdown::Clone() const { return std::make_unique<CDesignDropdown>(*this); }

// The edit and the caption must hold the same text, since GetText reads only the edit. Setting the
// edit's text does not pick a row in the list, which is why FillFromList compares the text with
// the selected row.
void CDesignDropdown::SetText(const QString& text)
{
    CDropdownInputWnd* window = Window();
    if (!window)
        return;
    window->Combo()->GetEdit()->setText(text);
    window->Caption()->SetWindowText(text);
    window->FitFontToLabel();
    window->update();
}

QString CDesignDropdown::GetText() const
{
    const CDropdownInputWnd* window = Window();
    return window ? window->Combo()->GetEdit()->text() : QString();
}

// An unknown code leaves the alignment as it was, yet the result is still true. The window takes
// the new alignment at the next RepositionChild.
bool CDesignDropdown::SetAlign(int code)
{
    switch (code) {
    case kAlignCodeLeft: m_nHAlign = kDropdownNear; break;
    case kAlignCodeCentre: m_nHAlign = kDropdownCentre; break;
    case kAlignCodeRight: m_nHAlign = kDropdownFar; break;
    default: break;
    }
    return true;
}

// A null pointer is accepted; a stored alignment outside the three known values leaves *code
// untouched, so the caller should initialise it.
bool CDesignDropdown::GetAlign(int* code) const
{
    if (code) {
        switch (m_nHAlign) {
        case kDropdownNear: *code = kAlignCodeLeft; break;
        case kDropdownCentre: *code = kAlignCodeCentre; break;
        case kDropdownFar: *code = kAlignCodeRight; break;
        default: break;
        }
    }
    return true;
}

// Changes only the stored font; the window keeps its old one until RepositionChild runs.
bool CDesignDropdown::SetFont(const LOGFONT& font)
{
    m_lf = font;
    return true;
}

bool CDesignDropdown::GetFont(LOGFONT* font) const
{
    if (font)
        *font = m_lf;
    return true;
}

// Acts on the window alone and leaves m_bReadOnly unchanged, so the next RepositionChild puts the
// stored state back.
void CDesignDropdown::SetReadOnly(bool readOnly)
{
    if (CDropdownInputWnd* window = Window())
        window->SetReadOnly(readOnly);
}

// Near alignment adds no flag because left and top are the zero defaults of DrawText. DT_VCENTER
// and DT_BOTTOM work only for single-line text, so Print shifts the text rectangle itself to place
// wrapped text. With noPrefix an ampersand prints as a character instead of underlining the next
// one.
unsigned CDesignDropdown::TextFormat(bool noPrefix) const
{
    unsigned format = m_bWordWrap ? DT_WORDBREAK | kDrawTextEditControl : DT_SINGLELINE;
    if (noPrefix)
        format |= DT_NOPREFIX;
    if (m_nHAlign == kDropdownCentre)
        format |= DT_CENTER;
    else if (m_nHAlign == kDropdownFar)
        format |= DT_RIGHT;
    if (m_nVAlign == kDropdownCentre)
        format |= DT_VCENTER;
    else if (m_nVAlign == kDropdownFar)
        format |= DT_BOTTOM;
    return format;
}

// Fixed lines apply only to a part without a data link, and not on a cheque. This runs at each
// RepositionChild, so lines already in the list are skipped: "Cash\r\n  Cash\r\n\r\nCard" adds
// Cash and Card once, however often it is called.
void CDesignDropdown::LoadListLines()
{
    const CFormDoc* doc = ActiveTemplate();
    CDropdownInputWnd* window = Window();
    if (!window || m_strListLines.isEmpty() || (doc && doc->m_bCheque) || !m_strDataLink.isEmpty())
        return;
    CMultiColumnCombo* combo = window->Combo();
    for (const QString& raw : m_strListLines.split(kLineBreak)) {
        const QString line = TrimLeft(raw);
        if (!line.isEmpty() && combo->FindItem(0, line) == -1)
            combo->InsertItem(line);
    }
}

// Pushes the stored settings into the window, so call it after changing any of them. It does
// nothing without a window.
void CDesignDropdown::RepositionChild()
{
    CDropdownInputWnd* window = Window();
    if (!window)
        return;
    LoadListLines();
    window->m_bFitFont = m_bFitFont;
    window->SetBorder(m_bBorder != 0);
    const double zoom = Zoom();
    LOGFONT font = m_lf;
    font.lfHeight = int(m_lf.lfHeight * zoom * kScreenUnitsPerTemplateUnit);
    // The child window is placed relative to the visible area, so the scroll position comes off
    // after zooming: a left edge of 100 at zoom 2, scrolled by 50, lands at 150.
    CRect r = ScaleRect(m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom, zoom);
    const CPoint scroll = ScrollPosition();
    r.OffsetRect(-scroll.x, -scroll.y);
    window->setGeometry(r.ToQRect());
    window->SetFont(font);
    window->Caption()->SetDrawFormat(TextFormat(false));
    // The alignment may come from a stored file; a negative value would turn into a huge unsigned
    // number, so it is raised to 0.
    window->Caption()->SetVerticalAlign(unsigned(std::max(0, int(m_nVAlign))));
    SetReadOnly(m_bReadOnly != 0);
}

// On paper this draws the outline of the field with its button, without the text, which Print
// writes. On the screen it draws the design box and keeps the real window hidden.
void CDesignDropdown::Draw(Dc& dc)
{
    if (LeavesDrawingToChild())
        return;
    if (dc.IsPrinting()) {
        const CRect r = ToPrinterUnshifted(dc, m_rcTemplate);
        // A box narrower than 4.5 mm is all button.
        const int b = std::min(r.Width(), ToDevice(kPrinterButtonWidth, dc.GetDeviceCaps(LOGPIXELSX)));
        const int h = r.Height();
        const CRect button(r.right - b, r.top, r.right, r.bottom);
        dc.SetROP2(R2_COPYPEN);
        dc.Rectangle(r);
        dc.Rectangle(button);
        // The arrow points down, inset by a quarter of the button's width and a third of its
        // height: for a button 40 wide and 30 high the corners are at (10, 10), (30, 10) and (20,
        // 20) from its top left.
        const std::array<CPoint, 3> arrow{CPoint(button.left + b / 4, r.top + h / 3),
                                          CPoint(r.right - b / 4, r.top + h / 3),
                                          CPoint(button.left + b / 2, r.bottom - h / 3)};
        const DcBrush oldBrush = dc.SelectBrush(StockBrush(BLACK_BRUSH));
        dc.Polygon(arrow);
        dc.SelectBrush(oldBrush);
        PartFrames::EditFrame(dc, r);
        DrawComboButton(dc, button);
        return;
    }
    GrowScreenToMinimum();
    dc.SetROP2(R2_COPYPEN);
    CRect r = ScaleRect(m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom, Zoom());
    PartFrames::EditFrame(dc, r);
    r.DeflateRect(kButtonInset, kButtonInset);
    // An inner width of 40 gives a 16-pixel button; one of 12 gives a button of 12, so it cannot
    // stick out on the left.
    const int width = r.Width() < kScreenButtonWidth + 1 ? r.Width() : kScreenButtonWidth;
    DrawComboButton(dc, CRect(r.right - width, r.top, r.right, r.bottom));
    FinishDesignDraw(dc, m_bSelected);
    // The hidden window is still moved, so it has the current place, font and list lines when it
    // is shown again.
    ShowChild(false);
    RepositionChild();
}

void CDesignDropdown::DrawPreview(Dc& dc) { DrawPreviewBorder(dc, m_bBorder != 0); }

// Returns 0 when the part is marked as not printed and 1 once the text is drawn. A printer uses
// the template rectangle in device dots, a preview the screen rectangle.
int CDesignDropdown::Print(Dc& dc)
{
    if (!m_bPrint)
        return 0;
    const QString text = GetText();
    // Fitting and scaling work on this copy, so m_lf keeps its stored size for the next print.
    LOGFONT font = m_lf;
    CRect r;
    const COLORREF oldColour = dc.GetTextColor();
    if (dc.IsPrinting()) {
        // Fitting comes before the conversion below, while the font is still in stored units.
        if (m_bFitFont)
            FitFontToBox(dc, font, m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom, text);
        const QString printer = CurrentPrinterName();
        const CPoint offset = PrinterOffsets();
        r = ToPrinter(dc, m_rcTemplate);
        // Height follows the vertical resolution and width the horizontal one, as a printer may
        // differ in the two. A height of 40, or 4 mm, is about 94 dots at 600 dpi.
        font.lfHeight = ToDevice(font.lfHeight, dc.GetDeviceCaps(LOGPIXELSY));
        font.lfWidth = ToDevice(font.lfWidth, dc.GetDeviceCaps(LOGPIXELSX));
        for (const QString& line :
             PartPrintLogLines(LoggedPartKind::Dropdown, m_strName, printer, offset, r, m_rcTemplate))
            WritePrintLog(line);
    } else {
        if (m_bFitFont)
            FitFontToScreenBox(font, m_rcScreen.left, m_rcScreen.top, m_rcScreen.right, m_rcScreen.bottom, text);
        r = m_rcScreen;
        font.lfHeight = int(font.lfHeight * kScreenUnitsPerTemplateUnit);
        font.lfWidth = int(font.lfWidth * kScreenUnitsPerTemplateUnit);
        dc.SetTextColor(kPreviewTextColour);
    }
    const unsigned format = TextFormat(true);
    const LOGFONT oldFont = dc.SelectFont(font);
    CRect m = r;
    // DT_CALCRECT only measures: it sets m to the size of the text and draws nothing.
    dc.DrawText(text, m, format | DT_CALCRECT);
    if (m.Height() < r.Height()) {
        // Text 40 high in a box 100 high moves down by 30 when centred and by 60 when at the
        // bottom.
        if (m_nVAlign == kDropdownCentre)
            m.OffsetRect(0, (r.Height() - m.Height()) / 2);
        else if (m_nVAlign == kDropdownFar)
            m.OffsetRect(0, r.Height() - m.Height());
    } else {
        // Text that is too tall gets exactly the box, so DrawText clips it there instead of
        // letting it run over neighbouring parts. The width below follows the same rule.
        m.top = r.top;
        m.bottom = r.bottom;
    }
    if (m.Width() < r.Width()) {
        if (m_nHAlign == kDropdownCentre)
            m.OffsetRect((r.Width() - m.Width()) / 2, 0);
        else if (m_nHAlign == kDropdownFar)
            m.OffsetRect(r.Width() - m.Width(), 0);
    } else {
        m.left = r.left;
        m.right = r.right;
    }
    dc.DrawText(text, m, format);
    dc.SelectFont(oldFont);
    dc.SetTextColor(oldColour);
    return 1;
}

// The arguments are ignored: whichever part changed, the whole formula is worked out again from
// the current texts of the named parts. A link with a separator belongs to FillFromList and is
// left alone.
void CDesignDropdown::SetValue(CDesignObject*, const QString&, int)
{
    if (m_strDataLink.isEmpty() || m_strDataLink.contains(kSourceSeparator))
        return;
    // Names are replaced in a copy, so the stored link keeps them for the next change. With part A
    // holding x, the formula A+B becomes "x"+B before B is looked up.
    QString formula = m_strDataLink;
    if (const CFormDoc* doc = ActiveTemplate()) {
        for (int i = 0; i < doc->GetCount(); ++i) {
            const CDesignObject* part = doc->GetObjectAt(i);
            if (!part->m_strName.isEmpty() && ExpressionUsesName(formula, part->m_strName))
                ReplaceNameInExpression(formula, part->m_strName, kQuote + FormulaText(*part) + kQuote);
        }
    }
    const std::optional<QString> result = EvaluateGridFormula(formula);
    // A formula that cannot be evaluated keeps the old text, and an equal result skips the window
    // update and font fitting.
    if (result && *result != GetText())
        SetText(*result);
}

// Suppose this part is linked to "Clients|Phone" and the picked one to "Clients|Name". The picked
// part's selected row then supplies the cell under the header Phone. Parts linked to different
// tables do not affect each other.
void CDesignDropdown::FillFromList(CDesignObject* picked, const QString&)
{
    auto* source = dynamic_cast<CDesignDropdown*>(picked);
    if (!source || source == this || source->m_nType != kKindDropdown)
        return;
    if (!m_strDataLink.contains(kSourceSeparator) || !source->m_strDataLink.contains(kSourceSeparator) ||
        TableOf(m_strDataLink) != TableOf(source->m_strDataLink))
        return;
    const CDropdownInputWnd* sourceWindow = source->Window();
    if (!sourceWindow)
        return;
    const QString column = ColumnOf(m_strDataLink);
    const QTableWidget* list = sourceWindow->Combo()->GetListCtrl();
    // Starts at the column count, which stands for "no such column" if no header matches.
    int found = list->columnCount();
    for (int c = 0; c < list->columnCount(); ++c) {
        const QTableWidgetItem* header = list->horizontalHeaderItem(c);
        if (header && header->text() == column) {
            found = c;
            break;
        }
    }
    const int row = sourceWindow->Combo()->GetCurSel();
    if (row < 0)
        return;
    const QTableWidgetItem* first = list->item(row, 0);
    // The user may have typed over the picked text, leaving the selection behind; the row counts
    // only while its first cell still equals the source's text.
    if (source->GetText() != (first ? first->text() : QString()))
        return;
    const QTableWidgetItem* cell = found < list->columnCount() ? list->item(row, found) : nullptr;
    // A missing column or cell empties this field, so no value from an earlier pick remains beside
    // the new one.
    SetText(cell ? cell->text() : QString());
}

// Returns 2 when nothing was changed, because there are no dialogs or the dialog was not accepted,
// and 1 after applying the values.
int CDesignDropdown::EditProperties()
{
    IInputPartDialogs* dialogs = GetInputPartDialogs();
    if (!dialogs)
        return 2;
    DropdownProperties before;
    before.otherNames = OtherPartNames();
    before.horizontalAlign = m_nHAlign;
    before.verticalAlign = m_nVAlign;
    before.sortOrder = m_nSortOrder;
    before.readOnly = m_bReadOnly != 0;
    before.font = m_lf;
    before.left = m_rcTemplate.left * kCentimetresPerTemplateUnit;
    before.top = m_rcTemplate.top * kCentimetresPerTemplateUnit;
    before.width = m_rcTemplate.Width() * kCentimetresPerTemplateUnit;
    before.height = m_rcTemplate.Height() * kCentimetresPerTemplateUnit;
    before.name = m_strName;
    before.fitFont = m_bFitFont != 0;
    before.wordWrap = m_bWordWrap != 0;
    before.recording = m_bRecord != 0;
    before.border = m_bBorder != 0;
    before.notPrinted = m_bPrint == 0;
    before.tabNumber = m_nTabOrder;
    before.dataLink = m_strDataLink;
    before.listLines = m_strListLines;
    if (const CFormDoc* doc = ActiveTemplate())
        before.requiredElement = doc->IsRequiredElement(this);

    // The dialog edits a copy; before stays intact to show whether the position or size was
    // touched.
    DropdownProperties v = before;
    if (!dialogs->EditDropdown(v))
        return 2;

    m_nHAlign = v.horizontalAlign;
    m_nVAlign = v.verticalAlign;
    m_nSortOrder = v.sortOrder;
    m_bReadOnly = v.readOnly ? 1 : 0;
    m_lf = v.font;
    // Both rectangles are rebuilt only after a real change, so accepting the dialog does not shift
    // the part through rounding. Right and bottom are rounded from the sums: left 1.00 and width
    // 2.50 give 100 and 350.
    if (v.left != before.left || v.top != before.top || v.width != before.width || v.height != before.height) {
        m_rcTemplate = CRect(FromCentimetres(v.left), FromCentimetres(v.top), FromCentimetres(v.left + v.width),
                             FromCentimetres(v.top + v.height));
        m_rcScreen = ScaleRect(m_rcTemplate.left, m_rcTemplate.top, m_rcTemplate.right, m_rcTemplate.bottom,
                               kScreenUnitsPerTemplateUnit);
    }
    // The old name and recording flag must be saved before they are overwritten, as
    // NotifySheetChanges needs them to report what changed.
    const QString oldName = m_strName;
    const std::int32_t oldRecord = m_bRecord;
    m_strName = v.name;
    m_bFitFont = v.fitFont ? 1 : 0;
    m_bRecord = v.recording ? 1 : 0;
    m_bPrint = v.notPrinted ? 0 : 1;
    m_bBorder = v.border ? 1 : 0;
    m_bWordWrap = v.wordWrap ? 1 : 0;
    // Tab number 0 is stored as 1.
    m_nTabOrder = v.tabNumber == 0 ? 1 : v.tabNumber;
    m_strDataLink = v.dataLink;
    m_strListLines = v.listLines;
    NotifySheetChanges(oldName, m_bRecord != oldRecord);
    RepositionChild();
    InvalidateView();
    return 1;
}

// The flags let a caller leave out the name or the place. Of the font, only the fields that
// Serialize stores are compared.
bool CDesignDropdown::IsEqual(const CDesignObject* other, int flags) const
{
    const auto* o = dynamic_cast<const CDesignDropdown*>(other);
    if (!o || o->m_nType != m_nType)
        return false;
    if (!(flags & kEqualIgnoreName) && o->m_strName != m_strName)
        return false;
    if (!(flags & kEqualIgnoreRect) && !(o->m_rcScreen == m_rcScreen))
        return false;
    return o->m_bFitFont == m_bFitFont && o->m_bRecord == m_bRecord && o->m_bWordWrap == m_bWordWrap &&
           o->m_lf.lfHeight == m_lf.lfHeight && o->m_lf.lfFaceName == m_lf.lfFaceName &&
           o->m_lf.lfWeight == m_lf.lfWeight && o->m_lf.lfItalic == m_lf.lfItalic &&
           o->m_strDataLink == m_strDataLink && o->m_bBorder == m_bBorder && o->m_bPrint == m_bPrint &&
           o->m_nTabOrder == m_nTabOrder;
}

// One number per line, each ended by a line feed, for example "1\n0\n2\n0\n". The order is part of
// the stored format and must match UnpackOptions.
QString CDesignDropdown::PackOptions() const
{
    return QString::asprintf("%d\n%d\n%d\n%d\n", m_nHAlign, m_nVAlign, m_nSortOrder, m_bReadOnly);
}

void CDesignDropdown::UnpackOptions(const QString& text)
{
    // Splitting "1\n0\n2\n0\n" gives five pieces, the last of them empty, hence the removal below.
    QStringList lines = text.split(kOptionBreak);
    // The last line ends with a line feed: nothing after it is a line.
    if (text.endsWith(kOptionBreak))
        lines.removeLast();
    const std::array<std::int32_t*, kOptionCount> options{&m_nHAlign, &m_nVAlign, &m_nSortOrder, &m_bReadOnly};
    // A shorter text sets only the options it has: "1\n0\n" changes the two alignments and leaves
    // sort order and read-only as they were. Extra lines are ignored.
    for (int i = 0; i < kOptionCount && i < lines.size(); ++i)
        *options[size_t(i)] = TextToInt(lines.at(i));
}

// The fields are read in exactly the order they are written; changing one side alone makes stored
// forms unreadable.
void CDesignDropdown::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        m_strOptions = PackOptions();
        // The options travel in a spare string of the header, so they must be packed before
        // SerializeHeader writes it and unpacked after it is read.
        m_strSpare2 = m_strOptions;
        SerializeHeader(ar);
        ar << m_bFitFont << m_bWordWrap << m_bRecord << m_strDataLink << m_bBorder << m_strListLines
           << m_lf.lfFaceName << std::int32_t(m_lf.lfHeight) << m_lf.lfItalic << std::int32_t(m_lf.lfWeight);
        return;
    }
    SerializeHeader(ar);
    UnpackOptions(m_strSpare2);
    // Height and weight are stored as 32-bit values, so they are read into variables of that width
    // first.
    std::int32_t height = 0, weight = 0;
    ar >> m_bFitFont >> m_bWordWrap >> m_bRecord >> m_strDataLink >> m_bBorder >> m_strListLines >> m_lf.lfFaceName
        >> height >> m_lf.lfItalic >> weight;
    // Keeps a stored face name within the LOGFONT limit of 31 characters plus the terminator.
    m_lf.lfFaceName.truncate(LF_FACESIZE - 1);
    m_lf.lfHeight = BoundedFontHeight(height);
    m_lf.lfWeight = weight;
    // The window was made by the constructor with default settings; this gives it the loaded ones,
    // including the list lines.
    RepositionChild();
}
