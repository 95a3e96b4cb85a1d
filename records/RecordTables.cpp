/*
 * Maps bill templates to the database tables that hold their records, and creates, extends,
 * renames and drops those mappings. A path is first cut down to its template name, the registry
 * turns that name into a record table name, and the field map and saved query tables are found by
 * adding suffixes to it. Tables therefore have to be registered by CreateRecordTables before
 * AddRecordField can add columns for the parts of a template. Steps that belong together run in a
 * transaction on the shared theDatabase, and an early return without a commit undoes them. New
 * recorded columns are also passed on to the default queries.
 */
#include "records/RecordTables.h"

#include "core/AccountSetSchema.h"
#include "core/CAdoDatabase.h"
#include "model/CDesignBarCode.h"
#include "model/CDesignCheckBox.h"
#include "model/CDesignCurrency.h"
#include "model/CDesignDate.h"
#include "model/CDesignDropdown.h"
#include "model/CDesignEdit.h"
#include "model/CDesignPassword.h"
#include "model/CDesignSerialEdit.h"
#include "model/CFormDoc.h"
#include "model/PartDecimals.h"
#include "platform/Messages.h"
#include "records/SavedQueries.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"

#include <QRegularExpression>

namespace {

// Several statements below spell this table name out, so a change here has to be made in them too.
const QString kTblNames = QStringLiteral("ChequeTblNames");
const QString kRecordTablePrefix = QStringLiteral("Cheque");
const QString kTemplateSuffix = QStringLiteral(".che");
// The registry row's InnerName until its ID is known.
const QString kPendingInnerName = QStringLiteral("Cheque0");

bool IsRecordColumnType(const QString& sqlType)
{
    return sqlType == kRecordNumberType || sqlType == kRecordTextType || sqlType == kRecordDateType;
}

// The new row's own key on the database's connection, read right after the insert.
int LastInsertedId()
{
    bool ok = false;
    // A failed read or an unreadable value becomes 0, which CreateRecordTables treats as a failed
    // registration.
    const int id = theDatabase.QueryValue("SELECT last_insert_rowid()").toInt(&ok);
    return ok ? id : 0;
}

} // namespace

// ---- names ----------------------------------------------------------------------------------

QString GetTemplateName(const QString& path)
{
    // Either separator may come last, and the later one wins. With neither, both searches give -1
    // and the whole text is kept. For "D:\票据\支票.CHE" the cut is 5, which leaves "支票.CHE" and then
    // "支票".
    const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    QString name = path.mid(cut + 1);
    if (name.endsWith(kTemplateSuffix, Qt::CaseInsensitive))
        name.chop(kTemplateSuffix.size());
    return name;
}

QString GetTblNamesTableName() { return kTblNames; }
// The suffixes are the only link between a record table and its companions: Cheque7 owns
// Cheque7_FMap, Cheque7_Qry, Cheque7_Cond and Cheque7_Sort. Changing one would cut existing tables
// off from their record table.
QString GetFieldMapTableName(const QString& table) { return table + QStringLiteral("_FMap"); }
QString GetQueryTableName(const QString& table) { return table + QStringLiteral("_Qry"); }
QString GetConditionTableName(const QString& table) { return table + QStringLiteral("_Cond"); }
QString GetSortTableName(const QString& table) { return table + QStringLiteral("_Sort"); }
QString AppendNumSuffix(const QString& name) { return name + QStringLiteral("_num"); }
QString AppendStrSuffix(const QString& name) { return name + QStringLiteral("_str"); }
QString GetNumberColumnType() { return kRecordNumberType; }
QString GetTextColumnType() { return kRecordTextType; }

QString GetFieldSqlType(const CDesignObject& part)
{
    // The empty text for other kinds is not a usable type: AddRecordColumn accepts just the three
    // record column types.
    switch (part.m_nType) {
    case kKindEdit:
    case kKindDropdown:
    case kKindBarCode:
    case kKindPassword:
    case kKindCheckBox: return kRecordTextType;
    case kKindDate: return kRecordDateType;
    case kKindCurrency:
    case kKindSerialEdit: return kRecordNumberType;
    default: return QString();
    }
}

int GetFieldCustomType(const CDesignObject& part)
{
    // Kinds that have no column also end up with 1, so this value alone does not show that a part
    // is stored.
    switch (part.m_nType) {
    case kKindDate: return 3;
    case kKindCurrency:
    case kKindSerialEdit: return 2;
    default: return 1;
    }
}

int GetFieldDigitNum(const CDesignObject& part) { return PartDecimals(part); }

