#pragma once
// The fields of the filter dialog over the stored conditions of one saved
// query (<table>_Cond rows of one UseWhere and query name): a date period,
// printed or not, void bills or not, two text, two number and two date
// conditions. Loads them, offers the column lists, writes every row back.
//
// Number bounds are decimal texts (money keeps its fen); an empty bound is
// no bound. A reading error leaves no half-read filter: the fields go back
// to their initial values and the error is shown.

#include "records/ColumnMarks.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <cstdint>
#include <vector>

enum FilterPeriod : int {
    kPeriodNone = -1,
    kPeriodAll = 0,
    kPeriodYear = 1,
    kPeriodMonth = 2,
    kPeriodDay = 3,
    kPeriodRange = 4,
};

enum FilterPrinted : int {
    kPrintedNone = -1,
    kPrintedAll = 0,
    kPrintedNo = 1,
    kPrintedYes = 2,
};

struct TextFilter {
    QString column;  // shown name
    QString op;      // "", "=", "包含", "不包含"
    QString text;
};

struct NumberFilter {
    QString column;
    QString minimum;  // decimal text; empty: no bound
    QString maximum;
};

struct DateFilter {
    QString column;
    bool hasFrom = false;
    QDate from;
    bool hasTo = false;
    QDate to;
};

struct FilterFields {
    int period = kPeriodNone;
    QDate periodFrom;
    QDate periodTo;
    int printed = kPrintedNone;
    bool includeVoid = false;
    std::array<TextFilter, 2> texts;
    std::array<NumberFilter, 2> numbers;
    std::array<DateFilter, 2> dates;
};

inline const QStringList kFilterOperators{QString(), QStringLiteral("="), QStringLiteral("包含"),
                                          QStringLiteral("不包含")};

class CRecordFilterModel {
public:
    CRecordFilterModel();

    // The template whose record table the conditions belong to; its payment
    // password parts are never offered as filter columns (set it before SetColumns).
    void SetTemplatePath(const QString& path);
    // The caller's shown columns: display names and kinds (1 text, 2 number, 3 date).
    void SetColumns(const QStringList& outerNames, const std::vector<std::int16_t>& kinds);

    // nullopt when read (or the database does not open); else the fields stay
    // as they were and the text says why, for the dialog to show.
    std::optional<QString> LoadConditions(const QString& table, int useWhere, const QString& queryName);
    // nullopt when written; "请输入一个数。" (nothing written) when a bound is no number.
    std::optional<QString> SaveConditions();

    int UseWhere() const { return m_useWhere; }
    // "保存日期" for the batch grid, else "打印日期".
    QString PeriodTitle() const;

    FilterFields& Fields() { return m_fields; }
    const FilterFields& Fields() const { return m_fields; }
    // Each list starts with the empty entry.
    const std::vector<MarkedColumn>& TextColumns() const { return m_textColumns; }
    const std::vector<MarkedColumn>& NumberColumns() const { return m_numberColumns; }
    const std::vector<MarkedColumn>& DateColumns() const { return m_dateColumns; }

    // The stored name of a shown column of a list.
    static QString GetColumnName(const std::vector<MarkedColumn>& list, const QString& shown);
    // A bound as the edit takes it: empty, or a decimal number.
    static bool IsValidBound(const QString& text);

private:
    void AddColumnItem(std::vector<MarkedColumn>& list, const QString& name);
    void ReadRow(const QString& condName, const QString& outerName, const QString& value1, const QString& value2);
    bool IsPassword(const QString& storedName) const;
    void WriteCondition(const QString& condName, const QString& outerName, const QString& value1,
                        const QString& value2);

    QString m_templatePath;
    QStringList m_passwordFields;
    QString m_table;
    int m_useWhere = 0;
    QString m_queryName;
    FilterFields m_fields;
    std::vector<MarkedColumn> m_textColumns;
    std::vector<MarkedColumn> m_numberColumns;
    std::vector<MarkedColumn> m_dateColumns;
};

// Parses a stored day ("yyyy-MM-dd HH:mm:ss" and the like); invalid when it is none.
QDate ParseStoredDay(const QString& text);
