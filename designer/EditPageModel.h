#pragma once
// The general page "普通" of the edit-box sheet, without its window: the
// edit part's values as the page's lists and boxes show them, the rules
// between its controls, and the checks before the sheet may close.

#include "designer/GeneralPageModel.h"
#include "model/IEditPartSheets.h"

class EditPageModel : public GeneralPageModel {
public:
    explicit EditPageModel(const EditBoxProperties& loaded);

    static QStringList HorizontalNames();   // "居左", "居中", "居右"
    static QStringList VerticalNames();     // "居上", "居中", "居下"
    static QStringList DecimalNames();      // "0" to "6"
    static QStringList CurrencyNames();     // "(无)", "￥", ...
    static QStringList AmountWordsNames();  // "无", then the seven kinds
    static QStringList SuffixNames();       // "(无)", "%", ...
    static QStringList PrefixNames();       // "(无)", "¤"

    // The list entries as the page selects them.
    int horizontalIndex = 1;
    int verticalIndex = 1;
    int decimalsIndex = 2;
    int currencyIndex = 0;     // -1: the stored symbol is no entry; it is kept
    int amountWordsIndex = 0;
    int suffixIndex = 0;
    int prefixIndex = 0;

    // "只能输入数值" enables the decimals, the currency sign, "自动补零" and
    // "金额转换：".
    void SetNumbersOnly(bool on) { values.numbersOnly = on; }
    bool NumberControlsEnabled() const { return values.numbersOnly; }
    // "多行显示" on clears and greys "字体自动缩小"; off offers and checks it.
    void SetMultiLine(bool on);
    bool AutoShrinkEnabled() const { return !values.multiLine; }

    // The checks; on success the texts and list entries are read into values.
    std::optional<QString> Apply();

    EditBoxProperties values;
};
