#pragma once
// Printed bills into the journal: a printed cheque as a payment from its
// account (through the entry dialog, or directly), a printed deposit or
// remittance form through the entry dialog, and the record row's 已记账.
// RegisterJournalPosting hands these to the print sequence.

#include <QString>

class CChequeView;

namespace JournalPosting {

inline const QString kNoChequeAccount = QStringLiteral("无法得到支票号%1所在的账户");
inline const QString kNoCashAccountForCheque = QStringLiteral("没有找到现金账户，现金支票无法记入现金日记账。");
inline const QString kNoCashAccountForDeposit = QStringLiteral("没有找到现金账户，现金存款单无法记入现金日记账。");
inline const QString kCashCheque = QStringLiteral("现金支票");

// Posts one printed cheque; accountId -1 looks the account up by the cheque
// number in the cheque book.
void PostChequeToJournal(CChequeView& view, const QString& chequeNo, int recordId, int accountId);
// Sets 已记账 of a row of the bill's record table to '是' or '否'.
void MarkRecordPosted(CChequeView& view, int recordId, bool posted);
// Offers a printed deposit or remittance form for the journal: 1 when the
// journal step ran, 0 when nothing could be posted (after its warning).
int PostSlipToJournal(CChequeView& view, const QString& chequeId, int recordId);

void RegisterJournalPosting();
void UnregisterJournalPosting();

} // namespace JournalPosting
