#include "core/CChequeTypeList.h"

#include "core/CAdoDatabase.h"
#include "platform/Messages.h"

#include <QSqlQuery>

namespace {

void ReportFailure() { ShowMessage(QStringLiteral("连接数据库错误"), QStringLiteral("错误"), MB_ICONERROR); }

} // namespace

CChequeTypeList::CChequeTypeList()
{
    if (!theDatabase.Open()) {
        ReportFailure();
        return;
    }
    QSqlQuery query(theDatabase.GetConnection());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT ID, Name, BuildIn FROM ChequeType ORDER BY ID"))) {
        ReportFailure();
        return;
    }
    while (query.next())
        m_entries.append(Entry{query.value(0).toInt(), query.value(1).toString(), query.value(2).toInt() != 0});
}

bool CChequeTypeList::GetName(int id, QString& name) const
{
    if (id == 0) {
        name = QStringLiteral(" ");
        return true;
    }
    for (const Entry& entry : m_entries) {
        if (entry.id == id) {
            name = entry.name;
            return true;
        }
    }
    return false;
}

int CChequeTypeList::FindId(const QString& name) const
{
    if (name.isEmpty())
        return 0;
    for (const Entry& entry : m_entries) {
        if (entry.name == name)
            return entry.id;
    }
    return 0;
}
