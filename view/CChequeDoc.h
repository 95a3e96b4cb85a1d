#pragma once
// The document of the one bill view: the open bill's template and its file.

#include "model/CFormDoc.h"

#include <QString>

#include <functional>

// Set when this copy created a template file; the next save tells the calling
// copy to reload its template tree, and clears it.
extern bool g_bTemplateListChanged;

class CChequeDoc {
public:
    // Tells the copy of the program that started this one that the bill was
    // saved; newTemplate when a template was created since the last notice.
    using CallerNotifier = std::function<void(bool newTemplate)>;
    // Registered by the application when a calling copy exists; none otherwise.
    static void SetCallerNotifier(CallerNotifier notifier);
    // Hears that a bill was opened or a new one made (opened true), and that
    // the bill was closed, could not be read or its document ends (false).
    using TemplateListener = std::function<void(CChequeDoc& doc, bool opened)>;
    static void SetTemplateListener(TemplateListener listener);

    CChequeDoc() = default;
    ~CChequeDoc();
    CChequeDoc(const CChequeDoc&) = delete;
    CChequeDoc& operator=(const CChequeDoc&) = delete;

    // A new, empty bill.
    bool OnNewDocument();
    // Reads a bill template; on failure tells the user, keeps nothing of the
    // file and returns false.
    bool OnOpenDocument(const QString& path);
    // Writes the template to path (a read-only file is made writable first),
    // clears the modified flag and notifies a calling copy. A failed write is
    // told to the user and returns false: the flag stays and no copy hears of it.
    bool OnSaveDocument(const QString& path);
    // Remembers the bill, saves what was filled in when the view is in fill
    // mode, then empties the document.
    void OnCloseDocument();
    // Leaving the open bill for another: remembers it as the set's last bill
    // and, in fill mode, saves what was typed into its template (a read-only
    // template only when the user says so).
    void LeaveBill();
    // The one silent save of the open bill before a command leaves it or
    // builds on its file: writes the bill to its own path when that file
    // exists (a read-only template only when the user says so). True when
    // the file now holds the bill; false when there was none to write, the
    // user kept a read-only file, or the write failed (already told).
    bool SaveOpenBill();
    void DeleteContents();

    // Writes the bill's path, relative to the account set's folder and with
    // "\" separators, to the set's setting.ini; a bill outside the set is not
    // remembered.
    void SaveRecentFile();

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    const QString& GetPathName() const { return m_strPathName; }
    // The bill's name: the file name without ".che".
    const QString& GetTitle() const { return m_strTitle; }

    CFormDoc& GetFormDoc() { return m_formDoc; }
    const CFormDoc& GetFormDoc() const { return m_formDoc; }

private:
    void SetPathName(const QString& path);

    CFormDoc m_formDoc;
    QString m_strPathName;
    QString m_strTitle;
    bool m_bModified = false;
};
