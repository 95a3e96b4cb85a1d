#pragma once
// The page "普通" of the bar-code sheet "条形码属性" without its window: name,
// kind (chosen by its name), the data to encode, the kind's note, record and
// print switches, TAB number and position.

#include "designer/SheetFields.h"
#include "model/IPartSheets.h"

#include <QStringList>

class BarcodePageModel {
public:
    // The kinds' names in the order whose index a template stores.
    static QStringList KindNames();

    void Load(const BarcodeProperties& values, const QStringList& otherNames);
    // Another kind chosen in the list: its sample replaces the data, its note shows.
    void SelectKind(int kind);

    QString Apply();
    void Save(BarcodeProperties& values) const;

    QString m_strName;
    int m_nKind = 0;
    QString m_strKindText;   // the list's text, typed or chosen
    QString m_strData;       // "数据:"
    QString m_strNote;       // the kind's note, read only
    bool m_bRecorded = false;
    bool m_bNotPrinted = false;
    QString m_strTabOrder;
    int m_nTabOrder = 0;
    SheetFields::MeasureGroup m_position;

private:
    QStringList m_otherNames;
};
