/*
 * Turns a printed bill into journal entries. Summary, amount, date and parties are read from the
 * bill's named parts into an entry model, which the entry dialog shows and writes; a cheque can
 * also be inserted directly without a dialog. When the dialog reports a written bank entry, the
 * bill's record row is marked as posted. Cash cheques and cash deposits then offer a second entry
 * in the cash journal with the sides exchanged. Registration hands these steps to the print
 * sequence and the account query as callbacks, and unregistration clears them.
 */
#include "journal/JournalPosting.h"

#include "core/CAdoDatabase.h"
#include "core/CAppState.h"
#include "core/CChequeTypeList.h"
#include "journal/CBoaEntryDlg.h"
#include "journal/EntryLookups.h"
#include "model/CDateInputWnd.h"
#include "model/CDesignDate.h"
#include "model/CDesignEdit.h"
#include "model/CFormDoc.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "printing/PrintSequence.h"
#include "records/CAccountQueryModel.h"
#include "records/RecordTables.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"

#include <optional>

namespace JournalPosting {

namespace {

// The bill types that PostSlipToJournal accepts: 3, 7 and 8 are treated as remittances, 5 as a
// deposit.
constexpr int kRemittanceType = 3;
constexpr int kWireType = 7;
constexpr int kMailType = 8;
constexpr int kDepositType = 5;
constexpr int kCashBook = 0;
constexpr int kBankBook = 1;
const QString kWarningCaption = QStringLiteral("警告");
const QString kNoticeCaption = QStringLiteral("提示");
const QString kPostedColumn = QStringLiteral("已记账");
// The day a bill without a date part posts (day serial 0).
const QDate kNoDatePart(1899, 12, 30);

CFormDoc& Form(CChequeView& view) { return view.GetDocument().GetFormDoc(); }

// A part's text; empty when the bill has no such part.
QString PartText(CChequeView& view, const QString& name)
{
    const CDesignObject* part = Form(view).FindObject(name);
    return part ? part->GetText() : QString();
}

// The amount of the "金额" part in fen; nullopt without the part. A text that
// is no number counts 0.
std::optional<Fen> PartAmount(CChequeView& view)
{
    const CDesignObject* part = Form(view).FindObject(QStringLiteral("金额"));
    if (!part)
        return std::nullopt;
    QString text = part->GetText();
    // An edit part is read through its raw text instead. Commas are removed before parsing, so
    // "1,234.50" is read as 1234.50 and gives 123450 fen.
    if (const auto* edit = dynamic_cast<const CDesignEdit*>(part))
        text = edit->RawText();
    text.remove(QLatin1Char(','));
    return EntryLookups::ParseAmount(text).value_or(0);
}

// The date of the "日期" part, today when it is empty; nullopt without it.
std::optional<QDate> PartDate(CChequeView& view)
{
    const auto* part = dynamic_cast<const CDesignDate*>(Form(view).FindObject(QStringLiteral("日期")));
    if (!part)
        return std::nullopt;
    const CDateInputWnd* window = part->DateWindow();
    // The part may have no input window; then its own date alone decides whether today is used.
    if ((window && window->IsBlank()) || !part->GetDate().isValid())
        return CurrentDateTime().date();
    return part->GetDate().date();
}

// Takes the cash account with the lowest ID. The callers read 0 as "no cash account".
int FirstCashAccount()
{
    return theDatabase.QueryValue(CSql("SELECT ID FROM AccountBookInfo WHERE BookType = 0 ORDER BY ID ASC")).toInt();
}

// Runs an entry dialog with these values; true when its entry was written.
bool RunEntryDialog(const BoaEntryModel& values) { return CBoaEntryDlg::Run(values); }

} // namespace

// m_bPopJournalWnd chooses between two ways: a direct insert, or the entry dialog filled from the
// bill. In the dialog way a cash cheque is offered twice, as a payment from its account and as a
// receipt in the cash journal.
void PostChequeToJournal(CChequeView& view, const QString& chequeNo, int recordId, int accountId)
{
    if (!theDatabase.Open())
        return;
    if (accountId == -1)
        accountId = theDatabase.QueryValue(CSql("SELECT AcctID FROM ChequeBook WHERE ChequeNo = ?", {chequeNo})).toInt();
    if (accountId < 0) {
        ShowMessage(kNoChequeAccount.arg(chequeNo));
        return;
    }
    const int bookType =
        theDatabase.QueryValue(CSql("SELECT BookType FROM AccountBookInfo WHERE ID = ?", {accountId})).toInt();

    // Missing parts do not stop the posting: the summary becomes empty, the amount 0 and the date
    // 1899-12-30.
    const QString summary = PartText(view, QStringLiteral("用途"));
    const Fen amount = PartAmount(view).value_or(0);
    const QDate date = PartDate(view).value_or(kNoDatePart);
    const int chequeType = Form(view).m_nBillType;

    // Credits are stored negative, so a cheque over 500.00 is written as Money -500 with
    // MoneyDirect 1. This way ends here: ChequeType is stored as 0, the record row is not marked
    // and no cash entry follows.
    if (!view.m_bPopJournalWnd) {
        // A payment, entered on the credit side.
        theDatabase.Execute(
            CSql(QStringLiteral("INSERT INTO BookOfAccount (AccountBookID, [Date], ChequeType, ChequeID, Summary, Money, "
                                "Operator, BookType, MoneyDirect) VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?)"),
                 {accountId, date.toString(QStringLiteral("yyyy-MM-dd")), chequeNo, summary, ToYuan(-amount),
                  AppState().m_strUserName, bookType, kCreditSide}),
            true);
        return;
    }

    BoaEntryModel bank;
    bank.m_nAccountId = accountId;
    bank.m_nBookType = bookType;
    bank.m_date = date;
    bank.m_strSummary = summary;
    bank.m_strChequeId = chequeNo;
    bank.m_nCredit = amount;
    bank.m_nChequeType = chequeType;
    bank.m_strOppCo = PartText(view, QStringLiteral("收款人全称"));
    bank.m_strDept = PartText(view, QStringLiteral("支票领用部门"));
    bank.m_strItem = PartText(view, QStringLiteral("支票项目名称"));
    bank.m_strCFItem = PartText(view, QStringLiteral("支票资金性质"));
    bank.m_strPayee = PartText(view, QStringLiteral("支票领用人"));
    // The mark depends on a written entry; after a cancelled dialog the record row stays as it
    // was.
    if (RunEntryDialog(bank))
        MarkRecordPosted(view, recordId, true);

    // The cash entry is offered whatever came of the bank dialog, since that result is used for
    // the mark alone.
    QString typeName;
    if (!CChequeTypeList().GetName(chequeType, typeName) || typeName != kCashCheque)
        return;
    const int cashAccount = FirstCashAccount();
    if (cashAccount == 0) {
        ShowMessage(kNoCashAccountForCheque, kNoticeCaption, MB_ICONWARNING);
        return;
    }
    // The receipt of the drawn cash in the cash journal.
    BoaEntryModel cash = bank;
    // The copy keeps date, texts, cheque number and type. Account and book change and the amount
    // moves to the other side: a bank credit of 500.00 becomes a cash debit of 500.00.
    cash.m_nAccountId = cashAccount;
    cash.m_nBookType = kCashBook;
    cash.m_nDebit = amount;
    cash.m_nCredit = 0;
    RunEntryDialog(cash);
}

// Finds the real column behind 已记账 through the field map of the record table. A bill without a
// record table, or a table without that field, is passed over without a message.
void MarkRecordPosted(CChequeView& view, int recordId, bool posted)
{
    const QString table = GetRecordTableName(view.GetDocument().GetPathName());
    if (table.isEmpty() || !theDatabase.Open())
        return;
    const QString column = GetFieldInnerName(GetFieldMapTableName(table), kPostedColumn);
    if (column.isEmpty())
        return;
    // Table and column names cannot be bound as SQL parameters, so they are quoted into the
    // statement, while the value and the row ID are bound.
    theDatabase.Execute(CSql(QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID = ?")
                                 .arg(CAdoDatabase::QuoteName(table), CAdoDatabase::QuoteName(column)),
                             {posted ? QStringLiteral("是") : QStringLiteral("否"), recordId}),
                        true);
}

// A result of 1 means that the dialogs were offered, not that an entry was written: cancelling
// them gives 1 too. Other bill types give 0 without a warning.
int PostSlipToJournal(CChequeView& view, const QString& chequeId, int recordId)
{
    const int type = Form(view).m_nBillType;
    const bool remittance = type == kRemittanceType || type == kWireType || type == kMailType;
    const bool deposit = type == kDepositType;
    if (!remittance && !deposit)
        return 0;
    // The journal's own side is the payer of a remittance and the payee of a deposit. The word
    // builds both the part name, such as 汇款人账号, and the warnings.
    const QString own = remittance ? QStringLiteral("汇款人") : QStringLiteral("收款人");
    const CDesignObject* accountPart = Form(view).FindObject(own + QStringLiteral("账号"));
    if (!accountPart) {
        ShowMessage(QStringLiteral("没有找到%1账号信息，无法记账\n请确认模板中有【%1账号】部件").arg(own), kWarningCaption,
                    MB_ICONWARNING);
        return 0;
    }
    const QString bankAccount = accountPart->GetText();
    if (bankAccount.isEmpty()) {
        ShowMessage(QStringLiteral("%1账号为空，无法记账。").arg(own), kWarningCaption, MB_ICONWARNING);
        return 0;
    }
    // The account is matched by its bank account number, and the lowest ID wins among duplicates.
    // A database that cannot be opened gives 0 and so ends in the same warning as an unknown
    // number.
    const int accountId =
        theDatabase.Open()
            ? theDatabase.QueryValue(CSql("SELECT ID FROM AccountBookInfo WHERE BankAccount = ? ORDER BY ID", {bankAccount}))
                  .toInt()
            : 0;
    if (accountId == 0) {
        ShowMessage(QStringLiteral("没有与%1账号相同的账户，无法记账。\n账户中的银行账号必须与%1账号一致").arg(own),
                    kWarningCaption, MB_ICONWARNING);
        return 0;
    }

    BoaEntryModel bank;
    bank.m_nBookType = kBankBook;
    bank.m_nAccountId = accountId;
    bank.m_strSummary = PartText(view, QStringLiteral("用途"));
    const std::optional<Fen> amount = PartAmount(view);
    if (amount) {
        // A deposit of 500.00 becomes a debit of 50000 fen, a remittance of 500.00 a credit of
        // 50000. Without an amount part both sides keep the model's initial values.
        bank.m_nDebit = deposit ? *amount : 0;
        bank.m_nCredit = deposit ? 0 : *amount;
    }
    // Without a date part the model's initial date stays, whereas the cheque posting falls back to
    // 1899-12-30.
    if (const std::optional<QDate> date = PartDate(view))
        bank.m_date = *date;
    bank.m_strOppCo = PartText(view, remittance ? QStringLiteral("收款人全称") : QStringLiteral("汇款人全称"));
    bank.m_strChequeId = chequeId;
    bank.m_nChequeType = type;
    if (RunEntryDialog(bank))
        MarkRecordPosted(view, recordId, true);

    // Cash paid into the bank leaves the cash journal, so a deposit form with 现金 in its name gets
    // a matching cash credit. Like the cheque's second entry, it does not depend on the bank
    // dialog's result.
    if (deposit && view.GetBillName().contains(QStringLiteral("现金"))) {
        const int cashAccount = FirstCashAccount();
        if (cashAccount == 0) {
            ShowMessage(kNoCashAccountForDeposit, kNoticeCaption, MB_ICONWARNING);
        } else {
            BoaEntryModel cash;
            cash.m_nBookType = kCashBook;
            cash.m_nAccountId = cashAccount;
            cash.m_strSummary = bank.m_strSummary;
            cash.m_nCredit = amount.value_or(0);
            cash.m_nDebit = 0;
            cash.m_date = bank.m_date;
            cash.m_strChequeId = chequeId;
            cash.m_nChequeType = kDepositType;
            RunEntryDialog(cash);
        }
    }
    return 1;
}

// Installs three callbacks: slips, cheques and the account query's entries. The slip callback
// drops the 0 or 1 of PostSlipToJournal.
void RegisterJournalPosting()
{
    PrintSequence::SetJournalStep([](CChequeView& view, const QString& text, int recordId) {
        PostSlipToJournal(view, text, recordId);
    });
    PrintSequence::SetChequeJournalStep(&PostChequeToJournal);
    // The account query's "记日记账" asks per row through the entry dialog.
    SetJournalEntryDialog([](const JournalEntryRequest& request) {
        BoaEntryModel values;
        values.m_nAccountId = request.accountId;
        values.m_nBookType = request.bookType;
        // An invalid date in the request leaves the model's initial date in place.
        if (request.date.isValid())
            values.m_date = request.date;
        values.m_strChequeId = request.settlementNumber;
        values.m_strSummary = request.summary;
        values.m_strOppCo = request.counterParty;
        values.m_nDebit = ToFen(request.debit);
        values.m_nCredit = ToFen(request.credit);
        return CBoaEntryDlg::Run(values);
    });
}

// Empty functions replace all three callbacks, so none of them leads back into this code
// afterwards.
void UnregisterJournalPosting()
{
    PrintSequence::SetJournalStep({});
    PrintSequence::SetChequeJournalStep({});
    SetJournalEntryDialog({});
}

} // namespace JournalPosting
