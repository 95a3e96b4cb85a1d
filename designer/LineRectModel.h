#pragma once
// What the line dialog "直线属性" and the rectangle dialog "矩形属性" edit,
// without their windows: the line colour and width, the TAB number, the
// print switch and four positions in centimetres (the line's two end points,
// or the rectangle's left, top, width and height).

#include "designer/SheetFields.h"
#include "model/IPropertyDialogs.h"

#include <QString>

class LineRectModel {
public:
    // The width list holds "1" to "9"; the index is the width less one.
    static constexpr int kWidthCount = 9;

    void Load(const LineProperties& values);
    void Load(const RectProperties& values);

    // The width entry to select: none (-1) for a width outside the list.
    int WidthSelection() const;
    // The width entry chosen; -1 (no choice) keeps the loaded width.
    void SelectWidth(int index);
    // The sample's pen width in pixels.
    int SampleWidth() const { return m_nWidthIndex + 1; }

    // Checks what was typed; on success the members hold the new values and
    // the result is empty, else it is the message to show (nothing taken).
    QString Apply();

    void Save(LineProperties& values) const;
    void Save(RectProperties& values) const;

    COLORREF m_crLine = RGB(0, 0, 0);
    int m_nWidthIndex = -1;
    QString m_strTabOrder;
    bool m_bPrint = false;
    // Line X1, Y1, X2, Y2; rectangle left, top, width, height.
    SheetFields::MeasureGroup m_position;
    int m_nTabOrder = 0;

private:
    template <class Values> void LoadCommon(const Values& values);
    template <class Values> void SaveCommon(Values& values) const;
};
