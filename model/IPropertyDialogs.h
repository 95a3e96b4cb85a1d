#pragma once
// The property dialogs of the parts belong to the template designer, which
// implements this interface and registers it. A part fills the values of its
// dialog, the dialog edits them and answers true when the user confirmed;
// the part then applies them. While no designer is registered no dialog
// opens and the parts report their properties as unchanged.
// Positions are in centimetres (template units x 0.01).

#include "platform/Geometry.h"

#include <QString>

// "标签属性": the label page and the font page.
struct LabelProperties {
    QString text;
    int horizontalAlign = 0;       // 1 left, 2 right, 4 centre
    bool verticalCentre = false;
    bool multiLine = false;
    bool transparent = false;
    bool border = false;
    bool notPrinted = false;       // "不打印标签"
    int tabNumber = 0;
    LOGFONT font;
    double left = 0, top = 0, width = 0, height = 0;
};

// "矩形属性".
struct RectProperties {
    COLORREF lineColour = RGB(0, 0, 0);
    int lineWidthIndex = 0;        // line width - 1
    int tabNumber = 0;
    bool printed = false;          // "打印"
    double left = 0, top = 0, width = 0, height = 0;
};

// "直线属性".
struct LineProperties {
    COLORREF lineColour = RGB(0, 0, 0);
    int lineWidthIndex = 0;        // line width - 1
    int tabNumber = 0;
    bool printed = false;          // "打印"
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class IPropertyDialogs {
public:
    virtual ~IPropertyDialogs() = default;
    virtual bool EditLabel(LabelProperties& values) = 0;
    virtual bool EditRect(RectProperties& values) = 0;
    virtual bool EditLine(LineProperties& values) = 0;
};

void SetPropertyDialogs(IPropertyDialogs* dialogs);
IPropertyDialogs* GetPropertyDialogs();
