/*
 * Runs the cheque register window, a grid of one account's cheques with buttons to add, change,
 * draw, write off, void, print, import and export them. m_model stands between grid and register,
 * and its account id and row count decide which buttons work. Most handlers that change cheques
 * take the selected ids, let ChequeBook store the step and end in AfterStep, which refreshes the
 * rows. Choosing an account leads through OnAccountChanged to ReloadAccount, which ensures filter
 * conditions exist before loading. Printing puts a row's values into the bill view and closes the
 * window.
 */
#include "chequebook/CChequeBookDlg.h"
#include "core/SystemForms.h"

#include "chequebook/CChequeQueryDlg.h"
#include "chequebook/CModifyChequeDlg.h"
#include "chequebook/CReceiveChequeDlg.h"
#include "chequebook/ChequeBookFilter.h"
#include "chequebook/CVerifyChequeDlg.h"
#include "chequebook/ChequeBook.h"
#include "chequebook/ChequeBookTransfer.h"
#include "controls/CExtButton.h"
#include "controls/CExtCheckBox.h"
#include "controls/CExtGroupBox.h"
#include "controls/CGridlet2000.h"
#include "controls/SkinnedMenus.h"
#include "core/AccountSetSchema.h"
#include "core/CAdoDatabase.h"
#include "core/Paths.h"
#include "model/CFormDoc.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/OleDate.h"
#include "platform/Profile.h"
#include "chequebook/CAddChequeDlg.h"
#include "records/CSelectFileDlg.h"
#include "records/AccountBookLookups.h"
#include "records/CAccountChooser.h"
#include "records/CExportDatabaseDlg.h"
#include "records/CImportDatabaseDlg.h"
#include "records/CImportExcelDlg.h"
#include "records/FillingCommands.h"
#include "records/GridWindowCommands.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/IMainFrameBars.h"
#include "view/ViewModeRules.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace {

constexpr int kSheet = CChequeBookModel::kSheet;
constexpr int kLocaleChinese = 2052;
const QString kChequeBookSection = QStringLiteral("ChequeBook");
const QString kJournalSection = QStringLiteral("JiZhang");
const QString kPrompt = QStringLiteral("提示");

