#pragma once
// The overprint dialog run on a printer name and feed index (0 upright,
// 1 sideways).

#include <QString>

class QWidget;

// True after OK, printer and feed then holding the choice; false after Cancel
// with both unchanged.
bool AskOverprintChoice(QWidget* parent, QString& printer, int& feed);
