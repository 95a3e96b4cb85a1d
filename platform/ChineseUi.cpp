/*
 * Switches the process-wide default locale to Chinese, then loads Qt's own translation and
 * installs it on the application object.
 */
#include "platform/ChineseUi.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

bool InstallChineseUi()
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    // Done before the check for an application, so the locale stays Chinese even when the function
    // returns false.
    QLocale::setDefault(chinese);
    if (!QCoreApplication::instance())
        return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator.get()))
        return false;
    // From here the application owns it: it must outlive every widget that uses it.
    translator.release()->setParent(QCoreApplication::instance());
    return true;
}
