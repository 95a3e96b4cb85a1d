#pragma once
// The document of the one bill view: remembers the open bill file.
// The template itself is read once the template model exists.

#include <QString>

class CChequeDoc {
public:
    // A new, empty bill.
    bool OnNewDocument();
    // Opens a bill file; false (after telling the user) when it cannot be read.
    bool OnOpenDocument(const QString& path);

    const QString& GetPathName() const { return m_strPathName; }
    // The bill's name: the file name without ".che".
    const QString& GetTitle() const { return m_strTitle; }

private:
    QString m_strPathName;
    QString m_strTitle;
};
