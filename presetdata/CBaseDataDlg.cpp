/*
 * Lets the user pick a base data table from a list, edit it in a grid, and save, import or export
 * it. m_strTable names the table in the grid and stays empty until ShowTable has read one; the
 * editing handlers do nothing before that. m_bChanged makes ShowTable offer to save before it
 * replaces the grid. Edits, added rows and imports stay in the grid until OnSave, whereas OnDelete
 * removes records from the database at once. Leaving the dialog goes through OnExit, which saves
 * first.
 */
#include "presetdata/CBaseDataDlg.h"

#include "controls/CExtButton.h"
#include "controls/CExtGroupBox.h"
#include "controls/CGridlet2000.h"
#include "controls/grid/GridModel.h"
#include "core/CAdoDatabase.h"
#include "platform/Messages.h"
#include "presetdata/BaseDataTables.h"
#include "records/CSelectFileDlg.h"
#include "presetdata/PresetImportExport.h"
#include "records/CImportDatabaseDlg.h"
#include "records/CImportExcelDlg.h"
#include "records/CImportGdlDlg.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("基础数据");
const QString kNoDatabase = QStringLiteral("连接数据库错误");
const QString kSaveQuestion = QStringLiteral("资料已修改，想保存吗？");
const QString kQuestionCaption = QStringLiteral("退出");
const QString kCashTableMessage =
    QStringLiteral("资金性质表请到【账务处理】－【报表】－【现金流量表】－【设置项目关联】中修改!");
constexpr int kSheet = 0;
constexpr int kLocaleChinese = 2052;

} // namespace

CBaseDataDlg::CBaseDataDlg(QWidget* parent) : CExtDialog(parent)
{
    setWindowTitle(kCaption);
    // Names left by an earlier import must not turn up in this dialog.
    theImportedNames.clear();
    auto* layout = new QHBoxLayout(this);

    auto* listGroup = new CExtGroupBox(QStringLiteral("初始化列表"), this);
    auto* listLayout = new QVBoxLayout(listGroup);
    m_list = new QListWidget(listGroup);
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setMinimumWidth(140);
    listLayout->addWidget(m_list);
    layout->addWidget(listGroup);

    auto* gridGroup = new CExtGroupBox(QStringLiteral("数据详细资料管理"), this);
    auto* gridLayout = new QVBoxLayout(gridGroup);
    m_grid = new CGridlet2000(gridGroup);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setMinimumSize(480, 300);
    gridLayout->addWidget(m_grid, 1);
    auto* row = new QHBoxLayout;
    const struct {
        int id;
        const char* text;
    } buttons[] = {{IDC_ADD_ROW, "增加行"}, {IDC_DELETE, "删除"},     {IDC_SAVE, "保存"},
                   {IDC_IMPORT, "  导入↓"}, {IDC_EXPORT, "  导出↓"}};
    // The id links each button to its handler through Button(). The exit button is created apart
    // and not put in m_buttons, so EnableButtons does not touch it and the dialog can be left with
    // no table open.
    for (const auto& b : buttons) {
        auto* button = new CExtButton(QString::fromUtf8(b.text), gridGroup);
        button->setObjectName(QStringLiteral("button%1").arg(b.id));
        row->addWidget(button);
        m_buttons.append({b.id, button});
    }
    row->addStretch();
    auto* exit = new CExtButton(QStringLiteral("退出"), gridGroup);
    exit->setObjectName(QStringLiteral("exit"));
    row->addWidget(exit);
    gridLayout->addLayout(row);
    layout->addWidget(gridGroup, 1);

    // A table is opened by double-click; merely selecting a name leaves the grid alone.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (item)
            ShowTable(item->text());
    });
    connect(Button(IDC_ADD_ROW), &QPushButton::clicked, this, &CBaseDataDlg::OnAddRow);
    connect(Button(IDC_DELETE), &QPushButton::clicked, this, &CBaseDataDlg::OnDelete);
    connect(Button(IDC_SAVE), &QPushButton::clicked, this, [this] { OnSave(); });
    connect(Button(IDC_IMPORT), &QPushButton::clicked, this, &CBaseDataDlg::OnImport);
    connect(Button(IDC_EXPORT), &QPushButton::clicked, this, &CBaseDataDlg::OnExport);
    connect(exit, &QPushButton::clicked, this, &CBaseDataDlg::OnExit);
    // Moving to another cell counts as a change, as it always has here.
    connect(m_grid, &CGridlet2000::CurrentCellChanged, this, [this] {
        if (!m_strTable.isEmpty())
            m_bChanged = true;
    });
}

// Returns null for an id that is not in m_buttons, so callers must pass one of the ids from the
// constructor's table.
CExtButton* CBaseDataDlg::Button(int id) const
{
    for (const auto& [buttonId, button] : m_buttons)
        if (buttonId == id)
            return button;
    return nullptr;
}

