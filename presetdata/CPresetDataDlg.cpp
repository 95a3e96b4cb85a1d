/*
 * Manages named lists of preset data, each kept in its own file and edited in one grid. Selecting
 * a name only enables deletion; a double click opens the list through OpenList, which sets
 * m_strCurrent, the key to most other actions. Column 0 and row 0 of the grid are headings, so
 * data starts at 1. Changes stay in the grid until OnSave, and ConfirmLeave or OnExit asks before
 * they would be lost. A locked list can be viewed and exported but not changed.
 */
#include "presetdata/CPresetDataDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtGroupBox.h"
#include "controls/CGridlet2000.h"
#include "controls/grid/GridModel.h"
#include "controls/grid/GridView.h"
#include "core/Paths.h"
#include "platform/Messages.h"
#include "presetdata/CAddFieldDlg.h"
#include "presetdata/CAddInfoDlg.h"
#include "records/CSelectFileDlg.h"
#include "presetdata/CustomerDataChoosers.h"
#include "presetdata/PresetLists.h"
#include "presetdata/PresetGrid.h"
#include "presetdata/PresetImportExport.h"
#include "records/CImportDatabaseDlg.h"
#include "records/CImportExcelDlg.h"
#include "view/CustomerDataLists.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

// Points to the grid of the most recently created dialog and is null once that dialog is gone, so
// users must test it.
CGridlet2000* thePresetGrid = nullptr;

namespace {

const QString kCaption = QStringLiteral("预置数据管理");
const QString kGroupCaption = QStringLiteral("数据详细资料管理");
const QString kSaveQuestion = QStringLiteral("资料已修改，想保存吗？");
const QString kSaveQuestionCaption = QStringLiteral("退出");
const QString kDefaultFont = QStringLiteral("Arial");
constexpr int kDefaultFontSize = 9;
constexpr int kSheet = 0;
constexpr int kLocaleChinese = 2052;

} // namespace

CPresetDataDlg::CPresetDataDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(kCaption);
    auto* layout = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("list1004"));
    // Names are kept sorted, so a new item need not be the last one; OnAddList looks it up by its
    // text.
    m_list->setSortingEnabled(true);
    m_list->setMinimumWidth(160);
    left->addWidget(m_list, 1);
    auto* listButtons = new QHBoxLayout;
    m_addList = new CExtButton(QStringLiteral("增加"), this);
    m_deleteList = new CExtButton(QStringLiteral("删除"), this);
    listButtons->addWidget(m_addList);
    listButtons->addWidget(m_deleteList);
    left->addLayout(listButtons);
    layout->addLayout(left);

    m_group = new CExtGroupBox(kGroupCaption, this);
    auto* right = new QVBoxLayout(m_group);
    m_grid = new CGridlet2000(m_group);
    m_grid->setObjectName(QStringLiteral("grid1096"));
    m_grid->setMinimumSize(520, 320);
    right->addWidget(m_grid, 1);
    auto* row = new QHBoxLayout;
    const struct {
        int id;
        const char* text;
    } buttons[] = {{IDC_ADD_COLUMN, "增加列"}, {IDC_DELETE_COLUMN, "删除列"}, {IDC_RENAME_COLUMN, "修改列名"},
                   {IDC_ADD_ROW, "增加行"},    {IDC_DELETE_ROWS, "删除行"},   {IDC_SORT, "排序"},
                   {IDC_EXPORT, "  导出↓"},    {IDC_IMPORT, "  导入↓"},      {IDC_SAVE, "保存"}};
    for (const auto& b : buttons) {
        auto* button = new CExtButton(QString::fromUtf8(b.text), m_group);
        button->setObjectName(QStringLiteral("button%1").arg(b.id));
        row->addWidget(button);
        // Only the buttons that act on the open list are stored here. The two below the name list
        // stay out, so EnableListButtons and ApplyLock do not affect them.
        m_buttons.append({b.id, button});
    }
    right->addLayout(row);
    layout->addWidget(m_group, 1);

    auto* exitColumn = new QVBoxLayout;
    exitColumn->addStretch();
    auto* exit = new CExtButton(QStringLiteral("退出"), this);
    exit->setObjectName(QStringLiteral("exit"));
    exitColumn->addWidget(exit);
    layout->addLayout(exitColumn);

    connect(m_list, &QListWidget::itemSelectionChanged, this, &CPresetDataDlg::OnSelectEntry);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (item)
            OpenList(item->text());
    });
    connect(m_addList, &QPushButton::clicked, this, &CPresetDataDlg::OnAddList);
    connect(m_deleteList, &QPushButton::clicked, this, &CPresetDataDlg::OnDeleteList);
    connect(exit, &QPushButton::clicked, this, &CPresetDataDlg::OnExit);
    const std::pair<int, void (CPresetDataDlg::*)()> handlers[] = {
        {IDC_ADD_COLUMN, &CPresetDataDlg::OnAddColumn}, {IDC_DELETE_COLUMN, &CPresetDataDlg::OnDeleteColumns},
        {IDC_RENAME_COLUMN, &CPresetDataDlg::OnRenameColumn}, {IDC_ADD_ROW, &CPresetDataDlg::OnAddRow},
        {IDC_DELETE_ROWS, &CPresetDataDlg::OnDeleteRows}, {IDC_SORT, &CPresetDataDlg::OnSort},
        {IDC_EXPORT, &CPresetDataDlg::OnExport}, {IDC_IMPORT, &CPresetDataDlg::OnImport}};
    // Button finds its result in m_buttons, so the connections can be made only after the loop
    // above has filled it.
    for (const auto& [id, handler] : handlers)
        connect(Button(id), &QPushButton::clicked, this, handler);
    // OnSave returns a bool and so does not fit the handler table, whose functions return nothing.
    connect(Button(IDC_SAVE), &QPushButton::clicked, this, [this] { OnSave(); });

    // Key presses go to the view rather than the dialog, so eventFilter has to be installed there
    // to stop editing keys in a locked list.
    m_grid->View()->installEventFilter(this);
    thePresetGrid = m_grid;
}