int IsFieldRecorded(const CDesignObject& part)
{
    // The flag is read from the concrete class: the first five kinds call it m_bRecord, the last
    // three m_bRecording. A new recordable kind needs its own test here, or it would count as not
    // recorded.
    if (const auto* p = dynamic_cast<const CDesignEdit*>(&part))
        return p->m_bRecord ? 1 : 0;
    if (const auto* p = dynamic_cast<const CDesignDropdown*>(&part))
        return p->m_bRecord ? 1 : 0;
    if (const auto* p = dynamic_cast<const CDesignDate*>(&part))
        return p->m_bRecord ? 1 : 0;
    if (const auto* p = dynamic_cast<const CDesignCurrency*>(&part))
        return p->m_bRecord ? 1 : 0;
    if (const auto* p = dynamic_cast<const CDesignBarCode*>(&part))
        return p->m_bRecord ? 1 : 0;
    if (const auto* p = dynamic_cast<const CDesignPassword*>(&part))
        return p->m_bRecording ? 1 : 0;
    if (const auto* p = dynamic_cast<const CDesignSerialEdit*>(&part))
        return p->m_bRecording ? 1 : 0;
    if (const auto* p = dynamic_cast<const CDesignCheckBox*>(&part))
        return p->m_bRecording ? 1 : 0;
    return 0;
}

int IsNumberColumnRecorded(const CDesignObject& part)
{
    const auto* edit = dynamic_cast<const CDesignEdit*>(&part);
    // For a recorded edit box exactly one of this and IsTextColumnRecorded gives 1, depending on
    // m_bNumeric; for an unrecorded one both give 0.
    return edit && edit->m_bRecord && edit->m_bNumeric ? 1 : 0;
}

int IsTextColumnRecorded(const CDesignObject& part)
{
    const auto* edit = dynamic_cast<const CDesignEdit*>(&part);
    return edit && edit->m_bRecord && !edit->m_bNumeric ? 1 : 0;
}

bool IsRecordColumnName(const QString& column)
{
    // Case matters and one to nine digits are required: Col12 passes, while col12, Col and
    // Col1234567890 do not. Nine digits keep the number within a 32-bit int.
    static const QRegularExpression pattern(QStringLiteral("^Col[0-9]{1,9}$"));
    return pattern.match(column).hasMatch();
}

// ---- lookups ----------------------------------------------------------------------------------

int IsTemplateRegistered(const QString& name)
{
    if (!theDatabase.Open())
        return 0;
    std::int32_t count = 0;
    // Both columns are searched, so a template file named like an existing record table, say
    // Cheque5.che, counts as registered and CreateRecordTables refuses it.
    theDatabase.GetRecordCount(
        CSql(QStringLiteral("SELECT ID FROM ChequeTblNames WHERE OuterName = ? OR InnerName = ?"), {name, name}),
        count);
    return count > 0 ? 1 : 0;
}

QString GetRecordTableName(const QString& path)
{
    if (!theDatabase.Open())
        return QString();
    // The path is reduced to its template name first, so a bare name works as well as a full path,
    // and the folder plays no part.
    return theDatabase.QueryValue(CSql(
        QStringLiteral("SELECT InnerName FROM ChequeTblNames WHERE OuterName = ? ORDER BY ID LIMIT 1"),
        {GetTemplateName(path)}));
}

int TableExists(const QString& table)
{
    if (!theDatabase.Open()) {
        ShowMessage(QStringLiteral("数据库连接失败"));
        return 0;
    }
    return theDatabase.HasTable(table) ? 1 : 0;
}

namespace {
QString FieldMapValue(const char* column, const QString& fieldMap, const QString& outerName)
{
    if (!theDatabase.Open())
        return QString();
    // A column name cannot be bound as a parameter, so it is written into the text; the callers
    // below pass fixed literals. If a name occurs twice, the row with the lowest DispOrder
    // answers.
    return theDatabase.QueryValue(CSql(QStringLiteral("SELECT %1 FROM %2 WHERE OuterName = ? ORDER BY DispOrder LIMIT 1")
                                           .arg(QLatin1String(column), CAdoDatabase::QuoteName(fieldMap)),
                                       {outerName}));
}
} // namespace

QString GetFieldInnerName(const QString& fieldMap, const QString& outerName)
{
    return FieldMapValue("InnerName", fieldMap, outerName);
}

int GetFieldCustomTypeByName(const QString& fieldMap, const QString& outerName)
{
    // An empty answer converts to 0, which is none of the kinds 1 to 3 and so marks a missing
    // field.
    return FieldMapValue("CustomType", fieldMap, outerName).toInt();
}

int GetFieldDigitNumByName(const QString& fieldMap, const QString& outerName)
{
    // Here 0 is ambiguous: it stands for a field without decimals as well as for a field that was
    // not found.
    return FieldMapValue("DigitNum", fieldMap, outerName).toInt();
}

