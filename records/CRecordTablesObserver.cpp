/*
 * Passes design changes of one watched bill on to the functions that maintain its record tables,
 * and connects those functions to the document, printing and template code. RegisterRecordTables
 * installs a listener that moves the single observer to each opened bill. From then on the bill's
 * form document calls the Object... methods, which ignore any other form and forward the part with
 * the bill's current path. UnregisterRecordTables empties the same slots and detaches the
 * observer.
 */
#include "records/CRecordTablesObserver.h"

#include "model/CFormDoc.h"
#include "printing/PrintSequence.h"
#include "records/PrintRecord.h"
#include "records/RecordFieldUpkeep.h"
#include "records/RecordTables.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/TemplateRecordHooks.h"

namespace {
CRecordTablesObserver& TheObserver()
{
    // Built on first use and kept until the program ends, so the pointer handed to SetObserver
    // stays valid.
    static CRecordTablesObserver observer;
    return observer;
}
} // namespace

void CRecordTablesObserver::Watch(CChequeDoc* doc)
{
    // Leaves the previous bill first, so at most one form reports here. This calls through the old
    // pointer, so a bill must be unwatched while it still exists.
    if (m_pDoc && m_pDoc != doc)
        m_pDoc->GetFormDoc().SetObserver(nullptr);
    m_pDoc = doc;
    if (m_pDoc)
        m_pDoc->GetFormDoc().SetObserver(this);
}

bool CRecordTablesObserver::IsWatched(const CFormDoc& doc) const
{
    // Only the watched bill has a path to name its tables by.
    return m_pDoc && &m_pDoc->GetFormDoc() == &doc;
}

int CRecordTablesObserver::ObjectInserted(CFormDoc& doc, CDesignObject& part)
{
    if (!IsWatched(doc))
        return 0;
    // The path is asked for at each event and not stored in Watch, so a changed path takes effect
    // at once.
    return AddRecordField(m_pDoc->GetPathName(), part);
}

// The design change goes on whatever the tables say; a failure was shown.
void CRecordTablesObserver::ObjectRemoved(CFormDoc& doc, CDesignObject& part)
{
    if (IsWatched(doc))
        RemoveObjectFields(m_pDoc->GetPathName(), part);
}

void CRecordTablesObserver::ObjectRenamed(CFormDoc& doc, const QString& oldName, CDesignObject& part)
{
    if (IsWatched(doc))
        RenameObjectFields(m_pDoc->GetPathName(), oldName, part);
}

void CRecordTablesObserver::ObjectRecordingChanged(CFormDoc& doc, CDesignObject& part)
{
    if (IsWatched(doc))
        SetObjectRecording(m_pDoc->GetPathName(), part);
}

void CRecordTablesObserver::ObjectDigitsChanged(CFormDoc& doc, CDesignObject& part)
{
    if (IsWatched(doc))
        SetObjectDigitNum(m_pDoc->GetPathName(), part);
}

void CRecordTablesObserver::ObjectFieldKindChanged(CFormDoc& doc, CDesignObject& part)
{
    if (IsWatched(doc))
        UpdateEditFieldKind(m_pDoc->GetPathName(), part);
}

void RegisterRecordTables()
{
    CChequeDoc::SetTemplateListener([](CChequeDoc& doc, bool opened) {
        CRecordTablesObserver& observer = TheObserver();
        if (opened)
            observer.Watch(&doc);
        else if (observer.Watched() == &doc)
            observer.Watch(nullptr);
    });
    PrintSequence::SetRecordRowStep([](CChequeView& view) { return InsertPrintRecord(view); });
    PrintSequence::SetMarkPrintedStep([](CChequeView& view, int recordId) { UpdateCheque2DB(view, recordId); });
    TemplateRecordHooks& hooks = GetTemplateRecordHooks();
    hooks.dropTables = [](const QString& path) { return DropTemplateTables(path); };
    hooks.renameRecord = [](const QString& oldName, const QString& newName) {
        return RenameTemplateRecord(oldName, newName);
    };
}

void UnregisterRecordTables()
{
    // Assigning a fresh object clears both hooks in one step.
    GetTemplateRecordHooks() = TemplateRecordHooks();
    PrintSequence::SetRecordRowStep({});
    PrintSequence::SetMarkPrintedStep({});
    CChequeDoc::SetTemplateListener({});
    // Comes after the listener is removed, so no opening bill can start a new watch; with nothing
    // watched it does nothing.
    TheObserver().Watch(nullptr);
}