// Empty or unreadable text counts as 0, so a damaged switch in the settings reads as off.
// Surrounding spaces are ignored: " 1 " gives 1.
int TextToInt(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

// m_model is bound to the grid here, so the grid must exist first. C++ initialises members in the
// order the class declares them, not in the order of this list, so the grid has to be declared
// before the model.
CChequeBookDlg::CChequeBookDlg(QWidget* parent)
    : CExtDialog(parent), m_grid(new CGridlet2000(this)), m_model(*m_grid)
{
    setObjectName(QStringLiteral("CChequeBookDlg"));
    setWindowTitle(QStringLiteral("支票簿"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("账户名称:"), this));
    // Can be null, which is why the other methods test m_account and treat a missing chooser as
    // account 0.
    m_account = MakeAccountChooser(this);
    if (m_account) {
        m_account->setObjectName(QStringLiteral("account"));
        m_account->setMinimumWidth(220);
        top->addWidget(m_account);
        connect(m_account, &CAccountChooser::accountChosen, this, &CChequeBookDlg::OnAccountChanged);
    }
    m_postJournalBox = new CExtCheckBox(QStringLiteral("打印后自动记账"), this);
    m_popJournalBox = new CExtCheckBox(QStringLiteral("记账时弹出窗口补填数据"), this);
    top->addWidget(m_postJournalBox);
    top->addWidget(m_popJournalBox);
    top->addStretch(1);
    layout->addLayout(top);

    auto* group = new CExtGroupBox(QStringLiteral("票据信息"), this);
    auto* body = new QHBoxLayout(group);
    // The empty rectangle is enough, because the layout gives the grid its size.
    m_grid->Create(QStringLiteral("支票簿"), true, CRect(0, 0, 0, 0), group, IDC_GRID);
    body->addWidget(m_grid, 1);
    auto* buttons = new QVBoxLayout;
    // The order here is the order of the buttons from top to bottom. A new id also needs an entry
    // in the handler map of AddButton.
    const struct {
        int id;
        const char* text;
    } commands[] = {
        {IDC_FILTER, "过滤条件"},  {IDC_ADD, "添加支票"},         {IDC_MODIFY, "修改支票"},
        {IDC_DELETE, "删除支票"},  {IDC_RECEIVE, "领用支票"},     {IDC_VERIFY, "核销支票"},
        {IDC_VOID, "作废支票"},    {IDC_CANCEL_VOID, "取消作废"}, {IDC_PRINT_CHEQUE, "套打支票"},
        {IDC_PRINT_TABLE, "打印表格"}, {IDC_IMPORT, "  导入↓"},   {IDC_EXPORT, "  导出↓"},
        {IDC_CLOSE, "关闭"},
    };
    for (const auto& c : commands)
        buttons->addWidget(AddButton(c.id, QString::fromUtf8(c.text)));
    buttons->addStretch(1);
    body->addLayout(buttons);
    layout->addWidget(group, 1);
    layout->addWidget(new QLabel(QStringLiteral("提示：要套打支票，可以直接双击每行的行标。"), this));

    connect(m_grid, &CGridlet2000::GridDblClick, this, &CChequeBookDlg::OnGridDblClick);
    // OnCellEditEnd answers by changing the signal's reference arguments. That needs a direct
    // connection, which Qt uses by default when both objects live in the same thread.
    connect(m_grid, &CGridlet2000::CellEditEnd, this, &CChequeBookDlg::OnCellEditEnd);
    resize(900, 560);
}

CChequeBookDlg::~CChequeBookDlg() = default;

CExtButton* CChequeBookDlg::AddButton(int id, const QString& text)
{
    auto* button = new CExtButton(text, this);
    button->setObjectName(QStringLiteral("button%1").arg(id));
    // Push buttons in a QDialog are auto-default, so the focused one would take over the default
    // role. Turning that off leaves the role with the close button.
    button->setAutoDefault(false);
    button->setDefault(id == IDC_CLOSE);
    m_buttons.insert(id, button);
    const auto handlers = std::map<int, void (CChequeBookDlg::*)()>{
        {IDC_FILTER, &CChequeBookDlg::OnFilter},
        {IDC_ADD, &CChequeBookDlg::OnAddCheque},
        {IDC_MODIFY, &CChequeBookDlg::OnModifyCheque},
        {IDC_DELETE, &CChequeBookDlg::OnDeleteCheque},
        {IDC_RECEIVE, &CChequeBookDlg::OnReceiveCheque},
        {IDC_VERIFY, &CChequeBookDlg::OnVerifyCheque},
        {IDC_VOID, &CChequeBookDlg::OnVoidCheque},
        {IDC_CANCEL_VOID, &CChequeBookDlg::OnCancelVoid},
        {IDC_PRINT_CHEQUE, &CChequeBookDlg::OnPrintCheque},
        {IDC_PRINT_TABLE, &CChequeBookDlg::OnPrintTable},
        {IDC_IMPORT, &CChequeBookDlg::OnImport},
        {IDC_EXPORT, &CChequeBookDlg::OnExport},
        {IDC_CLOSE, &CChequeBookDlg::OnCloseButton},
    };
    // at throws std::out_of_range for an id without an entry, so a forgotten handler shows up as
    // soon as the window is built.
    const auto handler = handlers.at(id);
    connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    return button;
}

QString CChequeBookDlg::SettingsPath() const
{
    // The file lies in the folder of the account set, so the remembered account and the journal
    // switches are kept separately for each set.
    return GetAccountSetPath() + QLatin1Char('/') + kAccountSetSettingsFile;
}

int CChequeBookDlg::DoModal()
{
    // Loads settings and grid before the modal loop; showEvent does the same for a window opened
    // without DoModal.
    if (!m_initialised)
        OnInitDialog();
    return RunModal(*this);
}

void CChequeBookDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        OnInitDialog();
    CExtDialog::showEvent(event);
}

void CChequeBookDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter does nothing; Escape ends the window without saving.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepting the key here keeps it from QDialog, which would press the default button and
        // close the window in the middle of work.
        event->accept();
        return;
    }
    CExtDialog::keyPressEvent(event);
}

