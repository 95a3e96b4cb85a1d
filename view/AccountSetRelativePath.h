#pragma once
// Template paths that settings files keep relative to the account set's
// folder, in their stored form with "\" (支票\北京市\转账支票.che). They are
// turned into file-system paths here and nowhere else.

#include <QString>

// The full path of a stored relative path; empty for an empty one.
QString FromAccountSetRelative(const QString& stored);
// The stored form of a full path below the current account set's folder:
// the folder prefix removed, "/" written as "\". A path outside the folder
// keeps its full form, with "\" as well.
QString ToAccountSetRelative(const QString& fullPath);
