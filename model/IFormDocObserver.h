#pragma once
// Changes of a template that the template's record tables follow: a part
// inserted or removed, renamed, its recording switch or its decimal places
// changed. The record tables implement it and subscribe to the template
// (CFormDoc::SetObserver); without a subscriber nothing is announced.

#include <QString>

class CDesignObject;
class CFormDoc;

class IFormDocObserver {
public:
    virtual ~IFormDocObserver() = default;

    // After the part was inserted; the result is what CFormDoc::InsertObject returns.
    virtual int ObjectInserted(CFormDoc& doc, CDesignObject& part) = 0;
    // Before the removed part is deleted.
    virtual void ObjectRemoved(CFormDoc& doc, CDesignObject& part) = 0;
    // After the part's name changed from oldName to its current name.
    virtual void ObjectRenamed(CFormDoc& doc, const QString& oldName, CDesignObject& part) = 0;
    // After the part's recording switch changed.
    virtual void ObjectRecordingChanged(CFormDoc& doc, CDesignObject& part) = 0;
    // After the decimal places of the part's recorded value changed.
    virtual void ObjectDigitsChanged(CFormDoc& doc, CDesignObject& part) = 0;
    // After an edit part's numbers-only switch changed, so its recorded value
    // changes between text and number.
    virtual void ObjectFieldKindChanged(CFormDoc& doc, CDesignObject& part) {}
};
