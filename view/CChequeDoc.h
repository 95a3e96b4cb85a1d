#pragma once
// The document of the one bill view: the open bill's template and its file.

#include "model/CFormDoc.h"

#include <QString>

class CChequeDoc {
public:
    // A new, empty bill.
    bool OnNewDocument();
    // Reads a bill template; on failure tells the user, keeps nothing of the
    // file and returns false.
    bool OnOpenDocument(const QString& path);

    const QString& GetPathName() const { return m_strPathName; }
    // The bill's name: the file name without ".che".
    const QString& GetTitle() const { return m_strTitle; }

    CFormDoc& GetFormDoc() { return m_formDoc; }
    const CFormDoc& GetFormDoc() const { return m_formDoc; }

private:
    CFormDoc m_formDoc;
    QString m_strPathName;
    QString m_strTitle;
};