// Initialises before the modal loop starts; showEvent does the same for a dialog shown in another
// way, and m_initialised keeps it to one run.
int CBaseDataDlg::DoModal()
{
    if (!m_initialised)
        OnInitDialog();
    return RunModal(*this);
}

void CBaseDataDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        OnInitDialog();
    CExtDialog::showEvent(event);
}

void CBaseDataDlg::EnableButtons(bool enable)
{
    for (const auto& [id, button] : m_buttons)
        button->setEnabled(enable);
}

void CBaseDataDlg::OnInitDialog()
{
    // Set before anything else, since the message boxes below run their own event loop and a show
    // during that time must not start this again.
    m_initialised = true;
    m_grid->SetLocaleId(kLocaleChinese);
    m_grid->InvokeSheetOp244(0);
    // The buttons need a current table, so they stay off until ShowTable succeeds, also when the
    // database cannot be opened.
    EnableButtons(false);
    if (!theDatabase.IsOpen() && !theDatabase.Open()) {
        ShowMessage(kNoDatabase, QString(), MB_OK, this);
        return;
    }
    QString error;
    const QStringList names = BaseData::DisplayNames(&error);
    // A failed query gives an empty list, and the dialog still opens with nothing to choose.
    if (!error.isEmpty())
        ShowMessage(error, QString(), MB_OK | MB_ICONERROR, this);
    m_list->clear();
    m_list->addItems(names);
    GridModel fresh;
    m_grid->Model().SwapContents(fresh);
    m_grid->SetModified(0);
}

// Makes another table current, or returns false and leaves the shown one in place. Pending changes
// are settled first, because reading the new table replaces the grid's contents.
bool CBaseDataDlg::ShowTable(const QString& displayName)
{
    // The cash-flow items are not shown at all, so a pending change of the
    // shown table simply stays pending.
    if (displayName == BaseData::kCashTableName) {
        ShowMessage(kCashTableMessage, QString(), MB_OK, this);
        return false;
    }
    if (m_bChanged && !m_strTable.isEmpty()) {
        // Yes goes on only if the save worked, No drops the changes, and Cancel or closing the box
        // keeps the present table.
        switch (ShowMessage(kSaveQuestion, kQuestionCaption, MB_YESNOCANCEL | MB_ICONQUESTION, this)) {
        case IDYES:
            if (!OnSave())
                return false;
            break;
        case IDNO:
            break;
        default:
            return false;
        }
    }
    if (!theDatabase.IsOpen() && !theDatabase.Open()) {
        ShowMessage(kNoDatabase, QString(), MB_OK, this);
        return false;
    }
    const QString table = BaseData::TableOf(displayName);
    if (table.isEmpty()) {
        ShowMessage(QStringLiteral("%1不存在").arg(displayName), QString(), MB_OK, this);
        return false;
    }
    // The table becomes current only once it was read whole, so a save never
    // writes one table's rows into another.
    const BaseData::Result read = BaseData::ReadTable(table, *m_grid);
    if (!read.ok) {
        ShowMessage(read.error, QString(), MB_OK | MB_ICONERROR, this);
        return false;
    }
    m_strTable = table;
    // Cleared after the reading, because a CurrentCellChanged raised while the grid is filled
    // would set the flag again when a table was already open.
    m_bChanged = false;
    EnableButtons(true);
    return true;
}

void CBaseDataDlg::OnAddRow()
{
    if (m_strTable.isEmpty())
        return;
    m_bChanged = true;
    // The old row count is the index of the new row: a header and 3 records make 4 rows, so the
    // new one is row 4. Its ID cell stays empty, and SaveTable lets the database number it.
    const int row = m_grid->GetRows(kSheet);
    m_grid->SetRows(row + 1, kSheet);
    const int cols = m_grid->GetCols(kSheet);
    // Gives the data cells the same text type that ReadTable sets; a grid with just the ID column
    // has none.
    if (cols > 1)
        m_grid->Model().ChangeRangeStyle(Grid::Range{1, row, cols - 1, row}, kSheet,
                                         [](Grid::CellStyle& s) { s.numType = Grid::kTypeText; });
}