CPresetDataDlg::~CPresetDataDlg()
{
    // Another dialog may have set the pointer to its own grid since then, and that one must stay.
    if (thePresetGrid == m_grid)
        thePresetGrid = nullptr;
}

// Looks through the grid buttons first, then the two list buttons, and gives null for an unknown
// id. Callers that dereference the result must pass an id that has a button.
CExtButton* CPresetDataDlg::Button(int id) const
{
    for (const auto& [buttonId, button] : m_buttons)
        if (buttonId == id)
            return button;
    if (id == IDC_ADD_LIST)
        return m_addList;
    if (id == IDC_DELETE_LIST)
        return m_deleteList;
    return nullptr;
}

int CPresetDataDlg::DoModal()
{
    // DoModal and showEvent both lead to OnInitDialog, and the flag it sets makes it run once,
    // whichever comes first. Running it again would empty the grid under an open list.
    if (!m_initialised)
        OnInitDialog();
    return RunModal(*this);
}

void CPresetDataDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        OnInitDialog();
    CExtDialog::showEvent(event);
}

void CPresetDataDlg::OnInitDialog()
{
    m_initialised = true;
    m_grid->SetLocaleId(kLocaleChinese);
    m_grid->InvokeSheetOp244(0);
    m_list->clear();
    m_list->addItems(CustomerDataListNames());
    ResetGrid();
    m_deleteList->setEnabled(false);
    EnableListButtons(false);
}

// Replaces the content with a fresh model and then sets font and properties again, as they apply
// to the new content. Undo history and modified flag are cleared after that, so an empty grid does
// not count as changed. It leaves m_strCurrent alone, which the caller must clear.
void CPresetDataDlg::ResetGrid()
{
    GridModel fresh;
    m_grid->Model().SwapContents(fresh);
    m_grid->SetDefaultFont(m_grid->FindFontIndex(kDefaultFont, 1), kDefaultFontSize);
    m_grid->SetIntProp4(0);
    m_grid->SetColorProp9(RGB(255, 255, 255));
    m_grid->CloseFile();
    m_grid->ResetUndo();
    m_grid->SetModified(0);
    ApplyLock(false);
}

void CPresetDataDlg::EnableListButtons(bool enable)
{
    for (const auto& [id, button] : m_buttons)
        button->setEnabled(enable);
}

