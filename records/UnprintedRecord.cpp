#include "records/UnprintedRecord.h"
#include "core/AccountSetSchema.h"

#include "model/CDesignDate.h"
#include "model/CDesignEdit.h"
#include "model/CFormDoc.h"
#include "records/NewRecordRow.h"
#include "records/RecordTables.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"

namespace {

const QString kPrintedField = QStringLiteral("已打印");
const QString kNo = QStringLiteral("否");

// Adds a column once: a second part mapped to the same column is left out.
class UnprintedRow {
public:
    UnprintedRow(const CChequeView& view, QString fieldMap) : m_row(view, std::move(fieldMap)) {}

    void AddText(const QString& field, const QString& text) { Add(field, RecordText(text)); }
    // A number only when the text is one; an empty or bad one leaves its column empty.
    void AddNumber(const QString& field, const QString& text)
    {
        if (IsDecimalNumber(text))
            Add(field, text.toDouble());
    }
    void AddDate(const QString& field, const QVariant& date) { Add(field, date); }

    bool IsEmpty() const { return m_row.IsEmpty(); }
    // The printed flag's column; false when the field map has none.
    bool AddUnprintedFlag()
    {
        const QString column = m_row.Column(kPrintedField);
        if (column.isEmpty())
            return false;
        m_row.Append(column, kNo);
        return true;
    }
    int Insert(const QString& table) const { return m_row.Insert(table); }

private:
    void Add(const QString& field, const QVariant& value)
    {
        const QString column = m_row.Column(field);
        if (column.isEmpty() || m_row.Contains(column))
            return;
        m_row.Append(column, value);
    }

    NewRecordRow m_row;
};

} // namespace

int SaveUnprintedRecord(CChequeView& view)
{
    const QString path = view.GetDocument().GetPathName();
    if (!EnsureTemplateTables(path))
        return -1;
    const QString table = GetRecordTableName(path);
    UnprintedRow row(view, GetFieldMapTableName(table));

    // Every part with a column is written, whatever its record flag.
    const CFormDoc& form = view.GetDocument().GetFormDoc();
    for (int i = 0; i < form.GetCount(); ++i) {
        const CDesignObject& part = *form.GetObjectAt(i);
        // A part named like a fixed field has no column of its own.
        if (part.m_nType != kKindEdit && IsFixedRecordField(part.m_strName))
            continue;
        switch (part.m_nType) {
        case kKindDate:
            row.AddDate(part.m_strName, RecordDateValue(static_cast<const CDesignDate&>(part)));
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
    return row.Insert(table);
}
