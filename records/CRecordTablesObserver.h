#pragma once
// Keeps the open template's record tables in step with its design: a part
// inserted into the template gets its columns, a removed part loses them, and
// renames and changes of the record, number and decimals settings reach the
// field map and the default queries. The one observer subscribes to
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
    void ObjectRemoved(CFormDoc& doc, CDesignObject& part) override;
    void ObjectRenamed(CFormDoc& doc, const QString& oldName, CDesignObject& part) override;
    void ObjectRecordingChanged(CFormDoc& doc, CDesignObject& part) override;
    void ObjectDigitsChanged(CFormDoc& doc, CDesignObject& part) override;
    void ObjectFieldKindChanged(CFormDoc& doc, CDesignObject& part) override;

private:
    // True when doc is the watched bill's template.
    bool IsWatched(const CFormDoc& doc) const;

    CChequeDoc* m_pDoc = nullptr;
};

// Subscribes the record tables to every bill the view opens and makes the
// record row the step after each printed bill, and keeps the tables in step
// when the template tree deletes, renames or moves templates; Unregister
// undoes all of it.
void RegisterRecordTables();
void UnregisterRecordTables();
