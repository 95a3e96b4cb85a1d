/*
 * Carries out the commands that empty a form, generate a linked bill and record a bill. One
 * registered CFillingCommands object receives the command ids, looks up the current view and
 * passes it to the matching function. For a linked bill, LinkedBillValues gathers the parts'
 * contents as a list of names and texts, and ApplyLinkedValues writes them to the parts of the
 * same names in the newly opened bill. QueryCommand enables the commands by template and view
 * mode.
 */
#include "records/FillingCommands.h"

#include "controls/CGridlet2000.h"
#include "controls/CMultiColumnCombo.h"
#include "core/Paths.h"
#include "records/CLinkedBillDlg.h"
#include "model/CDateInputWnd.h"
#include "model/CDesignDate.h"
#include "model/CDesignDropdown.h"
#include "model/CDesignEdit.h"
#include "model/CDropdownInputWnd.h"
#include "model/CFormDoc.h"
#include "platform/Messages.h"
#include "platform/OleDate.h"
#include "printing/BatchRowFill.h"
#include "printing/PrintSequence.h"
#include "records/AccountBookLookups.h"
#include "records/PrintRecord.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CommandIds.h"
#include "view/CommandRouter.h"
#include "view/ViewModeRules.h"

#include <QFileInfo>
#include <QTableWidget>

#include <algorithm>
#include <memory>

namespace {

const QString kNoRecordRight = QStringLiteral("对不起，你没有记录票据的权限，请跟管理员联系！");
const QString kLinkedBillMissing = QStringLiteral("找不到关联票据“%1”，无法生成票据。");

// The cheque parts the linked bill's payer and payee come from.
const QString kPayerAccount = QStringLiteral("付款人账号");
const QString kPayerName = QStringLiteral("付款人全称");
const QString kPayeeName = QStringLiteral("收款人全称");
const QString kPayeeBank = QStringLiteral("收款人开户银行");
const QString kPayeeAccount = QStringLiteral("收款人账号");
// A drop-down's data link of the form "table|column" ties it to customer data.
const QChar kDataSourceSeparator = QLatin1Char('|');
// Row 0 of the batch grid holds the headings.
constexpr int kFirstBatchRow = 1;

// Owns the single command object; the command router is given a plain pointer to it.
std::unique_ptr<CFillingCommands>& Registered()
{
    static std::unique_ptr<CFillingCommands> commands;
    return commands;
}

bool HasTemplate(const CChequeView& view) { return !view.GetDocument().GetPathName().isEmpty(); }

// Holds one entry per name: a later value replaces the earlier one in place. This lets the payer
// and payee lookups override what the parts themselves delivered.
void SetValue(LinkedValues& values, const QString& name, const QString& value)
{
    for (auto& entry : values) {
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    }
    values.append({name, value});
}

// The column of a drop-down's list titled title; -1 when there is none.
int ListColumn(const QTableWidget& list, const QString& title)
{
    for (int c = 0; c < list.columnCount(); ++c) {
        const QTableWidgetItem* header = list.horizontalHeaderItem(c);
        if (header && header->text() == title)
            return c;
    }
    return -1;
}

QString CellText(const QTableWidget& list, int row, int column)
{
    // Column -1, as ListColumn returns for a missing title, gives an empty text, and so does a
    // cell without an item. Callers can pass ListColumn's result on unchecked.
    const QTableWidgetItem* item = column >= 0 ? list.item(row, column) : nullptr;
    return item ? item->text() : QString();
}

// Null as long as the drop-down has no input window; callers then work without a list.
const QTableWidget* ListOf(const CDesignDropdown& dropdown)
{
    const CDropdownInputWnd* window = dropdown.Window();
    return window ? window->Combo()->GetListCtrl() : nullptr;
}

// The payer's full name: from the row of a customer-data list whose first
// column is the account (the last such row), else from the account table.
void AddPayerName(const CFormDoc& form, LinkedValues& values)
{
    // Without an account part there is nothing to look up, and a payer name already gathered
    // stays.
    const CDesignObject* part = form.FindObject(kPayerAccount);
    if (!part)
        return;
    const QString account = part->GetText();
    const auto* dropdown = dynamic_cast<const CDesignDropdown*>(part);
    if (dropdown && part->m_nType == kKindDropdown && part->m_strDataLink.contains(kDataSourceSeparator)) {
        QString name;
        if (const QTableWidget* list = ListOf(*dropdown)) {
            const int column = ListColumn(*list, kPayerName);
            for (int row = 0; row < list->rowCount(); ++row)
                if (CellText(*list, row, 0) == account)
                    name = CellText(*list, row, column);
        }
        // Set even when no row matched: the customer list has the last word, so an account it
        // lacks leaves the payer name empty.
        SetValue(values, kPayerName, name);
        return;
    }
    // Here an unknown account changes nothing, and the name gathered from the form's own part
    // remains.
    const QString company = GetCompanyNameByAccount(account);
    if (!company.isEmpty())
        SetValue(values, kPayerName, company);
}

// The payee's bank and account from the chosen row of the payee list.
void AddPayeeBankAndAccount(const CFormDoc& form, LinkedValues& values)
{
    const auto* dropdown = dynamic_cast<const CDesignDropdown*>(form.FindObject(kPayeeName));
    if (!dropdown || dropdown->m_nType != kKindDropdown)
        return;
    QString bank, account;
    if (const QTableWidget* list = ListOf(*dropdown)) {
        const int row = dropdown->Window()->Combo()->GetCurSel();
        if (row >= 0) {
            bank = CellText(*list, row, ListColumn(*list, kPayeeBank));
            account = CellText(*list, row, ListColumn(*list, kPayeeAccount));
        }
    }
    // Both are written even without a chosen row, so that bank and account never belong to another
    // payee than the list's current one.
    SetValue(values, kPayeeBank, bank);
    SetValue(values, kPayeeAccount, account);
}

} // namespace

