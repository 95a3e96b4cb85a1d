#pragma once
// The one adapter that writes journal sheets into the grid: the columns and
// their titles and widths (built-in, or the account set's BOA.INI), the rows
// of a BoaSheet with their values and looks, and a sheet change applied in
// place. Query sheets in journal form use it too (without the posted colour
// and the month total's red border).

#include "journal/BoaSheet.h"

#include <QString>

class CGridlet2000;

// Columns of a journal sheet (column 0 is the grid's label column).
enum BoaColumn : int {
    kColDate = 1,
    kColVoucher = 2,
    kColChequeType = 3,
    kColChequeID = 4,
    kColSummary = 5,
    kColDebit = 6,
    kColCredit = 7,
    kColDirection = 8,
    kColBalance = 9,
    kColOppCo = 10,
    kColDept = 11,
    kColPayee = 12,
    kColItem = 13,
    kColCFItem = 14,
    kColPosted = 15,
    kColID = 16,
    kColKind = 17,
    kColRowDate = 18,
    kColRowDate2 = 19,
    kBoaColumnCount = 20,
};

class BoaSheetGrid {
public:
    BoaSheetGrid(CGridlet2000& grid, int sheet, bool journalSheet = true);

    // The account set's BOA.INI.
    static QString BoaIniPath();
    static const QString kWidthSection;  // "TableWidth"

    // 20 columns, their titles in row 0, the built-in widths, then each width
    // from BOA.INI that is not negative; the sheet cut to its title row.
    void SetupColumns(const QString& boaIni = BoaIniPath());
    // Writes the widths of every column to BOA.INI; false when it cannot be written.
    bool SaveWidths(const QString& boaIni = BoaIniPath()) const;

    // The whole sheet: rows set to the sheet's count, every row written and styled.
    void Fill(const BoaSheet& sheet);
    // One row's values and look.
    void WriteRow(const BoaSheet& sheet, int row);
    void StyleRow(int kind, bool posted, int row);
    // Balance and direction of one row only.
    void WriteBalance(const BoaSheet& sheet, int row);
    // A change from one of the sheet's in-place operations.
    void Apply(const BoaSheet& sheet, const BoaSheetChange& change);

    // Built-in width of a column in pixels.
    static int BuiltInWidth(int col);
    static QString Title(int col);

private:
    CGridlet2000& m_grid;
    int m_sheet;
    bool m_journalSheet;
};
