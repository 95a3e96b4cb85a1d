#pragma once
// Shows web pages in a window: pages on this machine (the template tree's and
// the survey's) are shown in place; pages elsewhere, and links to them, open
// in the desktop's browser.

#include <QTextBrowser>
#include <QUrl>

class CWebBrowser2 : public QTextBrowser {
    Q_OBJECT
public:
    explicit CWebBrowser2(QWidget* parent = nullptr);

    // A local page (a path or a file: address) is shown here; any other
    // address goes to the desktop's browser. False when the page cannot be
    // shown or handed on.
    bool Navigate(const QString& url);

Q_SIGNALS:
    // A page has been shown in full.
    void DocumentComplete(const QUrl& url);

private:
    bool ShowLocal(const QUrl& url);
    void OnAnchorClicked(const QUrl& link);
};
