#include "records/CRecordTablesObserver.h"

#include "model/CFormDoc.h"
#include "printing/PrintSequence.h"
#include "records/PrintRecord.h"
#include "records/RecordTables.h"
#include "view/CChequeDoc.h"
#include "view/CChequeView.h"
#include "view/TemplateRecordHooks.h"

namespace {
CRecordTablesObserver& TheObserver()
{
    static CRecordTablesObserver observer;
    return observer;
}
} // namespace

void CRecordTablesObserver::Watch(CChequeDoc* doc)
{
    if (m_pDoc && m_pDoc != doc)
        m_pDoc->GetFormDoc().SetObserver(nullptr);
    m_pDoc = doc;
    if (m_pDoc)
        m_pDoc->GetFormDoc().SetObserver(this);
}

int CRecordTablesObserver::ObjectInserted(CFormDoc& doc, CDesignObject& part)
{
    // Only the watched bill has a path to name its tables by.
    if (!m_pDoc || &m_pDoc->GetFormDoc() != &doc)
        return 0;
    return AddRecordField(m_pDoc->GetPathName(), part);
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
    TemplateRecordHooks& hooks = GetTemplateRecordHooks();
    hooks.dropTables = [](const QString& path) { return DropTemplateTables(path); };
    hooks.renameRecord = [](const QString& oldName, const QString& newName) {
        return RenameTemplateRecord(oldName, newName);
    };
}

void UnregisterRecordTables()
{
    GetTemplateRecordHooks() = TemplateRecordHooks();
    PrintSequence::SetRecordRowStep({});
    CChequeDoc::SetTemplateListener({});
    TheObserver().Watch(nullptr);
}
