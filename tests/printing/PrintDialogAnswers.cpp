/*
 * Plays the user for the overprint and print range dialogs, recording what the overprint dialog
 * was given before overwriting it, since the same members carry its input and its result.
 */
#include "PrintDialogAnswers.h"

#include "printing/COverprintDlg.h"
#include "printing/CPrintRangeDlg.h"

int PrintDialogAnswers::Answer(QDialog& dialog)
{
    if (auto* overprint = dynamic_cast<COverprintDlg*>(&dialog)) {
        shownPrinter = overprint->m_strPrinterName;
        shownFeed = overprint->m_nFeed;
        overprint->m_strPrinterName = printer;
        overprint->m_nFeed = feed;
        return QDialog::Accepted;
    }
    if (auto* range = dynamic_cast<CPrintRangeDlg*>(&dialog)) {
        range->m_nFirst = first;
        range->m_nLast = last;
        return QDialog::Accepted;
    }
    return QDialog::Rejected;
}
