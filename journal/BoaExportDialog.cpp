/*
 * Joins the window side of printing to BoaPrint: the save dialog turns the user's filter choice
 * into the path rule of ExportPath, and PrintCopy settles the printer before it lets the caller
 * fill the copy, then previews or prints it. A missing printer or a failed print is shown to the
 * user here rather than returned.
 */
#include "journal/BoaExportDialog.h"

#include "controls/CGridlet2000.h"
#include "platform/Messages.h"
#include "printing/CupsClient.h"
#include "printing/ProgramPrinter.h"

#include <QFileDialog>
#include <QPrinter>

namespace BoaPrint {

QString ChooseExportPath(QWidget* parent, Output output)
{
    const QString filter = FileFilter(output);
    QFileDialog dialog(parent, QString(), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (RunModal(dialog) != IDOK || dialog.selectedFiles().isEmpty())
        return {};
    // The first section of the filter, such as "Html格式(*.htm)", is the export's own kind; with
    // 所有格式 chosen the comparison fails and the path stays as typed.
    const bool first = dialog.selectedNameFilter() == filter.section(QStringLiteral(";;"), 0, 0);
    return ExportPath(output, dialog.selectedFiles().constFirst(), first);
}

void PrintCopy(QWidget* parent, CGridlet2000& copy, Output output, const std::function<void()>& build)
{
    const QString prompt = QStringLiteral("提示");
    const QString failed = QStringLiteral("打印失败：");
    const std::optional<PrinterChoice> printer = ProgramPrinter::Defaults();
    if (!printer) {
        ShowMessage(QStringLiteral("没有可用的打印机。"), prompt, MB_OK | MB_ICONERROR, parent);
        return;
    }
    // A queue that refuses jobs would take the print and drop it unseen.
    const std::optional<CupsClient::QueueState> queue = CupsClient::GetQueueState(printer->printerName);
    // An unknown queue state does not stop the print, and a preview goes on even when the queue
    // refuses jobs.
    if (output == Output::Print && queue && !queue->accepting) {
        ShowMessage(failed + CupsClient::ReasonText(CupsClient::kStatusNotAccepting, QString()), prompt,
                    MB_OK | MB_ICONERROR, parent);
        return;
    }
    copy.Printer().setPrinterName(printer->printerName);
    build();
    if (output == Output::Preview)
        copy.PrintPreview(1, 0);
    else if (!copy.PrintSheet(0, 0))
        ShowMessage(failed + copy.LastFileError(), prompt, MB_OK | MB_ICONERROR, parent);
}

} // namespace BoaPrint
