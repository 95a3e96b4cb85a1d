#include "controls/CWebBrowser2.h"

#include <QDesktopServices>
#include <QFileInfo>

CWebBrowser2::CWebBrowser2(QWidget* parent) : QTextBrowser(parent)
{
    // Every link comes through Navigate, so outside ones leave for the desktop's browser.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &CWebBrowser2::OnAnchorClicked);
}

bool CWebBrowser2::Navigate(const QString& url)
{
    const QString trimmed = url.trimmed();
    if (trimmed.isEmpty())
        return false;
    // A bare path is a file here; fromUserInput would take it for a web address.
    const QUrl target = QFileInfo(trimmed).isAbsolute() ? QUrl::fromLocalFile(trimmed) : QUrl::fromUserInput(trimmed);
    if (!target.isValid())
        return false;
    if (target.isLocalFile())
        return ShowLocal(target);
    return QDesktopServices::openUrl(target);
}

bool CWebBrowser2::ShowLocal(const QUrl& url)
{
    const QFileInfo file(url.toLocalFile());
    if (!file.isFile() || !file.isReadable())
        return false;
    setSource(url);
    Q_EMIT DocumentComplete(url);
    return true;
}

void CWebBrowser2::OnAnchorClicked(const QUrl& link)
{
    // A link within the page only scrolls.
    if (link.scheme().isEmpty() && link.path().isEmpty() && link.hasFragment()) {
        scrollToAnchor(link.fragment());
        return;
    }
    const QUrl target = source().resolved(link);
    if (target.isLocalFile())
        ShowLocal(target);
    else
        QDesktopServices::openUrl(target);
}
