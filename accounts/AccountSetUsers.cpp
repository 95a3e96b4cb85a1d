#include "accounts/AccountSetUsers.h"

#include "accounts/CAccountSetInfo.h"
#include "platform/Profile.h"
#include "platform/Text.h"

#include <cstdint>

namespace {

const QString kLevelNoneText = QStringLiteral("无");
const QString kLevelNormalText = QStringLiteral("普通");
const QString kLevelAdvancedText = QStringLiteral("高级");

// A level entry read as the old decimal conversion did: blanks, an optional
// sign, then the digits up to the first other character; no digits give 0.
QString InfoPath(const QString& accountSet) { return CAccountSetInfo().GetInfoPath(accountSet); }

} // namespace

QList<AccountSetUser> ReadAccountSetUserList(const QString& accountSet, int maxChars)
{
    QList<AccountSetUser> users;
    if (accountSet.isEmpty())
        return users;
    const QString file = InfoPath(accountSet);
    const QStringList names =
        Profile::GetString(file, accountSet, kUsersKey, QString(), maxChars).split(kUserListSeparator);
    const QStringList levels =
        Profile::GetString(file, accountSet, kLevelsKey, QString(), maxChars).split(kUserListSeparator);
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].isEmpty())
            continue;
        users.append({names[i], i < levels.size() ? TextToInt(levels[i]) : 0});
    }
    return users;
}

bool FitsAccountSetUserList(const QString& name) { return !name.isEmpty() && !name.contains(kUserListSeparator); }

bool WriteAccountSetUserList(const QString& accountSet, const QList<AccountSetUser>& users)
{
    if (accountSet.isEmpty())
        return false;
    QStringList names, levels;
    for (const AccountSetUser& user : users) {
        if (!FitsAccountSetUserList(user.name))
            return false;
        names.append(user.name);
        levels.append(QString::number(user.rights));
    }
    return Profile::WriteStrings(InfoPath(accountSet), accountSet,
                                 {{kUsersKey, names.join(kUserListSeparator)},
                                  {kLevelsKey, levels.join(kUserListSeparator)}});
}

QStringList RemoveUserFromAccountSets(const QString& userName)
{
    QStringList failed;
    if (userName.isEmpty())
        return failed;
    QStringList sets;
    CAccountSetInfo().ListAccountSets(sets);
    for (const QString& set : sets) {
        // Read whole: a name past any reader's limit still goes.
        const QList<AccountSetUser> users = ReadAccountSetUserList(set, -1);
        QList<AccountSetUser> kept;
        for (const AccountSetUser& user : users) {
            if (!SameNameIgnoringLatinCase(user.name, userName))
                kept.append(user);
        }
        if (kept.size() != users.size() && !WriteAccountSetUserList(set, kept))
            failed.append(set);
    }
    return failed;
}

RightsColumns ColumnsFromMask(int mask)
{
    RightsColumns columns;
    columns.design = (mask & RIGHT_TEMPLATE_DESIGN) != 0;
    columns.print = (mask & RIGHT_PRINT) != 0;
    columns.chequeBooks = (mask & RIGHT_CHEQUE_BOOKS) != 0;
    if ((mask & kMaskQueryAdvanced) == kMaskQueryAdvanced)
        columns.query = LevelAdvanced;
    else if (mask & RIGHT_QUERY)
        columns.query = LevelNormal;
    if (mask & RIGHT_BOOKKEEPING_ADVANCED)
        columns.bookkeeping = LevelAdvanced;
    else if (mask & RIGHT_BOOKKEEPING)
        columns.bookkeeping = LevelNormal;
    return columns;
}

int MaskFromColumns(const RightsColumns& columns)
{
    int mask = 0;
    if (columns.design)
        mask += RIGHT_TEMPLATE_DESIGN;
    if (columns.print)
        mask += RIGHT_PRINT;
    if (columns.chequeBooks)
        mask += RIGHT_CHEQUE_BOOKS;
    if (columns.query == LevelAdvanced)
        mask += kMaskQueryAdvanced;
    else if (columns.query == LevelNormal)
        mask += kMaskQueryNormal;
    if (columns.bookkeeping == LevelAdvanced)
        mask += kMaskBookkeepingAdvanced;
    else if (columns.bookkeeping == LevelNormal)
        mask += kMaskBookkeepingNormal;
    return mask;
}

QStringList RightsLevelTexts() { return {kLevelNoneText, kLevelNormalText, kLevelAdvancedText}; }

int RightsLevelFromText(const QString& text)
{
    if (text == kLevelAdvancedText)
        return LevelAdvanced;
    if (text == kLevelNormalText)
        return LevelNormal;
    return LevelNone;
}

QString RightsLevelText(int level)
{
    switch (level) {
    case LevelAdvanced: return kLevelAdvancedText;
    case LevelNormal: return kLevelNormalText;
    default: return kLevelNoneText;
    }
}
