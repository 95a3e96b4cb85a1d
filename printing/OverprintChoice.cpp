/*
 * Carries a printer name and feed index through the modal overprint dialog, writing them back only
 * after OK.
 */
#include "printing/OverprintChoice.h"

#include "printing/COverprintDlg.h"

bool AskOverprintChoice(QWidget* parent, QString& printer, int& feed)
{
    COverprintDlg dialog(parent);
    dialog.m_strPrinterName = printer;
    dialog.m_nFeed = feed;
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    printer = dialog.m_strPrinterName;
    feed = dialog.m_nFeed;
    return true;
}
