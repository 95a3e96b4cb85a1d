#pragma once
// What the program's database objects share about Qt's named connections.

#include <QString>

class QSqlError;

// The database's own text of an error when it gave one, else Qt's.
QString DescribeSqlError(const QSqlError& error);

// Closes the named connection and takes it out of Qt's registry (no copy of
// the connection may be alive any more).
void ReleaseSqlConnection(const QString& connectionName);
