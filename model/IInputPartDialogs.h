#pragma once
// The property sheets of the serial-edit, payment-password, check-box and
// drop-down parts belong to the template designer, which implements this
// interface and registers it. A part fills the values of its sheet, the sheet
// edits them and answers true when the user confirmed; the part then applies
// them. While no designer is registered no sheet opens and the parts report
// their properties as unchanged. Positions are in centimetres.

#include "platform/Geometry.h"

#include <QString>
#include <QStringList>

// "间隔编辑框属性": general page, font page, data-source page.
struct SerialEditProperties {
    LOGFONT font;
    QString dataLink;
    QString name;
    int tabNumber = 0;
    bool recording = false;      // "在记录查询中记录数据"
    int modeIndex = 0;           // 0 "大写金额", 1 "无"
    int highestIndex = 0;        // "最高位：": the place, 0 分 to 11 十亿
    int lowestIndex = 0;         // "最低位："
    int columnCountIndex = 0;    // "单元个数：": entries 2 to 12
    bool autoShrink = false;     // "字体自动缩小"
    double left = 0, top = 0, width = 0, height = 0;
    double editWidth = 0;        // "编辑框宽度："
    QStringList otherNames;      // the template's other parts, for the name check
};

// "支票密码属性": password page and font page.
struct PasswordProperties {
    LOGFONT font;
    bool transparent = false;    // "透明显示"
    int tabNumber = 0;
    bool recording = false;      // "在记录查询中记录数据"
    COLORREF lineColour = RGB(0, 0, 0);   // "线条颜色："
    int type = 0;                // 0 "类型1", 1 "类型2"
    QString name;
    QStringList otherNames;        // the template's other parts, for the name check
    bool notPrinted = false;     // "不打印数据"
    // The height shown is two thirds of the part's height.
    double left = 0, top = 0, width = 0, height = 0;
};

// "检查框属性": general page and data-source page.
struct CheckBoxProperties {
    QString dataLink;
    double left = 0, top = 0, width = 0, height = 0;
    QString name;
    QStringList otherNames;        // the template's other parts, for the name check
    bool frame = false;          // "打印边框"
    bool readOnly = false;       // "只读"
    bool recording = false;      // "记录数据"
    bool notPrinted = false;     // "不打印数据"
    QString glyphFont;           // "符号类型:"
    int tabNumber = 0;
    bool initialState = false;   // "选中状态"
    QString group;               // "编组:"
};

// "下拉框属性": general page, font page, list page, data-source page.
struct DropdownProperties {
    int horizontalAlign = 0;     // 0 居左, 1 居中, 2 居右
    int verticalAlign = 0;       // 0 居上, 1 居中, 2 居下
    int sortOrder = 0;           // 0 不排序, 1 升序, 2 降序
    bool readOnly = false;       // "只读"
    LOGFONT font;
    double left = 0, top = 0, width = 0, height = 0;
    QString name;
    QStringList otherNames;        // the template's other parts, for the name check
    bool fitFont = false;        // "字体自动缩小"
    bool wordWrap = false;       // "自动换行"
    bool recording = false;      // "在记录查询中记录数据"
    bool border = false;         // "显示边框"
    bool notPrinted = false;     // "不打印数据"
    int tabNumber = 0;
    QString dataLink;
    QString listLines;           // joined by "\r\n"
    bool requiredElement = false;   // a part a cheque cannot do without
};

class IInputPartDialogs {
public:
    virtual ~IInputPartDialogs() = default;
    virtual bool EditSerialEdit(SerialEditProperties& values) = 0;
    virtual bool EditPassword(PasswordProperties& values) = 0;
    virtual bool EditCheckBox(CheckBoxProperties& values) = 0;
    virtual bool EditDropdown(DropdownProperties& values) = 0;
};

void SetInputPartDialogs(IInputPartDialogs* dialogs);
IInputPartDialogs* GetInputPartDialogs();
