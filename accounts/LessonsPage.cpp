#include "accounts/LessonsPage.h"

#include "platform/Registry.h"

#include <QDesktopServices>

QUrl LessonsPageUrl()
{
    QString site = OpenRegistry()->value(kLessonsSiteSetting).toString().trimmed();
    if (site.isEmpty())
        site = kDefaultLessonsSite;
    while (site.endsWith('/'))
        site.chop(1);
    return QUrl(site + '/' + kLessonsPage);
}

void OpenLessonsPage() { QDesktopServices::openUrl(LessonsPageUrl()); }
