#pragma once
// Files and folders of the online update, all below the installation folder
// (the folder that holds update/ with the update library and program), and
// the checks every step applies before it trusts a path or a download.

#include <QByteArray>
#include <QString>

#include <optional>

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
// A signature file sits beside each downloaded file: what the file is and
// an Ed25519ph signature of that statement followed by the file's bytes.
inline const QString kSignatureSuffix = QStringLiteral(".sig");
// The roles a signed download may have.
inline const QString kRolePackage = QStringLiteral("package");
inline const QString kRoleProgram = QStringLiteral("program");
// The installation's product and version, in SysValues.ini.
inline const QString kProductNameKey = QStringLiteral("PRODUCTNAME");
inline const QString kRevisionKey = QStringLiteral("REVISION");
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
// What a signature vouches for besides the bytes.
struct SignedFacts {
    QString role;
    QString name;    // the product's name
    QString version; // dotted numbers, as REVISION
};
// The facts of file + ".sig" when its signature under publicKey (32 bytes)
// covers them and the file's bytes; nullopt otherwise.
std::optional<SignedFacts> VerifySignedFile(const QString& file, const QByteArray& publicKey);

// -1, 0 or 1 as a is older than, the same as or newer than b; nullopt when
// either is not a dotted version number.
std::optional<int> CompareVersions(const QString& a, const QString& b);

// The signed facts of a download the installation may take in role: a file
// of its download folder, signed by its key as that role of its product, not
// older than the installed version. nullopt otherwise.
std::optional<SignedFacts> AcceptableDownload(const QString& installFolder, const QString& file, const QString& role);
