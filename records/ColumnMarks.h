#pragma once
// The two columns of an edit box carry "_str" or "_num" after the part's
// name. Lists in the query dialogs show the name without that suffix and keep
// which one it was as a mark, so that the stored name can be rebuilt.

#include <QString>

enum ColumnMark : int {
    kMarkNone = 0,
    kMarkStr = 1,
    kMarkNum = 2,
};

struct MarkedColumn {
    QString shown;
    int mark = kMarkNone;
};

// The shown name and mark of a stored name.
MarkedColumn SplitColumnName(const QString& stored);
// The stored name of a shown name and its mark; an empty text stays empty.
QString JoinColumnName(const QString& shown, int mark);
