/*
 * Manages accounts on the left and the cheques of the selected account in a grid on the right.
 * Choosing an account sets m_strAccount and loads its document into the grid; the cheque commands
 * change the grid's rows through ChequeFileRows and then call Save(). m_bDocumentLoaded records
 * whether the grid really holds that account's document, and Save() refuses to write without it.
 * m_bFilling silences the account list while code refills it. Printing a cheque leaves this dialog
 * for the main view, where the chosen template is opened and filled.
 */
#include "chequebook/CChequeManageDlg.h"

#include "chequebook/CModifyChequeDlg.h"
#include "chequebook/CReceiveChequeDlg.h"
#include "chequebook/CVerifyChequeDlg.h"
#include "chequebook/ChequeBook.h"
#include "chequebook/ChequeFileBook.h"
#include "chequebook/ChequeFileRows.h"
#include "controls/CGridlet2000.h"
#include "controls/CMenuButton.h"
#include "core/Paths.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "chequebook/CAddAccountDlg.h"
#include "chequebook/CAddChequeDlg.h"
#include "records/CSelectFileDlg.h"
#include "records/CExportDatabaseDlg.h"
#include "records/CImportDatabaseDlg.h"
#include "records/CImportExcelDlg.h"
#include "records/FillingCommands.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/IMainFrameBars.h"
#include "view/ViewModeRules.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ChequeFileBook;
using ChequeFileRows::Selection;

namespace {

const QString kAccountError = QStringLiteral("账户信息错误");
const QString kDeleteChequeQuestion = QStringLiteral("确定要删除此支票吗？");
const QString kDeleteChequeCaption = QStringLiteral("删除支票");
const QString kDeleteAccountCaption = QStringLiteral("删除账户");
const QString kPrintOnlyUnused = QStringLiteral("只能打印未用状态的支票");
const QString kNoTemplate = QStringLiteral("该种类型的支票模板不存在，请重新选择模板");
const QString kExportGdlCaption = QStringLiteral("导出到gdl文件");
const QString kAccountFileFailed = QStringLiteral("AccountInfo.ini 无法写入，账户未删除。");
constexpr int kFillModeTab = 1;

// The cheque buttons, which follow the table together.
constexpr int kChequeButtons[] = {
    CChequeManageDlg::IDC_ADD_CHEQUES,  CChequeManageDlg::IDC_MODIFY_CHEQUE, CChequeManageDlg::IDC_DELETE_CHEQUES,
    CChequeManageDlg::IDC_DRAW,         CChequeManageDlg::IDC_WRITE_OFF,     CChequeManageDlg::IDC_VOID,
    CChequeManageDlg::IDC_CANCEL_VOID,  CChequeManageDlg::IDC_PRINT_CHEQUE,  CChequeManageDlg::IDC_PRINT_TABLE,
};

// The strictest limit among the rows: the write-off amount must stay below
// every selected cheque's own limit.
QString StrictestLimit(const CGridlet2000& grid, const Selection& rows)
{
    // The rows must not be empty, which the caller has checked. The limit is returned as its text,
    // not as a number, because that is what the write-off dialog takes.
    QString word = grid.GetCellText(kColLimit, rows.first, kSheet);
    double lowest = ChequeBook::LimitAmount(word);
    for (int r = rows.first + 1; r <= rows.last; ++r) {
        const QString other = grid.GetCellText(kColLimit, r, kSheet);
        const double amount = ChequeBook::LimitAmount(other);
        // A negative amount stands for a cheque without a limit. If the rows give -1, 500 and 300,
        // the 500 replaces the -1, the 300 replaces the 500, and the text of the third row is
        // returned. When no row has a limit, the first row's text goes back unchanged.
        if (amount >= 0 && (lowest < 0 || amount < lowest)) {
            lowest = amount;
            word = other;
        }
    }
    return word;
}

} // namespace

