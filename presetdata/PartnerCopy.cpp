/*
 * Puts imported partners into one of two targets: new rows at the end of a grid, or a name list of
 * fixed size. The grid grows to fit all partners, while the name list drops those beyond its size.
 */
#include "presetdata/PartnerCopy.h"

#include "controls/CGridlet2000.h"

namespace {
constexpr int kSheet = 0;
}

int CopyPartnersToPresetGrid(CGridlet2000& grid, const QList<PartnerRow>& partners)
{
    if (partners.isEmpty())
        return 0;
    const bool addressColumn = grid.GetCellText(4, 0, kSheet) == kPayerAddressLabel;
    // The old row count is the index of the first new row: with 3 rows and 2 partners the grid
    // grows to 5, and rows 3 and 4 are filled.
    int row = grid.GetRows(kSheet);
    grid.SetRows(row + int(partners.size()), kSheet);
    for (const PartnerRow& p : partners) {
        grid.SetCellTextAlt(1, row, kSheet, p.name);
        grid.SetCellTextAlt(2, row, kSheet, p.account);
        grid.SetCellTextAlt(3, row, kSheet, p.bank);
        grid.SetCellTextAlt(4, row, kSheet, addressColumn ? p.address : p.contact);
        grid.SetCellTextAlt(5, row, kSheet, p.phone);
        grid.SetCellTextAlt(6, row, kSheet, p.fax);
        ++row;
    }
    return int(partners.size());
}

int CopyPartnersToNames(QStringList& names, int size, const QList<PartnerRow>& partners)
{
    // A negative size counts as 0, so the list ends up empty and nothing is taken.
    names = QStringList(qsizetype(std::max(size, 0)));
    const int taken = std::min(int(partners.size()), int(names.size()));
    for (int i = 0; i < taken; ++i)
        names[i] = partners[i].name;
    return taken;
}
