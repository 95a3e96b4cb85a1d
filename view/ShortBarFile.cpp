#include "view/ShortBarFile.h"

#include "core/Paths.h"
#include "platform/Profile.h"
#include "platform/Text.h"

#include <QFile>

#include <cstdio>
#include <utility>

namespace {

const QString kSection = QStringLiteral("ShortBar");
constexpr int kValueChars = 249;  // values were read into 250 bytes

} // namespace

QString ShortBarFilePath() { return GetAccountSetPath() + QStringLiteral("/ShortBar.INI"); }

std::vector<SHORTBARBUTTON> ReadShortBarButtons()
{
    const QString file = ShortBarFilePath();
    std::vector<SHORTBARBUTTON> buttons;
    const int count = Profile::GetInt(file, kSection, QStringLiteral("Num"), 0);
    for (int i = 1; i <= count; ++i) {
        SHORTBARBUTTON button;
        button.strFile = Profile::GetString(file, kSection, QStringLiteral("FileName%1").arg(i), QString(), kValueChars);
        if (button.strFile.isEmpty())
            continue;
        button.strDescription =
            Profile::GetString(file, kSection, QStringLiteral("Description%1").arg(i), QString(), kValueChars);
        button.strShortName =
            Profile::GetString(file, kSection, QStringLiteral("ShortName%1").arg(i), QString(), kValueChars);
        button.nImage = TextToInt(
            Profile::GetString(file, kSection, QStringLiteral("ImageID%1").arg(i), QStringLiteral("0"), kValueChars));
        button.nCommand = kShortBarFirstBillCommand + int(buttons.size());
        buttons.push_back(std::move(button));
    }
    return buttons;
}

bool WriteShortBarButtons(const std::vector<SHORTBARBUTTON>& rows)
{
    QList<std::pair<QString, QString>> entries;
    int count = 0;
    for (const SHORTBARBUTTON& row : rows) {
        if (row.strFile.isEmpty())
            continue;
        ++count;
        entries.append({QStringLiteral("FileName%1").arg(count), row.strFile});
        entries.append({QStringLiteral("Description%1").arg(count), row.strDescription});
        entries.append({QStringLiteral("ShortName%1").arg(count), row.strShortName});
        entries.append({QStringLiteral("ImageID%1").arg(count), QString::number(row.nImage)});
    }
    entries.append({QStringLiteral("Num"), QString::number(count)});
    // Written beside the file, then put in its place: the old file stays whole until the new one is.
    const QString file = ShortBarFilePath();
    const QString fresh = file + QStringLiteral(".new");
    QFile::remove(fresh);
    if (!Profile::WriteStrings(fresh, kSection, entries))
        return false;
    if (std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(file).constData()) != 0) {
        QFile::remove(fresh);
        return false;
    }
    return true;
}

QString ShortBarTooltip(const SHORTBARBUTTON& button)
{
    return TruncateToGb18030Bytes(button.strDescription, kShortBarTooltipBytes);
}

QString DefaultShortName(const QString& name)
{
    struct Keyword {
        const char* found;
        const char* shortName;
    };
    static const Keyword kKeywords[] = {
        {"支票", "支票"}, {"进账单", "进账单"}, {"进帐单", "进账单"}, {"电汇", "电汇"},
        {"信汇", "信汇"}, {"发票", "发票"},     {"收据", "收据"},     {"凭证", "凭证"}, {"信封", "信封"},
    };
    for (const Keyword& keyword : kKeywords)
        if (name.indexOf(QString::fromUtf8(keyword.found)) > 0)
            return QString::fromUtf8(keyword.shortName);
    return QString();
}