CChequeManageDlg::CChequeManageDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("支票管理"));
    auto* layout = new QHBoxLayout(this);

    auto* accounts = new QGroupBox(QStringLiteral("账户列表"), this);
    auto* left = new QVBoxLayout(accounts);
    m_list = new QListWidget(accounts);
    m_list->setObjectName(QStringLiteral("accounts"));
    left->addWidget(m_list);
    auto* accountButtons = new QHBoxLayout;
    // Each button is filed under its ID, which is how the handler table and the enabling code
    // below find it. A button created without this helper has to be inserted by hand, as the two
    // menu buttons are.
    const auto addButton = [this](int id, const QString& text, QWidget* parent) {
        auto* button = new QPushButton(text, parent);
        button->setObjectName(QString::number(id));
        m_buttons.insert(id, button);
        return button;
    };
    accountButtons->addWidget(addButton(IDC_ADD_ACCOUNT, QStringLiteral("添加"), accounts));
    accountButtons->addWidget(addButton(IDC_MODIFY_ACCOUNT, QStringLiteral("修改"), accounts));
    accountButtons->addWidget(addButton(IDC_DELETE_ACCOUNT, QStringLiteral("删除"), accounts));
    left->addLayout(accountButtons);
    layout->addWidget(accounts);

    auto* cheques = new QGroupBox(QStringLiteral("票据信息"), this);
    auto* right = new QVBoxLayout(cheques);
    m_grid = new CGridlet2000(cheques);
    m_grid->Create(QStringLiteral("grid"), true, CRect(0, 0, 600, 400), cheques, IDC_GRID);
    right->addWidget(m_grid, 1);
    auto* chequeButtons = new QGridLayout;
    const struct {
        int id;
        const char* text;
    } buttons[] = {{IDC_ADD_CHEQUES, "添加支票"}, {IDC_MODIFY_CHEQUE, "修改支票"}, {IDC_DELETE_CHEQUES, "删除支票"},
                   {IDC_DRAW, "领用支票"},        {IDC_WRITE_OFF, "核销支票"},     {IDC_VOID, "作废支票"},
                   {IDC_CANCEL_VOID, "取消作废"}, {IDC_PRINT_CHEQUE, "套打支票"},  {IDC_PRINT_TABLE, "打印表格"}};
    int i = 0;
    for (const auto& b : buttons) {
        // Six buttons to a row: the ninth has i = 8 and lands in row 1, column 2. Import, export
        // and close take columns 3 to 5 of that row, so a tenth entry in the table would fall on
        // the import button's cell.
        chequeButtons->addWidget(addButton(b.id, QString::fromUtf8(b.text), cheques), i / 6, i % 6);
        ++i;
    }
    m_import = new CMenuButton(QStringLiteral("导入"), cheques);
    m_import->setObjectName(QString::number(IDC_IMPORT));
    m_buttons.insert(IDC_IMPORT, m_import);
    m_export = new CMenuButton(QStringLiteral("导出"), cheques);
    m_export->setObjectName(QString::number(IDC_EXPORT));
    m_buttons.insert(IDC_EXPORT, m_export);
    chequeButtons->addWidget(m_import, 1, 3);
    chequeButtons->addWidget(m_export, 1, 4);
    chequeButtons->addWidget(addButton(IDC_CLOSE, QStringLiteral("关闭"), cheques), 1, 5);
    right->addLayout(chequeButtons);
    layout->addWidget(cheques, 1);

    // Follows the keyboard as well as the mouse. While m_bFilling is set the change comes from
    // code, which decides for itself whether a document is to be loaded.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] {
        if (!m_bFilling)
            OnSelectAccount();
    });
    // A double click on the current account changes no row, so it needs its own connection; it
    // reads the document again.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnSelectAccount(); });
    // The key must be an ID already in m_buttons, since the loop connects whatever the map returns
    // for it. The close button is connected separately because its slot belongs to QDialog.
    const QMap<int, void (CChequeManageDlg::*)()> handlers{
        {IDC_ADD_ACCOUNT, &CChequeManageDlg::OnAddAccount},       {IDC_MODIFY_ACCOUNT, &CChequeManageDlg::OnModifyAccount},
        {IDC_DELETE_ACCOUNT, &CChequeManageDlg::OnDeleteAccount}, {IDC_ADD_CHEQUES, &CChequeManageDlg::OnAddCheques},
        {IDC_MODIFY_CHEQUE, &CChequeManageDlg::OnModifyCheque},   {IDC_DELETE_CHEQUES, &CChequeManageDlg::OnDeleteCheques},
        {IDC_DRAW, &CChequeManageDlg::OnDrawCheques},             {IDC_WRITE_OFF, &CChequeManageDlg::OnWriteOffCheques},
        {IDC_VOID, &CChequeManageDlg::OnVoidCheques},             {IDC_CANCEL_VOID, &CChequeManageDlg::OnCancelVoid},
        {IDC_PRINT_CHEQUE, &CChequeManageDlg::OnPrintCheque},     {IDC_PRINT_TABLE, &CChequeManageDlg::OnPrintTable},
        {IDC_IMPORT, &CChequeManageDlg::OnImport},                {IDC_EXPORT, &CChequeManageDlg::OnExport},
    };
    for (auto it = handlers.begin(); it != handlers.end(); ++it)
        connect(m_buttons.value(it.key()), &QPushButton::clicked, this, it.value());
    connect(m_buttons.value(IDC_CLOSE), &QPushButton::clicked, this, &QDialog::reject);
    // The clicked cell is ignored: OnPrintCheque() works from the selection and makes all its
    // checks again.
    connect(m_grid, &CGridlet2000::GridDblClick, this, [this](int, int) { OnPrintCheque(); });
    resize(980, 560);
}

