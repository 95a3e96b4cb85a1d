#pragma once
// What a start with the print switch refuses to print: a bill whose amount
// or payee is empty would go out as a cheque with only its date on it.

#include <QString>
#include <QStringList>

class CFormDoc;

// The names of the bill's amount and payee parts that are empty, in the
// bill's order; empty when nothing stands in the way of the print. The
// amount is the part "金额" and every amount box; the payee is the part
// "收款人全称" or "收款人". A bill without such parts has nothing to refuse.
QStringList EmptyShellPrintParts(const CFormDoc& form);

// The line written to stderr for a refused bill.
QString ShellPrintRefusal(const QString& billPath, const QStringList& emptyParts);