void CChequeBookDlg::OnInitDialog()
{
    if (m_initialised)
        return;
    // Raised before the work below, so a show event that arrives while a message is open does not
    // start the set-up again.
    m_initialised = true;
    // mkpath creates missing parent folders as well and succeeds when the folder is already there.
    QDir().mkpath(GetAccountSetPath() + QStringLiteral("/支票簿"));
    m_grid->SetLocaleId(kLocaleChinese);
    const QString settings = SettingsPath();
    if (m_account) {
        m_account->Init(CAccountChooser::kBankAccounts);
        m_account->SetShowGroup(false);
        const int bookType = Profile::GetInt(settings, kChequeBookSection, QStringLiteral("CurAccountType"), 0);
        const int accountId = Profile::GetInt(settings, kChequeBookSection, QStringLiteral("CurAccountID"), 0);
        // Has to happen before LoadGrid, which asks the chooser for its account. A missing entry
        // reads as 0 and selects nothing.
        if (accountId > 0)
            m_account->SelectAccount(bookType, accountId);
    }
    // Without an entry automatic posting is off, while the pop-up for missing data below is on.
    m_postJournal = TextToInt(Profile::GetString(settings, kJournalSection, QStringLiteral("IsJiZhang"),
                                                 QStringLiteral("0"), 128));
    m_popJournal = TextToInt(Profile::GetString(settings, kJournalSection, QStringLiteral("PopJiZhangWnd"),
                                                QStringLiteral("1"), 128));
    m_postJournalBox->SetCheck(m_postJournal ? 1 : 0);
    m_popJournalBox->SetCheck(m_popJournal ? 1 : 0);
    // The hidden boxes still carry the settings to OnCloseButton, which writes them back as 0 or
    // 1. A stored 5 therefore sets the check mark and is saved as 1.
    m_postJournalBox->hide();
    m_popJournalBox->hide();
    LoadGrid();
    UpdateButtons();
}

void CChequeBookDlg::LoadGrid()
{
    m_grid->SetFlagProp20(false);
    m_model.LoadColumns();
    // The tests run from left to right: open the database, look for the filter table, and create
    // it only if it is absent. Any failure ends with account 0, which stands for no account.
    if (!theDatabase.Open() || (!theDatabase.HasTable(kChequeBookFilterTable) && !ChequeBookFilter::CreateFilterTable())) {
        ShowMessage(QStringLiteral("无法为支票簿建立查询表"));
        m_model.Load(0);
        return;
    }
    // A remembered account gets its filter rows as a picked one does, so that
    // the filter has rows to edit.
    const int accountId = m_account ? m_account->ChosenAccountId() : 0;
    if (accountId > 0)
        ReloadAccount(accountId);
    else
        m_model.Load(0);
}

void CChequeBookDlg::OnAccountChanged()
{
    const int accountId = m_account ? m_account->ChosenAccountId() : 0;
    // The settings are left alone when nothing is chosen, so the next start returns to the last
    // real account.
    if (accountId <= 0) {
        m_model.Load(0);
        UpdateButtons();
        return;
    }
    const QString settings = SettingsPath();
    // Type and id are stored together because SelectAccount needs both at the next start.
    Profile::WriteString(settings, kChequeBookSection, QStringLiteral("CurAccountType"), QString::number(m_account->ChosenBookType()));
    Profile::WriteString(settings, kChequeBookSection, QStringLiteral("CurAccountID"), QString::number(accountId));
    ReloadAccount(accountId);
}

void CChequeBookDlg::ReloadAccount(int accountId)
{
    // Default conditions are inserted only where the account has none, so a filter the user has
    // set survives each reload. If that fails, the grid is emptied and the buttons follow before
    // the message appears.
    if (!ChequeBookFilter::HasDefaultConditions(accountId) && !ChequeBookFilter::InsertDefaultConditions(accountId)) {
        m_model.Load(0);
        UpdateButtons();
        ShowMessage(QStringLiteral("无法为账户%1建立过滤条件").arg(GetBankAccountById(accountId)));
        return;
    }
    m_model.Load(accountId);
    UpdateButtons();
}

// Works from the model's present state, so it must run after a load or a change in the number of
// cheques.
void CChequeBookDlg::UpdateButtons()
{
    const bool account = m_model.AccountId() > 0;
    const bool rows = account && m_model.ChequeRows() > 0;
    // These need an account but no rows. An account without cheques can thus be filled, and a
    // filter that hides all of its cheques can still be changed.
    for (int id : {int(IDC_ADD), int(IDC_IMPORT), int(IDC_EXPORT), int(IDC_FILTER)})
        m_buttons.value(id)->setEnabled(account);
    for (int id : {int(IDC_MODIFY), int(IDC_DELETE), int(IDC_RECEIVE), int(IDC_VERIFY), int(IDC_VOID),
                   int(IDC_CANCEL_VOID), int(IDC_PRINT_CHEQUE), int(IDC_PRINT_TABLE)})
        m_buttons.value(id)->setEnabled(rows);
}