// Switches cell editing by edit triggers and the buttons by id; export stays enabled because it
// only reads. Without an open list it returns before the buttons, so m_strCurrent must be set
// before the call for the lock to reach them.
void CPresetDataDlg::ApplyLock(bool locked)
{
    m_bLocked = locked;
    m_grid->View()->setEditTriggers(locked ? QAbstractItemView::NoEditTriggers
                                           : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                 QAbstractItemView::AnyKeyPressed);
    if (m_strCurrent.isEmpty())
        return;
    for (const auto& [id, button] : m_buttons)
        button->setEnabled(!locked || id == IDC_EXPORT);
}

bool CPresetDataDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A locked list is read-only: the keys that clear or paste cells do nothing.
    if (m_bLocked && watched == m_grid->View() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Edit triggers only keep a cell editor from opening, while these keys can change cells
        // without one. Returning true ends the event here; copying and moving still pass through.
        if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace || key->matches(QKeySequence::Paste) ||
            key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo))
            return true;
    }
    return CExtDialog::eventFilter(watched, event);
}

void CPresetDataDlg::ShowCaption()
{
    m_group->SetText(m_strCurrent.isEmpty() ? kGroupCaption : kGroupCaption + QLatin1Char('(') + m_strCurrent + QLatin1Char(')'));
}

QString CPresetDataDlg::ListPathOf(const QString& name) const { return CustomerDataPath(name); }

void CPresetDataDlg::OnSelectEntry()
{
    // A list widget can have a current item that is not selected, for instance after
    // clearSelection, so both are tested before deletion is offered.
    const bool selected = m_list->currentItem() != nullptr && !m_list->selectedItems().isEmpty();
    m_addList->setEnabled(true);
    m_deleteList->setEnabled(selected);
}

// True means the caller may replace the grid content. "Yes" passes on the result of OnSave, so a
// failed save keeps the changes on screen, and cancelling or closing the question refuses. Nothing
// is asked when no list is open or the list is locked.
bool CPresetDataDlg::ConfirmLeave()
{
    if (!m_grid->IsModified() || m_strCurrent.isEmpty() || m_bLocked)
        return true;
    switch (ShowMessage(kSaveQuestion, kSaveQuestionCaption, MB_YESNOCANCEL | MB_ICONQUESTION, this)) {
    case IDYES:
        return OnSave();
    case IDNO:
        return true;
    default:
        return false;
    }
}

void CPresetDataDlg::SetTextType(int col1, int row1, int col2, int row2)
{
    // A list with headings only has one row, so a call for rows 1 to 0 arrives here and is
    // dropped.
    if (col1 > col2 || row1 > row2)
        return;
    m_grid->Model().ChangeRangeStyle(Grid::Range{col1, row1, col2, row2}, kSheet,
                                     [](Grid::CellStyle& s) { s.numType = Grid::kTypeText; });
}

// Runs after content was read from a file: it colours the heading row and makes all data cells
// text, so codes such as "001" are treated as text rather than numbers. Column 0 is left as it is.
void CPresetDataDlg::FormatList()
{
    const int cols = m_grid->GetCols(kSheet);
    const int rows = m_grid->GetRows(kSheet);
    const int color = m_grid->FindColorIndex(kNameCellColor, 1);
    for (int col = 1; col < cols; ++col)
        m_grid->SetCellBackColor(col, 0, kSheet, color);
    SetTextType(1, 1, cols - 1, rows - 1);
}

// The order matters after a successful read. The name is set first because ShowCaption and
// ApplyLock depend on it; undo and modified flag are cleared after FormatList, so that its styling
// neither counts as a user change nor can be undone. ApplyLock comes last and takes back the
// buttons a locked list may not use.
bool CPresetDataDlg::OpenList(const QString& name)
{
    if (!ConfirmLeave())
        return false;
    const QString path = ListPathOf(name);
    if (path.isEmpty() || m_grid->OpenFile(path, QString()) == 0) {
        const QString reason = path.isEmpty() ? QStringLiteral("名称中含有不能用于文件名的字符。") : m_grid->LastFileError();
        ShowMessage(QStringLiteral("客户资料“%1”无法打开。\n%2").arg(name, reason), QString(), MB_OK | MB_ICONERROR, this);
        return false;
    }
    m_strCurrent = name;
    ShowCaption();
    FormatList();
    m_grid->ResetUndo();
    m_grid->SetModified(0);
    m_bLocked = false;
    EnableListButtons(true);
    ApplyLock(PresetLists::IsListLocked(GetLoginUserName(), name));
    return true;
}

