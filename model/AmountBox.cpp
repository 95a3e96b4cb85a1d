/*
 * Turns an amount into a row of digits and draws them in place-value columns. AmountDigits yields
 * text whose last character is the fen, so a digit's distance from the end is its place value, and
 * AmountColumns turns that place into a column and its x range. Separators, labels and digits all
 * take their positions from AmountColumns, so they line up as long as the callers pass the same
 * left edge, width and place range.
 */
#include "model/AmountBox.h"

#include "model/AmountValue.h"

#include <algorithm>
#include <array>

namespace {

// The index is the place value, so the order is fixed: 十 百 千 at 7 to 9 count 万, and the 十 at 11
// counts 亿.
constexpr std::array<const char16_t*, kPlaceHighestMax + 1> kPlaceLabels = {
    u"分", u"角", u"元", u"十", u"百", u"千", u"万", u"十", u"百", u"千", u"亿", u"十",
};
constexpr char16_t kCapitalDigits[] = u"零壹贰叁肆伍陆柒捌玖";
constexpr unsigned kCellFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

bool IsDigit(QChar c) { return c >= '0' && c <= '9'; }

} // namespace

QString PlaceLabel(int place)
{
    if (place < 0 || place > kPlaceHighestMax)
        return QString();
    return QString::fromUtf16(kPlaceLabels[size_t(place)]);
}

namespace {

// The integer part and exactly two decimals (cut or padded), leading '0'
// characters removed.
QString CutDigits(const QString& amount)
{
    const qsizetype point = amount.indexOf('.');
    const QString integer = point < 0 ? amount : amount.left(point);
    QString decimals = point < 0 ? QString() : amount.mid(point + 1, kCentDecimals);
    while (decimals.size() < kCentDecimals)
        decimals += '0';
    QString digits = integer + decimals;
    // "0.05" has become "005" and leaves "5"; "0.00" leaves the empty text, which DrawAmountDigits
    // treats as no amount. A leading '-' stops the loop and stays in the result.
    qsizetype zeros = 0;
    while (zeros < digits.size() && digits[zeros] == '0')
        ++zeros;
    return digits.mid(zeros);
}

// An optional leading '-', then digits with at most one '.', at least one digit.
bool IsPlainNumber(const QString& text)
{
    const QStringView rest = QStringView(text).mid(text.startsWith('-') ? 1 : 0);
    int points = 0;
    int digits = 0;
    for (const QChar c : rest) {
        if (c == '.')
            ++points;
        else if (IsDigit(c))
            ++digits;
        else
            return false;
    }
    // The digit count turns away "-" and ".", which pass the character test.
    return points <= 1 && digits > 0;
}

} // namespace

QString AmountDigits(const QString& amount)
{
    // A number is rounded to whole fen first, as its figures and words are;
    // any other text is cut as it stands (and then shows nothing).
    if (IsPlainNumber(amount)) {
        // There is no value when the fen do not fit in 64 bits. The text is then cut as typed, and
        // its digits run far past kPlaceHighestMax.
        if (const std::optional<AmountValue> value = RoundAmountText(amount))
            return CutDigits(value->FixedText());
    }
    return CutDigits(amount);
}

bool IsAmountText(const QString& text)
{
    if (text.isEmpty())
        return false;
    // Looser than IsPlainNumber: a '-' may stand anywhere, so "1-2" passes here and is stopped by
    // the digit test in DrawAmountDigits.
    int points = 0;
    for (const QChar c : text) {
        if (c == '.') {
            if (++points > 1)
                return false;
        } else if (c != '-' && !IsDigit(c)) {
            return false;
        }
    }
    return true;
}

QString CapitalDigit(int digit)
{
    if (digit < 0 || digit > 9)
        return QString();
    return QString(QChar(kCapitalDigits[digit]));
}

// ---- columns -------------------------------------------------------------------

AmountColumns::AmountColumns(int left, int width, int highest, int lowest)
    : m_left(left)
    , m_highest(highest)
    , m_lowest(lowest)
    , m_count(std::max(highest - lowest + 1, 1))
    , m_width(width / m_count)
    , m_remainder(width % m_count)
{
}

// Extra units that columns 1 to k have received together. A box 100 wide with 12 columns has
// m_width 8 and m_remainder 4: columns 1 to 4 are 9 wide, the others 8, and the last one ends at
// 96 + 4 = 100.
int AmountColumns::Spread(int k) const { return std::min(k, m_remainder); }

