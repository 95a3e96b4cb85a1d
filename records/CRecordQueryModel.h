#pragma once
// What the print-record query dialog does, without a window: the field lists
// of the open bill, the operators of a field, the saved queries of the bill
// (thirteen-line text files in the query folder), and the search of the
// record grid's first sheet into a result grid.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

class CFormDoc;
class GridCells;

struct RecordQueryCondition {
    QString field;
    QString op;
    QString value;
};

// The settings the dialog's controls hold; dates are day numbers.
struct RecordQuerySettings {
    std::array<RecordQueryCondition, 3> conditions;
    QString dateField;
    bool dateFilter = false;
    int fromDay = 0;
    int toDay = 0;
    bool includeVoid = false;
};

class CRecordQueryModel {
public:
    static const QString kRecordDateField;   // "记录日期"
    static const QString kRecordSheetName;   // "打印记录"
    static const QString kNewQueryPrefix;    // "新查询"
    static constexpr int kMaxQueryFileBytes = 1000;

    // queryFolder: the folder 记录/<bill name> of the account set.
    CRecordQueryModel(const CFormDoc& form, QString queryFolder);

    const QStringList& FieldNames() const { return m_fields; }
    const QStringList& DateFieldNames() const { return m_dateFields; }
    const QString& QueryFolder() const { return m_folder; }

    // The titles of the saved queries, and the name proposed for a new one.
    QStringList SavedQueryNames() const;
    QString ProposedQueryName() const;

    // True for an amount part or a numeric edit part of that name.
    bool IsNumericField(const QString& field) const;
    // The operators of the named part; false (list untouched) when no part bears the name.
    bool OperatorsFor(const QString& field, QStringList& operators) const;
    static const QStringList& NumericOperators();
    static const QStringList& TextOperators();

    // Reads a saved query; false when the file cannot be read.
    bool LoadQuery(const QString& name, RecordQuerySettings& settings) const;
    static RecordQuerySettings ParseQueryText(const QString& text);
    static QByteArray FormatQueryText(const RecordQuerySettings& settings);
    // Writes the file anew (atomically); false when it cannot be written.
    bool SaveQuery(const QString& name, const RecordQuerySettings& settings) const;

    // The first entry that begins with text (as a list box selects a saved
    // entry); -1 for none, and for an empty text, which names no entry.
    static int FindEntryStartingWith(const QStringList& entries, const QString& text);

    // The message for a query name that cannot be used; empty when it can.
    // The name becomes a file name in the query folder, so it keeps to
    // letters, digits, blanks and "_-.()（）" and does not begin with ".".
    static QString QueryNameProblem(const QString& name);
    // Fills resultGrid (heading row 0, matches from row 1, the last match of
    // the record grid first) from sheet 0 of recordGrid. Returns the number of matches.
    int Search(GridCells& recordGrid, GridCells& resultGrid, const RecordQuerySettings& settings) const;
    // The condition test on one value.
    bool TestCondition(const QString& field, const QString& cellValue, const QString& op,
                       const QString& conditionValue) const;

private:
    bool IsPaymentPassword(const QString& field) const;
    QString QueryPath(const QString& name) const;

    const CFormDoc& m_form;
    QString m_folder;
    QStringList m_fields;
    QStringList m_dateFields;
};
