#pragma once
// The settlement types of the account set (table ChequeType) in ID order, read
// once when the list is made. A list that cannot be read tells the user and
// stays empty.

#include <QList>
#include <QString>

class CChequeTypeList {
public:
    struct Entry {
        int id = 0;
        QString name;
        bool buildIn = false;
    };

    // Reads the types from the account set's database; "连接数据库错误" when
    // it cannot be opened or read.
    CChequeTypeList();

    // The types in ID order.
    const QList<Entry>& Entries() const { return m_entries; }
    int GetCount() const { return int(m_entries.size()); }

    // ID 0 gives " " (no type); a known ID its name; false for any other ID.
    bool GetName(int id, QString& name) const;
    // The ID of the type with exactly that name (letter case counts); 0 for an
    // empty or unknown name.
    int FindId(const QString& name) const;

private:
    QList<Entry> m_entries;
};
