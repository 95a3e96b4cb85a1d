/*
 * Opens the settings store and turns backslash sub-keys into QSettings group paths without
 * separators at either end: "\a\b\" becomes "a/b".
 */
#include "platform/Registry.h"

std::unique_ptr<QSettings> OpenRegistry()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       kRegistryOrganization, kRegistryApplication);
}

QString RegistryGroup(const QString& windowsSubKey)
{
    QString g = windowsSubKey;
    g.replace('\\', '/');
    while (g.endsWith('/'))
        g.chop(1);
    while (g.startsWith('/'))
        g.remove(0, 1);
    return g;
}
