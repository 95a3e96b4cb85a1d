#pragma once
// The page "常规" of the check-box sheet "检查框属性" without its window:
// name, glyph, group (typed or chosen among the template's groups), the five
// switches, the TAB number (no range) and the position.

#include "designer/SheetFields.h"
#include "model/IInputPartDialogs.h"

#include <QStringList>

class CheckPageModel {
public:
    // The glyphs offered, in order: "face|character".
    static QStringList SymbolEntries();
    // The group list: an empty entry, then each non-empty group of the
    // template's check boxes in their order, unless an entry already begins
    // with it.
    static QStringList GroupEntries(const QStringList& groupsInOrder);
    // The groups of the open template's check boxes, in list order.
    static QStringList TemplateGroups();

    void Load(const CheckBoxProperties& values, const QStringList& otherNames, const QStringList& groupEntries);

    // The entry the glyph selects: the first that begins with it, else 0.
    int SymbolSelection() const;
    // The group entry equal to the group; -1 when none (the box then shows
    // the group as typed).
    int GroupSelection() const;

    QString Apply();
    void Save(CheckBoxProperties& values) const;

    QString m_strName;
    QString m_strSymbol;          // the selected entry's text
    QString m_strGroup;           // the group box's text
    QStringList m_groupEntries;
    bool m_bRecorded = false;     // "记录数据"
    bool m_bReadOnly = false;     // "只读"
    bool m_bNotPrinted = false;   // "不打印数据"
    bool m_bPrintBorder = false;  // "打印边框"
    bool m_bChecked = false;      // "选中状态"
    QString m_strTabOrder;
    int m_nTabOrder = 0;
    SheetFields::MeasureGroup m_position;

private:
    QStringList m_otherNames;
};
