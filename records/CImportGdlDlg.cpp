/*
 * Loads a grid document into the source grid from a picked file or a given path, leaving the
 * mapping alone and reporting a failed read with the grid's own error text.
 */
#include "records/CImportGdlDlg.h"

#include "controls/CGridlet2000.h"
#include "platform/Messages.h"
#include "records/CSelectFileDlg.h"

CImportGdlDlg::CImportGdlDlg(QWidget* parent)
    : CImportSheetDlg(QStringLiteral("导入gdl文件"), QStringLiteral("选择文件..."), QStringLiteral("导入到："),
                      QStringLiteral("导入方式："), QStringLiteral("选择要导入的列"), false, parent)
{
}

void CImportGdlDlg::OnSelectSource()
{
    CSelectFileDlg dialog(this);
    dialog.m_strTitle = QStringLiteral("从gdl文件导入");
    if (RunModal(dialog) != IDOK || dialog.Path().isEmpty())
        return;
    // The result can be ignored, as OpenSource shows its own error.
    OpenSource(dialog.Path());
}

bool CImportGdlDlg::OpenSource(const QString& path)
{
    // The mapping made so far stays.
    if (m_source->OpenFile(path, QString()))
        return true;
    ShowMessage(m_source->LastFileError(), QString(), MB_ICONERROR, this);
    return false;
}
