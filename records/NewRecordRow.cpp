/*
 * Collects the columns and values of one record row and inserts them with a single statement. A
 * caller turns a part's name into a column with Column, passes it with its value to Append, and
 * calls Insert last; value n belongs to placeholder n because both lists grow together. The free
 * functions prepare what goes in: the template's tables, dates, texts and the number test.
 */
#include "records/NewRecordRow.h"
#include "core/SystemForms.h"

#include "model/CDateInputWnd.h"
#include "model/CDesignDate.h"
#include "platform/Messages.h"
#include "records/RecordTables.h"
#include "view/CChequeView.h"

#include <QRegularExpression>

bool IsDecimalNumber(const QString& text)
{
    // Digits are needed on at least one side of the point: 12., .5 and -3.20 pass; a lone point,
    // 1e5 and an empty text do not.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    return pattern.match(text).hasMatch();
}

QVariant RecordDateValue(const CDesignDate& part)
{
    const CDateInputWnd* window = part.DateWindow();
    const QDateTime date = part.GetDate();
    // A part without an input window counts as blank, whatever GetDate returned.
    if (!window || window->IsBlank() || !date.isValid())
        return QVariant();
    return date.toString(kDatabaseTimeFormat);
}

QString RecordText(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

bool EnsureTemplateTables(const QString& path)
{
    const QString name = GetTemplateName(path);
    if (IsTemplateRegistered(name) || CreateCurrentTemplateTables(path))
        return true;
    ShowMessage(QStringLiteral("无法为票据%1建立数据表").arg(name), QString(), MB_OK);
    return false;
}

NewRecordRow::NewRecordRow(const CChequeView& view, QString fieldMap) : m_view(view), m_fieldMap(std::move(fieldMap)) {}

QString NewRecordRow::Column(const QString& outerName) const
{
    // Insert joins the columns into the SQL text unquoted, so a name that fails the check must not
    // get past here.
    const QString column = m_view.GetInnerName(m_fieldMap, outerName);
    return IsRecordColumnName(column) ? column : QString();
}

void NewRecordRow::Append(const QString& column, const QVariant& value)
{
    m_columns << column;
    m_values << value;
}

int NewRecordRow::Insert(const QString& table) const
{
    QStringList marks;
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        marks << QStringLiteral("?");
    const CSql insert(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(CAdoDatabase::QuoteName(table), m_columns.join(QStringLiteral(", ")),
                               marks.join(QStringLiteral(", "))),
                      m_values);
    if (!theDatabase.Open())
        return -1;
    if (theDatabase.Execute(insert, true) != 0)
        return -1;
    // The new row's own key, read on the same connection: another writer's
    // row cannot be taken for it.
    bool ok = false;
    const int id = theDatabase.QueryValue("SELECT last_insert_rowid()").toInt(&ok);
    return ok && id > 0 ? id : -1;
}