CChequeManageDlg::~CChequeManageDlg() = default;

int CChequeManageDlg::DoModal()
{
    if (!m_initialised)
        OnInitDialog();
    return RunModal(*this);
}

void CChequeManageDlg::OnInitDialog()
{
    m_initialised = true;
    // A missing folder is reported but does not stop the dialog.
    if (!EnsureFolder())
        ShowMessage(QStringLiteral("无法建立支票簿文件夹：") + Folder(), QString(), MB_OK | MB_ICONERROR, this);
    m_grid->SetLocaleId(2052);
    ReadAccounts();
    // Without accounts there is no document to load, so the grid only gets the layout of a new one
    // and the cheque buttons are switched off.
    if (m_accounts.isEmpty()) {
        LayOutNewDocument(*m_grid, true);
        EnableChequeButtons(false);
        return;
    }
    FillList(QString(), 0);
}

// m_accounts keeps the order of the register and is handed to the account dialog; the list on
// screen is filled from the sorted numbers, so a row of the list is not an index into m_accounts.
void CChequeManageDlg::ReadAccounts() { m_accounts = ChequeFileBook::AccountNumbers(); }

// Refills the list and loads the document of the row it selects. The account is looked for first;
// the index counts only when the account is empty or not found, and is held within the list. After
// the last of three accounts is deleted, index 2 becomes 1, the new last row.
void CChequeManageDlg::FillList(const QString& account, int index)
{
    const QStringList sorted = SortedAccountNumbers();
    // Clearing, filling and selecting can each change the current row. With the flag set none of
    // them loads a document, and the single load at the end is the only one.
    m_bFilling = true;
    m_list->clear();
    m_list->addItems(sorted);
    int row = account.isEmpty() ? -1 : int(sorted.indexOf(account));
    if (row < 0)
        row = std::clamp(index, 0, int(sorted.size()) - 1);
    m_list->setCurrentRow(row);
    m_bFilling = false;
    if (row < 0) {
        MakeCurrent(QString());
        return;
    }
    MakeCurrent(sorted.value(row));
    LoadDocument();
}

void CChequeManageDlg::MakeCurrent(const QString& account) { m_strAccount = account; }

// Reads the document of m_strAccount, so MakeCurrent() has to come first. The loaded flag is set
// on success and failure alike; otherwise a failed load would leave the flag of the previous
// account standing and allow a save under the new name.
void CChequeManageDlg::LoadDocument()
{
    const FileResult result = ChequeFileBook::LoadDocument(*m_grid, m_strAccount);
    m_bDocumentLoaded = result.ok;
    if (!result.ok) {
        ShowMessage(result.message, QStringLiteral("支票管理"), MB_OK | MB_ICONERROR, this);
        // Nothing may be written over a document that could not be read.
        EnableChequeButtons(false);
        // The import button is not among kChequeButtons and has to be switched separately, here
        // and after a good load.
        m_import->setEnabled(false);
        return;
    }
    m_import->setEnabled(true);
    FollowTable();
}

