#pragma once
// Answers to the overprint and print range dialogs for the pipeline's tests.
// Kept apart from the template's headers: the overprint dialog's feed names
// and the template's are the same words.

#include <QDialog>
#include <QString>

struct PrintDialogAnswers {
    PrintDialogAnswers(const QString& printer, int feed, int first = 1, int last = 1)
        : printer(printer), feed(feed), first(first), last(last)
    {
    }

    QString printer;  // the overprint dialog's choice
    int feed = 0;     // 0 upright, 1 sideways
    int first = 1;    // the range dialog's rows
    int last = 1;
    // What the overprint dialog was given, when it ran.
    QString shownPrinter;
    int shownFeed = -2;

    // OK with the answers above; any other dialog is cancelled.
    int Answer(QDialog& dialog);
};
