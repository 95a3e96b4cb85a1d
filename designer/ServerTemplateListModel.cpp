/*
 * Reads the template list from the server into m_entries and tracks whether the sheet may be
 * confirmed. Each FillList replaces the whole list. Moving in a filled list switches confirming
 * on, an empty result switches it off, and a refill that finds rows leaves the switch as it was.
 */
#include "designer/ServerTemplateListModel.h"

#include "core/SqlConnections.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

ServerTemplateListModel::ServerTemplateListModel(QSqlDatabase db, const QString& accountSet)
    : m_db(std::move(db)), m_accountSet(accountSet)
{
}

bool ServerTemplateListModel::FillList(bool showAll)
{
    m_entries.clear();
    m_lastError.clear();
    bool ok = false;
    {
        // The data itself is read only for the chosen rows.
        QSqlQuery query(m_db);
        // The rows are read once from first to last, so the driver need not keep earlier ones for
        // going back.
        query.setForwardOnly(true);
        const QString columns = QStringLiteral("SELECT ID, TmpName, UpdateDate, UpdateHost FROM NoteTemplet ");
        if (showAll) {
            ok = query.exec(columns + QStringLiteral("ORDER BY ID ASC"));
        } else if (query.prepare(columns + QStringLiteral("WHERE AcctName = ? ORDER BY ID ASC"))) {
            // Binding the account set keeps a quote in its name from being taken as SQL.
            query.addBindValue(m_accountSet);
            ok = query.exec();
        }
        while (ok && query.next()) {
            ServerTemplateEntry entry;
            entry.ID = query.value(0).toInt();
            entry.TmpName = query.value(1).toString();
            entry.UpdateDate = FormatUpdateDate(query.value(2));
            const QVariant host = query.value(3);
            entry.UpdateHost = host.isNull() ? QString() : host.toString();
            m_entries.append(entry);
        }
        if (ok && query.lastError().isValid())
            ok = false;  // the connection broke off while the rows came in
        if (!ok) {
            // A failed prepare also ends here, since ok is still false. Rows that arrived before a
            // break are dropped, so a partial list is never shown.
            m_lastError = DescribeSqlError(query.lastError());
            m_entries.clear();
        }
    }
    // This covers a failed query too, because its entries were cleared above.
    if (m_entries.isEmpty())
        m_bOkEnabled = false;
    return ok;
}

void ServerTemplateListModel::OnGridMove()
{
    if (!m_entries.isEmpty())
        m_bOkEnabled = true;
}

QString ServerTemplateListModel::FormatUpdateDate(const QVariant& value)
{
    if (value.isNull())
        return QString();
    const QDateTime date = value.toDateTime();
    return date.isValid() ? date.toString(QStringLiteral("yyyy年MM月dd日 HH:mm")) : QString();
}
