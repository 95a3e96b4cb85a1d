#pragma once
// Where the checked business partners of the import go: the preset data
// manager's list grid or the base data dialog's name list. The dialog that
// opens the import gives its own target; which one is used follows the
// caption of that dialog, as the import dialog's owner.

#include "presetdata/PartnerSources.h"

#include <QStringList>

class CGridlet2000;

inline const QString kPresetManagerCaption = QStringLiteral("预置数据管理");
inline const QString kBaseDataCaption = QStringLiteral("基础数据");
// The label of a preset list's column 4 that takes the addresses.
inline const QString kPayerAddressLabel = QStringLiteral("付款人地址");

struct PartnerImportTargets {
    CGridlet2000* presetGrid = nullptr;    // the preset data manager's grid
    QStringList* importedNames = nullptr;  // the names the base data dialog reads
};

// Appends each partner as a new last row of sheet 0: column 1 the name, 2
// the bank account, 3 the bank, 4 the address when the column is labelled
// "付款人地址" and the contact person otherwise, 5 the telephone, 6 the fax.
// Returns the rows appended.
int CopyPartnersToPresetGrid(CGridlet2000& grid, const QList<PartnerRow>& partners);

// Resizes names to size entries, all empty, and puts the partners' names
// from index 0 on (an empty name leaves its entry empty). Returns the
// partners taken (at most size).
int CopyPartnersToNames(QStringList& names, int size, const QList<PartnerRow>& partners);