// Sets the cheque buttons by whether the table holds any cheque rows. An empty table that was
// loaded still has to accept its first cheques, so the add button is switched back on alone.
void CChequeManageDlg::FollowTable()
{
    const bool any = m_grid->GetRows(kSheet) > kFirstRow;
    EnableChequeButtons(any);
    if (!any && m_bDocumentLoaded)
        m_buttons.value(IDC_ADD_CHEQUES)->setEnabled(true);
}

void CChequeManageDlg::EnableChequeButtons(bool enable)
{
    for (int id : kChequeButtons)
        m_buttons.value(id)->setEnabled(enable);
}

// Returns false silently when no document is loaded or no account is current, and with a message
// when the writing fails. The changed rows stay in the grid in either case.
bool CChequeManageDlg::Save()
{
    if (!m_bDocumentLoaded || m_strAccount.isEmpty())
        return false;
    const FileResult result = SaveDocument(*m_grid, m_strAccount);
    if (!result.ok)
        ShowMessage(result.message, QStringLiteral("支票管理"), MB_OK | MB_ICONERROR, this);
    return result.ok;
}

bool CChequeManageDlg::HaveSelection()
{
    if (ChequeFileRows::SelectedRows(*m_grid).IsEmpty()) {
        ShowMessage(ChequeBook::kSelectFirst, QString(), MB_OK, this);
        return false;
    }
    return true;
}

// --- Accounts ---

void CChequeManageDlg::OnSelectAccount()
{
    // There is no current item when the list is empty; the grid and the current account are then
    // left as they are.
    QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    MakeCurrent(item->text());
    LoadDocument();
}

void CChequeManageDlg::OnAddAccount()
{
    CAddAccountDlg dialog(this, QString());
    dialog.m_nMode = CAddAccountDlg::kAdd;
    dialog.SetRegister(m_accounts);
    if (dialog.DoModal() != IDOK)
        return;
    // The accounts are read again instead of adding the number to m_accounts here. The new account
    // is then selected by its number, wherever sorting puts it; the index is only the fallback.
    ReadAccounts();
    FillList(dialog.AccountNumber(), int(m_accounts.size()) - 1);
}

void CChequeManageDlg::OnModifyAccount()
{
    if (m_list->count() == 0)
        return;
    CAddAccountDlg dialog(this, m_strAccount);
    dialog.m_nMode = CAddAccountDlg::kModify;
    dialog.SetRegister(m_accounts);
    if (dialog.DoModal() != IDOK)
        return;
    ReadAccounts();
    // The list is refilled without FillList(), because the same account stays current and its
    // table needs no second loading. The flag keeps setCurrentRow() from starting one.
    m_bFilling = true;
    const QStringList sorted = SortedAccountNumbers();
    m_list->clear();
    m_list->addItems(sorted);
    m_list->setCurrentRow(int(sorted.indexOf(m_strAccount)));
    m_bFilling = false;
}

void CChequeManageDlg::OnDeleteAccount()
{
    if (m_list->count() == 0)
        return;
    if (m_strAccount.isEmpty()) {
        ShowMessage(kAccountError, QString(), MB_OK, this);
        return;
    }
    // Taken before the list is rebuilt, so the account that moves up into the place of the deleted
    // one is selected next.
    const int position = m_list->currentRow();
    if (ShowMessage(QStringLiteral("您确认删除账户") + m_strAccount + QStringLiteral("吗？"), kDeleteAccountCaption,
                    MB_OKCANCEL | MB_ICONWARNING, this) == IDOK) {
        // The grid lets go of the document before the account is deleted, but only if the file it
        // holds is this account's.
        if (m_grid->GetFilePath() == DocumentPath(m_strAccount))
            m_grid->CloseFile();
        if (!DeleteAccount(m_strAccount))
            ShowMessage(kAccountFileFailed, QString(), MB_OK | MB_ICONERROR, this);
    }
    // A cancelled question and a failed deletion also arrive here. What remains is read from the
    // register, not assumed; if nothing was deleted, the same position selects the same account
    // and its document is loaded again.
    ReadAccounts();
    if (m_accounts.isEmpty()) {
        m_bFilling = true;
        m_list->clear();
        m_bFilling = false;
        MakeCurrent(QString());
        // With the last account gone the flag must drop too, so that neither adding nor importing
        // nor Save() works on a table that belongs to no account.
        m_bDocumentLoaded = false;
        m_grid->CloseFile();
        m_grid->SetRows(1, kSheet);
        EnableChequeButtons(false);
        return;
    }
    FillList(QString(), position);
}

