#pragma once
// Values, codes and the cell look of the spreadsheet grid. Cells are
// addressed as (column, row, sheet), all from 0; column 0 is the row-label
// column and row 0 the column-label row of a sheet.

#include <QHash>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>

namespace Grid {

// What a cell holds, as the grid reports it (GetCellValueKind). A formula
// reports the kind of its result.
enum ValueKind : int { kKindEmpty = 0, kKindText = 1, kKindNumber = 2 };

// Value types of a cell (SetCellNumType).
enum NumType : int { kTypeGeneral = 0, kTypeNumber = 1, kTypeMoney = 2, kTypeDate = 3, kTypeText = 7 };

// Input modes (SetCellInputMode); every other value leaves the cell editable.
inline constexpr int kInputEditable = 0;
inline constexpr int kInputReadOnly = 5;

// Alignment codes: one horizontal and one vertical part added together
// (33 = left, 34 = right, 36 = centred, each vertically centred). 0 is the
// general alignment: texts left, numbers right, vertically centred.
inline constexpr int kAlignLeft = 1;
inline constexpr int kAlignRight = 2;
inline constexpr int kAlignCenter = 4;
inline constexpr int kAlignTop = 8;
inline constexpr int kAlignBottom = 16;
inline constexpr int kAlignVCenter = 32;

// Font style bits (SetCellFontStyle): totals are bold, void records struck out.
inline constexpr int kFontItalic = 1;
inline constexpr int kFontBold = 2;
inline constexpr int kFontStrikeOut = 4;
inline constexpr int kFontUnderline = 8;

// Money display styles (SetCellMoneyStyle): 4 groups thousands, 5 also puts
// the currency sign in front; any other style shows the plain number.
inline constexpr int kMoneyGrouped = 4;
inline constexpr int kMoneyGroupedWithSign = 5;
inline constexpr int kDefaultMoneyDigits = 2;

// Date styles (SetCellDateStyle): 12 the long Chinese form, anything else
// (22 included) the short ISO form.
inline constexpr int kDateLong = 12;
inline constexpr int kDateShort = 22;

// Paste modes (PasteRange).
inline constexpr int kPasteAll = 0;
inline constexpr int kPasteContents = 2;   // values, formulas and hidden texts
inline constexpr int kPasteFormats = 3;    // looks and merged ranges

// Fill directions (SetOption289).
inline constexpr int kFillDown = 1;
inline constexpr int kFillRight = 2;
inline constexpr int kFillUp = 4;
inline constexpr int kFillLeft = 8;

// Border sides (SetRangeBorder): 0 every edge of every cell, 1 to 4 one outer
// edge of the range, 5 the outline. Border styles: 0 none, 1 dotted, 2 thin,
// 3 medium, 4 thick.
enum BorderSide : int { kBorderAll = 0, kBorderLeft = 1, kBorderTop = 2, kBorderRight = 3, kBorderBottom = 4, kBorderOutline = 5 };
inline constexpr int kBorderStyleMax = 4;

// Width units (SetColWidth/GetColWidth): 1 screen pixels, 2 twips.
inline constexpr int kUnitPixels = 1;
inline constexpr int kUnitTwips = 2;
inline constexpr int kTwipsPerPixel = 15;

// Limits that keep a sheet within memory: a request beyond them does nothing.
inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxCols = 16384;
inline constexpr qint64 kMaxCellsPerSheet = 32LL * 1024 * 1024;
inline constexpr int kMaxSheets = 1024;

inline constexpr int kDefaultColWidth = 72;   // pixels
inline constexpr int kDefaultLabelColWidth = 40;
inline constexpr int kDefaultRowHeight = 20;
inline constexpr int kMaxSize = 4096;         // widest column, tallest row in pixels

// The palette starts with black (index 0, the text colour of a new cell) and
// white (index 1, its background); the font table with the control font.
inline constexpr int kBlackIndex = 0;
inline constexpr int kWhiteIndex = 1;
inline constexpr int kDefaultFontSize = 9;

// An inclusive block of cells.
struct Range {
    int col1 = 0;
    int row1 = 0;
    int col2 = 0;
    int row2 = 0;

    int Cols() const { return col2 - col1 + 1; }
    int Rows() const { return row2 - row1 + 1; }
    bool Contains(int c, int r) const { return c >= col1 && c <= col2 && r >= row1 && r <= row2; }
    bool Intersects(const Range& o) const
    {
        return col1 <= o.col2 && o.col1 <= col2 && row1 <= o.row2 && o.row1 <= row2;
    }
    bool IsSingleCell() const { return col1 == col2 && row1 == row2; }
    static Range Normalized(int c1, int r1, int c2, int r2)
    {
        return Range{std::min(c1, c2), std::min(r1, r2), std::max(c1, c2), std::max(r1, r2)};
    }
    friend bool operator==(const Range&, const Range&) = default;
};

struct Border {
    std::int8_t style = 0;
    std::int32_t color = kBlackIndex;  // palette index
    friend bool operator==(const Border&, const Border&) = default;
};

// The look and input rules of a cell. Interned in a table per grid, so every
// cell carries only an index; index 0 is this default.
struct CellStyle {
    std::int32_t numType = kTypeGeneral;
    std::int32_t numberDigits = -1;        // -1: as many as the number needs
    std::int32_t moneyDigits = kDefaultMoneyDigits;
    std::int32_t moneyStyle = 0;
    std::int32_t moneyOption = 0;          // kept and saved; no effect on the display
    std::int32_t dateStyle = 0;
    std::int32_t align = 0;
    std::int32_t textColor = kBlackIndex;  // palette index
    std::int32_t backColor = kWhiteIndex;  // palette index
    std::int32_t font = -1;                // font-table index; -1 the grid's default font
    std::int32_t fontStyle = 0;
    float fontSize = 0;                    // points; 0 the grid's default size
    std::int32_t inputMode = kInputEditable;
    std::int32_t comboStyle = -1;          // >= 0: a drop-down list of comboItems
    QString comboItems;                    // items, each followed by "\n"
    std::int32_t checkStyle = -1;          // >= 0: a check box whose number is its state
    QString checkText;
    QString passwordChar;                  // not empty: the text is shown masked
    std::int32_t maxLength = 0;            // > 0: input limit in GB18030 bytes
    std::array<Border, 4> borders{};       // left, top, right, bottom

    bool IsReadOnly() const { return inputMode == kInputReadOnly; }
    friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

size_t qHash(const CellStyle& s, size_t seed = 0);

} // namespace Grid