int AmountColumns::SeparatorX(int k) const { return m_left + m_width * k + Spread(k); }

// Takes Spread(k), not Spread(k - 1), so that each slot is m_width + 1 wide whether or not its
// column got an extra unit. With 8 and 4 as above and left at 0, column 2 spans 9 to 18 and column
// 5 spans 35 to 44.
int AmountColumns::SlotLeft(int k) const { return m_left + m_width * (k - 1) + Spread(k) - 1; }

int AmountColumns::SlotRight(int k) const { return m_left + m_width * k + Spread(k); }

int AmountColumns::ColumnOf(int place) const
{
    // When highest lies below lowest no place passes this test, so the one column that is kept
    // shows no digit.
    if (place < m_lowest || place > m_highest)
        return 0;
    const int k = m_highest - place + 1;
    return k <= m_count ? k : 0;
}

// ---- drawing ---------------------------------------------------------------------

void DrawInColumn(Dc& dc, const CRect& area, const AmountColumns& columns, int k, const QString& text)
{
    CRect slot(columns.SlotLeft(k), area.top, columns.SlotRight(k), area.bottom);
    const int width = dc.GetTextExtent(text).cx;
    // The right edge stays, so a wide sign grows over the column to its left and not over the
    // digit it precedes.
    if (width > slot.Width())
        slot.left = slot.right - width;
    dc.DrawText(text, slot, kCellFormat);
}

void DrawDigitInColumn(Dc& dc, const CRect& area, const AmountColumns& columns, int k, const QString& text)
{
    dc.DrawText(text, CRect(columns.SlotLeft(k), area.top, columns.SlotRight(k), area.bottom), kCellFormat);
}

void DrawAmountColumns(Dc& dc, const CRect& box, int highest, int lowest, bool header, int headerHeight)
{
    const AmountColumns columns(box.left, box.Width(), highest, lowest);
    for (int k = 1; k < columns.Count(); ++k) {
        const int x = columns.SeparatorX(k);
        dc.MoveTo(x, box.top);
        dc.LineTo(x, box.bottom);
    }
    if (!header)
        return;
    const int y = box.top + headerHeight;
    dc.MoveTo(box.left, y);
    dc.LineTo(box.right, y);
    const CRect labels(box.left, box.top, box.right, y);
    for (int k = 1; k <= columns.Count(); ++k) {
        const CRect slot(columns.SlotLeft(k), labels.top, columns.SlotRight(k), labels.bottom);
        dc.DrawText(PlaceLabel(highest - k + 1), slot, kCellFormat);
    }
}

void DrawAmountDigits(Dc& dc, const CRect& area, const AmountFace& face, const QString& amount)
{
    const AmountColumns columns(area.left, area.Width(), face.highest, face.lowest);
    // ColumnOf gives 0 for a place the box does not show; the sign is then left out.
    const auto signAt = [&](int place) {
        if (const int k = columns.ColumnOf(place))
            DrawInColumn(dc, area, columns, k, face.sign);
    };

    const QString digits = amount.isEmpty() ? QString() : AmountDigits(amount);
    if (digits.isEmpty()) {
        // Zero comes here as well as the empty text. This sign depends on limitPlace alone, not on
        // currencySign.
        if (face.limitPlace != -1)
            signAt(face.limitPlace);
        return;
    }
    const int n = int(digits.size());
    // Catches the '-' that AmountDigits keeps: "-5" gives "-500". The first digit's place is n -
    // 1, which must not lie above the highest column.
    const bool allDigits = std::all_of(digits.begin(), digits.end(), IsDigit);
    if (!IsAmountText(amount) || !allDigits || n - 1 > face.highest)
        return;

    // Goes from the lowest place up, reading the digits from the end: for "12.34" the text is
    // "1234", place 0 takes '4' and place 3 takes '1'. Starting no lower than 0 keeps the index
    // inside the text.
    for (int p = std::max(face.lowest, 0); p < n && p <= face.highest; ++p) {
        const int digit = digits[n - 1 - p].digitValue();
        const QString text = face.capital ? CapitalDigit(digit) : QString(digits[n - 1 - p]);
        if (const int k = columns.ColumnOf(p))
            DrawDigitInColumn(dc, area, columns, k, text);
    }
    // Place n is the one just above the first digit. When the digits fill the top column there is
    // no room left and the sign is dropped.
    if (face.currencySign && n <= face.highest)
        signAt(n);
}
