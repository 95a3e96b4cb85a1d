#pragma once
// The page "普通" of the label sheet "标签属性" without its window: the text,
// the horizontal alignment, vertically centred or several lines, the print,
// transparency and border switches, the TAB number and the position. A label
// has no name.

#include "designer/SheetFields.h"
#include "model/IPropertyDialogs.h"

#include <QStringList>

class LabelPageModel {
public:
    // "水平居左", "水平居中", "水平居右" = codes 1, 4, 2.
    static QStringList AlignEntries();
    // The entry of a code; empty for any other code.
    static QString AlignText(int code);

    void Load(const LabelProperties& values);
    QString Apply();
    void Save(LabelProperties& values) const;

    QString m_strText;          // "显示内容："
    QString m_strAlign;         // the list's text
    int m_nCode = 0;
    bool m_bVerticalCentre = false;   // "垂直居中"
    bool m_bMultiLine = false;        // "多行显示"
    bool m_bNotPrinted = false;       // "不打印标签"
    bool m_bTransparent = false;      // "透明显示"
    bool m_bBorder = false;           // "显示边框"
    QString m_strTabOrder;
    int m_nTabOrder = 0;
    SheetFields::MeasureGroup m_position;
};
