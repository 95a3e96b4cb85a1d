/*
 * Joins a grid model, its view and a row of sheet tabs into one widget and offers the grid's
 * operations as plain calls. Most calls go straight to m_model; the model reports changes back
 * through the observer methods, which update the tabs and pass the news on as signals. File,
 * export and print calls return 1 or 0 and leave the reason for a failure in m_lastFileError.
 * Printing, preview and page setup share one printer, and the first two also share
 * m_printSettings.
 */
#include "controls/CGridlet2000.h"

#include "controls/grid/GridCellNames.h"
#include "controls/grid/GridDocument.h"
#include "controls/grid/GridExport.h"
#include "controls/grid/GridImport.h"
#include "controls/grid/GridSeriesDialog.h"
#include "controls/grid/GridView.h"
#include "platform/Messages.h"

#include <QFileDialog>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QCoreApplication>
#include <QTabBar>
#include <QVBoxLayout>

using Grid::Range;

CGridlet2000::CGridlet2000(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_view = new GridView(m_model, this);
    m_tabs = new QTabBar(this);
    m_tabs->setShape(QTabBar::RoundedSouth);
    m_tabs->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_tabs);

    // Only a tab change by the user may switch the sheet; changes made by UpdateTabs are screened
    // out by m_syncingTabs. The index is -1 when no tab is current.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (!m_syncingTabs && index >= 0)
            m_model->SetCurrentSheet(index);
    });
    connect(m_tabs, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const int tab = m_tabs->tabAt(pos);
        // The clicked sheet becomes current before the menu opens, so its commands act on that
        // sheet. A click beside the tabs opens the menu for the sheet already current.
        if (tab >= 0)
            m_model->SetCurrentSheet(tab);
        OpenMenu(0, 0, kPlaceSheetTabs, m_tabs->mapToGlobal(pos));
    });
    connect(m_view, &GridView::headingClicked, this, [this](int col) {
        Q_EMIT HeadingClick(col, 0, m_model->CurrentSheet());
    });
    connect(m_view, &GridView::cellDoubleClicked, this, &CGridlet2000::GridDblClick);
    connect(m_view, &GridView::cellEditEnded, this, &CGridlet2000::CellEditEnd);
    connect(m_view, &GridView::contextRequested, this,
            [this](int col, int row, int place, int modifiers, bool onCell, const QPoint& globalPos) {
                // RightClick is sent for cells only, but the menu may open at other places too,
                // told apart by place.
                if (onCell)
                    Q_EMIT RightClick(col, row, modifiers);
                OpenMenu(col, row, place, globalPos);
            });

    // Registered once the view and tabs exist, because the observer methods use the tabs at once.
    m_model->AddObserver(this);
    UpdateTabs();
}

CGridlet2000::~CGridlet2000()
{
    // The model must not go on calling an observer that is being destroyed.
    m_model->RemoveObserver(this);
}

bool CGridlet2000::Create(const QString& windowName, bool visible, const CRect& rect, QWidget* parent, int id)
{
    // Setting a parent hides the widget, which is why setVisible comes last.
    setParent(parent);
    setObjectName(windowName);
    setWindowTitle(windowName);
    setGeometry(rect.ToQRect());
    m_id = id;
    setVisible(visible);
    return true;
}

// --- Observing the model: the events of the current cell and sheet ---

void CGridlet2000::GridReset()
{
    UpdateTabs();
}

void CGridlet2000::GridCurrentSheetChanged(int oldSheet, int newSheet)
{
    // The tabs are brought up to date first, so that handlers of the signal find them matching the
    // new sheet.
    UpdateTabs();
    Q_EMIT CurrentSheetChanged(oldSheet, newSheet);
}

void CGridlet2000::GridCurrentCellChanged(int oldCol, int oldRow, int newCol, int newRow)
{
    Q_EMIT CurrentCellChanged(oldCol, oldRow, newCol, newRow);
}

