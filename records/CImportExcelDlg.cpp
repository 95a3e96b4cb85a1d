/*
 * Loads an Excel workbook into the source grid, through the grid's own file dialog or from a path.
 * Both ways clear the mapping only after a successful read, then show entry 0 and call UpdateOk.
 */
#include "records/CImportExcelDlg.h"

#include "controls/CGridlet2000.h"
#include "platform/Messages.h"

CImportExcelDlg::CImportExcelDlg(QWidget* parent)
    : CImportSheetDlg(QStringLiteral("导入Excel文件"), QStringLiteral("选择..."), QStringLiteral("导入到:"),
                      QStringLiteral("导入方式:"), QStringLiteral("选择要导入的列:"), true, parent)
{
    connect(m_source, &CGridlet2000::HeadingClick, this, [this](int col, int, int) { OnHeadingClick(col); });
}

void CImportExcelDlg::OnSelectSource()
{
    if (!m_source->OpenExcelFileDlg())
        return;  // cancelled or refused (the grid said why): the workbook shown stays
    m_model->ClearMap();
    ShowEntry(0);
    UpdateOk();
}

bool CImportExcelDlg::OpenSource(const QString& path)
{
    if (!m_source->ImportExcelFile(path)) {
        // A read the user stopped ends without a message.
        if (m_source->LastReadCancelled())
            return false;
        ShowMessage(m_source->LastFileError(), QString(), MB_ICONERROR, this);
        return false;
    }
    m_model->ClearMap();
    ShowEntry(0);
    UpdateOk();
    return true;
}

void CImportExcelDlg::OnHeadingClick(int col)
{
    const int entry = m_model->ClickColumn(col);
    // A negative result means the click selects no entry, so the one shown stays.
    if (entry < 0)
        return;
    ShowEntry(entry);
    UpdateOk();
}