void CPresetDataDlg::OnAddList()
{
    CAddInfoDlg dlg(this);
    if (RunModal(dlg) != IDOK)
        return;
    const QString name = dlg.m_strName;
    if (!ConfirmLeave())
        return;
    const QString path = ListPathOf(name);
    QDir().mkpath(CustomerDataFolder());
    // A new list is an empty document of one row and one column.
    CGridlet2000 blank;
    // A separate grid writes the new file, so the open list stays on screen if the file cannot be
    // created.
    blank.SetLocaleId(kLocaleChinese);
    if (path.isEmpty() || blank.SaveFile(path, 0) == 0) {
        ShowMessage(QStringLiteral("无法建立客户资料“%1”。\n%2").arg(name, blank.LastFileError()), QString(),
                    MB_OK | MB_ICONERROR, this);
        return;
    }
    // The file exists from here on, so the name is listed even if opening it in the grid then
    // fails.
    m_list->addItem(name);
    if (m_grid->OpenFile(path, QString()) == 0) {
        ShowMessage(QStringLiteral("客户资料“%1”无法打开。\n%2").arg(name, m_grid->LastFileError()), QString(),
                    MB_OK | MB_ICONERROR, this);
        return;
    }
    m_grid->ResetUndo();
    m_grid->SetModified(0);
    m_strCurrent = name;
    ShowCaption();
    m_bLocked = false;
    EnableListButtons(true);
    ApplyLock(false);
    const QList<QListWidgetItem*> items = m_list->findItems(name, Qt::MatchExactly);
    // Selecting the item triggers OnSelectEntry, which enables the delete button for it.
    if (!items.isEmpty())
        m_list->setCurrentItem(items.constFirst());
}

// Works on the selected name, which need not be the open list. Either way the grid ends up empty,
// so unsaved changes in a different list are asked about first; those of the list being deleted go
// with it.
void CPresetDataDlg::OnDeleteList()
{
    QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    const QString name = item->text();
    if (PresetLists::IsBuiltInList(name)) {
        ShowMessage(QStringLiteral("%1%2").arg(name, QStringLiteral("不能被删除")), QString(), MB_OK, this);
        return;
    }
    if (ShowMessage(QStringLiteral("确定要删除资料“%1”吗？删除后不能恢复。").arg(name), QStringLiteral("删除"),
                    MB_YESNO | MB_ICONQUESTION, this) != IDYES)
        return;
    // Deleting closes the open list: its changes are asked about first.
    if (name != m_strCurrent && !ConfirmLeave())
        return;
    const QString path = ListPathOf(name);
    // A file that is already gone counts as deleted, so an entry without a file can still be
    // removed from the list.
    if (path.isEmpty() || (QFile::exists(path) && !QFile::remove(path))) {
        ShowMessage(QStringLiteral("无法删除客户资料“%1”。").arg(name), QString(), MB_OK | MB_ICONERROR, this);
        return;
    }
    // takeItem hands the item over to the caller, which must delete it.
    delete m_list->takeItem(m_list->row(item));
    ResetGrid();
    m_strCurrent.clear();
    ShowCaption();
    m_list->clearSelection();
    m_deleteList->setEnabled(false);
    // Has to follow ResetGrid: while m_strCurrent was still set, the ApplyLock in there enabled
    // these buttons again.
    EnableListButtons(false);
}

void CPresetDataDlg::OnAddColumn()
{
    if (m_strCurrent.isEmpty() || m_bLocked)
        return;
    CAddFieldDlg dlg(this);
    dlg.m_strTitle = QStringLiteral("增加列");
    dlg.m_pGrid = m_grid;
    if (RunModal(dlg) != IDOK)
        return;
    // The old count is the index of the new column: with 5 columns, 0 to 4, the new one is 5 and
    // the count becomes 6.
    const int col = m_grid->GetCols(kSheet);
    m_grid->SetCols(col + 1, kSheet);
    m_grid->SetCellText(col, 0, kSheet, dlg.m_strName);
    SetTextType(col, 1, col, m_grid->GetRows(kSheet) - 1);
}