void CChequeBookDlg::OnFilter()
{
    const int accountId = m_model.AccountId();
    if (accountId <= 0)
        return;
    CChequeQueryDlg dialog(this);
    // Must be set before LoadConditions, which takes no argument and so has to learn the account
    // from this member.
    dialog.m_nAcctID = accountId;
    dialog.LoadConditions();
    if (dialog.DoModal() == IDOK)
        ReloadAccount(accountId);
}

void CChequeBookDlg::OnAddCheque()
{
    if (m_model.AccountId() <= 0)
        return;
    // Taken before anything is added, to tell at the end whether the row buttons may have to be
    // switched on.
    const bool hadRows = m_model.ChequeRows() > 0;
    // The totals row stays away until the next reload when the dialog is cancelled.
    m_model.RemoveTotalsRow();
    CAddChequeDlg dialog(this);
    dialog.m_nAcctID = m_model.AccountId();
    if (dialog.DoModal() != IDOK)
        return;
    // The dialog itself stores nothing; the cheques come into being here. The totals row follows
    // afterwards, so that it stands below the new rows and can include them.
    m_model.AddCheques(dialog.m_strTemplate, dialog.m_strPrefix, dialog.m_strStart, dialog.m_nCount);
    m_model.AddTotalsRow();
    if (m_model.ChequeRows() > 0)
        m_grid->MoveToCell(1, 1);
    if (!hadRows)
        UpdateButtons();
}

void CChequeBookDlg::OnModifyCheque()
{
    const QList<int> rows = m_model.SelectedRows();
    if (rows.isEmpty()) {
        ShowMessage(ChequeBook::kSelectFirst, kPrompt);
        return;
    }
    // Only the first row of a multiple selection is edited.
    const int row = rows.constFirst();
    const int id = m_model.RowId(row);
    const auto cell = [&](int col) { return m_model.CellText(col, row); };
    // Only a cell of kind 2 is read as a number; any other content gives 0. For the two dates 0
    // stands for no date, which the conversion after the dialog turns into an empty QDateTime.
    const auto number = [&](int col) {
        return m_grid->GetCellValueKind(col, row, kSheet) == 2 ? m_grid->GetCellNumber(col, row, kSheet) : 0.0;
    };
    CModifyChequeDlg dialog(this);
    dialog.m_strTemplate = cell(CChequeBookModel::kColTemplate);
    dialog.m_strChequeNo = cell(CChequeBookModel::kColNumber);
    dialog.m_strPayee = cell(CChequeBookModel::kColPayee);
    dialog.m_dCash = number(CChequeBookModel::kColAmount);
    dialog.m_strPurpose = cell(CChequeBookModel::kColPurpose);
    dialog.m_dUseDate = number(CChequeBookModel::kColUseDate);
    dialog.m_dVerifyDate = number(CChequeBookModel::kColVerifyDate);
    dialog.m_strState = cell(CChequeBookModel::kColState);
    dialog.m_strReceiver = cell(CChequeBookModel::kColReceiver);
    dialog.m_strLimit = cell(CChequeBookModel::kColLimit);
    // The grid holds a mask; the dialog keeps the stored password and shows a mask.
    dialog.m_strPassword = theDatabase.Open()
                               ? theDatabase.QueryValue(CSql("SELECT PsWd FROM ChequeBook WHERE ID = ?", {id}))
                               : QString();
    dialog.m_strRemark = cell(CChequeBookModel::kColRemark);
    if (dialog.DoModal() != IDOK)
        return;
    // A day of 0 or less becomes a null date instead of a day near the start of the OLE calendar
    // in 1899.
    const auto date = [](double day) { return day > 0 ? FromOleDate(day) : QDateTime(); };
    // Every field is filled from the dialog, including those the user did not change, so a field
    // added to ChequeFields must be carried through the dialog as well.
    ChequeBook::ChequeFields fields;
    fields.templ = dialog.m_strTemplate;
    fields.number = dialog.m_strChequeNo;
    fields.payee = dialog.m_strPayee;
    fields.amount = dialog.m_dCash;
    fields.purpose = dialog.m_strPurpose;
    fields.useDate = date(dialog.m_dUseDate);
    fields.verifyDate = date(dialog.m_dVerifyDate);
    fields.state = dialog.m_strState;
    fields.receiver = dialog.m_strReceiver;
    fields.limit = dialog.m_strLimit;
    fields.password = dialog.m_strPassword;
    fields.remark = dialog.m_strRemark;
    // Modify returns a refusal text, empty on success, which AfterStep shows or passes over.
    AfterStep({id}, ChequeBook::Modify(id, fields));
}

