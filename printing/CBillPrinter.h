#pragma once
// Printing the open bill: the checks before a print, the printer, paper and
// orientation from the template and the printer settings, one print job per
// bill (or per range of batch rows), every part printed at its place, the
// print log, and the steps that follow a printed bill in their fixed order.
//
// A step after printing runs only once the job reached the printer: a job or
// page that failed writes no record row, marks no cheque, posts nothing and
// moves to no next cheque; the user is told which printer failed and why.
// Each job has its own printer object, so a bill's paper and orientation never
// become the application's printer settings.
//
// The payment password is computed by the commands ("打印..." and "套打"),
// once per print; the routines here never compute it.

#include "core/PrintLogLines.h"
#include "printing/PrinterDevMode.h"

#include <QByteArray>
#include <QString>

class CChequeView;
class CGridlet2000;
class CFormDoc;
class Dc;

class CBillPrinter {
public:
    // Document name of every bill's print job.
    static const QString kJobName;

    explicit CBillPrinter(CChequeView& view);

    // The print through the overprint dialog: the bill in fill mode, a range of
    // batch rows in batch mode. 1 when a job ran (or, in the other modes,
    // nothing was to be done), 0 when the user, a check or the printer stopped it.
    int PrintBill();
    // The print on the printer kept with the bill, without the dialog; hands
    // over to the dialog's print when that printer is missing or not
    // configured (asking nothing twice). afterSteps false skips the record
    // row, cheque book and journal.
    int PrintDirect(bool afterSteps);
    // "打印..." in fill, batch and record mode.
    void OnPrintBill();
    // "套打": the payment password, then the direct print; its result.
    int OnDirectPrint();
    // "打印" (57607): the standard print of the view on a printer the user picks.
    void OnFilePrint();

    // Rows firstRow..lastRow of a batch window's grid (its current sheet; row 0
    // the headings, the tag of a row's column-0 cell its record ID): every row
    // with a value is one page of a single job on the printer kept with the
    // bill, logged, and once the job reached the printer its record rows are
    // marked printed and its cheques marked. Without a printer kept with the
    // bill the overprint dialog's print runs instead. Then the next cheque.
    void PrintBatch(CGridlet2000* grid, unsigned firstRow, unsigned lastRow);
    // The same rows on continuous paper of printer, paper code `paper`: one
    // job per bill, the paper advanced by the printer's page-length fine-tune
    // after each one. The printer's PAPER is custom paper meanwhile and is
    // restored afterwards. No log, no next cheque.
    void PrintContinuous(CGridlet2000* grid, unsigned firstRow, unsigned lastRow, const QString& printer, int paper);
    // Sends the fine-tune advance to the port of the printer printing the
    // continuous bills (the bill's own printer outside such a print). The
    // window stays responsive while the port is busy; a port that cannot be
    // written is reported and the paper stays where it is.
    void FeedContinuousPaper();
    // The printer's bytes for a fine-tune in 0.1 mm: ESC 'J' n forward, ESC
    // 'j' n back, n in 1/180 inch; an advance above 255 is several such
    // three-byte commands; nothing for 0.
    static QByteArray ContinuousFeedCommand(int adjustLen);

    // The overprint dialog on the bill's printer and feed; 1 after OK (the bill
    // keeps the choice), 0 after Cancel (nothing changes).
    int RunOverprintDialog();

    // The offsets (mm) of the application's printer for its orientation; a
    // printer without settings gives 0.0. Always 1.
    static int GetDefaultPrinterOffsets(float* left, float* top);
    // The bill's name from the document's path: the file name without its
    // extension; empty when the file name has no ".".
    static QString GetBillName(const QString& pathName);
    // The paper and orientation the bill prints with on that printer.
    static PrinterDevMode SetupPrinterDevMode(const CFormDoc& form, const QString& printerName);
    // "访问打印机%s时出错：..." with the reason, caption "错误", error icon.
    static void ShowPrinterAccessError(const QString& printerName, const QString& reason);
    // The text of 57607 in a mode.
    static QString FilePrintText(int mode);
    // Every part of the template, in list order, prints itself on dc.
    static void PrintParts(const CFormDoc& form, Dc& dc);

    // Before a job: a queue that takes no jobs is reported; a paused one is
    // reported and the user chooses. False stops the print.
    static bool ConfirmQueueReady(const QString& printer);
    // After a job reached the scheduler: true when it printed. A job a paused
    // queue holds is waited for until it completes or the user says it
    // printed; given up, it is cancelled and nothing is recorded.
    bool JobPrinted(const QString& printer, int jobId);

private:
    // The system has a printer of that name.
    static bool PrinterExists(const QString& name);
    // Prints the parts on the job's page between the log's header and end
    // lines; the header's device fields are taken from dc and dm.
    static void PrintPartsLogged(const CFormDoc& form, Dc& dc, const PrinterDevMode& dm, PrintLogHeader header);
    int PrintFromDialog(bool askCompleteness);
    bool HasPrintRight() const;
    bool ConfirmIncomplete() const;
    // The bill's printer when the system has it, else the application's.
    QString ChoosePrinter() const;
    // One bill in fill mode; the after steps when it reached the printer.
    int PrintFilledBill(const QString& printer, PrintLogKind kind, bool afterSteps);
    // Batch rows: the range, then (from the dialog) the overprint dialog; one job.
    int PrintRange(bool fromDialog);
    void RunChequeSteps(int recordId, bool journal);

    CChequeView& m_view;
    // The printer of the continuous print under way; empty outside one.
    QString m_continuousPrinter;
};
