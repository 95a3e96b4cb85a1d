/*
 * A line edit that holds the text as typed, with a child text window laid over it that shows the
 * formatted amount. A click or the focus hides that window for editing; losing the focus runs
 * FinishEditing, which formats the text for the window and passes the raw text on to the fill
 * view. The two texts are kept apart, so editing resumes from what was typed and not from words or
 * separators. The font is kept in m_lfFont, from which both the edit's own font and the fitted
 * font of the text window are derived.
 */
#include "model/CAmountGridEdit.h"

#include "core/DrawHelpers.h"
#include "core/NumberText.h"
#include "core/Scaling.h"
#include "controls/EditRules.h"
#include "model/AmountValue.h"
#include "model/CDesignObject.h"
#include "model/CFormDoc.h"
#include "model/CTextStatic.h"
#include "model/ChineseNumerals.h"
#include "model/EnglishAmount.h"
#include "model/FieldText.h"
#include "model/IBillView.h"
#include "model/IFillView.h"
#include "model/InputFieldLook.h"
#include "platform/Messages.h"

#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QShowEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr unsigned kMaxDecimals = 6;
// The fitted height stops shrinking below this many template units.
constexpr int kMinFittedHeight = 10;
const QString kNegativeWord = QStringLiteral("负");
const QString kThousandsSeparator = QStringLiteral(",");
const QString kPercentSign = QStringLiteral("%");

