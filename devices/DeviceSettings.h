#pragma once
// Where the payment-password devices keep their settings: the program's
// settings file Vellix.DLL (the device models, the device in use) and the
// device settings file JRMachine.JRM, both ini files in the program folder.
//
// Device passwords are kept protected (core/StoredSecret.h). A value written
// by an older installation in plain text is read as it stands and written
// back protected at once, so the plain text does not stay on disk.

#include <QString>

inline const QString kPwdSettingsFile = QStringLiteral("Vellix.DLL");
inline const QString kPwdMachineSection = QStringLiteral("PwdMachine");
inline const QString kDeviceSettingsFile = QStringLiteral("JRMachine.JRM");

inline const QString kQvSection = QStringLiteral("QVPM");
inline const QString kJrSection = QStringLiteral("JRPM");
inline const QString kZsxSection = QStringLiteral("ZSXPM");
inline const QString kZeroAmountSection = QStringLiteral("02CreatePwd");
inline const QString kZeroAmountKey = QStringLiteral("Is0CheatePwd");
inline const QString kComNumKey = QStringLiteral("ComNum");

// Text values were read into buffers of 256 bytes.
inline constexpr int kDeviceValueChars = 255;

// The two files' paths in the program folder.
QString PwdSettingsPath();
QString DeviceSettingsPath();

// Where a device library is loaded from, always by its full path: the
// program folder, else the folder of the program file (where an installation
// puts it); the program folder's path when neither holds it.
QString DeviceLibraryPath(const QString& fileName);

// A password of JRMachine.JRM in plain text: a protected value decrypted, a
// legacy plain value as it stands (and then stored protected). Empty when a
// protected value cannot be read (damaged, or made under another key).
QString ReadDevicePassword(const QString& section, const QString& key);
// Stores the password protected; false when it could not be protected or written
// (nothing is then stored, never the plain text).
bool WriteDevicePassword(const QString& section, const QString& key, const QString& password);

// Integer settings of JRMachine.JRM, written as "%d".
int ReadDeviceInt(const QString& section, const QString& key, int def);
bool WriteDeviceInt(const QString& section, const QString& key, int value);