// Common ending of the steps that store something. An empty refusal means success and refreshes
// just the given ids; otherwise the text is shown and an empty list goes to RefreshRows instead.
void CChequeBookDlg::AfterStep(const QList<int>& ids, const QString& refusal)
{
    if (!refusal.isEmpty())
        ShowMessage(refusal, kPrompt, MB_ICONWARNING);
    // The rows as the register holds them: a step that failed half-way
    // shows what was stored, not what was asked for.
    m_model.RefreshRows(refusal.isEmpty() ? ids : QList<int>());
    UpdateButtons();
}

void CChequeBookDlg::OnDeleteCheque()
{
    const QList<int> ids = m_model.SelectedIds();
    if (ids.isEmpty()) {
        ShowMessage(ChequeBook::kSelectFirst, kPrompt);
        return;
    }
    if (ShowMessage(QStringLiteral("确定要删除此支票吗？"), QStringLiteral("删除支票"), MB_OKCANCEL | MB_ICONWARNING) !=
        IDOK)
        return;
    // Here 0 means success. The rows are then taken out of the grid rather than refreshed, as the
    // register no longer holds anything to read for them.
    if (ChequeBook::Delete(ids) == 0) {
        m_model.RemoveRows(ids);
        UpdateButtons();
        return;
    }
    AfterStep({}, ChequeBook::kNotSaved);
}

void CChequeBookDlg::OnReceiveCheque()
{
    const QList<int> ids = m_model.SelectedIds();
    if (ids.isEmpty()) {
        ShowMessage(ChequeBook::kSelectFirst, kPrompt);
        return;
    }
    // The guard comes before the dialog: nothing to ask when no row may be drawn.
    for (int id : ids) {
        // One cheque in another state stops the whole step: with three unused and one received,
        // none is drawn.
        if (ChequeBook::StateOf(id) != ChequeBook::kUnused) {
            ShowMessage(ChequeBook::kSelectUnused, kPrompt);
            return;
        }
    }
    CReceiveChequeDlg dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    // The dialog only gathers the answers; Receive applies the same answers to all selected ids.
    AfterStep(ids, ChequeBook::Receive(ids, dialog.Answers()));
}

void CChequeBookDlg::OnVerifyCheque()
{
    const QList<int> ids = m_model.SelectedIds();
    if (ids.isEmpty()) {
        ShowMessage(ChequeBook::kSelectFirst, kPrompt);
        return;
    }
    for (int id : ids) {
        // Writing off follows drawing, so each selected cheque must be in the received state
        // before the dialog opens.
        if (ChequeBook::StateOf(id) != ChequeBook::kReceived) {
            ShowMessage(ChequeBook::kSelectReceived, kPrompt);
            return;
        }
    }
    CVerifyChequeDlg dialog(this);
    const int limitCol = m_model.ColumnOf(QStringLiteral("限额"));
    // Shows the limit of the first selected row only. A column index not above 0 counts as not
    // found and gives an empty limit.
    dialog.SetLimit(limitCol > 0 ? m_model.CellText(limitCol, m_model.SelectedRows().constFirst()) : QString());
    // Every row is checked against its own limit.
    dialog.SetRows(ids);
    if (dialog.DoModal() != IDOK)
        return;
    AfterStep(ids, ChequeBook::WriteOff(ids, dialog.Answers()));
}

void CChequeBookDlg::OnVoidCheque()
{
    if (ShowMessage(QStringLiteral("确认是否要作废选择的支票"), kPrompt, MB_YESNO) != IDYES)
        return;
    const QList<int> ids = m_model.SelectedIds();
    if (ids.isEmpty()) {
        ShowMessage(ChequeBook::kSelectFirst, kPrompt);
        return;
    }
    // Starts as false, so the step counts as not saved unless Void says otherwise.
    bool saved = false;
    const QList<int> printed = ChequeBook::Void(ids, &saved);
    // Void returns the ids whose print records have to be marked as well, which can be fewer than
    // those selected.
    for (int id : printed)
        ChequeBook::MarkPrintRecordVoid(id);
    AfterStep(ids, saved ? QString() : ChequeBook::kNotSaved);
}

void CChequeBookDlg::OnCancelVoid()
{
    const QList<int> ids = m_model.SelectedIds();
    // An empty selection is passed on too; the text CancelVoid returns decides whether a message
    // appears.
    AfterStep(ids, ChequeBook::CancelVoid(ids));
}

