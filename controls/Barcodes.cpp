/*
 * Turns a text into a barcode with the zint library and paints it into a rectangle. Prepare checks
 * the text against the rules of the chosen kind and picks the symbology and bytes, Encode lets
 * zint build the symbol as a list of rectangles, and DrawBarcode scales these to the target.
 * Testing a text and drawing it share the same encoding step, so both accept the same texts. A
 * refused text gives false and no message.
 */
#include "controls/Barcodes.h"

#include "platform/Text.h"

#include <zint.h>

#include <cmath>
#include <memory>
#include <optional>

namespace {

struct KindInfo {
    const char* name;
    const char* sample;
    const char* note;
};

// The order is part of the template file: templates store the index.
const KindInfo kKinds[kBarcodeKindCount] = {
    {"UPC-E", "0123456", "UPC E:  7数字"},
    {"EAN-13", "690123456789", "EAN13: 12 数字"},
    {"EAN-8", "6901234", "EAN 8:  7数字"},
    {"Interleaved 2 of 5", "1234567890", "INTER25:不限/数字"},
    {"Code 39", "CODE39", "CODE39:字母/数字"},
    {"JAN", "490123456789", "JAN:12数字/前两位为49"},
    {"PDF417", "PDF417", "PDF417: 字母/数字/二进制值"},
    {"Code 11", "1234567890", "CODE11: 数字"},
    {"Codabar", "1234567890", "CODEBAR: 数字"},
    {"MSI", "1234567890", "MSI: 数字"},
};

// Digits without and with the check digit of the EAN and UPC kinds.
constexpr int kUpcEDigits = 7;
constexpr int kEan13Digits = 12;
constexpr int kEan8Digits = 7;
// Either prefix makes a number acceptable as JAN; after that it is encoded just like EAN-13.
const char* const kJanPrefixes[] = {"45", "49"};

// A vector rectangle of this colour is a gap, not a bar.
constexpr int kZintWhite = 8;

bool IsKind(int kind) { return kind >= 0 && kind < kBarcodeKindCount; }

bool AllOf(const QString& text, const char* allowed)
{
    const QByteArray set(allowed);
    for (const QChar c : text) {
        // The range test must come before the cast, which keeps just the low byte: U+0131 would
        // turn into 0x31 and pass as the digit 1.
        if (c.unicode() > 0x7F || !set.contains(char(c.unicode())))
            return false;
    }
    return true;
}

// AllOf is true for an empty text, hence the separate test.
bool IsDigits(const QString& text) { return !text.isEmpty() && AllOf(text, "0123456789"); }

// What zint is given for a kind's text: its symbology and the bytes.
struct Encoding {
    int symbology = 0;
    QByteArray data;
};

// The data digits, or those plus a check digit (which zint then verifies).
std::optional<Encoding> FixedDigits(const QString& text, int digits, int symbology, int withCheck)
{
    if (!IsDigits(text))
        return std::nullopt;
    // For EAN-13, 12 digits go to the symbology that adds the check digit and 13 to the one that
    // verifies it. Any other length is refused.
    if (text.size() == digits)
        return Encoding{symbology, text.toLatin1()};
    if (text.size() == digits + 1)
        return Encoding{withCheck, text.toLatin1()};
    return std::nullopt;
}

std::optional<Encoding> Prepare(int kind, const QString& text)
{
    if (!IsKind(kind) || text.isEmpty())
        return std::nullopt;
    switch (kind) {
    case kBarcodeUpcE: return FixedDigits(text, kUpcEDigits, BARCODE_UPCE, BARCODE_UPCE_CHK);
    case kBarcodeEan13: return FixedDigits(text, kEan13Digits, BARCODE_EANX, BARCODE_EANX_CHK);
    case kBarcodeEan8: return FixedDigits(text, kEan8Digits, BARCODE_EANX, BARCODE_EANX_CHK);
    case kBarcodeJan: {
        bool flagged = false;
        for (const char* prefix : kJanPrefixes)
            flagged = flagged || text.startsWith(QLatin1String(prefix));
        if (!flagged)
            return std::nullopt;
        return FixedDigits(text, kEan13Digits, BARCODE_EANX, BARCODE_EANX_CHK);
    }
    case kBarcodeInterleaved25:
        if (!IsDigits(text))
            return std::nullopt;
        return Encoding{BARCODE_C25INTER, text.toLatin1()};
    case kBarcodeCode39:
        // Lower case is accepted because the text is raised first, both for this test and for
        // encoding: "code39" is encoded as "CODE39".
        if (!AllOf(text.toUpper(), "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%"))
            return std::nullopt;
        return Encoding{BARCODE_CODE39, text.toUpper().toLatin1()};
    // Takes any non-empty text, as GB18030 bytes, which lets Chinese characters through.
    case kBarcodePdf417: return Encoding{BARCODE_PDF417, ToGb18030(text)};
    case kBarcodeCode11:
        if (!AllOf(text, "0123456789-"))
            return std::nullopt;
        return Encoding{BARCODE_CODE11, text.toLatin1()};
    case kBarcodeCodabar: {
        // "123" is encoded as "A123A", while "b12c" keeps its own pair and becomes "B12C". At
        // least three characters are needed for the second form, so that something stands between
        // start and stop; "A1" fails both tests.
        const QString upper = text.toUpper();
        // Digits get the start and stop characters A; a text that brings its own keeps them.
        if (upper.size() >= 3 && AllOf(upper.left(1), "ABCD") && AllOf(upper.right(1), "ABCD") &&
            AllOf(upper.mid(1, upper.size() - 2), "0123456789-$:/.+"))
            return Encoding{BARCODE_CODABAR, upper.toLatin1()};
        if (!AllOf(text, "0123456789-$:/.+"))
            return std::nullopt;
        return Encoding{BARCODE_CODABAR, "A" + text.toLatin1() + "A"};
    }
    case kBarcodeMsi:
        if (!IsDigits(text))
            return std::nullopt;
        return Encoding{BARCODE_MSI_PLESSEY, text.toLatin1()};
    default: return std::nullopt;
    }
}

// The vector output belongs to the symbol and is freed with it, so the symbol has to stay alive
// while its rectangles are being read.
struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

// The encoded symbol with its vector output, or null when zint refuses the data.
Symbol Encode(int kind, const QString& text)
{
    const std::optional<Encoding> encoding = Prepare(kind, text);
    if (!encoding || encoding->data.isEmpty())
        return nullptr;
    Symbol symbol(ZBarcode_Create());
    if (!symbol)
        return nullptr;
    symbol->symbology = encoding->symbology;
    // The bytes are encoded as given. Prepare has already chosen their character set, so zint must
    // not take them for UTF-8.
    symbol->input_mode = DATA_MODE;
    // No readable text is put under the bars, so the bars fill the whole height.
    symbol->show_hrt = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(encoding->data.constData());
    const int result = ZBarcode_Encode_and_Buffer_Vector(symbol.get(), bytes, int(encoding->data.size()), 0);
    // Zint's warnings lie below ZINT_ERROR and still give a usable symbol. The size tests also
    // protect DrawBarcode, which divides by width and height.
    if (result >= ZINT_ERROR || !symbol->vector || symbol->vector->width <= 0 || symbol->vector->height <= 0)
        return nullptr;
    return symbol;
}

} // namespace

