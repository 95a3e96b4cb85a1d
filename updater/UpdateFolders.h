#pragma once
// Files and folders of the online update, all below the installation folder
// (the folder that holds update/ with the update library and program), and
// the checks every step applies before it trusts a path or a download.

#include <QByteArray>
#include <QString>

// The hand-over file the patch library fills after a download.
inline const QString kConfigFile = QStringLiteral("Config.ini");
inline const QString kIsUpdateSection = QStringLiteral("ISUPDATE");
inline const QString kIsUpdateKey = QStringLiteral("IsUpdate");
inline const QString kPathExeSection = QStringLiteral("PATHEXE");
inline const QString kIsRarSection = QStringLiteral("ISRAR");
inline const QString kIsRarKey = QStringLiteral("IsRar");
inline const QString kPathZipSection = QStringLiteral("PATHZIP");
inline const QString kSourcePathKey = QStringLiteral("SourcePath");
inline const QString kIsCopySection = QStringLiteral("ISCOPY");
inline const QString kIsCopyKey = QStringLiteral("IsCopy");

// Shipped with the installation: product, revision and the update settings.
inline const QString kSysValuesFile = QStringLiteral("SysValues.ini");
inline const QString kUpdateValueSection = QStringLiteral("UPDATEVALUE");
// Base64 of the Ed25519 public key that signs every download.
inline const QString kPublicKeyKey = QStringLiteral("PUBLICKEY");
// The host the network test pings.
inline const QString kNetworkHostKey = QStringLiteral("NETWORKHOST");

// The program's own download folder, below the installation folder.
inline const QString kDownloadFolder = QStringLiteral("KvDownLoad");
// A detached signature sits beside each downloaded file.
inline const QString kSignatureSuffix = QStringLiteral(".sig");
// The update program, relative to the installation folder.
inline const QString kUpdateProgram = QStringLiteral("update/update");

QString ConfigPath(const QString& installFolder);
QString DownloadFolderPath(const QString& installFolder);

// A true value of Config.ini: a number other than 0.
bool ConfigFlag(const QString& installFolder, const QString& section, const QString& key);

// True when path names an existing file inside folder, reached without a
// symbolic link anywhere below folder.
bool IsFileInsideFolder(const QString& path, const QString& folder);

// Deletes a folder and everything in it without following a symbolic link:
// a link, also the folder itself when it is one, is removed as a link.
bool RemoveTreeNoLinks(const QString& path);

// Deletes Config.ini and the download folder.
void CleanUpDownload(const QString& installFolder);

// The public key from SysValues.ini, else the built-in one.
QByteArray UpdatePublicKey(const QString& installFolder);
// True when file + ".sig" is a valid Ed25519 signature of the file's bytes
// under publicKey (32 bytes).
bool VerifyDetachedSignature(const QString& file, const QByteArray& publicKey);