// ---- creation and change ------------------------------------------------------------------------

int CreateRecordTables(const QString& path)
{
    const QString name = GetTemplateName(path);
    if (!theDatabase.Open())
        return 0;
    // One name, one set of tables: a second registration would leave the
    // lookups on the first set and the second one orphaned.
    if (IsTemplateRegistered(name))
        return 0;
    CAdoDatabase::Transaction transaction(theDatabase);
    if (!transaction.IsActive())
        return 0;
    // The record table is named after the row's ID, which exists only after the insert. The row
    // therefore starts with a placeholder and gets its real name in the update below: ID 7 becomes
    // Cheque7.
    if (theDatabase.Execute(CSql(QStringLiteral("INSERT INTO ChequeTblNames (OuterName, InnerName) VALUES (?, ?)"),
                                 {name, kPendingInnerName}),
                            true) != 0)
        return 0;
    // This has to come before another insert on the same connection, which would replace the value
    // that SQLite reports.
    const int id = LastInsertedId();
    if (id <= 0)
        return 0;
    const QString table = kRecordTablePrefix + QString::number(id);
    if (theDatabase.Execute(CSql(QStringLiteral("UPDATE ChequeTblNames SET InnerName = ? WHERE ID = ?"), {table, id}),
                            true) != 0)
        return 0;
    // The tables are created in the same transaction as the registry row, so a failure here leaves
    // no registration pointing at missing tables.
    for (const CSql& statement : RecordTableStatements(table, FixedRecordFields())) {
        if (theDatabase.Execute(statement, true) != 0)
            return 0;
    }
    return transaction.Commit() ? 1 : 0;
}

int CreateCurrentTemplateTables(const QString& path)
{
    CChequeView* view = GetChequeView();
    // Only the template names are compared, with case, so the open document may lie in another
    // folder than path.
    const QString openName = view ? GetTemplateName(view->GetDocument().GetPathName()) : QString();
    if (!view || openName != GetTemplateName(path)) {
        ShowMessage(QStringLiteral("只能为当前文档创建数据表，请先打开要操作的票据"));
        return 0;
    }
    if (!theDatabase.Open())
        return 0;
    // Success is reported without comparing the open template's parts with the columns that
    // already exist; nothing is added here.
    if (IsTemplateRegistered(GetTemplateName(path)))
        return 1;
    // This transaction spans CreateRecordTables and all the AddRecordField calls, which begin
    // their own inside it. A part that fails thus takes the new tables with it.
    CAdoDatabase::Transaction transaction(theDatabase);
    if (!transaction.IsActive())
        return 0;
    if (!CreateRecordTables(path)) {
        // Rolled back explicitly, so that the transaction is over before the message is shown.
        transaction.Rollback();
        ShowMessage(QStringLiteral("创建空表不成功"));
        return 0;
    }
    // The parts come from the document as it is open in the view, not from the file at path.
    const CFormDoc& form = view->GetDocument().GetFormDoc();
    for (int i = 0; i < form.GetCount(); ++i) {
        // Labels, lines and other parts without a column return 1, so they do not stop the loop.
        if (!AddRecordField(path, *form.GetObjectAt(i)))
            return 0;
    }
    return transaction.Commit() ? 1 : 0;
}

int AddRecordField(const QString& path, const CDesignObject& part)
{
    if (!IsTemplateRegistered(GetTemplateName(path)))
        return 0;
    const QString table = GetRecordTableName(path);
    const QString fieldMap = GetFieldMapTableName(table);
    switch (part.m_nType) {
    case kKindEdit: {
        if (!theDatabase.Open())
            return 1;
        // The transaction keeps the pair whole: an edit box never ends up with just one of its two
        // columns.
        CAdoDatabase::Transaction transaction(theDatabase);
        if (!transaction.IsActive())
            return 0;
        // Both columns are created whatever the box holds, and the record flag tells them apart. A
        // recorded numeric box "单价" with 2 decimals gives 单价_num with flag 1, kind 2 and 2
        // decimals, and 单价_str with flag 0, kind 1 and 0 decimals.
        if (!AddRecordColumn(table, fieldMap, AppendNumSuffix(part.m_strName), kRecordNumberType,
                             IsNumberColumnRecorded(part), 2, GetFieldDigitNum(part)))
            return 0;
        if (!AddRecordColumn(table, fieldMap, AppendStrSuffix(part.m_strName), kRecordTextType,
                             IsTextColumnRecorded(part), 1, 0))
            return 0;
        return transaction.Commit() ? 1 : 0;
    }
    case kKindDropdown:
    case kKindDate:
    case kKindCurrency:
    case kKindBarCode:
    case kKindPassword:
    case kKindSerialEdit:
    case kKindCheckBox:
        // A part named like a fixed field (a template from an older file)
        // has no field of its own: a second row of that name would break the
        // field map's unique names.
        if (IsFixedRecordField(part.m_strName))
            return 1;
        return AddRecordColumn(table, fieldMap, part.m_strName, GetFieldSqlType(part), IsFieldRecorded(part),
                               GetFieldCustomType(part), GetFieldDigitNum(part));
    default: return 1;
    }
}

