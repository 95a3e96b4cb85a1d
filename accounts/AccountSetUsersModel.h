#pragma once
// What the account set's users dialog does, without its window: the system
// users that are not yet users of the set (the list box, sorted), the set's
// users with their rights columns (the grid's data rows, row r being Rows()[r - 1]),
// the moves between them, the button rules and the saving.

#include "accounts/AccountSetUsers.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class AccountSetUsersModel {
public:
    struct Row {
        QString name;
        RightsColumns columns;
    };

    explicit AccountSetUsersModel(QString accountSet);

    const QString& AccountSet() const { return m_strAccountSet; }

    // Opening: the system users, the set's users that are still system users,
    // and in the list every other system user; the first list entry and the
    // first row are current when there are any.
    void Load();
    // The set's Users and Levels, keeping only names that are system users
    // (Latin letters without case), each with his rights.
    QList<AccountSetUser> ReadAccountSetUsers() const;

    const QStringList& ListEntries() const { return m_listEntries; }
    int ListSelection() const { return m_listSelection; }
    void SetListSelection(int index);

    const QList<Row>& Rows() const { return m_rows; }
    // The grid row of the current cell: 0 the label row, 1.. the data rows.
    int CurrentRow() const { return m_currentRow; }
    void SetCurrentRow(int row) { m_currentRow = row; }
    // The grid holds the columns while the dialog is open; it hands them here before saving.
    void SetColumns(int row, const RightsColumns& columns);

    // Button rules.
    bool CanAdd() const { return m_listSelection >= 0; }          // ">"
    bool CanAddAll() const { return !m_listEntries.isEmpty(); }   // ">>"
    bool CanRemove() const { return !m_rows.isEmpty(); }          // "<"
    bool CanRemoveAll() const { return !m_rows.isEmpty(); }       // "<<"

    // ">": the selected entry becomes the last row, with no rights, and the
    // current one; the list selection stays at its index or moves to the last
    // entry. False without a selection.
    bool Add();
    // "<": the current row's user goes back into the list and is selected
    // there; the current row stays at its number or moves to the row before.
    // False on the label row.
    bool Remove();
    // ">>": every entry, from the first, becomes a row; the first row is current.
    void AddAll();
    // "<<": every row goes back into the list; its first entry is selected.
    void RemoveAll();

    // "确认": each row's mask from its columns, written as Users and Levels:
    // nullopt. A failed write gives what the dialog shows (it stays open).
    std::optional<QString> Save();

private:
    QString m_strAccountSet;
    QStringList m_systemUsers;
    QStringList m_listEntries;
    int m_listSelection = -1;
    QList<Row> m_rows;
    int m_currentRow = 0;
};
