#pragma once
// The papers a printer queue offers, numbered as paper codes: a standard size
// by its usual code (A4 9, ...), the queue's own sizes from 257 on in the
// queue's order, so that every paper of a queue has a number of its own.

#include <QList>
#include <QString>

#include <optional>

struct PaperInfo {
    int number = 0;
    int width = 0;   // 0.1 mm
    int height = 0;  // 0.1 mm
    QString name;
};

// In the queue's order; empty when the queue does not exist or lists none.
QList<PaperInfo> ListPrinterPapers(const QString& printer);
// The paper of that number, or nullopt.
std::optional<PaperInfo> FindPrinterPaper(const QString& printer, int number);