void CChequeBookDlg::OnPrintCheque()
{
    const QList<int> rows = m_model.SelectedRows();
    // Row 0 stands for no selection and makes PrintChequeRow ask the user to select a cheque.
    PrintChequeRow(rows.isEmpty() ? 0 : rows.constFirst());
}

void CChequeBookDlg::OnGridDblClick(int col, int row)
{
    // Column 0 is the row mark. A double click in any other column does not print.
    if (col == 0)
        PrintChequeRow(row);
}

// Fills the bill with the row's values and closes the window; it does not start the printer
// itself. Each check, question and opening of a bill comes before ApplyLinkedValues, so a false
// result means that no values were applied and this window stays open. The view may by then have
// changed its mode.
bool CChequeBookDlg::PrintChequeRow(int row)
{
    const int id = m_model.RowId(row);
    // The second test catches rows below the heading that hold no cheque, since those have no id
    // above 0.
    if (row < 1 || id <= 0) {
        ShowMessage(ChequeBook::kSelectFirst, kPrompt);
        return false;
    }
    CChequeView* view = GetChequeView();
    if (!view)
        return false;
    // The values are meant for the fill mode, so the view is switched first: the mode is set, the
    // tab of the main frame follows, and SetViewMode carries it out.
    if (view->GetViewMode() != kModeFill) {
        view->m_nViewMode = kModeFill;
        if (IMainFrameBars* bars = MainFrameBars())
            bars->SelectModeTab(kModeFill);
        view->SetViewMode();
        // Reads the mode back because the switch may not have taken place; without fill mode
        // nothing is filled in.
        if (view->GetViewMode() != kModeFill)
            return false;
    }
    const QString templ = m_model.CellText(CChequeBookModel::kColTemplate, row);
    const QString path = view->FindTemplatePath(templ);
    if (path.isEmpty()) {
        ShowMessage(QStringLiteral("该种类型的支票模板不存在，请重新选择模板"), kPrompt);
        return false;
    }
    CChequeDoc& doc = view->GetDocument();
    // Compares file entries and not plain strings, so two spellings of the same path need not
    // count as different bills.
    const bool other = QFileInfo(path) != QFileInfo(doc.GetPathName());
    if (other && ShowMessage(QStringLiteral("要打印的支票和当前打开的票据不一样\n如果要继续打印的话将会打开该支票\n打开吗？"),
                             QStringLiteral("打开新支票"), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return false;

    // The row's values under the names of the bill's parts; the steps after
    // the print read the same names back.
    const auto cell = [&](int col) { return m_model.CellText(col, row); };
    // A cheque without a write-off date leaves the bill's date blank (day 0
    // would show 1899-12-30).
    const auto day = [&](int col, bool nowWhenEmpty) {
        const double value = m_grid->GetCellNumber(col, row, kSheet);
        // The date travels as its day number in text form: 45000 becomes "45000.000000".
        if (m_grid->GetCellValueKind(col, row, kSheet) == 2 && value > 0)
            return QString::asprintf("%f", value);
        // An empty use date becomes the present moment, while an empty write-off date stays blank.
        return nowWhenEmpty ? QString::asprintf("%f", ToOleDate(CurrentDateTime())) : QString();
    };
    LinkedValues values;
    values << std::pair{QStringLiteral("日期"), day(CChequeBookModel::kColUseDate, true)}
           << std::pair{QStringLiteral("支票号码"), cell(CChequeBookModel::kColNumber)}
           << std::pair{QStringLiteral("金额"),
                        ChequeBook::AmountText(m_grid->GetCellNumber(CChequeBookModel::kColAmount, row, kSheet))}
           << std::pair{QStringLiteral("收款人全称"), cell(CChequeBookModel::kColPayee)}
           << std::pair{QStringLiteral("用途"), cell(CChequeBookModel::kColPurpose)}
           << std::pair{QStringLiteral("核销日期"), day(CChequeBookModel::kColVerifyDate, false)}
           << std::pair{QStringLiteral("状态信息"), cell(CChequeBookModel::kColState)}
           << std::pair{QStringLiteral("支票领用人"), cell(CChequeBookModel::kColReceiver)}
           << std::pair{QStringLiteral("支票限额"), cell(CChequeBookModel::kColLimit)}
           << std::pair{QStringLiteral("支票备注"), cell(CChequeBookModel::kColRemark)};
    // The payer's bank and number are not in the grid row, so they come from the account that is
    // loaded.
    const QString account = GetBankAccountById(m_model.AccountId());
    values << std::pair{QStringLiteral("付款人开户银行"), account.isEmpty() ? QString() : GetBankNameByAccount(account)}
           << std::pair{QStringLiteral("付款人账号"), account};

    // The bill must be open before the next steps, because the name for the password depends on
    // its parts. doc was fetched earlier and is used again afterwards, which relies on the view
    // keeping the same document object.
    if (other) {
        IMainFrameBars* bars = MainFrameBars();
        if (!bars || !bars->OpenBill(path))
            return false;
    }
    CFormDoc& form = doc.GetFormDoc();
    // The grid shows a mask; the bill takes the stored password, and only a
    // user who keeps the cheque book sees it there.
    if (HasRight(RIGHT_CHEQUE_BOOKS)) {
        const QString password = theDatabase.Open()
                                     ? theDatabase.QueryValue(CSql("SELECT PsWd FROM ChequeBook WHERE ID = ?", {id}))
                                     : QString();
        // A bill with a part called Password0 gets the password under that name, any other bill
        // under the Chinese name.
        values << std::pair{form.FindObject(QStringLiteral("Password0")) ? QStringLiteral("Password0")
                                                                          : QStringLiteral("支票密码"),
                            password};
    }
    ApplyLinkedValues(*view, values);
    m_prepareNext = false;
    // IDOK tells the caller that a cheque was put into the bill; the close button ends with
    // IDCANCEL.
    done(IDOK);
    return true;
}

void CChequeBookDlg::OnPrintTable() { PrintGridTable(*m_grid); }

void CChequeBookDlg::OnImport()
{
    QMenu menu;
    menu.addAction(QStringLiteral("Excel文件(E)..."))->setData(int(ID_IMPORT_EXCEL));
    menu.addAction(QStringLiteral("数据库文件(D)..."))->setData(int(ID_IMPORT_DATABASE));
    menu.addAction(QStringLiteral("3.X支票簿(Z)..."))->setData(int(ID_IMPORT_3X));
    HookPopupMenus();
    // Gives the id stored with setData for the chosen entry, and 0 when the menu is left without a
    // choice. The hook calls around it belong together, so no return may come between them.
    const int command = ShowSkinnedPopupMenu(m_buttons.value(IDC_IMPORT), &menu);
    UnhookPopupMenus();
    if (command != 0)
        RunImport(command);
}

void CChequeBookDlg::OnExport()
{
    QMenu menu;
    menu.addAction(QStringLiteral("文本文件(&T)..."))->setData(int(ID_EXPORT_TEXT));
    menu.addAction(QStringLiteral("Excel文件(&E)..."))->setData(int(ID_EXPORT_EXCEL));
    menu.addAction(QStringLiteral("Gridlet文件(&C)..."))->setData(int(ID_EXPORT_GDL));
    menu.addAction(QStringLiteral("数据库文件(&D)..."))->setData(int(ID_EXPORT_DATABASE));
    HookPopupMenus();
    const int command = ShowSkinnedPopupMenu(m_buttons.value(IDC_EXPORT), &menu);
    UnhookPopupMenus();
    if (command != 0)
        RunExport(command);
}

void CChequeBookDlg::RunImport(int command)
{
    if (m_model.AccountId() <= 0)
        return;
    // Imported rows go among the cheques, never around the totals row.
    m_model.RemoveTotalsRow();
    switch (command) {
    case ID_IMPORT_EXCEL: {
        CImportExcelDlg dialog(this);
        dialog.SetTargetGrid(m_grid);
        // Gives the Excel import the kind and digits of each column, which the database import
        // below does not receive.
        dialog.SetTypedImport(m_model.Columns().kinds, m_model.Columns().digits);
        // A cancelled dialog also goes on to the end of the method, where the totals row is put
        // back.
        if (dialog.DoModal() == IDOK)
            ChequeBookTransfer::StoreImportedRows(m_model, dialog.Outcome(), true);
        break;
    }
    case ID_IMPORT_DATABASE: {
        CImportDatabaseDlg dialog(this);
        dialog.SetTargetGrid(m_grid);
        if (dialog.DoModal() == IDOK)
            ChequeBookTransfer::StoreImportedRows(m_model, dialog.Outcome(), false);
        break;
    }
    case ID_IMPORT_3X: {
        QFileDialog chooser(this);
        chooser.setAcceptMode(QFileDialog::AcceptOpen);
        chooser.setFileMode(QFileDialog::ExistingFile);
        chooser.setNameFilter(QStringLiteral("Quillam3.X支票簿数据 (*.gdl)"));
        if (RunModal(chooser) != IDOK || chooser.selectedFiles().isEmpty()) {
            // This path returns early and so has to restore the totals row removed above by
            // itself.
            m_model.AddTotalsRow();
            return;
        }
        ChequeBookTransfer::ImportOldChequeBook(chooser.selectedFiles().constFirst(), m_model.AccountId());
        // The old file is imported by account id and not through the grid, so the whole account is
        // loaded again. That reload takes the place of the steps at the end of the method.
        OnAccountChanged();
        return;
    }
    default: break;
    }
    m_model.AddTotalsRow();
    UpdateButtons();
}

void CChequeBookDlg::RunExport(int command)
{
    // Found by its title and handed to the grid exports, so that they can tell the password column
    // from the others. The database export names the column instead.
    const int password = m_model.ColumnOf(QStringLiteral("支票密码"));
    switch (command) {
    case ID_EXPORT_TEXT:
    case ID_EXPORT_EXCEL: {
        const bool text = command == ID_EXPORT_TEXT;
        QFileDialog chooser(this);
        chooser.setAcceptMode(QFileDialog::AcceptSave);
        chooser.setNameFilter(text ? QStringLiteral("文本文件 (*.txt)") : QStringLiteral("Excel文件 (*.xlsx)"));
        // Qt appends this when the user types a name without an extension, so "list" becomes
        // "list.txt".
        chooser.setDefaultSuffix(text ? QStringLiteral("txt") : QStringLiteral("xlsx"));
        if (RunModal(chooser) != IDOK || chooser.selectedFiles().isEmpty())
            return;
        ChequeBookTransfer::ExportGrid(*m_grid, password,
                                       text ? ChequeBookTransfer::ExportKind::Text : ChequeBookTransfer::ExportKind::Excel,
                                       chooser.selectedFiles().constFirst());
        return;
    }
    case ID_EXPORT_GDL: {
        CSelectFileDlg chooser(this);
        chooser.m_strTitle = QStringLiteral("导出到gdl文件");
        if (RunModal(chooser) != IDOK || chooser.Path().isEmpty())
            return;
        ChequeBookTransfer::ExportGrid(*m_grid, password, ChequeBookTransfer::ExportKind::Gdl, chooser.Path());
        return;
    }
    case ID_EXPORT_DATABASE: {
        // The grid's mask is no password, but the column is left out all the same.
        CExportDatabaseDlg dialog(*m_grid, QStringLiteral("ChequeBook"), {QStringLiteral("支票密码")}, this);
        dialog.DoModal();
        return;
    }
    default: return;
    }
}

// Runs when a cell edit ends and answers through its arguments: a reject of 1 refuses the entry,
// and a changed text replaces what the user typed.
void CChequeBookDlg::OnCellEditEnd(QString& text, int& reject)
{
    int col = 0, row = 0;
    if (!m_grid->GetEditedCell(&col, &row))
        return;
    // No value means the entry was stored. A value means it was refused, with a message if the
    // text is not empty and silently if it is.
    if (const std::optional<QString> refused = m_model.SaveEditedCell(col, row, text)) {
        if (!refused->isEmpty())
            ShowMessage(*refused);
        reject = 1;
        return;
    }
    // Must come after SaveEditedCell, which needs the typed password; masking earlier would store
    // the mask. An empty text stays empty, so a cheque without a password does not look as if it
    // had one.
    if (col == m_model.ColumnOf(QStringLiteral("支票密码")) && !text.isEmpty())
        text = kPasswordMask;
}

// Saves the journal switches and the column widths before closing. PrintChequeRow ends the window
// without coming through here, so changed widths are not saved on that way out.
void CChequeBookDlg::OnCloseButton()
{
    const QString settings = SettingsPath();
    m_postJournal = m_postJournalBox->GetCheck() ? 1 : 0;
    m_popJournal = m_popJournalBox->GetCheck() ? 1 : 0;
    Profile::WriteString(settings, kJournalSection, QStringLiteral("IsJiZhang"), QString::number(m_postJournal));
    Profile::WriteString(settings, kJournalSection, QStringLiteral("PopJiZhangWnd"), QString::number(m_popJournal));
    m_model.SaveColumnWidths();
    done(IDCANCEL);
}