// The integer part of a double, held within the int range.
int TruncateToInt(double v)
{
    // Converting NaN or a number outside the int range to int is undefined in C++, so both cases
    // are settled before the cast.
    if (std::isnan(v))
        return 0;
    return int(std::clamp(std::trunc(v), double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

// Whole percent of a value, cut on its decimal value: 0.29 is 29 %, though
// 0.29 * 100 is 28.999... as a double.
int PercentOf(double v)
{
    const std::optional<AmountValue> decimal = RoundAmount(v, kMaxAmountDecimals);
    // An infinity, NaN or a number too large for six decimals in 64 bits has no rounded value;
    // TruncateToInt then holds the plain product within the int range.
    if (!decimal)
        return TruncateToInt(v * 100);
    std::int64_t scale = 1;
    for (int i = 0; i < decimal->decimals; ++i)
        scale *= 10;
    // Wholes and fraction are scaled separately, so that units * 100 cannot overflow. For 0.29 the
    // units are 290000 and the scale 1000000: 0 * 100 + 29000000 / 1000000 = 29. The integer
    // division cuts, so 0.299 gives 29 too.
    const double percent = double(decimal->units / scale * 100 + decimal->units % scale * 100 / scale);
    return TruncateToInt(decimal->negative ? -percent : percent);
}

} // namespace

CAmountGridEdit::CAmountGridEdit(QWidget* parent)
    : QLineEdit(parent)
    , m_saSuffixes(Suffixes())
    , m_saPrefixes(Prefixes())
    , m_wndText(new CTextStatic(this, kTextWindowId))
{
    // Clicks go through the text window to the edit, which then hides it.
    m_wndText->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_wndText->SetDrawFormat(DT_VCENTER | DT_SINGLELINE);
    m_wndText->SetVerticalAlign(unsigned(m_nVAlign));
    m_wndText->setGeometry(rect());
    m_wndText->show();
}

CAmountGridEdit::~CAmountGridEdit() = default;

QStringList CAmountGridEdit::Suffixes()
{
    // m_nSuffix is an index into this list and entry 0 adds nothing. A new unit belongs at the
    // end, or existing indexes would change their meaning.
    return {QString(), "%", "‰", "℃", "℉", "㎎", "㎏", "㎜", "㎝", "㎞", "㎡", "㏄", "㏎", "元"};
}

QStringList CAmountGridEdit::Prefixes() { return {QString(), "¤"}; }

QString CAmountGridEdit::ShownText() const { return m_wndText->GetWindowText(); }

void CAmountGridEdit::SetEditFont(const LOGFONT& font)
{
    m_lfFont = font;
    // While the edit is hidden its own font is only marked as due, and showEvent sets it. The text
    // window's font is fitted at once in either case.
    m_bWidgetFontPending = true;
    if (isVisible()) {
        m_bWidgetFontPending = false;
        setFont(WidgetFont(font));
    }
    FitTextFont();
}

void CAmountGridEdit::FitTextFont()
{
    // Starts from the font as set, not from the last fitted one, so that a shorter text can get
    // its full size back.
    LOGFONT lf = m_lfFont;
    if (m_bFitFont) {
        const QString text = m_wndText->GetWindowText();
        const int width = this->width();
        const int height = this->height();
        // The fit is worked out in template units, and the result is turned back into screen units
        // below.
        const int start = int(lf.lfHeight * kTemplateUnitsPerScreenUnit);
        const int fitted = FitScreenFontHeight(lf, start, kMinFittedHeight - 1, width, height, text);
        lf.lfHeight = int(fitted * kScreenUnitsPerTemplateUnit);
    }
    m_wndText->m_lf = lf;
    m_wndText->update();
}

void CAmountGridEdit::ShowFormatted(const QString& text)
{
    // The text has to be set first, because FitTextFont measures what the window holds.
    m_wndText->SetWindowText(text);
    if (text == kSymbolText) {
        // Only the face changes, and the height stays as last fitted. The next ordinary text gets
        // its face back, since FitTextFont copies the whole of m_lfFont.
        m_wndText->m_lf.lfFaceName = kSymbolFace;
        m_wndText->update();
    } else {
        FitTextFont();
    }
    m_wndText->show();
}

QString CAmountGridEdit::AmountWords(double value, int capitalStyle)
{
    QString words;
    // The two English styles share one converter, and all others go to the Chinese one. The
    // converters' return value is not used: for an amount out of range, words holds the number's
    // text and is shown like that.
    if (capitalStyle == kCapitalEnglish || capitalStyle == kCapitalEnglishPlain)
        AmountToEnglish(words, value, capitalStyle);
    else
        AmountToChinese(words, value, kMoneyCapital, capitalStyle);
    return words;
}

bool CAmountGridEdit::IsNumericInput(const QString& text)
{
    // The empty text passes, unlike in IsAmountText, so focusInEvent has nothing to clear in an
    // empty field.
    int points = 0;
    for (const QChar c : text) {
        if (c == '.') {
            if (++points > 1)
                return false;
        } else if (c != '-' && !(c >= '0' && c <= '9')) {
            return false;
        }
    }
    return true;
}

// Builds the text from the inside out: number or words, currency text, sign word, suffix, prefix.
// With two decimals, zero fill, thousands, currency "¥" and suffix 元, "-1234.5" becomes
// "¥-1,234.50元".
QString CAmountGridEdit::FormatValue(const QString& raw) const
{
    QString t = raw;
    // The symbol text is no number: it is shown as it is.
    const bool numeric = m_bNumeric && t != kSymbolText;
    // The sign word goes with the words, which only numbers get.
    const QString sign = numeric && m_bAmountWords && t.startsWith('-') ? kNegativeWord : QString();

    if (numeric) {
        if (m_bAmountWords) {
            if (!t.isEmpty())
                t = AmountWords(TextToDouble(t), m_nCapitalStyle);
        } else {
            const unsigned d = std::min(m_nDecimals, kMaxDecimals);
            if (m_bAutoPercent && !t.isEmpty())
                t = QString::number(PercentOf(TextToDouble(t))) + kPercentSign;
            if (!t.isEmpty()) {
                // Reads the percent text back as its number: the sign does not
                // stay. Rounded once, as the words and digit boxes round it.
                t = FormatFixed(TextToDouble(t), int(d));
                // The test for a point protects whole numbers: "1.50" becomes "1.5" and "5.00"
                // becomes "5", but "100" keeps its zeros.
                if (t.indexOf('.') > 0) {
                    while (t.endsWith('0'))
                        t.chop(1);
                    if (t.endsWith('.'))
                        t.chop(1);
                }
            }
            if (d > 0 && m_bZeroFill && !t.isEmpty()) {
                const qsizetype p = t.indexOf('.');
                // Counts the decimals still lacking after the trim. With two decimals "1.5" lacks
                // one and becomes "1.50"; "5" has no point and lacks both, so the point is added
                // as well.
                const qsizetype missing = p > 0 ? qsizetype(d) - (t.size() - p - 1) : qsizetype(d);
                if (missing > 0) {
                    if (missing == qsizetype(d))
                        t += '.';
                    t += QString(missing, '0');
                } else if (missing < 0) {
                    t.chop(-missing);
                }
            }
            if (m_bThousands) {
                // The minus is set aside so that the grouping sees digits only.
                const bool negative = t.startsWith('-');
                if (negative)
                    t.remove(0, 1);
                InsertThousandsSeparator(t, kThousandsSeparator);
                if (negative)
                    t.prepend('-');
            }
        }
        if (!t.isEmpty())
            t = m_strCurrency + t;
    }

    // The sign word was read from the typed text before t turned into words, and it goes in front
    // of the currency text.
    t = sign + t;
    // An index beyond the list adds nothing. An empty field gets its suffix and prefix too, though
    // no currency text.
    if (m_nSuffix < unsigned(m_saSuffixes.size()))
        t += m_saSuffixes[m_nSuffix];
    if (m_nPrefix < unsigned(m_saPrefixes.size()))
        t = m_saPrefixes[m_nPrefix] + t;
    return t;
}

void CAmountGridEdit::CheckAmountReminder(const QString& text) const
{
    // The reminder concerns just the part with this name, on a cheque template whose reminder is
    // switched on.
    if (m_strPartName != kChequeAmountName)
        return;
    const IBillView* view = GetBillView();
    const CFormDoc* doc = view ? view->Template() : nullptr;
    if (!doc || !doc->m_bCheque || doc->m_nAmountReminder == 0)
        return;
    // The amount as the bill shows it in fen: a typed 99999.995 shows 100000.00.
    const double typed = TextToDouble(text);
    const std::optional<AmountValue> amount = RoundAmount(typed);
    if (const auto message = AmountReminderText(doc->m_nAmountReminder, amount ? amount->ToDouble() : typed))
        ShowMessage(*message, kReminderCaption, MB_ICONINFORMATION);
}

// The edit finds its part by searching the template for the one whose child window it is. Without
// a fill view, a template or such a part, the change goes unreported.
void CAmountGridEdit::NotifyChanged(const QString& raw)
{
    IFillView* fill = GetFillView();
    const IBillView* view = GetBillView();
    const CFormDoc* doc = view ? view->Template() : nullptr;
    if (!fill || !doc)
        return;
    for (int i = 0; i < doc->GetCount(); ++i) {
        CDesignObject* part = doc->GetObjectAt(i);
        if (part->ChildWindow() == this) {
            fill->PartChanged(part, raw);
            return;
        }
    }
}

void CAmountGridEdit::FinishEditing()
{
    QString t = text();
    // Replaced before anything else uses the text, so that the field, the reminder and the fill
    // view all get the same characters.
    t.replace('\'', QStringLiteral("’"));
    setText(t);
    // Works on the typed text, because capital words or separators would not read back as the
    // amount.
    CheckAmountReminder(t);
    const QString raw = t;
    ShowFormatted(FormatValue(t));
    // A read-only field is still formatted, but it reports no change.
    if (!m_bReadOnly) {
        // Twice, so that a formula over a field that another formula fills
        // sees that field's new value too.
        NotifyChanged(raw);
        NotifyChanged(raw);
    }
}

// ---- window events ------------------------------------------------------------

void CAmountGridEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    // The text window has to cover the whole edit, or the raw text would show beside the formatted
    // one.
    m_wndText->setGeometry(rect());
}

void CAmountGridEdit::showEvent(QShowEvent* event)
{
    if (m_bWidgetFontPending) {
        // Cleared so that later shows do not set the same font again.
        m_bWidgetFontPending = false;
        setFont(WidgetFont(m_lfFont));
    }
    QLineEdit::showEvent(event);
}

void CAmountGridEdit::mousePressEvent(QMouseEvent* event)
{
    // A press in an edit that already has the focus brings no focus event, so hiding the window in
    // focusInEvent is not enough.
    m_wndText->hide();
    QLineEdit::mousePressEvent(event);
}

void CAmountGridEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // A numeric field left holding something else starts empty.
    if (m_bNumeric && text() != kSymbolText && !IsNumericInput(text()))
        clear();
    // Covers focus that arrives without a click, such as by Tab.
    m_wndText->hide();
}

void CAmountGridEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The edit's own context menu takes the focus only for a moment.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    FinishEditing();
}

void CAmountGridEdit::keyPressEvent(QKeyEvent* event)
{
    if (m_bReadOnly) {
        // Accepting the event without calling the base class swallows the key: the text stays as
        // it is and the parent does not get the key either.
        event->accept();
        return;
    }
    // Keys that type no character (arrows, Delete) edit as usual.
    const QString typed = EditRules::TypedText(*event);
    if (m_bNumeric && !typed.isEmpty()) {
        const QChar c = typed[0];
        // Compared with '0' to '9' because QChar::isDigit would also let in the digits of other
        // scripts.
        const bool digit = c >= '0' && c <= '9';
        const bool backspace = c == EditRules::kBackspace;
        // A point is refused once the field holds one, and the same goes for the minus, whose
        // position is not checked.
        const bool point = c == '.' && !text().contains('.');
        const bool minus = c == '-' && !text().contains('-');
        if (!digit && !backspace && !point && !minus) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}