void CPresetDataDlg::OnDeleteColumns()
{
    if (m_strCurrent.isEmpty() || m_bLocked)
        return;
    int col1 = 0, row1 = 0, col2 = 0, row2 = 0;
    m_grid->GetSelectedRange(&col1, &row1, &col2, &row2);
    // Keeps the heading column out. A selection of columns 0 to 2 deletes 1 and 2, while column 0
    // alone becomes 1 to 0 and is refused below.
    col1 = std::max(col1, 1);
    if (col1 > col2 || col2 >= m_grid->GetCols(kSheet))
        return;
    if (ShowMessage(QStringLiteral("删除后不能恢复，是否确定删除此列？"), QStringLiteral("提示"), MB_YESNO | MB_ICONQUESTION,
                    this) != IDYES)
        return;
    m_grid->DeleteCols(col1, col2 - col1 + 1, kSheet);
}

// Renames the first column of the selection only. The dialog starts with the present heading and
// also receives the grid; cancelling leaves the heading unchanged.
void CPresetDataDlg::OnRenameColumn()
{
    if (m_strCurrent.isEmpty() || m_bLocked)
        return;
    int col1 = 0, row1 = 0, col2 = 0, row2 = 0;
    m_grid->GetSelectedRange(&col1, &row1, &col2, &row2);
    if (col1 < 1 || col1 >= m_grid->GetCols(kSheet))
        return;
    CAddFieldDlg dlg(this);
    dlg.m_strTitle = QStringLiteral("修改列名");
    dlg.m_strName = m_grid->GetCellText(col1, 0, kSheet);
    dlg.m_pGrid = m_grid;
    if (RunModal(dlg) != IDOK)
        return;
    m_grid->SetCellText(col1, 0, kSheet, dlg.m_strName);
}

void CPresetDataDlg::OnAddRow()
{
    if (m_strCurrent.isEmpty() || m_bLocked)
        return;
    // As with columns, the old count is the index of the added row, and only that row is set to
    // text.
    const int row = m_grid->GetRows(kSheet);
    m_grid->SetRows(row + 1, kSheet);
    SetTextType(1, row, m_grid->GetCols(kSheet) - 1, row);
    m_grid->SetModified(1);
}

void CPresetDataDlg::OnDeleteRows()
{
    if (m_strCurrent.isEmpty() || m_bLocked)
        return;
    int col1 = 0, row1 = 0, col2 = 0, row2 = 0;
    m_grid->GetSelectedRange(&col1, &row1, &col2, &row2);
    // The heading row is never deleted: a selection of rows 0 to 3 removes rows 1 to 3, three in
    // number. No question is asked here, unlike for columns.
    row1 = std::max(row1, 1);
    if (row1 > row2 || row2 >= m_grid->GetRows(kSheet))
        return;
    m_grid->DeleteRows(row1, row2 - row1 + 1, kSheet);
}

void CPresetDataDlg::OnSort()
{
    if (m_strCurrent.isEmpty() || m_bLocked)
        return;
    m_nSortDirection = m_nSortDirection == 0 ? 1 : 0;
    const int cols = m_grid->GetCols(kSheet);
    const int rows = m_grid->GetRows(kSheet);
    // Sorting needs one data column and two data rows besides the headings. The test also protects
    // the clamp below, whose upper limit would be less than its lower one with a single column.
    if (cols < 2 || rows < 3)
        return;
    int col1 = 0, row1 = 0, col2 = 0, row2 = 0;
    m_grid->GetSelectedRange(&col1, &row1, &col2, &row2);
    const int key = std::clamp(col1, 1, cols - 1);
    // Direction 0 sorts ascending, 1 descending: the first press sorts A to Z.
    m_grid->SortRange(m_nSortDirection == 0 ? 1 : 0, key, 1, 1, cols - 1, rows - 1);
}

