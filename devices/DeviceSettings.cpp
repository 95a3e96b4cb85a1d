/*
 * Finds the device settings files and libraries and reads and writes the values of JRMachine.JRM.
 * Passwords pass through ProtectSecret and UnprotectSecret on the way, integers go straight to
 * Profile.
 */
#include "devices/DeviceSettings.h"

#include "core/Paths.h"
#include "core/StoredSecret.h"
#include "platform/Profile.h"

#include <QCoreApplication>
#include <QFileInfo>

QString PwdSettingsPath() { return GetAppFolder() + QLatin1Char('/') + kPwdSettingsFile; }

QString DeviceSettingsPath() { return GetAppFolder() + QLatin1Char('/') + kDeviceSettingsFile; }

QString DeviceLibraryPath(const QString& fileName)
{
    const QString inProgramFolder = GetAppFolder() + QLatin1Char('/') + fileName;
    if (QFileInfo(inProgramFolder).isFile())
        return inProgramFolder;
    const QString besideProgram = QCoreApplication::applicationDirPath() + QLatin1Char('/') + fileName;
    // With no file in either place the program folder's path is returned, so a result does not
    // prove that the library exists.
    return QFileInfo(besideProgram).isFile() ? besideProgram : inProgramFolder;
}

QString ReadDevicePassword(const QString& section, const QString& key)
{
    const QString file = DeviceSettingsPath();
    const QString stored = Profile::GetString(file, section, key, QString(), kDeviceValueChars);
    const std::optional<QString> plain = UnprotectSecret(stored);
    if (!plain)
        return QString();
    // Only a non-empty plain value is written back. The outcome of that write is not looked at:
    // the caller gets the password either way.
    if (!stored.isEmpty() && !IsProtectedSecret(stored))
        WriteDevicePassword(section, key, *plain);
    return *plain;
}

bool WriteDevicePassword(const QString& section, const QString& key, const QString& password)
{
    const std::optional<QString> stored = ProtectSecret(password);
    // Without a protected form the write is skipped, so the value already in the file stays.
    return stored && Profile::WriteString(DeviceSettingsPath(), section, key, *stored);
}

int ReadDeviceInt(const QString& section, const QString& key, int def)
{
    return Profile::GetInt(DeviceSettingsPath(), section, key, def);
}

bool WriteDeviceInt(const QString& section, const QString& key, int value)
{
    return Profile::WriteInt(DeviceSettingsPath(), section, key, value);
}