// Walks the parts in form order and picks up those that hold input; labels, pictures and other
// kinds are left out. Dates become numbers in text form, which ApplyLinkedValues turns back into
// dates.
LinkedValues LinkedBillValues(const CChequeView& view)
{
    const CFormDoc& form = view.GetDocument().GetFormDoc();
    LinkedValues values;
    for (int i = 0; i < form.GetCount(); ++i) {
        const CDesignObject* part = form.GetObjectAt(i);
        switch (part->m_nType) {
        case kKindEdit:
            if (const auto* edit = dynamic_cast<const CDesignEdit*>(part))
                SetValue(values, part->m_strName, edit->RawText());
            break;
        case kKindDropdown:
        case kKindCurrency:
        case kKindPassword:
            SetValue(values, part->m_strName, part->GetText());
            break;
        case kKindDate:
            if (const auto* date = dynamic_cast<const CDesignDate*>(part)) {
                const CDateInputWnd* window = date->DateWindow();
                // A blank date stays blank in the linked bill rather than
                // becoming whatever day its window last held.
                const bool blank = !window || window->IsBlank();
                // The OLE day number travels as decimal text, for example 45000.5 as
                // "45000.500000".
                SetValue(values, part->m_strName,
                         blank ? QString() : QString::asprintf("%f", ToOleDate(window->GetDate())));
            }
            break;
        default:
            break;
        }
    }
    // These lookups run after the loop because they have to replace values the parts have already
    // put into the list.
    if (form.m_bCheque) {
        AddPayerName(form, values);
        AddPayeeBankAndAccount(form, values);
    }
    return values;
}

void ApplyLinkedValues(CChequeView& view, const LinkedValues& values)
{
    const CFormDoc& form = view.GetDocument().GetFormDoc();
    for (const auto& [name, value] : values) {
        // The two bills need not have the same parts; a value without a part of its name is
        // dropped.
        CDesignObject* part = form.FindObject(name);
        if (!part)
            continue;
        // The kind of the receiving part decides how a value is written, whatever kind it came
        // from.
        switch (part->m_nType) {
        case kKindEdit:
        case kKindDropdown:
        case kKindCurrency:
        case kKindPassword:
            part->SetText(value);
            view.PartChanged(part, value);
            break;
        case kKindDate:
            // A date part without its input window is left as it is, as there is nothing to blank
            // or refresh.
            if (auto* date = dynamic_cast<CDesignDate*>(part); date && date->DateWindow()) {
                CDateInputWnd* window = date->DateWindow();
                // An empty text gives an invalid QDateTime and so ends in SetBlank, which carries
                // a blank date over as blank.
                const QDateTime day = value.isEmpty() ? QDateTime() : FromOleDate(value.toDouble());
                if (day.isValid())
                    date->SetDate(day);
                else
                    window->SetBlank();
                window->RefreshEdits();
                view.PartChanged(part, value);
            }
            break;
        default:
            break;
        }
    }
}

// Puts edits back to their default text and empties the other input parts, then prepares the next
// cheque.
void OnNewForm(CChequeView& view)
{
    const CFormDoc& form = view.GetDocument().GetFormDoc();
    for (int i = 0; i < form.GetCount(); ++i) {
        CDesignObject* part = form.GetObjectAt(i);
        switch (part->m_nType) {
        case kKindLabel:
        // A picture's text is its file: emptying it would lose the picture
        // from the template at the next save.
        case kKindImage:
            break;
        case kKindEdit:
            if (auto* edit = dynamic_cast<CDesignEdit*>(part))
                edit->SetText(edit->m_strDefault);
            break;
        default:
            part->SetText(QString());
            break;
        }
    }
    // Comes after the loop, which would otherwise wipe anything this step puts into the parts.
    PrintSequence::PrepareNextCheque(view);
}

