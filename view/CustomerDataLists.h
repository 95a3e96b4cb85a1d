#pragma once
// The customer-data lists of an account set: one grid document (.gdl) per
// list in its folder 客户资料, row 0 the column names, column 0 the grid's
// label column. A drop-down part binds to one column as "list|column".
//
// A list's name becomes a file name (and, in varnel.dat, an ini key), so it
// is kept to letters, digits, inner blanks and _-()（）; a name read from a
// template that breaks this names no file.

#include <QString>

#include <optional>

inline const QString kCustomerDataFolder = QStringLiteral("客户资料");
inline const QString kCustomerDataExtension = QStringLiteral(".gdl");
inline const QChar kCustomerDataSeparator = u'|';

// Whether a list name may name a file and an ini key.
bool IsSafeListName(const QString& name);

// The account set's folder 客户资料.
QString CustomerDataFolder();
// The list's document; empty when the name is not safe.
QString CustomerDataPath(const QString& name);

struct CustomerDataLink {
    QString document;  // before the first "|"
    QString column;    // after it
};
// A binding to customer data ("list|column"); nothing for a link without
// "|" (a formula or a plain text).
std::optional<CustomerDataLink> SplitCustomerDataLink(const QString& link);
