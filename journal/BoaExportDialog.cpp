#include "journal/BoaExportDialog.h"

#include "platform/Messages.h"

#include <QFileDialog>

namespace BoaPrint {

QString ChooseExportPath(QWidget* parent, Output output)
{
    const QString filter = FileFilter(output);
    QFileDialog dialog(parent, QString(), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (RunModal(dialog) != IDOK || dialog.selectedFiles().isEmpty())
        return {};
    const bool first = dialog.selectedNameFilter() == filter.section(QStringLiteral(";;"), 0, 0);
    return ExportPath(output, dialog.selectedFiles().constFirst(), first);
}

} // namespace BoaPrint
