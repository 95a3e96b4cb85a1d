#include "accounts/CAccountSetInfo.h"

#include "core/Paths.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/Profile.h"

#include <QDir>
#include <QFileInfo>

namespace {
constexpr int kDescriptionChars = 127;
} // namespace

QString FoldLatinCase(const QString& text)
{
    QString folded = text;
    for (QChar& c : folded) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return folded;
}

bool SameNameIgnoringLatinCase(const QString& a, const QString& b) { return FoldLatinCase(a) == FoldLatinCase(b); }

QString AccountSetNameProblem(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("账套名称不能为空");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("账套名称不能是“.”或“..”");
    for (const QChar c : name) {
        if (c == '/' || c == '\\')
            return QStringLiteral("账套名称不能包含“/”或“\\”");
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control)
            return QStringLiteral("账套名称不能包含控制字符");
    }
    const QChar first = name.front(), last = name.back();
    if (first == '.' || last == '.' || first.isSpace() || last.isSpace())
        return QStringLiteral("账套名称不能以点或空格开头或结尾");
    if (name == kRecycleFolderName)
        return QStringLiteral("“帐套回收站”不能用作账套名称");
    return {};
}

QString CAccountSetInfo::GetAccountSetFolder(const QString& name)
{
    return JoinPath({GetAppFolder(), kAccountSetRootFolder, name});
}

void CAccountSetInfo::ListAccountSets(QStringList& names) const
{
    names.clear();
    const QDir root(JoinPath({GetAppFolder(), kAccountSetRootFolder}));
    const QStringList entries = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
    for (const QString& entry : entries) {
        if (entry != kRecycleFolderName)
            names.append(entry);
    }
}

bool CAccountSetInfo::AccountSetExists(const QString& name) const
{
    QStringList names;
    ListAccountSets(names);
    for (const QString& listed : names) {
        if (SameNameIgnoringLatinCase(listed, name))
            return true;
    }
    return false;
}

QString CAccountSetInfo::GetInfoPath(const QString& name) const
{
    return GetAccountSetFolder(name) + '/' + kAccountSetInfoFile;
}

bool CAccountSetInfo::WriteInfo(const CAccountSetFields& fields)
{
    if (fields.Name.isEmpty() || !AccountSetNameProblem(fields.Name).isEmpty())
        return false;
    const QString folder = GetAccountSetFolder(fields.Name);
    if (!AccountSetExists(fields.Name) && !QDir().mkpath(folder))
        return false;
    const QString file = GetInfoPath(fields.Name);
    const std::pair<const char*, const QString*> keys[] = {
        {"Address", &fields.Address},     {"Associator", &fields.Associator}, {"Builder", &fields.Builder},
        {"Buildtime", &fields.Buildtime}, {"Email", &fields.Email},           {"Fax", &fields.Fax},
        {"Name", &fields.Name},           {"Postcode", &fields.Postcode},     {"Telephone", &fields.Telephone},
        {"Unitname", &fields.Unitname},
    };
    for (const auto& [key, value] : keys) {
        if (!Profile::WriteString(file, fields.Name, QString::fromLatin1(key), *value))
            return false;
    }
    return true;
}

bool CAccountSetInfo::ReadInfo(const QString& name, CAccountSetFields& fields) const
{
    if (name.isEmpty())
        return false;
    QString file = GetInfoPath(name);
    if (!QFileInfo::exists(file))
        file = JoinPath({SystemFolder(), kLegacyAccountSetInfoFile});
    const auto read = [&](const char* key) {
        return Profile::GetString(file, name, QString::fromLatin1(key), QString(), kDescriptionChars);
    };
    fields.Name = read("Name");
    fields.Address = read("Address");
    fields.Associator = read("Associator");
    fields.Builder = read("Builder");
    fields.Buildtime = read("Buildtime");
    fields.Fax = read("Fax");
    fields.Postcode = read("Postcode");
    fields.Telephone = read("Telephone");
    fields.Email = read("Email");
    fields.Unitname = read("Unitname");
    if (fields.Name.isEmpty())
        fields.Name = kUnknownAccountSetName;
    return true;
}

int CAccountSetInfo::DeleteAccountSet(const QString& name)
{
    if (name.isEmpty() || !AccountSetNameProblem(name).isEmpty()) {
        ShowMessage(QStringLiteral("账套信息错误"));
        return -1;
    }
    const QString question = QStringLiteral("账套删除后，该账套下的所有票据和支票信息都将被删除！您确认删除账套") + name +
                             QStringLiteral("吗？");
    if (ShowMessage(question, QString(), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return 0;
    const QString recycle = JoinPath({GetAppFolder(), kAccountSetRootFolder, kRecycleFolderName});
    QDir().mkpath(recycle);
    const QString target = recycle + '/' + name;
    // A set of that name already in the recycle folder is never overwritten.
    if (QFileInfo::exists(target) || !QDir().rename(GetAccountSetFolder(name), target)) {
        ShowMessage(QStringLiteral("移动到回收站失败"), QString(), MB_OK | MB_ICONWARNING);
        return -2;
    }
    return 1;
}
