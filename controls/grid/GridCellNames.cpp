/*
 * Converts between column and row numbers and reference texts such as "C8". ParseCellName reads
 * left to right: optional mark, letters, optional mark, digits, then the end of the text.
 * FormatCellRef writes the same order back in capitals.
 */
#include "controls/grid/GridCellNames.h"

#include "controls/grid/GridTypes.h"

namespace Grid {

QString ColumnLetters(int col)
{
    QString letters;
    if (col < 1)
        return letters;
    // Bijective base 26: there is no zero digit.
    while (col > 0) {
        // For 28, d = 27 % 26 = 1 gives B, then col = 27 / 26 = 1 gives A in front: "AB".
        const int d = (col - 1) % 26;
        letters.prepend(QChar(u'A' + d));
        col = (col - 1) / 26;
    }
    return letters;
}

QString CellName(int col, int row)
{
    if (col < 1 || row < 0)
        return QString();
    return ColumnLetters(col) + QString::number(row);
}

bool ParseCellName(QStringView text, CellRef& ref)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    CellRef out;
    if (i < n && text[i] == u'$') {
        out.colAbsolute = true;
        ++i;
    }
    int col = 0;
    int letters = 0;
    while (i < n) {
        const char16_t c = text[i].unicode();
        int v = 0;
        if (c >= u'A' && c <= u'Z')
            v = c - u'A' + 1;
        else if (c >= u'a' && c <= u'z')
            v = c - u'a' + 1;
        else
            break;
        // Stopping after three letters also keeps col far from overflow: the highest sum, ZZZ, is
        // 18278.
        if (++letters > kMaxColumnLetters)
            return false;
        col = col * 26 + v;
        ++i;
    }
    if (letters == 0 || col > kMaxCols)
        return false;
    if (i < n && text[i] == u'$') {
        out.rowAbsolute = true;
        ++i;
    }
    qint64 row = 0;
    int digits = 0;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') {
        row = row * 10 + (text[i].unicode() - u'0');
        // Checked at each digit, so a long run of digits cannot overflow row. Leading zeros pass:
        // "C008" is row 8.
        if (row > kMaxRows)
            return false;
        ++digits;
        ++i;
    }
    if (digits == 0 || i != n)
        return false;
    // ref is written only on success; a failed parse leaves the caller's value alone.
    out.col = col;
    out.row = int(row);
    ref = out;
    return true;
}

QString FormatCellRef(const CellRef& ref)
{
    QString s;
    if (ref.colAbsolute)
        s += u'$';
    s += ColumnLetters(ref.col);
    if (ref.rowAbsolute)
        s += u'$';
    s += QString::number(ref.row);
    return s;
}

} // namespace Grid