int AddRecordColumn(const QString& table, const QString& fieldMap, const QString& outerName,
                    const QString& sqlType, int isRecording, int customType, int digitNum)
{
    // The type is written into the statement, so only the program's own types
    // pass; the field map is the table's own.
    if (!IsRecordColumnType(sqlType) || table.isEmpty() || fieldMap != GetFieldMapTableName(table))
        return 0;
    if (!theDatabase.Open())
        return 0;
    {
        // The block ends this transaction before the default queries are touched below.
        CAdoDatabase::Transaction transaction(theDatabase);
        if (!transaction.IsActive())
            return 0;
        // MAX over an empty field map is NULL, which converts to 0, so numbering starts at 1; a
        // largest value of 6 gives 7.
        const int dispOrder =
            theDatabase.QueryValue(CSql(QStringLiteral("SELECT MAX(DispOrder) FROM %1").arg(CAdoDatabase::QuoteName(fieldMap))))
                .toInt() +
            1;
        const RecordField field{outerName, sqlType, isRecording, customType, digitNum};
        for (const CSql& statement : RecordColumnStatements(table, dispOrder, field)) {
            if (theDatabase.Execute(statement, true) != 0)
                return 0;
        }
        if (!transaction.Commit())
            return 0;
    }
    // Unrecorded columns stay out of the default queries. The result of the update is not looked
    // at: the column is already stored, and 1 is returned either way.
    if (isRecording == 1 && TableExists(GetQueryTableName(table)))
        UpdateDefaultQueryColumns(table, outerName, kQueryColumnAdd);
    return 1;
}

int RenameTemplateRecord(const QString& oldName, const QString& newName)
{
    if (!theDatabase.Open())
        return 1;
    // Only the outer name changes. The tables are named after the registry ID, so no data has to
    // move, and a name without rows also gives 1.
    return theDatabase.Execute(CSql(QStringLiteral("UPDATE ChequeTblNames SET OuterName = ? WHERE OuterName = ?"),
                                    {newName, oldName}),
                               true) == 0
               ? 1
               : 0;
}

int DropTemplateTables(const QString& path)
{
    if (!IsTemplateRegistered(GetTemplateName(path)))
        return 0;
    // The name has to be read before the registry row is deleted, because that row is where it is
    // kept.
    const QString table = GetRecordTableName(path);
    // The table is empty when the name matched only as a record table name in
    // IsTemplateRegistered, since this lookup goes by OuterName.
    if (table.isEmpty() || !theDatabase.Open())
        return 0;
    {
        CAdoDatabase::Transaction transaction(theDatabase);
        if (!transaction.IsActive())
            return 0;
        // The registry row is deleted by its table name, so another row with the same template
        // name would stay. SQLite can roll back DROP TABLE, which lets the three steps stand or
        // fall together.
        const CSql steps[] = {
            CSql(QStringLiteral("DELETE FROM %1 WHERE InnerName = ?").arg(CAdoDatabase::QuoteName(kTblNames)), {table}),
            CSql(QStringLiteral("DROP TABLE %1").arg(CAdoDatabase::QuoteName(table))),
            CSql(QStringLiteral("DROP TABLE %1").arg(CAdoDatabase::QuoteName(GetFieldMapTableName(table)))),
        };
        for (const CSql& step : steps) {
            if (theDatabase.Execute(step) != 0)
                return 0;  // the transaction rolls back as it ends
        }
        if (!transaction.Commit())
            return 0;
    }
    // The saved queries are the windows' own; a leftover one is reported and
    // does not bring the template's tables back.
    const struct {
        QString table;
        const char* message;
    } queryTables[] = {
        {GetQueryTableName(table), "删除查询表时有问题"},
        {GetConditionTableName(table), "删除条件表时有问题"},
        {GetSortTableName(table), "删除排序表时有问题"},
    };
    for (const auto& query : queryTables) {
        // These tables are made separately from the record table and may be absent. Each drop
        // stands alone, so one failure does not stop the next.
        if (TableExists(query.table)
            && theDatabase.Execute(CSql(QStringLiteral("DROP TABLE %1").arg(CAdoDatabase::QuoteName(query.table)))) != 0)
            ShowMessage(QString::fromUtf8(query.message));
    }
    return 1;
}
