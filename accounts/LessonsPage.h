#pragma once
// The maker's introductory-lessons page. Its site is a per-user setting, so an
// installation can point it elsewhere; the page itself is fixed.

#include <QString>
#include <QUrl>

inline const QString kLessonsSiteSetting = QStringLiteral("LessonsSite");
inline const QString kDefaultLessonsSite = QStringLiteral("https://www.hollentarsel.com");
inline const QString kLessonsPage = QStringLiteral("lesson_download.asp");

// The site from the setting (the default when missing or empty) + "/lesson_download.asp".
QUrl LessonsPageUrl();
// Opens the page in the desktop's browser; a failure is not reported.
void OpenLessonsPage();
