/*
 * Runs the pre-issue command and offers it to the main window's router. OnCommand finds the open
 * view and hands it to OnPreIssue, where the row must be saved before the hand-over and the cheque
 * book update, because both carry its ID. One command object, held in a function's static, serves
 * from registration until removal.
 */
#include "records/PreIssueCommand.h"

#include "core/Paths.h"
#include "model/CDesignObject.h"
#include "model/CFormDoc.h"
#include "platform/Profile.h"
#include "printing/CBillPrinter.h"
#include "printing/PrintSequence.h"
#include "records/UnprintedRecord.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/CommandIds.h"
#include "view/CommandRouter.h"
#include "view/ViewModeRules.h"

#include <QFileInfo>
#include <QProcess>

#include <memory>

namespace {

// The hand-over file of the pre-issue program and its keys.
const QString kHandOverFile = QStringLiteral("dp.ini");
const QString kSection = QStringLiteral("SET");
const QString kKeyDatabase = QStringLiteral("DBFile");
const QString kKeyBillName = QStringLiteral("ChequeName");
const QString kKeyRecordId = QStringLiteral("ID");
// The pre-issue program's names in the program folder, in the order looked for.
const QStringList kProgramNames{QStringLiteral("dp"), QStringLiteral("dp.exe")};
const QString kChequeNumberPart = QStringLiteral("支票号码");
// A pre-issued cheque is drawn, not printed.
constexpr int kNotPrinted = 0;

std::unique_ptr<CPreIssueCommands>& Registered()
{
    static std::unique_ptr<CPreIssueCommands> commands;
    return commands;
}

bool IsExistingFile(const QString& path)
{
    const QFileInfo info(path);
    // A folder that happens to bear the program's name is not accepted.
    return info.exists() && !info.isDir();
}

} // namespace

QString PreIssueProgramPath()
{
    for (const QString& name : kProgramNames) {
        const QString path = GetAppFolder() + QLatin1Char('/') + name;
        if (IsExistingFile(path))
            return path;
    }
    return QString();
}

bool WritePreIssueFile(const QString& billName, int recordId)
{
    return Profile::WriteStrings(GetAppFolder() + QLatin1Char('/') + kHandOverFile, kSection,
                                 {{kKeyDatabase, GetDatabasePath()},
                                  {kKeyBillName, billName},
                                  {kKeyRecordId, QString::number(recordId)}});
}

void OnPreIssue(CChequeView& view)
{
    view.setFocus();
    // A nonzero result ends the command here, before the row is saved or the program started.
    if (PrintSequence::ComputePaymentPassword(view) != 0)
        return;
    const int recordId = SaveUnprintedRecord(view);
    const QString program = PreIssueProgramPath();
    // The program is looked for first, so without it no file is written; and it is not started
    // when the write fails, since it would lack the current ID.
    if (!program.isEmpty() &&
        WritePreIssueFile(CBillPrinter::GetBillName(view.GetDocument().GetPathName()), recordId)) {
        // Not waited for: what the program does with the row is its own affair.
        QProcess::startDetached(program, {}, GetAppFolder());
    }
    const CFormDoc& form = view.GetDocument().GetFormDoc();
    // Only a cheque with its number filled in touches the cheque book; other bills go straight on
    // to the customer data.
    if (form.m_bCheque) {
        if (const CDesignObject* number = form.FindObject(kChequeNumberPart); number && !number->GetText().isEmpty())
            PrintSequence::UpdateChequeBookAfterPrint(view, number->GetText(), kNotPrinted, recordId);
    }
    PrintSequence::WriteBackCustomerData(view);
}

bool CPreIssueCommands::OnCommand(int id)
{
    if (id != Cmd::ID_PRE_ISSUE)
        return false;
    CChequeView* view = GetChequeView();
    if (!view)
        return false;
    OnPreIssue(*view);
    return true;
}

bool CPreIssueCommands::QueryCommand(int id, CommandState& state) const
{
    if (id != Cmd::ID_PRE_ISSUE)
        return false;
    const CChequeView* view = GetChequeView();
    if (!view)
        return false;
    state = CommandState{!view->GetDocument().GetPathName().isEmpty() && view->GetViewMode() == kModeFill, false};
    return true;
}

void RegisterPreIssueCommands()
{
    // A second object would destroy the first while the router still holds its pointer.
    if (Registered())
        return;
    Registered() = std::make_unique<CPreIssueCommands>();
    // The router gets a plain pointer; ownership stays with the static.
    AddSubsystemCommands(Registered().get());
}

void UnregisterPreIssueCommands()
{
    if (!Registered())
        return;
    // Taken out of the router first, or the router would be left with a pointer to a destroyed
    // object.
    RemoveSubsystemCommands(Registered().get());
    Registered().reset();
}
