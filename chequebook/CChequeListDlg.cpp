/*
 * Edits one list document in a grid, with deleting, importing and exporting built in and the rest
 * left to subclasses. DoModal() has the subclass open the document through OpenList() before
 * anything is shown. Deleting and importing change the grid and then call Save(), which writes the
 * whole grid to m_strPath; exporting leaves that document alone.
 */
#include "chequebook/CChequeListDlg.h"

#include "chequebook/ChequeLists.h"
#include "controls/CGridlet2000.h"
#include "controls/CMenuButton.h"
#include "platform/Messages.h"
#include "records/CSelectFileDlg.h"
#include "records/CExportDatabaseDlg.h"
#include "records/CImportDatabaseDlg.h"
#include "records/CImportExcelDlg.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kExportGdlTitle = QStringLiteral("导出到gdl文件");

} // namespace

// Only the grid is placed in the layout here; the buttons are created for the subclass to arrange.
// The add, modify and close buttons get no handler here, so the subclass has to connect them.
CChequeListDlg::CChequeListDlg(const QString& title, const QString& path, QWidget* parent)
    : QDialog(parent), m_strPath(path)
{
    setWindowTitle(title);
    resize(640, 420);
    m_layout = new QVBoxLayout(this);
    m_grid = new CGridlet2000(this);
    m_grid->Create(QStringLiteral("grid"), true, CRect(), this, 1309);
    m_layout->addWidget(m_grid, 1);
    m_add = new QPushButton(QStringLiteral("添加"), this);
    m_modify = new QPushButton(QStringLiteral("修改"), this);
    m_delete = new QPushButton(QStringLiteral("删除"), this);
    m_import = new CMenuButton(QStringLiteral("导入"), this);
    m_export = new CMenuButton(QStringLiteral("导出"), this);
    m_close = new QPushButton(QStringLiteral("关闭"), this);
    connect(m_delete, &QPushButton::clicked, this, &CChequeListDlg::OnDelete);
    connect(m_import, &QPushButton::clicked, this,
            [this] { OnImportCommand(m_import->PopupMenu(CMenuButton::kImportMenu)); });
    connect(m_export, &QPushButton::clicked, this,
            [this] { OnExportCommand(m_export->PopupMenu(CMenuButton::kExportMenu)); });
}

CChequeListDlg::~CChequeListDlg() = default;

// OpenList() is called here and not in the constructor, where a virtual call would not yet reach
// the subclass. A failed opening returns IDCANCEL, the same as a dialog the user closed.
int CChequeListDlg::DoModal()
{
    QString error;
    if (!OpenList(&error)) {
        ShowMessage(error, windowTitle(), MB_OK | MB_ICONERROR, this);
        return IDCANCEL;
    }
    return RunModal(*this);
}

bool CChequeListDlg::Save()
{
    QString error;
    if (ChequeLists::SaveList(*m_grid, m_strPath, &error))
        return true;
    ShowMessage(error, windowTitle(), MB_OK | MB_ICONERROR, this);
    return false;
}

int CChequeListDlg::RequireRow()
{
    const int row = ChequeLists::SelectedListRow(*m_grid);
    if (row < 0)
        ShowMessage(ChequeLists::kSelectRow, QString(), MB_OK, this);
    return row;
}

void CChequeListDlg::OnDelete()
{
    // The row number serves only as a guard; the deletion takes the selection from the grid itself
    // and may cover several rows.
    if (RequireRow() < 0)
        return;
    ChequeLists::DeleteSelectedRows(*m_grid);
    Save();
}

void CChequeListDlg::OnImportCommand(int command)
{
    if (command == CMenuButton::ID_FILE_EXCEL) {
        CImportExcelDlg dialog(this);
        dialog.SetTargetGrid(m_grid);
        dialog.DoModal();
    } else if (command == CMenuButton::ID_FILE_DATABASE) {
        CImportDatabaseDlg dialog(this);
        dialog.SetTargetGrid(m_grid);
        dialog.DoModal();
    }
    // Whatever was chosen, the table is written back.
    Save();
}

void CChequeListDlg::OnExportCommand(int command)
{
    switch (command) {
    case CMenuButton::ID_EXPORT_TEXT:
        m_grid->SaveAsTextDlg();
        break;
    case CMenuButton::ID_FILE_EXCEL:
        m_grid->SaveAsExcelDlg();
        break;
    case CMenuButton::ID_FILE_DATABASE: {
        CExportDatabaseDlg dialog(*m_grid, QString(), {}, this);
        dialog.DoModal();
        break;
    }
    case CMenuButton::ID_EXPORT_GRIDLET: {
        CSelectFileDlg dialog(this);
        dialog.m_strTitle = kExportGdlTitle;
        // A cancelled dialog and an empty path both end the export before the grid is touched.
        if (RunModal(dialog) != IDOK || dialog.Path().isEmpty())
            break;
        // The copy must not become the grid's document.
        const int modified = m_grid->IsModified();
        if (!m_grid->SaveFile(dialog.Path(), 0))
            ShowMessage(m_grid->LastFileError(), kExportGdlTitle, MB_OK | MB_ICONERROR, this);
        // Path and modified flag are put back after a failed save as well as a good one. The error
        // text is read before this, while it still belongs to the export.
        m_grid->Model().SetFilePath(m_strPath);
        m_grid->SetModified(modified);
        break;
    }
    default:
        break;
    }
}
