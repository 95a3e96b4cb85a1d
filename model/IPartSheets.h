#pragma once
// The property sheets of the date, image and bar-code parts, which the
// template designer implements and registers, as it does IPropertyDialogs. A
// part fills the values, the sheet edits them and answers true when the user
// confirmed; the part then applies them. While no designer is registered no
// sheet opens and the parts report their properties as unchanged.
// Positions are in centimetres (template units x 0.01).

#include "platform/Geometry.h"

#include <QString>
#include <QStringList>

// "日期属性": the date page, the font page and the data-source page.
struct DateProperties {
    QString name;
    bool nameReadOnly = false;     // a required cheque element keeps its name
    int style = 0;                 // "类型": 0 to 3
    int numeralFormat = 0;         // 0 to 15
    bool recorded = false;         // "在记录查询中记录数据"
    bool notPrinted = false;       // "不打印数据"
    bool transparent = false;      // "透明显示"
    bool pickerShown = false;      // "时间选择器"
    bool switchShown = false;      // "打印开关"
    int tabNumber = 0;
    double left = 0, top = 0, width = 0, height = 0;
    LOGFONT font;
    QString dataLink;              // the formula
    bool customFormula = true;     // the data-source page's choice
    QStringList otherNames;        // the template's other parts, for the name check
};

// "图像属性": the page "普通".
struct ImageProperties {
    QString name;
    QStringList otherNames;        // the template's other parts, for the name check
    QString path;
    int alignment = 0;             // one horizontal bit (1, 4, 2) plus one vertical bit (8, 32, 16)
    bool stretch = false;          // "拉申"
    bool tile = false;             // "图片平铺"
    bool notPrinted = false;       // "不打印图像"
    int tabNumber = 0;
    double left = 0, top = 0, width = 0, height = 0;
};

// "条形码属性": the page "普通".
struct BarcodeProperties {
    QString name;
    QStringList otherNames;        // the template's other parts, for the name check
    int kind = 0;                  // index into the bar-code kinds
    QString text;                  // "数据:"
    bool recorded = false;         // "在记录查询中记录数据"
    bool notPrinted = false;       // "不打印条形码"
    int tabNumber = 0;
    double left = 0, top = 0, width = 0, height = 0;
};

class IPartSheets {
public:
    virtual ~IPartSheets() = default;
    virtual bool EditDate(DateProperties& values) = 0;
    virtual bool EditImage(ImageProperties& values) = 0;
    virtual bool EditBarcode(BarcodeProperties& values) = 0;
};

void SetPartSheets(IPartSheets* sheets);
IPartSheets* GetPartSheets();
