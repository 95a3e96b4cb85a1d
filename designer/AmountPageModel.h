#pragma once
// The general page "普通" of the amount-box sheet, without its window: the
// amount part's values as the page's lists show them and the checks before
// the sheet may close.

#include "designer/GeneralPageModel.h"
#include "model/IEditPartSheets.h"

class AmountPageModel : public GeneralPageModel {
public:
    explicit AmountPageModel(const AmountProperties& loaded);

    static QStringList SymbolNames();    // "人民币￥" ... "澳元$A"
    static QStringList HighestNames();   // "十" to "十亿": unit = index + 3
    static QStringList LowestNames();    // "分" to "万": unit = index
    static QStringList CaseNames();      // "小写", "大写"

    // The entries as the page selects them; -1 when the stored unit is none
    // of the list's, which keeps the stored unit.
    int highestIndex = -1;
    int lowestIndex = -1;

    // The checks; on success the texts and list entries are read into values.
    std::optional<QString> Apply();

    AmountProperties values;
};
