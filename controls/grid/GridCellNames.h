#pragma once
// Reference names of grid cells: letters for the column (A for column 1,
// Z for 26, AA for 27, ...) followed by the row number ("C8"). Column 0, the
// label column, has no letter.

#include <QString>
#include <QStringView>

namespace Grid {

inline constexpr int kMaxColumnLetters = 3;  // "XFD" names the last column

// "A" for 1, "Z" for 26, "AA" for 27; empty below 1.
QString ColumnLetters(int col);
// "C8"; empty when the column is below 1 or the row below 0.
QString CellName(int col, int row);

struct CellRef {
    int col = 0;
    int row = 0;
    bool colAbsolute = false;  // written with "$"
    bool rowAbsolute = false;
};

// Reads a whole text such as "C8", "aa10" or "$C$8" (letters in either case).
// False when it is not exactly one reference.
bool ParseCellName(QStringView text, CellRef& ref);
// Writes a reference back with its "$" marks.
QString FormatCellRef(const CellRef& ref);

} // namespace Grid