void CGridlet2000::UpdateTabs()
{
    // Adding, removing and selecting tabs all emit currentChanged. While this flag is set the
    // constructor's handler ignores it; otherwise a half-updated tab row could switch the model's
    // sheet.
    m_syncingTabs = true;
    // Tabs are added or removed at the end only and then all renamed. Going from three sheets to
    // one drops the last two tabs and gives the remaining one the name of sheet 0.
    while (m_tabs->count() > m_model->SheetCount())
        m_tabs->removeTab(m_tabs->count() - 1);
    while (m_tabs->count() < m_model->SheetCount())
        m_tabs->addTab(QString());
    for (int s = 0; s < m_model->SheetCount(); ++s)
        m_tabs->setTabText(s, m_model->SheetName(s));
    m_tabs->setCurrentIndex(m_model->CurrentSheet());
    // One sheet needs no tabs.
    m_tabs->setVisible(m_model->SheetCount() > 1);
    m_syncingTabs = false;
}

// --- The right-click menu ---

void CGridlet2000::OpenMenu(int col, int row, int place, const QPoint& globalPos)
{
    // The items come from the handlers of PopupMenuOpening, which call AddPopupMenuItem while the
    // signal is being emitted. The handlers must therefore be connected directly; a queued one
    // would run after m_buildingMenu is cleared, and its items would be dropped.
    m_menuItems.clear();
    m_buildingMenu = true;
    Q_EMIT PopupMenuOpening(col, row, place);
    m_buildingMenu = false;
    // A place for which no handler adds an item gets no menu.
    if (m_menuItems.isEmpty())
        return;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const MenuItem& item : m_menuItems) {
        // The separator flag wins: the item's id, text and other flags are then unused.
        if (item.flags & kMenuSeparator) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(item.text);
        action->setEnabled(!(item.flags & (kMenuGrayed | kMenuDisabled)));
        if (item.flags & kMenuChecked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        // Copied out of the item, because m_menuItems is cleared before the user can choose
        // anything.
        const int id = item.id;
        connect(action, &QAction::triggered, this, [this, col, row, id] { Q_EMIT PopupMenuCommand(col, row, id); });
    }
    m_menuItems.clear();
    // popup returns at once, so the menu lives on the heap and deletes itself when closed. The
    // actions carry the cell the menu was opened for, even if the current cell changes meanwhile.
    menu->popup(globalPos);
}

void CGridlet2000::AddPopupMenuItem(int commandId, const QString& text, int flags)
{
    // Calls made outside PopupMenuOpening are ignored.
    if (m_buildingMenu)
        m_menuItems.append(MenuItem{commandId, text, flags});
}

// --- Properties ---

void CGridlet2000::SetFlagProp2(bool) {}
void CGridlet2000::SetIntProp4(int) {}
void CGridlet2000::SetColorProp8(COLORREF) {}
void CGridlet2000::SetColorProp9(COLORREF) {}
void CGridlet2000::SetColorProp10(COLORREF) {}
void CGridlet2000::SetColorProp11(COLORREF) {}
void CGridlet2000::SetFlagProp12(bool) {}
void CGridlet2000::SetIntProp15(int) {}
void CGridlet2000::SetFlagProp16(bool) {}
void CGridlet2000::SetFlagProp17(bool) {}
void CGridlet2000::SetFlagProp31(bool) {}
void CGridlet2000::SetLocaleId(int) {}

void CGridlet2000::SetRedraw(bool redraw)
{
    // This is a plain switch, not a counter: one call with true turns drawing on again after any
    // number of calls with false. The refresh then shows what changed in between.
    m_view->setUpdatesEnabled(redraw);
    if (redraw)
        m_view->Refresh();
}

bool CGridlet2000::IsRedrawOn() const
{
    return m_view->updatesEnabled();
}

void CGridlet2000::SetCellOption90(int, int, int, int) {}
void CGridlet2000::SetCellOption579(int, int, int, int) {}

