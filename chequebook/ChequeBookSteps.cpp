/*
 * Links bills with the cheque-book table: after printing, the bill's part values go to the
 * cheque's row, and for the next bill a number is looked up and put into its parts. Cheque
 * templates prefer an unused cheque from the book, while other bills count up from their last
 * record. Parts are found by name, so a template lacking one simply goes without that value.
 * Registration hands the functions over as callbacks to printing, bill opening and voiding, and
 * unregistering replaces them with empty ones.
 */
#include "chequebook/ChequeBookSteps.h"

#include "chequebook/ChequeBook.h"
#include "core/CAdoDatabase.h"
#include "model/CDateInputWnd.h"
#include "controls/CMultiColumnCombo.h"
#include "model/CDesignDate.h"
#include "model/CDesignDropdown.h"
#include "model/CDropdownInputWnd.h"
#include "model/CDesignEdit.h"
#include "model/DesignKinds.h"
#include "platform/Messages.h"
#include "printing/PrintSequence.h"
#include "records/AccountBookLookups.h"
#include "records/ChequeBookLink.h"
#include "records/NewRecordRow.h"
#include "records/RecordTables.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>

namespace ChequeBookSteps {

namespace {

CFormDoc& Form(CChequeView& view) { return view.GetDocument().GetFormDoc(); }

bool IsChequeTemplate(CChequeView& view) { return Form(view).m_bCheque != 0; }

// The bill name taken from the document path; the list query compares it with the ChequeTempl
// column, so it ties a bill to its cheques.
QString TemplateName(CChequeView& view) { return CChequeView::GetBillName(view.GetDocument().GetPathName()); }

// The text of a part; null when the bill has no such part, so that its
// column is left alone, empty (not null) when the part is empty.
QString PartText(CChequeView& view, const char* name)
{
    const CDesignObject* part = Form(view).FindObject(QString::fromUtf8(name));
    if (!part)
        return QString();
    const QString text = part->GetText();
    return text.isNull() ? QStringLiteral("") : text;
}

void SetPartText(CChequeView& view, const char* name, const QString& text)
{
    if (CDesignObject* part = Form(view).FindObject(QString::fromUtf8(name)))
        part->SetText(text);
}

} // namespace

void UpdateChequeBookAfterPrint(CChequeView& view, const QString& chequeNo, int printed, int recordId)
{
    // The template test comes first, so a bill that is no cheque does not even open the database.
    if (!IsChequeTemplate(view) || !theDatabase.Open())
        return;
    ChequeBook::PrintedValues values;
    values.purpose = PartText(view, "用途");
    values.payee = PartText(view, "收款人全称");
    values.receiver = PartText(view, "支票领用人");
    values.remark = PartText(view, "支票备注");
    // Only a number goes into the amount column; a numeric edit box gives
    // its digits without the display's grouping.
    QString amount = PartText(view, "金额");
    if (const auto* edit = dynamic_cast<const CDesignEdit*>(Form(view).FindObject(QStringLiteral("金额"))))
        amount = edit->RawText();
    // Text that fails the test leaves the amount as PrintedValues was created.
    if (IsDecimalNumber(amount))
        values.amount = amount;
    if (const auto* date = dynamic_cast<const CDesignDate*>(Form(view).FindObject(QStringLiteral("日期")))) {
        // A date part without an input window still gives its date; only a window that is blank
        // holds it back.
        const CDateInputWnd* window = date->DateWindow();
        if (!window || !window->IsBlank())
            values.date = date->GetDate();
    }
    const int row = ChequeBook::MarkPrinted(chequeNo, TemplateName(view), values, printed);
    // A positive result is the ID of the marked row. A pre-issued cheque has printed 0, so it is
    // marked in the book but goes no further, even with bookkeeping on.
    if (row > 0 && printed == 1 && view.m_bPostJournal) {
        // The account is read through the row's ID, because the same cheque number can occur under
        // another template.
        const QString account =
            theDatabase.QueryValue(CSql("SELECT AcctID FROM ChequeBook WHERE ID = ?", {row}));
        PrintSequence::PostChequeToJournal(view, chequeNo, recordId, account.toInt());
    }
}

QString GetLastRecordedValue(CChequeView& view, const CDesignObject& part)
{
    const QString table = GetRecordTableName(view.GetDocument().GetPathName());
    if (table.isEmpty() || !theDatabase.Open())
        return QString();
    QString field = part.m_strName;
    // Edit boxes are mapped under their name with a suffix for number or text, other parts under
    // the bare name. The type test must precede the static_cast, which checks nothing itself.
    if (part.m_nType == kKindEdit)
        field = static_cast<const CDesignEdit&>(part).m_bNumeric ? AppendNumSuffix(field) : AppendStrSuffix(field);
    const QString column = GetFieldInnerName(GetFieldMapTableName(table), field);
    if (column.isEmpty())
        return QString();
    // Table and column names cannot be bound as parameters, so they are quoted into the text. The
    // highest ID counts as the last record.
    return theDatabase.QueryValue(CSql(QStringLiteral("SELECT %1 FROM %2 ORDER BY ID DESC LIMIT 1")
                                           .arg(CAdoDatabase::QuoteName(column), CAdoDatabase::QuoteName(table))));
}

QString NextNumber(CChequeView& view, const QString& last)
{
    // Without a recorded value there is no number, even for a cheque template whose book still has
    // unused cheques.
    if (last.isEmpty())
        return QString();
    if (IsChequeTemplate(view)) {
        // With last "0007" and "0010" as the next unused cheque, the result is "0010"; only when
        // the book offers none is "0007" counted up.
        const QString unused = ChequeBook::NextUnused(TemplateName(view));
        if (!unused.isEmpty())
            return unused;
    }
    return ChequeBook::IncrementNumber(last);
}

void PrepareNextCheque(CChequeView& view)
{
    if (!IsChequeTemplate(view))
        return;
    const CDesignObject* numberPart = Form(view).FindObject(QStringLiteral("支票号码"));
    if (!numberPart)
        return;
    // This must run before the parts are set below: it reads the payer account the bill holds so
    // far to narrow the list, and it resets the combo that belongs to the number part.
    FillChequeNumberList(view);
    const QString templ = TemplateName(view);
    const QString next = NextNumber(view, GetLastRecordedValue(view, *numberPart));
    // Each lookup hangs on the one before: no number means no account, and no account means no
    // bank. Empty results are written into the parts too, so the previous cheque's number, bank
    // and account do not stay behind.
    const int acctId = next.isEmpty() ? 0 : ChequeBook::AccountOf(next, templ);
    const QString account = next.isEmpty() ? QString() : GetChequeBankAccount(next, templ);
    const QString bank = account.isEmpty() ? QString() : GetBankNameByAccount(account);
    SetPartText(view, "支票号码", next);
    SetPartText(view, "付款人开户银行", bank);
    SetPartText(view, "付款人账号", account);

    // The password of this template's cheque of that number, not of another
    // template's cheque that happens to bear it.
    const QString password = ChequeBook::PasswordOf(next, templ, acctId);
    if (password.isEmpty())
        return;
    // "Password0" takes precedence; "支票密码" is filled only in a template without it, and if that is
    // missing too, SetPartText does nothing.
    if (Form(view).FindObject(QStringLiteral("Password0")))
        SetPartText(view, "Password0", password);
    else
        SetPartText(view, "支票密码", password);
}

void FillChequeNumberList(CChequeView& view)
{
    if (!IsChequeTemplate(view))
        return;
    const QString account = Form(view).FindObject(QStringLiteral("付款人账号"))
                                ? PartText(view, "付款人账号").trimmed()
                                : QString();
    // The cast gives null for a missing part as well as for one that is no drop-down; a drop-down
    // may also have no window or combo yet. In each case there is no list to fill.
    auto* part = dynamic_cast<CDesignDropdown*>(Form(view).FindObject(QStringLiteral("支票号码")));
    CDropdownInputWnd* window = part ? part->Window() : nullptr;
    if (!window || !window->Combo())
        return;
    CMultiColumnCombo& combo = *window->Combo();
    // The old entries go before the database is opened, so a failed open leaves an empty list and
    // not the numbers of an earlier account.
    combo.ResetContent();
    QTableWidget* list = combo.GetListCtrl();
    list->setColumnCount(1);
    list->setHorizontalHeaderItem(0, new QTableWidgetItem(QString()));  // owned by the list
    if (!theDatabase.Open())
        return;
    QString accountId;
    if (!account.isEmpty())
        accountId = theDatabase.QueryValue(CSql("SELECT ID FROM AccountBookInfo WHERE BankAccount = ? ORDER BY ID LIMIT 1",
                                                {account}));
    QSqlQuery query(theDatabase.GetConnection());
    query.setForwardOnly(true);
    // The values are bound by position: template, state, then the optional account, which is why
    // the account's term and its parameter are added together.
    QVariantList params{TemplateName(view), ChequeBook::kUnused};
    QString sql = QStringLiteral("SELECT ChequeNo FROM ChequeBook WHERE ChequeTempl = ? AND State = ?");
    // An unknown payer account limits nothing.
    if (!accountId.isEmpty()) {
        sql += QStringLiteral(" AND AcctID = ?");
        params << accountId.toInt();
    }
    sql += QStringLiteral(" ORDER BY ID ASC");
    bool ok = query.prepare(sql);
    for (const QVariant& v : params)
        query.addBindValue(v);
    ok = ok && query.exec();
    while (ok && query.next()) {
        if (query.value(0).isNull())
            continue;
        const QString number = query.value(0).toString();
        // A number that FindItem reports as present is skipped, so a repeated one keeps the place
        // of its lowest ID. The row count is tested first to avoid searching an empty list.
        if (list->rowCount() > 0 && combo.FindItem(0, number) >= 0)
            continue;
        const int row = list->rowCount();
        list->insertRow(row);
        list->setItem(row, 0, new QTableWidgetItem(number));  // owned by the list
    }
    // Numbers read before an error stay in the list; the message tells the user that reading broke
    // off.
    if (!ok || query.lastError().isValid())
        ShowMessage(query.lastError().text());
}

QString GetChequeBankAccount(const QString& chequeNo, const QString& templ)
{
    if (chequeNo.isEmpty() || !theDatabase.Open())
        return QString();
    // An id of 0 or below means no account was found. Without a template it starts at 0 and goes
    // straight to the lookup by number alone.
    int id = templ.isEmpty() ? 0 : ChequeBook::AccountOf(chequeNo, templ);
    if (id <= 0)
        id = theDatabase.QueryValue(CSql("SELECT AcctID FROM ChequeBook WHERE ChequeNo = ? ORDER BY ID LIMIT 1", {chequeNo}))
                 .toInt();
    return id > 0 ? GetBankAccountById(id) : QString();
}

void AdvanceAutoNumbers(CChequeView& view)
{
    if (IsChequeTemplate(view))
        return;
    CFormDoc& form = Form(view);
    for (int i = 0; i < form.GetCount(); ++i) {
        auto* edit = dynamic_cast<CDesignEdit*>(form.GetObjectAt(i));
        // The cast alone does not decide: a part of a class built on CDesignEdit but with another
        // type number is passed over.
        if (!edit || edit->m_nType != kKindEdit || !edit->m_bAutoSerial)
            continue;
        // Cheque templates have already returned above, so NextNumber can only count up here. A
        // box with no recorded value gets an empty text.
        const QString next = NextNumber(view, GetLastRecordedValue(view, *edit));
        edit->SetText(next);
        view.PartChanged(edit, next);
    }
}

namespace {

void ChequeVoided(const QString& templ, const QString& number, bool voided)
{
    using ChequeBook::BillLink;
    const BillLink result = voided ? ChequeBook::VoidForBill(templ, number) : ChequeBook::CancelVoidForBill(templ, number);
    // Done and NotVoid pass silently; the other three results each get a message.
    switch (result) {
    case BillLink::NoRow:
        ShowMessage(QStringLiteral("在支票簿中没有找到对应票据信息!"), QStringLiteral("错误"), MB_OK | MB_ICONWARNING);
        break;
    case BillLink::SeveralRows:
        ShowMessage(QStringLiteral("在支票簿中有多个对应票据信息!"), QStringLiteral("错误"), MB_OK | MB_ICONWARNING);
        break;
    case BillLink::Failed: ShowMessage(QStringLiteral("关联支票簿错误")); break;
    case BillLink::Done:
    case BillLink::NotVoid: break;
    }
}

} // namespace

void RegisterChequeBookSteps()
{
    PrintSequence::SetChequeBookStep(
        [](CChequeView& view, const QString& chequeNo, int printed, int recordId) {
            UpdateChequeBookAfterPrint(view, chequeNo, printed, recordId);
        });
    // One callback serves every bill because its two calls exclude each other: the first returns
    // at once for a bill that is no cheque, the second for a cheque template.
    const auto prepareNext = [](CChequeView& view) {
        PrepareNextCheque(view);
        AdvanceAutoNumbers(view);
    };
    PrintSequence::SetNextChequeStep(prepareNext);
    // An opened bill offers the book's unused cheques and its next numbers at once.
    CChequeView::SetBillOpenedHook(prepareNext);
    ChequeBookLink::SetVoidStep(ChequeVoided);
}

void UnregisterChequeBookSteps()
{
    PrintSequence::SetChequeBookStep({});
    PrintSequence::SetNextChequeStep({});
    CChequeView::SetBillOpenedHook({});
    ChequeBookLink::SetVoidStep({});
}

} // namespace ChequeBookSteps