// --- Cheques ---

void CChequeManageDlg::OnAddCheques()
{
    if (!m_bDocumentLoaded)
        return;
    CAddChequeDlg dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    ChequeFileRows::AddChequeRun(*m_grid, dialog.m_strPrefix, dialog.m_strStart, dialog.m_nCount,
                                 dialog.m_strTemplate);
    Save();
    m_grid->MoveToCell(1, 1);
    // The table was perhaps empty before, with only the add button enabled; now the other commands
    // have rows to work on.
    EnableChequeButtons(true);
}

void CChequeManageDlg::OnModifyCheque()
{
    if (!m_bDocumentLoaded || !HaveSelection())
        return;
    // Only the first row of the selection is modified, however many are selected.
    const int row = ChequeFileRows::SelectedRows(*m_grid).first;
    const ChequeFileRows::ChequeFields before = ChequeFileRows::ReadRow(*m_grid, row);
    CModifyChequeDlg dialog(this);
    dialog.m_dUseDate = before.useDate;
    dialog.m_strChequeNo = before.number;
    dialog.m_dCash = before.amount;
    dialog.m_strPayee = before.payee;
    dialog.m_strPurpose = before.purpose;
    dialog.m_dVerifyDate = before.writeOffDate;
    dialog.m_strState = before.state;
    dialog.m_strTemplate = before.templ;
    dialog.m_strReceiver = before.receiver;
    dialog.m_strLimit = before.limit;
    dialog.m_strRemark = before.remark;
    dialog.m_strPassword = before.password;
    if (dialog.DoModal() != IDOK)
        return;
    // A fresh set of fields is filled from the dialog. A field added to the cheque must be copied
    // both into the dialog and back here, or it would be written with its default and lose its
    // value. The earlier state is passed separately because the new fields may hold another one.
    ChequeFileRows::ChequeFields after;
    after.useDate = dialog.m_dUseDate;
    after.number = dialog.m_strChequeNo;
    after.amount = dialog.m_dCash;
    after.payee = dialog.m_strPayee;
    after.purpose = dialog.m_strPurpose;
    after.writeOffDate = dialog.m_dVerifyDate;
    after.state = dialog.m_strState;
    after.templ = dialog.m_strTemplate;
    after.receiver = dialog.m_strReceiver;
    after.limit = dialog.m_strLimit;
    after.remark = dialog.m_strRemark;
    after.password = dialog.m_strPassword;
    ChequeFileRows::WriteRow(*m_grid, row, before.state, after);
    Save();
}

void CChequeManageDlg::OnDeleteCheques()
{
    const Selection rows = ChequeFileRows::SelectedRows(*m_grid);
    // Does not use HaveSelection(), because a grid with fewer than two rows has to be refused as
    // well, with the same message.
    if (rows.IsEmpty() || m_grid->GetRows(kSheet) < 2) {
        ShowMessage(ChequeBook::kSelectFirst, QString(), MB_OK, this);
        return;
    }
    if (ShowMessage(kDeleteChequeQuestion, kDeleteChequeCaption, MB_OKCANCEL | MB_ICONWARNING, this) != IDOK)
        return;
    // The cheque numbers come back from the deletion because they can no longer be read once the
    // rows are gone. They are needed to take the same cheques out of the main view's batch grid,
    // when there is a view and it has one.
    const QStringList numbers = ChequeFileRows::DeleteRows(*m_grid, rows);
    if (CChequeView* view = GetChequeView(); view && view->BatchGrid())
        ChequeFileRows::RemoveFromBatchGrid(*view->BatchGrid(), numbers);
    // Only the removal of the last cheque changes which buttons apply; after that adding remains.
    if (m_grid->GetRows(kSheet) <= kFirstRow)
        FollowTable();
    Save();
}

