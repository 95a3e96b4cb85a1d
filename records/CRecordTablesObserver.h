#pragma once
// Keeps the open template's record tables in step with its design: a part
// inserted into the template gets its columns. The one observer subscribes to
// each bill the view opens (RegisterRecordTables) and leaves it when closed.

#include "model/IFormDocObserver.h"

class CChequeDoc;

class CRecordTablesObserver : public IFormDocObserver {
public:
    // The bill document whose template is watched; null when none.
    void Watch(CChequeDoc* doc);
    CChequeDoc* Watched() const { return m_pDoc; }

    // Adds the part's columns to the template's tables (AddRecordField).
    int ObjectInserted(CFormDoc& doc, CDesignObject& part) override;
    // Removals, renames and flag changes do not reach the record tables yet.
    void ObjectRemoved(CFormDoc&, CDesignObject&) override {}
    void ObjectRenamed(CFormDoc&, const QString&, CDesignObject&) override {}
    void ObjectRecordingChanged(CFormDoc&, CDesignObject&) override {}
    void ObjectDigitsChanged(CFormDoc&, CDesignObject&) override {}

private:
    CChequeDoc* m_pDoc = nullptr;
};

// Subscribes the record tables to every bill the view opens and makes the
// record row the step after each printed bill, and keeps the tables in step
// when the template tree deletes, renames or moves templates; Unregister
// undoes all of it.
void RegisterRecordTables();
void UnregisterRecordTables();
