#pragma once
// One page of a part's property sheet. A page shows the values of its page
// model; OnApply checks what the user typed and, when it passes, writes it
// into the model. Only pages the user has opened are checked and read: a
// page never opened keeps the values it was loaded with.

#include <QWidget>

class CPropertyPage : public QWidget {
    Q_OBJECT

public:
    explicit CPropertyPage(const QString& caption, QWidget* parent = nullptr);

    const QString& Caption() const { return m_strCaption; }

    // The page's checks, then its controls into its model. False keeps the
    // sheet open; the page has told the user why.
    virtual bool OnApply() { return true; }

    // Set by the sheet when the page becomes the current one.
    void SetActivated() { m_bActivated = true; }
    bool WasActivated() const { return m_bActivated; }

private:
    QString m_strCaption;
    bool m_bActivated = false;
};