void CChequeManageDlg::OnDrawCheques()
{
    if (!HaveSelection())
        return;
    const Selection rows = ChequeFileRows::SelectedRows(*m_grid);
    // CheckState() returns the text to show when the rows do not fit the required state, and an
    // empty string when they do. It runs before the dialog opens, so the user does not fill in
    // answers that would then be refused.
    const QString refusal = ChequeFileRows::CheckState(*m_grid, rows, ChequeBook::kUnused, ChequeBook::kSelectUnused);
    if (!refusal.isEmpty()) {
        ShowMessage(refusal, QString(), MB_OK, this);
        return;
    }
    CReceiveChequeDlg dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    ChequeFileRows::Draw(*m_grid, rows, dialog.Answers());
    Save();
}

void CChequeManageDlg::OnWriteOffCheques()
{
    if (!HaveSelection())
        return;
    const Selection rows = ChequeFileRows::SelectedRows(*m_grid);
    const QString refusal =
        ChequeFileRows::CheckState(*m_grid, rows, ChequeBook::kReceived, ChequeBook::kSelectReceived);
    if (!refusal.isEmpty()) {
        ShowMessage(refusal, QString(), MB_OK, this);
        return;
    }
    CVerifyChequeDlg dialog(this);
    // One amount is entered for all selected cheques, so the dialog gets the lowest of their
    // limits. With limits of 500 and 300 it is given 300, which keeps the amount within both.
    dialog.SetLimit(StrictestLimit(*m_grid, rows));
    if (dialog.DoModal() != IDOK)
        return;
    ChequeFileRows::WriteOff(*m_grid, rows, dialog.Answers());
    Save();
}

void CChequeManageDlg::OnVoidCheques()
{
    const Selection rows = ChequeFileRows::SelectedRows(*m_grid);
    // Voiding asks for no particular state, unlike drawing, writing off and cancelling a void. The
    // second test refuses a selection that starts below the last row of the table.
    if (rows.IsEmpty() || rows.first >= m_grid->GetRows(kSheet)) {
        ShowMessage(ChequeBook::kSelectFirst, QString(), MB_OK, this);
        return;
    }
    ChequeFileRows::Void(*m_grid, rows);
    Save();
}

void CChequeManageDlg::OnCancelVoid()
{
    if (!HaveSelection())
        return;
    // Only cheques that are void now can be brought back; the state is checked before any row is
    // changed.
    const Selection rows = ChequeFileRows::SelectedRows(*m_grid);
    const QString refusal = ChequeFileRows::CheckState(*m_grid, rows, ChequeBook::kVoid, ChequeBook::kSelectVoid);
    if (!refusal.isEmpty()) {
        ShowMessage(refusal, QString(), MB_OK, this);
        return;
    }
    ChequeFileRows::CancelVoid(*m_grid, rows);
    Save();
}

void CChequeManageDlg::OnPrintCheque()
{
    if (!m_bDocumentLoaded || !HaveSelection())
        return;
    // One bill is opened at a time, so the first selected row is the one printed.
    const int row = ChequeFileRows::SelectedRows(*m_grid).first;
    if (m_grid->GetCellText(kColState, row, kSheet) != ChequeBook::kUnused) {
        ShowMessage(kPrintOnlyUnused, QString(), MB_OK, this);
        return;
    }
    CChequeView* view = GetChequeView();
    const QString templ = m_grid->GetCellText(kColTemplate, row, kSheet);
    // Without a main view the path stays empty, and the user gets the same message as for a
    // missing template.
    const QString path = view ? view->FindTemplatePath(templ) : QString();
    if (path.isEmpty()) {
        ShowMessage(kNoTemplate, QString(), MB_OK, this);
        return;
    }
    // The mode is set on the view before the tab and SetViewMode() follow it, so that the bill is
    // opened in fill mode.
    view->m_nViewMode = kModeFill;
    IMainFrameBars* bars = MainFrameBars();
    if (bars)
        bars->SelectModeTab(kFillModeTab);
    view->SetViewMode();
    CChequeDoc& doc = view->GetDocument();
    // The document now open is saved before the bill is opened over it, but only if it has a path
    // and its file still exists; one that was never saved to a file is passed over.
    if (!doc.GetPathName().isEmpty() && QFileInfo::exists(doc.GetPathName()))
        doc.OnSaveDocument(doc.GetPathName());
    CBankAccountInfo info;
    ReadAccountInfo(m_strAccount, info);
    // The payment password goes to the bill only for a user who keeps the cheque books.
    const ChequeFileRows::PartValues values = ChequeFileRows::PrintValues(
        *m_grid, row, m_strAccount, info, HasRight(RIGHT_CHEQUE_BOOKS) != 0, CurrentDateTime());
    // A template that cannot be read was told and left an empty bill open.
    if (!bars || !bars->OpenBill(path))
        return;
    // The view is fetched again because opening the bill comes in between; the earlier pointer is
    // not used after that. The values were collected beforehand, while the grid still showed the
    // chosen row.
    if (CChequeView* target = GetChequeView())
        ApplyLinkedValues(*target, values);
    m_bPrepareNextCheque = false;
    // Closes the dialog with IDOK to give way to the opened bill. The earlier returns leave it
    // open, so the user can choose another cheque.
    done(IDOK);
}

