#pragma once
// A new row of a template's record table, built part by part: the columns the
// field map gives the parts' names and the values bound to them. Which parts
// go in, under which rules, and the printed flag stay with the caller.

#include "core/CAdoDatabase.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class CChequeView;
class CDesignDate;

// An optional sign, digits and at most one decimal point.
bool IsDecimalNumber(const QString& text);

// A date part's value as stored: date and time, or null when the date is blank.
QVariant RecordDateValue(const CDesignDate& part);

// A text as stored: a null text would be stored as null, an empty field is the
// empty text.
QString RecordText(const QString& text);

// Creates the template's tables when it has none; false, after
// "无法为票据%s建立数据表", when that fails.
bool EnsureTemplateTables(const QString& path);

class NewRecordRow {
public:
    NewRecordRow(const CChequeView& view, QString fieldMap);

    // The column the field map gives outerName; empty when none (or not one of
    // the program's own column names).
    QString Column(const QString& outerName) const;
    bool Contains(const QString& column) const { return m_columns.contains(column); }
    void Append(const QString& column, const QVariant& value);
    bool IsEmpty() const { return m_columns.isEmpty(); }

    // Inserts the row into table and returns the new row's own ID, or -1 when
    // the database cannot be opened or the insert fails.
    int Insert(const QString& table) const;

private:
    const CChequeView& m_view;
    QString m_fieldMap;
    QStringList m_columns;
    QVariantList m_values;
};
