#include "records/PrintRecord.h"

#include "core/CAdoDatabase.h"
#include "model/CDateInputWnd.h"
#include "model/CDesignDate.h"
#include "model/CDesignEdit.h"
#include "model/CFormDoc.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "records/RecordTables.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"

#include <QRegularExpression>

namespace {

const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kPrintedField = QStringLiteral("已打印");
const QString kPrintDateField = QStringLiteral("打印日期");
const QString kYes = QStringLiteral("是");

// An optional sign, digits and at most one decimal point.
bool IsDecimalNumber(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    return pattern.match(text).hasMatch();
}

// How a part's value goes into its column.
enum class ValueRule {
    Text,           // always, also when empty
    TextIfGiven,    // only when not empty
    NumberIfGiven,  // only when not empty, and then a decimal number
    Date,           // always; a blank date is null
};

class RowBuilder {
public:
    RowBuilder(const CChequeView& view, QString fieldMap) : m_view(view), m_fieldMap(std::move(fieldMap)) {}

    // False when a number's text is no decimal number: no row may be written.
    bool Add(const QString& outerName, ValueRule rule, const QString& text, const QVariant& date = {})
    {
        if ((rule == ValueRule::TextIfGiven || rule == ValueRule::NumberIfGiven) && text.isEmpty())
            return true;
        if (rule == ValueRule::NumberIfGiven && !IsDecimalNumber(text))
            return false;
        const QString column = m_view.GetInnerName(m_fieldMap, outerName);
        if (!IsRecordColumnName(column))
            return true;
        m_columns << column;
        switch (rule) {
        case ValueRule::NumberIfGiven: m_values << text.toDouble(); break;
        case ValueRule::Date: m_values << date; break;
        // A null text would be stored as null; an empty field is the empty text.
        default: m_values << (text.isNull() ? QStringLiteral("") : text); break;
        }
        return true;
    }

    bool IsEmpty() const { return m_columns.isEmpty(); }
    CSql Insert(const QString& table) const
    {
        QStringList marks;
        for (qsizetype i = 0; i < m_columns.size(); ++i)
            marks << QStringLiteral("?");
        return CSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(CAdoDatabase::QuoteName(table), m_columns.join(QStringLiteral(", ")),
                             marks.join(QStringLiteral(", "))),
                    m_values);
    }

private:
    const CChequeView& m_view;
    QString m_fieldMap;
    QStringList m_columns;
    QVariantList m_values;
};

QVariant DateValue(const CDesignDate& part)
{
    const CDateInputWnd* window = part.DateWindow();
    const QDateTime date = part.GetDate();
    if (!window || window->IsBlank() || !date.isValid())
        return QVariant();
    return date.toString(kDateTimeFormat);
}

} // namespace

int InsertPrintRecord(CChequeView& view)
{
    const QString path = view.GetDocument().GetPathName();
    const QString name = GetTemplateName(path);
    if (!IsTemplateRegistered(name) && !CreateCurrentTemplateTables(path)) {
        ShowMessage(QStringLiteral("无法为票据%1建立数据表").arg(name), QString(), MB_OK);
        return -1;
    }
    const QString table = GetRecordTableName(path);
    RowBuilder row(view, GetFieldMapTableName(table));

    const CFormDoc& form = view.GetDocument().GetFormDoc();
    for (int i = 0; i < form.GetCount(); ++i) {
        const CDesignObject& part = *form.GetObjectAt(i);
        if (!IsFieldRecorded(part))
            continue;
        bool ok = true;
        switch (part.m_nType) {
        case kKindDate:
            ok = row.Add(part.m_strName, ValueRule::Date, QString(), DateValue(static_cast<const CDesignDate&>(part)));
            break;
        case kKindEdit: {
            const auto& edit = static_cast<const CDesignEdit&>(part);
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
        if (!ok)
            return -1;
    }
    if (row.IsEmpty())
        return -1;
    row.Add(kPrintedField, ValueRule::Text, kYes);
    row.Add(kPrintDateField, ValueRule::Date, QString(), CurrentDateTime().toString(kDateTimeFormat));

    if (!theDatabase.Open())
        return -1;
    if (theDatabase.Execute(row.Insert(table), true) != 0)
        return -1;
    // The new row's own key, read on the same connection: another writer's
    // row cannot be taken for it.
    bool ok = false;
    const int id = theDatabase.QueryValue("SELECT last_insert_rowid()").toInt(&ok);
    return ok && id > 0 ? id : -1;
}

bool UpdateCheque2DB(CChequeView& view, int recordId)
{
    if (recordId <= 0)
        return false;
    const QString path = view.GetDocument().GetPathName();
    const QString name = GetTemplateName(path);
    if (!IsTemplateRegistered(name) && !CreateCurrentTemplateTables(path)) {
        ShowMessage(QStringLiteral("无法为票据%1建立数据表").arg(name), QString(), MB_OK);
        return false;
    }
    const QString table = GetRecordTableName(path);
    const QString fieldMap = GetFieldMapTableName(table);
    const QString printed = view.GetInnerName(fieldMap, kPrintedField);
    const QString printDate = view.GetInnerName(fieldMap, kPrintDateField);
    if (!IsRecordColumnName(printed) || !IsRecordColumnName(printDate))
        return false;
    if (!theDatabase.Open())
        return false;
    // The time of the update, not of the job's start.
    const CSql update(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE ID = ?")
                          .arg(CAdoDatabase::QuoteName(table), printed, printDate),
                      {kYes, CurrentDateTime().toString(kDateTimeFormat), recordId});
    return theDatabase.Execute(update, true) == 0;
}