// True only when the file was written. With no list open or a locked one it returns false without
// a message, so callers that treat false as a refusal test those cases beforehand.
bool CPresetDataDlg::OnSave()
{
    if (m_strCurrent.isEmpty() || m_bLocked)
        return false;
    const QString path = ListPathOf(m_strCurrent);
    if (path.isEmpty() || m_grid->SaveFile(path, 0) == 0) {
        ShowMessage(QStringLiteral("客户资料“%1”保存失败。\n%2").arg(m_strCurrent, m_grid->LastFileError()), QString(),
                    MB_OK | MB_ICONERROR, this);
        return false;
    }
    return true;
}

void CPresetDataDlg::OnImport()
{
    if (m_strCurrent.isEmpty() || m_bLocked)
        return;
    const int command = PresetImportExport::ChooseCommand(*Button(IDC_IMPORT), PresetImportExport::LinkedSystemName());
    if (command != 0)
        RunImport(command);
}

// Tests for an open, unlocked list itself, so it does not depend on being reached through
// OnImport. Each import works on the open list's grid, and nothing is saved here: the Excel,
// database and file cases mark the grid modified, so leaving asks about saving.
void CPresetDataDlg::RunImport(int command)
{
    if (m_strCurrent.isEmpty() || m_bLocked)
        return;
    using namespace PresetImportExport;
    switch (command) {
    case ID_FILE_TEXT:
        ImportTextFile(*m_grid, this);
        break;
    case ID_FILE_EXCEL: {
        CImportExcelDlg dlg(this);
        dlg.SetTargetGrid(m_grid);
        if (dlg.DoModal() == IDOK)
            m_grid->SetModified(1);
        break;
    }
    case ID_FILE_DATABASE: {
        CImportDatabaseDlg dlg(this);
        dlg.SetTargetGrid(m_grid);
        if (dlg.DoModal() == IDOK)
            m_grid->SetModified(1);
        break;
    }
    case ID_FILE_GRIDLET: {
        CSelectFileDlg dlg(this);
        dlg.m_strTitle = QStringLiteral("从gdl文件导入");
        if (RunModal(dlg) != IDOK || dlg.Path().isEmpty())
            break;
        if (m_grid->OpenFile(dlg.Path(), QString()) == 0) {
            ShowMessage(QStringLiteral("无法导入：%1").arg(m_grid->LastFileError()), QString(), MB_OK | MB_ICONERROR,
                        this);
            break;
        }
        // The imported content belongs to the open list, not to the file read.
        m_grid->Model().SetFilePath(ListPathOf(m_strCurrent));
        FormatList();
        // Set after loading and formatting, so the imported content counts as unsaved although it
        // was just read from a file.
        m_grid->SetModified(1);
        break;
    }
    case ID_IMPORT_PARTNERS:
        // Without a registered import function the condition is false and the command does
        // nothing.
        if (const PartnersImport& run = GetPartnersImport())
            run(*this);
        break;
    default:
        break;
    }
}

// Locked lists are not refused here, in line with ApplyLock, which leaves this button enabled.
void CPresetDataDlg::OnExport()
{
    if (m_strCurrent.isEmpty())
        return;
    const int command = PresetImportExport::ChooseCommand(*Button(IDC_EXPORT), QString());
    if (command != 0)
        RunExport(command);
}

void CPresetDataDlg::RunExport(int command)
{
    if (m_strCurrent.isEmpty())
        return;
    PresetImportExport::ExportGrid(*m_grid, command, this);
}

// Asks the same question as ConfirmLeave and stays open on cancel or a failed save. It ends with
// done rather than reject, because reject leads back here and would call itself without end.
void CPresetDataDlg::OnExit()
{
    if (m_grid->IsModified() && !m_strCurrent.isEmpty() && !m_bLocked) {
        switch (ShowMessage(kSaveQuestion, kSaveQuestionCaption, MB_YESNOCANCEL | MB_ICONQUESTION, this)) {
        case IDYES:
            if (!OnSave())
                return;
            break;
        case IDNO:
            break;
        default:
            return;
        }
    }
    done(IDCANCEL);
}

// Qt calls this for Escape and for the window's close box, so those ways out also ask about
// unsaved changes.
void CPresetDataDlg::reject() { OnExit(); }
