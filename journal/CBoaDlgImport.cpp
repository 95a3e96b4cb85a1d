// The journal window's statement import: the user picks the bank's file,
// its extension says whether it is text or a workbook, and the wizard
// imports it into the statement of the shown account.

#include "journal/CBoaDlg.h"

#include "journal/CBoaImportSheet.h"
#include "journal/StatementImportModel.h"
#include "platform/Messages.h"

#include <QFileDialog>

void CBoaDlg::OnImportStatement()
{
    QFileDialog dialog(this, QString(), QString(), StatementImport::FileFilter());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (RunModal(dialog) != IDOK || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    const std::optional<StatementImport::FileKind> kind = StatementImport::KindOf(path);
    if (!kind) {
        ShowMessage(StatementImport::kUnknownFormat, QString(), MB_OK, this);
        return;
    }
    // The rows shown are not read again: the statement appears on the next refresh.
    CBoaImportSheet sheet(this, *kind, path, m_model.AccountId());
    RunModal(sheet);
}
