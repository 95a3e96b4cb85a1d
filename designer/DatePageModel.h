#pragma once
// The general page "普通" of the date sheet, without its window: the date
// part's values, its lists, the rule between "不打印数据" and "打印开关", and
// the checks before the sheet may close.

#include "designer/GeneralPageModel.h"
#include "model/IPartSheets.h"

class DatePageModel : public GeneralPageModel {
public:
    explicit DatePageModel(const DateProperties& loaded);

    // "类型：" and "格式:", in their order.
    static QStringList TypeNames();
    static QStringList FormatNames();

    // "不打印数据" checked clears and greys "打印开关"; cleared, it is offered
    // again but stays unchecked.
    void SetNotPrinted(bool notPrinted);
    bool SwitchEnabled() const { return m_bSwitchEnabled; }

    // The checks; on success the texts are read into values.
    std::optional<QString> Apply();

    DateProperties values;

private:
    bool m_bSwitchEnabled = true;   // the rule is not applied when the page opens
};