// --- Current cell, selection, copy, paste, sort, fill ---

bool CGridlet2000::GetEditedCell(int* col, int* row) const
{
    // The view fills locals, so either pointer may be null, and the caller's variables stay
    // untouched when no cell is being edited.
    int c = -1, r = -1;
    if (!m_view->EditedCell(c, r))
        return false;
    if (col)
        *col = c;
    if (row)
        *row = r;
    return true;
}

void CGridlet2000::SetSelectionMode(int, int mode)
{
    m_view->SetSelectionMode(mode);
}

void CGridlet2000::CopyRange(int col1, int row1, int col2, int row2)
{
    // The corners are given as column, row, column, row, and the copy is taken from the current
    // sheet.
    m_model->CopyRange(Range{col1, row1, col2, row2}, m_model->CurrentSheet());
}

void CGridlet2000::PasteRange(int col, int row, int mode, int, int)
{
    m_model->PasteRange(col, row, m_model->CurrentSheet(), mode);
}

void CGridlet2000::SortRange(int ascending, int keyCol, int col1, int row1, int col2, int row2)
{
    m_model->SortRange(ascending != 0, keyCol, Range{col1, row1, col2, row2}, m_model->CurrentSheet());
}

void CGridlet2000::SetOption289(int direction)
{
    // In spite of its name, this fills the selected range of the current sheet in the given
    // direction.
    m_model->FillRange(direction, m_model->SelectedRange(), m_model->CurrentSheet());
}

void CGridlet2000::FillSeriesDlg()
{
    GridSeriesDialog dialog(this);
    if (RunModal(dialog) != IDOK)
        return;
    double step = 0;
    // If the dialog yields no usable step, the grid is left as it is.
    if (dialog.Step(step))
        m_model->FillSeries(m_model->SelectedRange(), m_model->CurrentSheet(), dialog.AlongRows(), step);
}

// --- Edit history ---

void CGridlet2000::Undo() { m_model->Undo(); }
void CGridlet2000::Redo() { m_model->Redo(); }
void CGridlet2000::ResetUndo() { m_model->ResetUndo(); }
int CGridlet2000::CanUndo() const { return m_model->CanUndo() ? 1 : 0; }
int CGridlet2000::CanRedo() const { return m_model->CanRedo() ? 1 : 0; }
void CGridlet2000::EnableUndo(int flag) { m_model->EnableUndo(flag != 0); }

// --- The document ---

int CGridlet2000::OpenFile(const QString& path, const QString&)
{
    // The file is read into a separate model, so a failed load leaves the open document, its path
    // and its modified flag alone. Only a complete result is swapped in.
    GridModel fresh;
    const GridDocumentResult result = GridDocument::Load(path, fresh);
    if (!result.ok) {
        m_lastFileError = result.error;
        return 0;
    }
    m_model->SwapContents(fresh);
    // Set after the swap, so that the path and the cleared flag belong to the newly loaded
    // contents.
    m_model->SetFilePath(path);
    m_model->SetModified(false);
    m_lastFileError.clear();
    return 1;
}

int CGridlet2000::SaveFile(const QString& path, int)
{
    const GridDocumentResult result = GridDocument::Save(*m_model, path);
    if (!result.ok) {
        m_lastFileError = result.error;
        return 0;
    }
    // Reached only after a successful save; a failed one keeps the old path and leaves the
    // document marked as modified.
    m_model->SetFilePath(path);
    m_model->SetModified(false);
    m_lastFileError.clear();
    return 1;
}

QString CGridlet2000::GetFilePath() const { return m_model->FilePath(); }
// Only the path is cleared; this call does not empty the sheets.
void CGridlet2000::CloseFile() { m_model->SetFilePath(QString()); }
int CGridlet2000::IsModified() const { return m_model->IsModified() ? 1 : 0; }
void CGridlet2000::SetModified(int flag) { m_model->SetModified(flag != 0); }

// --- No effect here: the component's own bookkeeping and display switches ---

