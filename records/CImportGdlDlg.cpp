#include "records/CImportGdlDlg.h"

#include "controls/CGridlet2000.h"
#include "platform/Messages.h"

#include <QFileDialog>

CImportGdlDlg::CImportGdlDlg(QWidget* parent)
    : CImportSheetDlg(QStringLiteral("导入gdl文件"), QStringLiteral("选择文件..."), QStringLiteral("导入到："),
                      QStringLiteral("导入方式："), QStringLiteral("选择要导入的列"), false, parent)
{
}

void CImportGdlDlg::OnSelectSource()
{
    // The customer-data documents' own chooser is not built yet: a plain
    // file dialog stands in for it.
    QFileDialog dialog(this, QStringLiteral("从gdl文件导入"), QString(), QStringLiteral("Gridlet文件(*.gdl)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (RunModal(dialog) != IDOK || dialog.selectedFiles().isEmpty())
        return;
    OpenSource(dialog.selectedFiles().constFirst());
}

bool CImportGdlDlg::OpenSource(const QString& path)
{
    // The mapping made so far stays.
    if (m_source->OpenFile(path, QString()))
        return true;
    ShowMessage(m_source->LastFileError(), QString(), MB_ICONERROR, this);
    return false;
}
