#pragma once
// The pages "普通" and "数据" of the drop-down sheet "下拉框属性" without their
// windows: name (locked for a required cheque element), sort order and the
// two alignments, the switches, the TAB number, the position, and the
// entries' text, one entry a line.

#include "designer/SheetFields.h"
#include "model/IInputPartDialogs.h"

#include <QStringList>

class DropdownPageModel {
public:
    static QStringList SortEntries();         // "不排序", "升序", "降序"
    static QStringList HorizontalEntries();   // "居左", "居中", "居右"
    static QStringList VerticalEntries();     // "居上", "居中", "居下"
    // The part keeps its entries a line each, separated by "\r\n"; the
    // items edit shows "\n".
    static QString ItemsForEditor(const QString& stored);
    static QString ItemsForPart(const QString& typed);

    void Load(const DropdownProperties& values, const QStringList& otherNames);

    // "字体自动缩小" and "自动换行" exclude each other.
    bool AutoShrinkEnabled() const { return !m_bAutoWrap; }
    bool AutoWrapEnabled() const { return !m_bAutoShrink; }

    QString Apply();
    void Save(DropdownProperties& values) const;

    QString m_strName;
    bool m_bNameLocked = false;
    int m_nSort = 0;          // list selections, -1 none
    int m_nHAlign = 0;
    int m_nVAlign = 0;
    bool m_bRecorded = false;    // "在记录查询中记录数据"
    bool m_bNotPrinted = false;  // "不打印数据"
    bool m_bAutoWrap = false;    // "自动换行"
    bool m_bAutoShrink = false;  // "字体自动缩小"
    bool m_bBorder = false;      // "显示边框"
    bool m_bReadOnly = false;    // "只读"
    QString m_strTabOrder;
    int m_nTabOrder = 0;
    SheetFields::MeasureGroup m_position;
    QString m_strItems;          // as the items edit shows it

private:
    QStringList m_otherNames;
};
