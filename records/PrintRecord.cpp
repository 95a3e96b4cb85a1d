/*
 * Writes the printed mark of a bill, either with a new row or onto an existing one.
 * InsertPrintRecord walks the form's parts, picks a field name and a ValueRule by kind, and lets
 * RowBuilder gather the row in memory; a rejected number stops it before the INSERT runs.
 * UpdateCheque2DB changes two columns of a row already stored. Both make sure of the template's
 * tables first, since the field map that names the columns is one of the things they read.
 */
#include "records/PrintRecord.h"
#include "core/SystemForms.h"

#include "core/AccountSetSchema.h"
#include "core/CAdoDatabase.h"
#include "model/CDesignDate.h"
#include "model/CDesignEdit.h"
#include "model/CFormDoc.h"
#include "platform/Clock.h"
#include "records/NewRecordRow.h"
#include "records/RecordTables.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"

namespace {

const QString kPrintedField = QStringLiteral("已打印");
const QString kPrintDateField = QStringLiteral("打印日期");
const QString kYes = QStringLiteral("是");

// How a part's value goes into its column.
enum class ValueRule {
    Text,           // always, also when empty
    TextIfGiven,    // only when not empty
    NumberIfGiven,  // only when not empty, and then a decimal number
    Date,           // always; a blank date is null
};

class RowBuilder {
public:
    RowBuilder(const CChequeView& view, QString fieldMap) : m_row(view, std::move(fieldMap)) {}

    // False when a number's text is no decimal number: no row may be written.
    bool Add(const QString& outerName, ValueRule rule, const QString& text, const QVariant& date = {})
    {
        // The column is then missing from the INSERT and takes the table's default instead of an
        // empty text.
        if ((rule == ValueRule::TextIfGiven || rule == ValueRule::NumberIfGiven) && text.isEmpty())
            return true;
        if (rule == ValueRule::NumberIfGiven && !IsDecimalNumber(text))
            return false;
        // Looked up after the number check, so a text such as 12a stops the row even when its
        // field has no column; a valid value without a column is just skipped.
        const QString column = m_row.Column(outerName);
        if (column.isEmpty())
            return true;
        switch (rule) {
        case ValueRule::NumberIfGiven: m_row.Append(column, text.toDouble()); break;
        case ValueRule::Date: m_row.Append(column, date); break;
        default: m_row.Append(column, RecordText(text)); break;
        }
        return true;
    }

    bool IsEmpty() const { return m_row.IsEmpty(); }
    int Insert(const QString& table) const { return m_row.Insert(table); }

private:
    NewRecordRow m_row;
};

} // namespace

int InsertPrintRecord(CChequeView& view)
{
    const QString path = view.GetDocument().GetPathName();
    if (!EnsureTemplateTables(path))
        return -1;
    const QString table = GetRecordTableName(path);
    RowBuilder row(view, GetFieldMapTableName(table));

    const CFormDoc& form = view.GetDocument().GetFormDoc();
    for (int i = 0; i < form.GetCount(); ++i) {
        const CDesignObject& part = *form.GetObjectAt(i);
        // A part named like a fixed field has no column of its own; the
        // fixed column keeps what the program writes into it.
        if (!IsFieldRecorded(part) || (part.m_nType != kKindEdit && IsFixedRecordField(part.m_strName)))
            continue;
        bool ok = true;
        switch (part.m_nType) {
        case kKindDate:
            ok = row.Add(part.m_strName, ValueRule::Date, QString(),
                         RecordDateValue(static_cast<const CDesignDate&>(part)));
            break;
        case kKindEdit: {
            const auto& edit = static_cast<const CDesignEdit&>(part);
            // An edit box has a number field and a text field; only the one matching its current
            // mode is filled, and the other stays out of the row.
            ok = edit.m_bNumeric ? row.Add(AppendNumSuffix(part.m_strName), ValueRule::NumberIfGiven, edit.RawText())
                                 : row.Add(AppendStrSuffix(part.m_strName), ValueRule::Text, edit.GetText());
            break;
        }
        case kKindCurrency:
        case kKindSerialEdit: ok = row.Add(part.m_strName, ValueRule::NumberIfGiven, part.GetText()); break;
        case kKindDropdown:
        case kKindPassword:
        case kKindBarCode: ok = row.Add(part.m_strName, ValueRule::Text, part.GetText()); break;
        case kKindCheckBox: ok = row.Add(part.m_strName, ValueRule::TextIfGiven, part.GetText()); break;
        default: break;
        }
        // No row has reached the table yet, so the values gathered so far are simply dropped.
        if (!ok)
            return -1;
    }
    // Tested before the two fixed fields are added; afterwards the row would no longer be empty,
    // and a bill without recorded values would leave a row of flag and date alone.
    if (row.IsEmpty())
        return -1;
    // The results of these two calls need no test: only NumberIfGiven can make Add return false.
    row.Add(kPrintedField, ValueRule::Text, kYes);
    row.Add(kPrintDateField, ValueRule::Date, QString(), CurrentDateTime().toString(kDatabaseTimeFormat));

    return row.Insert(table);
}

bool UpdateCheque2DB(CChequeView& view, int recordId)
{
    if (recordId <= 0)
        return false;
    const QString path = view.GetDocument().GetPathName();
    if (!EnsureTemplateTables(path))
        return false;
    const QString table = GetRecordTableName(path);
    const QString fieldMap = GetFieldMapTableName(table);
    const QString printed = view.GetInnerName(fieldMap, kPrintedField);
    const QString printDate = view.GetInnerName(fieldMap, kPrintDateField);
    // Both names go into the UPDATE text unquoted, and flag and date are set together or not at
    // all.
    if (!IsRecordColumnName(printed) || !IsRecordColumnName(printDate))
        return false;
    if (!theDatabase.Open())
        return false;
    // The time of the update, not of the job's start.
    const CSql update(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE ID = ?")
                          .arg(CAdoDatabase::QuoteName(table), printed, printDate),
                      {kYes, CurrentDateTime().toString(kDatabaseTimeFormat), recordId});
    return theDatabase.Execute(update, true) == 0;
}
