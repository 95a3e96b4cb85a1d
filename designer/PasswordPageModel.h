#pragma once
// The page "普通" of the payment-password sheet "支票密码属性" without its
// window: name, switches, line colour, kind, TAB number and the position,
// whose height the part gives as two thirds of its own.

#include "designer/SheetFields.h"
#include "model/IInputPartDialogs.h"

#include <QStringList>

class PasswordPageModel {
public:
    static QStringList KindEntries();   // "类型1", "类型2"

    void Load(const PasswordProperties& values, const QStringList& otherNames);
    QString Apply();
    void Save(PasswordProperties& values) const;

    QString m_strName;
    bool m_bRecorded = false;     // "在记录查询中记录数据"
    bool m_bNotPrinted = false;   // "不打印数据"
    bool m_bTransparent = false;  // "透明显示"
    COLORREF m_crLine = RGB(0, 0, 0);
    int m_nKind = 0;              // -1 when no entry is chosen: the loaded kind stays
    QString m_strTabOrder;
    int m_nTabOrder = 0;
    SheetFields::MeasureGroup m_position;

private:
    QStringList m_otherNames;
    int m_nLoadedKind = 0;
};