// Deletes the selected records straight from the database after a confirmation. Answering No to a
// later save question does not bring them back.
void CBaseDataDlg::OnDelete()
{
    if (m_strTable.isEmpty())
        return;
    int col1 = 0, row1 = 0, col2 = 0, row2 = 0;
    m_grid->GetSelectedRange(&col1, &row1, &col2, &row2);
    // A selection of the header row alone has row2 = 0, and max(0, 1) > 0 ends the call before the
    // question is asked.
    if (std::max(row1, 1) > row2)
        return;
    // Set ahead of the question, so the table counts as changed even when the deletion is
    // declined.
    m_bChanged = true;
    if (ShowMessage(QStringLiteral("数据删除后不可恢复，确定删除吗？"), kQuestionCaption, MB_YESNOCANCEL | MB_ICONQUESTION,
                    this) != IDYES)
        return;
    if (!theDatabase.IsOpen() && !theDatabase.Open()) {
        ShowMessage(kNoDatabase, QString(), MB_OK, this);
        return;
    }
    const BaseData::Result result = BaseData::DeleteRows(m_strTable, *m_grid, row1, row2);
    if (!result.ok)
        ShowMessage(result.error, QString(), MB_OK | MB_ICONERROR, this);
}

// Returns true when the table was stored or none is open, so callers can take false to mean that
// data is still unsaved.
bool CBaseDataDlg::OnSave()
{
    if (m_strTable.isEmpty())
        return true;
    const BaseData::Result saved = BaseData::SaveTable(m_strTable, *m_grid);
    if (!saved.ok) {
        ShowMessage(saved.error, QString(), MB_OK | MB_ICONERROR, this);
        return false;
    }
    // Read back, so rows added here show the IDs they were given.
    const BaseData::Result read = BaseData::ReadTable(m_strTable, *m_grid);
    // A failed read-back still counts as saved. The grid keeps its rows, with added ones lacking
    // their IDs, and saving again does not duplicate them because SaveTable rewrites the whole
    // table.
    if (!read.ok)
        ShowMessage(read.error, QString(), MB_OK | MB_ICONERROR, this);
    m_bChanged = false;
    return true;
}

void CBaseDataDlg::OnImport()
{
    if (m_strTable.isEmpty())
        return;
    const int command = PresetImportExport::ChooseCommand(*Button(IDC_IMPORT), PresetImportExport::LinkedSystemName());
    // Whatever was chosen, the table counts as changed once the menu was shown.
    m_bChanged = true;
    if (command != 0)
        RunImport(command);
}

// Runs one import into the grid; the table itself changes at the next save. It checks for a table
// and marks the change itself, so it does not depend on OnImport having run.
void CBaseDataDlg::RunImport(int command)
{
    if (m_strTable.isEmpty())
        return;
    m_bChanged = true;
    using namespace PresetImportExport;
    switch (command) {
    case ID_FILE_TEXT:
        ImportTextFile(*m_grid, this);
        break;
    case ID_FILE_EXCEL: {
        CImportExcelDlg dlg(this);
        // The dialog needs its target before it runs, here as in the two cases below.
        dlg.SetTargetGrid(m_grid);
        dlg.DoModal();
        break;
    }
    case ID_FILE_DATABASE: {
        CImportDatabaseDlg dlg(this);
        dlg.SetTargetGrid(m_grid);
        dlg.DoModal();
        break;
    }
    case ID_FILE_GRIDLET: {
        CImportGdlDlg dlg(this);
        dlg.SetTargetGrid(m_grid);
        dlg.DoModal();
        break;
    }
    case ID_IMPORT_PARTNERS:
        // With no import function set, the command does nothing. Otherwise the function leaves its
        // names in theImportedNames, and AppendNames adds those the grid lacks; clearing before
        // and after keeps the runs apart.
        if (const PartnersImport& run = GetPartnersImport()) {
            theImportedNames.clear();
            run(*this);
            BaseData::AppendNames(*m_grid, theImportedNames);
            theImportedNames.clear();
        }
        break;
    default:
        break;
    }
}

void CBaseDataDlg::OnExport()
{
    if (m_strTable.isEmpty())
        return;
    // A result of 0 means there is no command to run. Exporting does not mark the table as
    // changed.
    const int command = PresetImportExport::ChooseCommand(*Button(IDC_EXPORT), QString());
    if (command != 0)
        RunExport(command);
}

void CBaseDataDlg::RunExport(int command)
{
    if (m_strTable.isEmpty())
        return;
    // The source is the grid and not the stored table, so unsaved edits are exported too.
    PresetImportExport::ExportGrid(*m_grid, command, this);
}

// Saves without asking and without looking at m_bChanged. With no table open OnSave returns true
// and the dialog just closes; after a failed save the user chooses between staying and losing the
// changes.
void CBaseDataDlg::OnExit()
{
    if (!OnSave() &&
        ShowMessage(QStringLiteral("数据没有保存，仍要退出吗？"), kQuestionCaption, MB_YESNO | MB_ICONQUESTION, this) != IDYES)
        return;
    // Calls done and not reject, which is overridden below and would lead back here.
    done(IDCANCEL);
}

// QDialog calls reject for Esc and for the window's close button, so these save in the same way as
// the exit button.
void CBaseDataDlg::reject() { OnExit(); }