QString BarcodeKindName(int kind) { return IsKind(kind) ? QString::fromUtf8(kKinds[kind].name) : QString(); }
QString BarcodeKindSample(int kind) { return IsKind(kind) ? QString::fromUtf8(kKinds[kind].sample) : QString(); }
QString BarcodeKindNote(int kind) { return IsKind(kind) ? QString::fromUtf8(kKinds[kind].note) : QString(); }

// Builds the complete symbol and throws it away, so zint's own checks, such as a wrong check
// digit, count as well.
bool CanEncodeBarcode(int kind, const QString& text) { return Encode(kind, text) != nullptr; }

bool DrawBarcode(Dc& dc, int kind, const QString& text, const CRect& rect, COLORREF barColour,
                 COLORREF backgroundColour)
{
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return false;
    // Encoding comes before any painting, so a refused text leaves the device context untouched.
    const Symbol symbol = Encode(kind, text);
    if (!symbol)
        return false;
    const zint_vector& vector = *symbol->vector;
    const double sx = rect.Width() / double(vector.width);
    const double sy = rect.Height() / double(vector.height);
    // FillSolidRect changes the background colour of the device context, so the old one is kept
    // and put back at the end.
    const COLORREF oldBackground = dc.GetBkColor();
    dc.FillSolidRect(rect, backgroundColour);
    // Each edge is placed on its own, so that neighbouring modules meet exactly.
    const auto x = [&](double v) { return rect.left + int(std::lround(v * sx)); };
    // Example for the same rounding across: 150 pixels for 100 modules give a scale of 1.5. The
    // module from 1 to 2 covers pixels 2 to 3 and the one from 2 to 3 starts at pixel 3, with no
    // gap or overlap. Rounding widths instead would let the error add up.
    const auto y = [&](double v) { return rect.top + int(std::lround(v * sy)); };
    for (const zint_vector_rect* bar = vector.rectangles; bar; bar = bar->next) {
        if (bar->colour == kZintWhite)
            continue;
        const CRect r(x(bar->x), y(bar->y), x(bar->x + bar->width), y(bar->y + bar->height));
        // When the symbol is scaled down, both edges of a thin bar can round to the same pixel,
        // which leaves nothing to fill.
        if (r.Width() > 0 && r.Height() > 0)
            dc.FillSolidRect(r, barColour);
    }
    dc.SetBkColor(oldBackground);
    return true;
}
