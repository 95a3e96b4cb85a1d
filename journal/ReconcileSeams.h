#pragma once
// The bank reconciliation's way to the balance reconciliation statement: the
// statement's window registers how it opens for an account; until one is
// registered the reconciliation does not offer it.

#include <functional>

class QWidget;

using BalanceStatementOpener = std::function<void(int accountId, QWidget* parent)>;

void SetBalanceStatementOpener(BalanceStatementOpener opener);
bool HasBalanceStatement();
// Runs the statement of the account modally; nothing when none is registered.
void OpenBalanceStatement(int accountId, QWidget* parent);