void CGridlet2000::InvokeOp117() {}
void CGridlet2000::InvokeSheetOp120(int) {}
void CGridlet2000::InvokeOp164() {}
void CGridlet2000::InvokeSheetOp244(int) {}
void CGridlet2000::InvokeOp265() {}
void CGridlet2000::InvokeOp323(int, int) {}
void CGridlet2000::SetSheetFlag232(int, int) {}
void CGridlet2000::SetSheetFlag234(int, int) {}
void CGridlet2000::SetSheetFlag236(int, int) {}
void CGridlet2000::SetSheetFlag240(int, int) {}
void CGridlet2000::SetSizeOption250(int, int, int) {}
void CGridlet2000::SetOption253(int, int) {}
void CGridlet2000::SetOption288(int) {}

// --- Imports and exports ---

namespace {

// Runs a file dialog modally; the chosen path, or empty when cancelled.
QString ChooseFile(QWidget* parent, QFileDialog::AcceptMode mode, const QString& title, const QString& filter,
                   const QString& suffix)
{
    QFileDialog dialog(parent, title, QString(), filter);
    dialog.setAcceptMode(mode);
    // Opening demands a file that exists, while saving accepts a new name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The suffix is added to a name typed without one: "report" becomes "report.txt" when the
    // suffix is "txt".
    if (!suffix.isEmpty())
        dialog.setDefaultSuffix(suffix);
    if (RunModal(dialog) != IDOK || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace

int CGridlet2000::ImportExcelFile(const QString& path)
{
    // A long read shows its progress after a moment; 取消 ends the reader
    // and leaves the grid as it was.
    QProgressDialog progress(QStringLiteral("正在读取 Excel 文件……"), QStringLiteral("取消"), 0, 0, this);
    progress.setWindowTitle(QStringLiteral("导入Excel文件"));
    // The reader's callback runs the event loop, so the user could otherwise edit the grid in the
    // middle of an import.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // Without automatic reset and close, the dialog stays under this method's control until it
    // returns.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setValue(0);
    GridImport::XlsxReaderOptions options;
    options.progress = [&progress](qint64 done, qint64 total) {
        // While the total is unknown the range stays 0 to 0, which shows as a busy indicator
        // without a percentage.
        if (total > 0) {
            progress.setMaximum(100);
            // 50 of 200 gives 24. The value stops at 99 even if done runs past total, so the bar
            // never looks finished while the reader is still working.
            progress.setValue(int(std::min<qint64>(done, total) * 99 / total));
        }
        // Lets the dialog repaint and the click on its button arrive; the returned false then
        // tells the reader to stop.
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    };
    const GridDocumentResult result = GridImport::ImportExcel(path, *m_model, options);
    // A cancel that comes too late to stop the import doesn't count. A real one leaves the error
    // text empty, and OpenExcelFileDlg uses the flag to stay silent.
    m_lastReadCancelled = !result.ok && progress.wasCanceled();
    m_lastFileError = m_lastReadCancelled ? QString() : result.error;
    return result.ok ? 1 : 0;
}

int CGridlet2000::ExportExcelFile(const QString& path)
{
    const GridDocumentResult result = GridExport::ExportExcel(*m_model, path);
    m_lastFileError = result.error;
    return result.ok ? 1 : 0;
}

int CGridlet2000::ExportHtmlFile(const QString& path)
{
    const GridDocumentResult result = GridExport::ExportHtml(*m_model, path);
    m_lastFileError = result.error;
    return result.ok ? 1 : 0;
}

int CGridlet2000::ImportTextFile(int separatorKind, const QString& otherSeparator, const QString& path, int)
{
    const GridDocumentResult result = GridImport::ImportText(path, separatorKind, otherSeparator, *m_model);
    m_lastFileError = result.error;
    return result.ok ? 1 : 0;
}

int CGridlet2000::SaveAsTextDlg()
{
    const QString path = ChooseFile(this, QFileDialog::AcceptSave, QStringLiteral("另存为文本文件"),
                                    QStringLiteral("文本文件(*.txt)"), QStringLiteral("txt"));
    // Cancelling also returns 0, but shows no message and leaves m_lastFileError as it was.
    if (path.isEmpty())
        return 0;
    // Text export writes the current sheet only, whereas the Excel and HTML exports are given the
    // whole model.
    const GridDocumentResult result = GridExport::ExportText(*m_model, m_model->CurrentSheet(), path);
    m_lastFileError = result.error;
    if (!result.ok)
        ShowMessage(result.error, QString(), MB_ICONERROR, this);
    return result.ok ? 1 : 0;
}

int CGridlet2000::SaveAsExcelDlg()
{
    const QString path = ChooseFile(this, QFileDialog::AcceptSave, QStringLiteral("另存为Excel文件"),
                                    QStringLiteral("Excel文件(*.xlsx)"), QStringLiteral("xlsx"));
    if (path.isEmpty())
        return 0;
    const int done = ExportExcelFile(path);
    if (!done)
        ShowMessage(m_lastFileError, QString(), MB_ICONERROR, this);
    return done;
}

int CGridlet2000::OpenExcelFileDlg()
{
    const QString path = ChooseFile(this, QFileDialog::AcceptOpen, QStringLiteral("打开Excel文件"),
                                    QStringLiteral("Excel文件(*.xlsx *.xls)"), QString());
    if (path.isEmpty())
        return 0;
    const int done = ImportExcelFile(path);
    // The user already knows about a read they cancelled, so only real failures are reported.
    if (!done && !m_lastReadCancelled)
        ShowMessage(m_lastFileError, QString(), MB_ICONERROR, this);
    return done;
}

// --- Printing ---

QPrinter& CGridlet2000::Printer()
{
    // Made on first use and then kept, so choices in the page setup or print dialog carry over to
    // later prints and previews.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

int CGridlet2000::PrintSheet(int flag, int sheet)
{
    QPrinter& printer = Printer();
    // A nonzero flag asks the user first; with 0 the sheet goes to the printer as it is set up
    // now.
    if (flag) {
        QPrintDialog dialog(&printer, this);
        if (RunModal(dialog) != IDOK)
            return 0;
    }
    const GridDocumentResult result = GridPrint::PrintSheet(*m_model, sheet, m_printSettings, printer);
    m_lastFileError = result.error;
    return result.ok ? 1 : 0;
}

void CGridlet2000::PrintPreview(int, int sheet)
{
    QPrintPreviewDialog dialog(&Printer(), this);
    // The preview asks for its pages whenever it has to draw them anew, for example after a change
    // of page layout, so the sheet is printed into it each time with the current settings.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this, sheet](QPrinter* printer) {
        const GridDocumentResult result = GridPrint::PrintSheet(*m_model, sheet, m_printSettings, *printer);
        m_lastFileError = result.error;
    });
    RunModal(dialog);
}

void CGridlet2000::PageSetupDlg()
{
    QPageSetupDialog dialog(&Printer(), this);
    RunModal(dialog);
}

void CGridlet2000::SetPrintMargins(int left, int top, int right, int bottom)
{
    // The margins are only stored here; the next print or preview reads them.
    m_printSettings.left = left;
    m_printSettings.top = top;
    m_printSettings.right = right;
    m_printSettings.bottom = bottom;
}

void CGridlet2000::SetPrintHeaderFooter(const QString& title, const QString& left, const QString& page)
{
    // Stored like the margins, and kept for every later print until set again.
    m_printSettings.title = title;
    m_printSettings.leftText = left;
    m_printSettings.pageText = page;
}

void CGridlet2000::SetPrintFlag139(int) {}
void CGridlet2000::SetPrintFlag145(int, int) {}
void CGridlet2000::SetPrintFlag148(int, int) {}
void CGridlet2000::SetPrintFlag152(int, int) {}
