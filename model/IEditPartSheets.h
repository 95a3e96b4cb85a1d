#pragma once
// The property sheets of the edit and amount-box parts, which the template
// designer implements and registers, as it does IPartSheets. A part fills
// the values, the sheet edits them and answers true when the user confirmed;
// the part then applies them. While no designer is registered no sheet opens
// and the parts report their properties as unchanged.
// Positions are in centimetres (template units x 0.01).

#include "platform/Geometry.h"

#include <QString>
#include <QStringList>

// "编辑栏属性": the general page, the font page and the data-source page.
struct EditBoxProperties {
    QString name;
    bool nameReadOnly = false;     // a required cheque element keeps its name
    QString defaultText;           // "默认内容："
    int horizontalAlign = 4;       // 1 left, 4 centre, 2 right
    int verticalAlign = 1;         // 0 top, 1 centre, 2 bottom
    bool numbersOnly = false;      // "只能输入数值"
    int decimals = 2;              // 0 to 6; -1 none chosen
    bool zeroPad = false;          // "自动补零"
    QString currencySymbol;        // empty for "(无)"
    bool amountWords = false;      // "金额转换："
    int amountWordsKind = 0;       // 0 to 6 when amountWords
    int suffix = 0;                // index into the suffixes
    int prefix = 0;                // index into the prefixes
    bool recorded = false;         // "在记录查询中记录数据"
    bool readOnly = false;         // "只读"
    bool notPrinted = false;       // "不打印数据"
    bool spread = false;           // "文字分散"
    bool border = false;           // "显示边框"
    bool autoShrink = false;       // "字体自动缩小"
    bool autoPercent = false;      // "自动转换百分数"
    bool thousands = false;        // "千分位分隔符显示数字"
    bool autoSerial = false;       // "打印时自动连号"
    bool multiLine = false;        // "多行显示"
    int tabNumber = 0;
    double left = 0, top = 0, width = 0, height = 0;
    LOGFONT font;
    QString dataLink;              // the formula
    QStringList otherNames;        // the template's other parts, for the name check
};

// "金额明细栏属性": the general page, the font page and the data-source page.
struct AmountProperties {
    QString name;
    bool recorded = false;         // "在记录查询中记录数据"
    bool notPrinted = false;       // "不打印数据"
    bool showSymbol = false;       // "显示货币符号"
    bool readOnly = false;         // "只读"
    bool transparent = false;      // "透明显示"
    bool showColumns = false;      // "显示金额栏"
    int symbol = 0;                // "货币符号：" 0 to 17
    int highestUnit = 9;           // place 3 十 to 11 十亿
    int lowestUnit = 0;            // place 0 分 to 6 万
    COLORREF lineColour = RGB(0, 0, 0);   // "线条颜色："
    bool capital = false;          // "显示金额": 大写
    int tabNumber = 0;
    double left = 0, top = 0, width = 0, height = 0;
    LOGFONT font;
    QString dataLink;
    QStringList otherNames;        // the template's other parts, for the name check
};

class IEditPartSheets {
public:
    virtual ~IEditPartSheets() = default;
    virtual bool EditEdit(EditBoxProperties& values) = 0;
    virtual bool EditAmount(AmountProperties& values) = 0;
};

void SetEditPartSheets(IEditPartSheets* sheets);
IEditPartSheets* GetEditPartSheets();
