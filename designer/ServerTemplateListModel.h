#pragma once
// The list of "模板下载": the templates stored on the template server, of the
// current account set or of every account set, and whether "确定" may be
// pressed. Window-free, over the open server connection.

#include <QList>
#include <QSqlDatabase>
#include <QString>

class QVariant;

struct ServerTemplateEntry {
    int ID = 0;
    QString TmpName;
    QString UpdateDate;  // as the list shows it; empty when not a valid date
    QString UpdateHost;  // empty when NULL
};

class ServerTemplateListModel {
public:
    ServerTemplateListModel(QSqlDatabase db, const QString& accountSet);

    // The rows of NoteTemplet in ID order: all of them with showAll, else
    // those of the account set. An empty list disables "确定". False when
    // the server failed (LastError says why); the list is then empty.
    bool FillList(bool showAll);
    const QList<ServerTemplateEntry>& Entries() const { return m_entries; }
    const QString& LastError() const { return m_lastError; }

    // The user moved to another place in the list: "确定" becomes enabled
    // (an empty list has no place to move to).
    void OnGridMove();
    bool IsOkEnabled() const { return m_bOkEnabled; }

    // "2024年03月05日 14:07"; empty for a value that is not a valid date.
    static QString FormatUpdateDate(const QVariant& value);

private:
    QSqlDatabase m_db;
    QString m_accountSet;
    QList<ServerTemplateEntry> m_entries;
    QString m_lastError;
    bool m_bOkEnabled = false;  // disabled until the user moves in the list
};
