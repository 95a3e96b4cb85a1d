// The journal window's withdrawal and deposits: the bank account, the dialog,
// the two rows, and the sheet read again when it shows one of them.

#include "controls/CExtDateTimeCtrl.h"
#include "journal/CBoaCashDlg.h"
#include "journal/CBoaDlg.h"
#include "journal/CashMoveModel.h"
#include "platform/Messages.h"

void CBoaDlg::OnCashMove(CashMove move)
{
    CashMoveMessage refusal;
    const std::optional<CashMoveBank> bank = CashMoveModel::FindBank(move, m_model.AccountId(), &refusal);
    if (!bank) {
        ShowMessage(refusal.text, refusal.caption, refusal.flags, this);
        return;
    }
    m_model.SetOperatingDate(m_datePicker->date());
    CBoaCashDlg dialog(this);
    dialog.m_strOperation = CashMoveModel::OperationText(move);
    dialog.m_strBankAccount = bank->name;
    dialog.m_date = m_model.OperatingDate();
    if (dialog.DoModal() != IDOK)
        return;
    const CashMoveInput input{dialog.m_date,       dialog.m_strCashVoucher, dialog.m_strBankVoucher,
                              dialog.m_strSummary, dialog.m_strCashCheque,  dialog.m_nAmount};
    bool written = false;
    const CashMoveMessage message = CashMoveModel::Write(move, *bank, input, m_model.UserName(), &written);
    // A query sheet is left as it is; the journal is read again when it shows
    // a cash account or the bank account written to.
    const bool shows = m_model.Book() == kCashBook || (m_model.Book() == kBankBook && m_model.AccountId() == bank->id);
    if (written && m_model.JournalShown() && m_model.CurrentSheet() == 0 && shows)
        Refresh();
    ShowMessage(message.text, message.caption, message.flags, this);
}
