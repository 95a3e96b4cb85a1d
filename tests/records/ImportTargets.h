#pragma once
// The grid an import writes into, as the import tests set it up and read it.

#include "controls/CGridlet2000.h"

#include <QStringList>

// A record window's grid: 收款人 (text), 金额 (number, 2 decimals),
// 出票日期 (date), 用途 (text); `rows` data rows holding "r<row>" in column 1.
inline void MakeImportTarget(CGridlet2000& grid, int rows)
{
    grid.SetCols(5, 0);
    grid.SetRows(rows + 1, 0);
    const QStringList headings{"收款人", "金额", "出票日期", "用途"};
    for (int c = 0; c < headings.size(); ++c)
        grid.SetCellText(c + 1, 0, 0, headings[c]);
    for (int r = 1; r <= rows; ++r)
        grid.SetCellText(1, r, 0, QStringLiteral("r%1").arg(r));
}

// The texts of a column's data rows.
inline QStringList ColumnTexts(const CGridlet2000& grid, int col)
{
    QStringList out;
    for (int r = 1; r < grid.GetRows(0); ++r)
        out.append(grid.GetCellText(col, r, 0));
    return out;
}