void CChequeManageDlg::OnPrintTable() { m_grid->PrintSheet(1, m_grid->GetCurrentSheet()); }

// The menu is kept apart from its effect: RunImport() and RunExport() take the command as a number
// and need no menu to be shown.
void CChequeManageDlg::OnImport() { RunImport(m_import->PopupMenu(CMenuButton::kImportMenu)); }

void CChequeManageDlg::OnExport() { RunExport(m_export->PopupMenu(CMenuButton::kExportMenu)); }

void CChequeManageDlg::RunImport(int command)
{
    if (!m_bDocumentLoaded)
        return;
    // A cancelled dialog or an unknown command returns at once, so the document is written only
    // after an import confirmed with OK. The grid is prepared again before saving, because the
    // imported rows came from outside.
    switch (command) {
    case CMenuButton::ID_FILE_EXCEL: {
        CImportExcelDlg dialog(this);
        dialog.SetTargetGrid(m_grid);
        if (dialog.DoModal() != IDOK)
            return;
        break;
    }
    case CMenuButton::ID_FILE_DATABASE: {
        CImportDatabaseDlg dialog(this);
        dialog.SetTargetGrid(m_grid);
        if (dialog.DoModal() != IDOK)
            return;
        break;
    }
    default:
        return;
    }
    // Imported rows are kept at once, like every other change of the table.
    PrepareGrid(*m_grid);
    Save();
    if (m_grid->GetRows(kSheet) > 0)
        EnableChequeButtons(true);
}

void CChequeManageDlg::RunExport(int command)
{
    // No export carries the payment passwords.
    switch (command) {
    case CMenuButton::ID_EXPORT_TEXT:
        // The copy is a temporary that lives until the end of this statement, and so until the
        // save dialog has returned.
        ExportCopy(*m_grid)->SaveAsTextDlg();
        break;
    case CMenuButton::ID_FILE_EXCEL:
        ExportCopy(*m_grid)->SaveAsExcelDlg();
        break;
    case CMenuButton::ID_FILE_DATABASE: {
        // Named so that the copy outlives the dialog, which is given a reference to the grid and
        // not its ownership.
        const std::unique_ptr<CGridlet2000> copy = ExportCopy(*m_grid);
        CExportDatabaseDlg dialog(*copy, QString(), {}, this);
        dialog.DoModal();
        break;
    }
    case CMenuButton::ID_EXPORT_GRIDLET: {
        CSelectFileDlg dialog(this);
        dialog.m_strTitle = kExportGdlCaption;
        if (RunModal(dialog) != IDOK)
            return;
        const std::unique_ptr<CGridlet2000> copy = ExportCopy(*m_grid);
        // Saving the copy leaves the path and modified flag of the grid on screen untouched, so
        // the account's own document stays the one it is tied to.
        if (!copy->SaveFile(dialog.Path(), 0))
            ShowMessage(QStringLiteral("导出失败：") + copy->LastFileError(), QString(), MB_OK | MB_ICONERROR, this);
        break;
    }
    default:
        break;
    }
}