// Asks for the linked template, gathers the values, saves the open bill, opens the other one and
// fills it. The order matters: the values live in the current form and must be copied out before
// OpenBill.
void OnGenerateLinkedBill(CChequeView& view)
{
    CChequeDoc& doc = view.GetDocument();
    CLinkedBillDlg dialog(doc.GetFormDoc(), doc.GetTitle(), &view);
    if (RunModal(dialog) != IDOK)
        return;
    const QString path = view.FindTemplatePath(dialog.m_strLinked);
    // Checked before anything is saved or opened, so a missing template leaves the current bill as
    // it was.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        ShowMessage(kLinkedBillMissing.arg(dialog.m_strLinked), QString(), MB_OK | MB_ICONWARNING);
        return;
    }
    const LinkedValues values = LinkedBillValues(view);
    doc.SaveOpenBill();
    doc.SaveRecentFile();
    IMainFrameBars* bars = MainFrameBars();
    // A linked bill that cannot be read was told and left an empty bill open:
    // the values go nowhere.
    if (!bars || !bars->OpenBill(path))
        return;
    // The view is looked up again because opening a bill may have changed the current one; the
    // view passed in is the source and not the target.
    if (CChequeView* target = GetChequeView())
        ApplyLinkedValues(*target, values);
}

void OnRecordBill(CChequeView& view)
{
    // The right is tested here and not in QueryCommand, so a user without it finds the command
    // enabled and is told the reason.
    if (!HasRight(RIGHT_PRINT)) {
        ShowMessage(kNoRecordRight);
        return;
    }
    switch (view.GetViewMode()) {
    case kModeFill:
        InsertPrintRecord(view);
        break;
    // InsertPrintRecord works on the view, so each row is filled into the form before it is
    // recorded. A row that cannot be filled is passed over and the following ones still get their
    // turn.
    case kModeBatch: {
        CGridlet2000* grid = view.BatchGrid();
        if (!grid)
            break;
        // If the grid leaves these at -1, the loop runs from 1 to -1, that is not at all. A
        // selection of rows 0 to 3 records rows 1, 2 and 3.
        int col1 = -1, row1 = -1, col2 = -1, row2 = -1;
        grid->GetSelectedRange(&col1, &row1, &col2, &row2);
        // The heading row names the parts; it is no bill.
        for (int row = std::max(row1, kFirstBatchRow); row <= row2; ++row)
            if (FillBillFromBatchRow(view, row, true))
                InsertPrintRecord(view);
        break;
    }
    default:
        break;
    }
}

// True means that the id belongs here, even if the function behind it gave up, for instance for
// lack of the right. The view is fetched on each call because this object is not tied to one view.
bool CFillingCommands::OnCommand(int id)
{
    CChequeView* view = GetChequeView();
    if (!view)
        return false;
    switch (id) {
    case Cmd::ID_NEW_FORM:
        OnNewForm(*view);
        return true;
    case Cmd::ID_MAKE_BILL:
        OnGenerateLinkedBill(*view);
        return true;
    case Cmd::ID_RECORD_BILL:
        OnRecordBill(*view);
        return true;
    default:
        return false;
    }
}

bool CFillingCommands::QueryCommand(int id, CommandState& state) const
{
    const CChequeView* view = GetChequeView();
    if (!view)
        return false;
    const int mode = view->GetViewMode();
    switch (id) {
    case Cmd::ID_NEW_FORM:
    case Cmd::ID_MAKE_BILL:
        // Both commands work on the parts of a form being filled, so batch mode does not offer
        // them.
        state = CommandState{HasTemplate(*view) && mode == kModeFill, false};
        return true;
    case Cmd::ID_RECORD_BILL:
        // The two modes match the cases OnRecordBill handles; a mode added there has to be added
        // here too.
        state = CommandState{HasTemplate(*view) && (mode == kModeFill || mode == kModeBatch), false};
        return true;
    default:
        return false;
    }
}

void RegisterFillingCommands()
{
    // A second call does nothing, so the object is not entered in the router twice.
    if (Registered())
        return;
    Registered() = std::make_unique<CFillingCommands>();
    AddSubsystemCommands(Registered().get());
}

void UnregisterFillingCommands()
{
    if (!Registered())
        return;
    // The router has to let go of the pointer before reset() deletes the object. Afterwards
    // RegisterFillingCommands can build a new one.
    RemoveSubsystemCommands(Registered().get());
    Registered().reset();
}
