#include "accounts/UserStore.h"

#include "accounts/CAccountSetInfo.h"
#include "platform/Folders.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "platform/Text.h"

#include <QByteArray>

#include <sodium.h>

namespace {
const QString kAdministratorSection = QStringLiteral("Administrator");
const QString kInitKey = QStringLiteral("Init");
const QString kVerifierMark = QStringLiteral(crypto_pwhash_STRPREFIX);
constexpr int kStoredValueChars = 254;

bool SodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QString FindSection(const QString& name)
{
    for (const QString& section : ListSystemUsers()) {
        if (SameNameIgnoringLatinCase(section, name))
            return section;
    }
    return {};
}
} // namespace

QString UsersFilePath() { return JoinPath({SystemFolder(), kUsersFileName}); }
QString AdministratorFilePath() { return JoinPath({SystemFolder(), kAdministratorFileName}); }

QStringList ListSystemUsers() { return Profile::SectionNames(UsersFilePath()); }

bool IsSystemUser(const QString& name) { return !name.isEmpty() && !FindSection(name).isEmpty(); }

CUserEntry ReadUserEntry(const QString& name)
{
    const QString file = UsersFilePath();
    CUserEntry entry;
    entry.Name = Profile::GetString(file, name, QStringLiteral("Name"), QString(), kStoredValueChars);
    entry.Password = Profile::GetString(file, name, QStringLiteral("Password"), QString(), kStoredValueChars);
    return entry;
}

bool WriteUser(const QString& name, const QString& password)
{
    const QString verifier = MakePasswordVerifier(FoldLatinCase(password));
    if (verifier.isEmpty())
        return false;
    const QString file = UsersFilePath();
    return Profile::WriteString(file, name, QStringLiteral("Name"), name) &&
           Profile::WriteString(file, name, QStringLiteral("Password"), verifier);
}

bool WriteUserPassword(const QString& name, const QString& password)
{
    const QString verifier = MakePasswordVerifier(FoldLatinCase(password));
    return !verifier.isEmpty() && Profile::WriteString(UsersFilePath(), name, QStringLiteral("Password"), verifier);
}

bool RemoveUser(const QString& name)
{
    const QString section = FindSection(name);
    return section.isEmpty() || Profile::DeleteSection(UsersFilePath(), section);
}

QString MakePasswordVerifier(const QString& password)
{
    if (!SodiumReady())
        return {};
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool IsPasswordVerifier(const QString& stored) { return stored.startsWith(kVerifierMark); }

bool PasswordMatches(const QString& entered, const QString& stored, bool foldLatinCase)
{
    const QString password = foldLatinCase ? FoldLatinCase(entered) : entered;
    if (!IsPasswordVerifier(stored)) {
        // A plain value of an older installation.
        return foldLatinCase ? FoldLatinCase(stored) == password : stored == password;
    }
    if (!SodiumReady())
        return false;
    const QByteArray verifier = stored.toLatin1();
    const QByteArray bytes = password.toUtf8();
    return crypto_pwhash_str_verify(verifier.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}

bool UserPasswordMatches(const QString& entered, const QString& stored)
{
    return PasswordMatches(entered, stored, true);
}

QString ReadAdministratorPassword()
{
    const QString file = AdministratorFilePath();
    if (Profile::HasKey(file, kAdministratorSection, kInitKey))
        return Profile::GetString(file, kAdministratorSection, kInitKey);
    // Older installations kept it per desktop user, as text with its zero byte.
    const auto registry = OpenRegistry();
    const QVariant value = registry->value(kInitKey);
    if (!value.isValid())
        return {};
    QByteArray bytes = value.toByteArray();
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return FromGb18030(bytes);
}

bool AdministratorPasswordMatches(const QString& entered)
{
    return PasswordMatches(entered, ReadAdministratorPassword(), false);
}

bool WriteAdministratorPassword(const QString& password)
{
    const QString verifier = MakePasswordVerifier(password);
    return !verifier.isEmpty() && Profile::WriteString(AdministratorFilePath(), kAdministratorSection, kInitKey, verifier);
}

bool AdministratorPasswordIsEmpty()
{
    const QString stored = ReadAdministratorPassword();
    return stored.isEmpty() || (IsPasswordVerifier(stored) && PasswordMatches(QString(), stored, false));
}
