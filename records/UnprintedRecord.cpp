#include "records/UnprintedRecord.h"

#include "core/CAdoDatabase.h"
#include "model/CDateInputWnd.h"
#include "model/CDesignDate.h"
#include "model/CDesignEdit.h"
#include "model/CFormDoc.h"
#include "platform/Messages.h"
#include "records/RecordTables.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"

#include <QRegularExpression>
#include <QStringList>
#include <QVariantList>

namespace {

const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kPrintedField = QStringLiteral("已打印");
const QString kNo = QStringLiteral("否");

// An optional sign, digits and at most one decimal point.
bool IsDecimalNumber(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    return pattern.match(text).hasMatch();
}

QVariant DateValue(const CDesignDate& part)
{
    const CDateInputWnd* window = part.DateWindow();
    const QDateTime date = part.GetDate();
    if (!window || window->IsBlank() || !date.isValid())
        return QVariant();
    return date.toString(kDateTimeFormat);
}

// The new row's columns and their bound values.
class UnprintedRow {
public:
    UnprintedRow(const CChequeView& view, QString fieldMap) : m_view(view), m_fieldMap(std::move(fieldMap)) {}

    void AddText(const QString& field, const QString& text)
    {
        // A null text would be stored as null; an empty field is the empty text.
        Add(field, text.isNull() ? QStringLiteral("") : text);
    }
    // A number only when the text is one; an empty or bad one leaves its column empty.
    void AddNumber(const QString& field, const QString& text)
    {
        if (IsDecimalNumber(text))
            Add(field, text.toDouble());
    }
    void AddDate(const QString& field, const QVariant& date) { Add(field, date); }

    bool IsEmpty() const { return m_columns.isEmpty(); }
    // The printed flag's column; false when the field map has none.
    bool AddUnprintedFlag()
    {
        const QString column = m_view.GetInnerName(m_fieldMap, kPrintedField);
        if (!IsRecordColumnName(column))
            return false;
        m_columns << column;
        m_values << kNo;
        return true;
    }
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
    void Add(const QString& field, const QVariant& value)
    {
        const QString column = m_view.GetInnerName(m_fieldMap, field);
        if (!IsRecordColumnName(column) || m_columns.contains(column))
            return;
        m_columns << column;
        m_values << value;
    }

    const CChequeView& m_view;
    QString m_fieldMap;
    QStringList m_columns;
    QVariantList m_values;
};

} // namespace

int SaveUnprintedRecord(CChequeView& view)
{
    const QString path = view.GetDocument().GetPathName();
    const QString name = GetTemplateName(path);
    if (!IsTemplateRegistered(name) && !CreateCurrentTemplateTables(path)) {
        ShowMessage(QStringLiteral("无法为票据%1建立数据表").arg(name), QString(), MB_OK);
        return -1;
    }
    const QString table = GetRecordTableName(path);
    UnprintedRow row(view, GetFieldMapTableName(table));

    // Every part with a column is written, whatever its record flag.
    const CFormDoc& form = view.GetDocument().GetFormDoc();
    for (int i = 0; i < form.GetCount(); ++i) {
        const CDesignObject& part = *form.GetObjectAt(i);
        switch (part.m_nType) {
        case kKindDate:
            row.AddDate(part.m_strName, DateValue(static_cast<const CDesignDate&>(part)));
            break;
        case kKindEdit: {
            const auto& edit = static_cast<const CDesignEdit&>(part);
            if (edit.m_bNumeric)
                row.AddNumber(AppendNumSuffix(part.m_strName), edit.RawText());
            else
                row.AddText(AppendStrSuffix(part.m_strName), edit.GetText());
            break;
        }
        case kKindCurrency:
        case kKindSerialEdit:
            row.AddNumber(part.m_strName, part.GetText());
            break;
        case kKindDropdown:
        case kKindBarCode:
        case kKindPassword:
        case kKindCheckBox:
            row.AddText(part.m_strName, part.GetText());
            break;
        default:
            break;
        }
    }
    if (row.IsEmpty() || !row.AddUnprintedFlag())
        return -1;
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
