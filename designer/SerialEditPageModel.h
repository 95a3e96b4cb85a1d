#pragma once
// The general page "普通" of the spaced-edit sheet, without its window: the
// kind, the digit units or the number of boxes, the box width and the checks
// before the sheet may close.

#include "designer/GeneralPageModel.h"
#include "model/IInputPartDialogs.h"

class SerialEditPageModel : public GeneralPageModel {
public:
    enum Kind { kCapitalAmount = 0, kPlainBoxes = 1 };

    explicit SerialEditPageModel(const SerialEditProperties& loaded);

    // "大写金额", "无".
    static QStringList KindNames();
    // The digit units "分" to "十亿"; an entry's index is its unit.
    static QStringList UnitNames();
    // "2" to "12": boxes = index + 2.
    static QStringList CountNames();

    // The units are chosen for a capital amount, the number of boxes for
    // plain boxes.
    bool UnitsEnabled() const { return values.modeIndex == kCapitalAmount; }
    bool CountEnabled() const { return values.modeIndex != kCapitalAmount; }

    // The checks; on success the texts are read into values.
    std::optional<QString> Apply();

    static QString UnitOrderMessage();   // "最高位不能低于最低位"

    SerialEditProperties values;
};
