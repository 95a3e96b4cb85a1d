#include "designer/AmountPageModel.h"

namespace {
// "最高位：" starts at 十.
constexpr int kFirstHighestUnit = 3;
} // namespace

AmountPageModel::AmountPageModel(const AmountProperties& loaded) : values(loaded)
{
    LoadTexts(loaded.name, loaded.tabNumber, {loaded.left, loaded.top, loaded.width, loaded.height});
    otherNames = loaded.otherNames;
    const int high = loaded.highestUnit - kFirstHighestUnit;
    highestIndex = high >= 0 && high < HighestNames().size() ? high : -1;
    lowestIndex = loaded.lowestUnit >= 0 && loaded.lowestUnit < LowestNames().size() ? loaded.lowestUnit : -1;
}

QStringList AmountPageModel::SymbolNames()
{
    return {QStringLiteral("人民币￥"),     QStringLiteral("美元$"),       QStringLiteral("欧元€"),
            QStringLiteral("英镑￡"),       QStringLiteral("法郎￠"),       QStringLiteral("美元USD"),
            QStringLiteral("日元JPY"),      QStringLiteral("港元HKD"),      QStringLiteral("欧元EUR"),
            QStringLiteral("人民币RMB"),    QStringLiteral("瑞士法郎CHF"),  QStringLiteral("新加坡元SGD"),
            QStringLiteral("瑞典克朗SEK"),  QStringLiteral("挪威克朗NOK"),  QStringLiteral("丹麦克朗DKK"),
            QStringLiteral("加拿大元CAD"),  QStringLiteral("澳元AUD"),      QStringLiteral("澳元$A")};
}

QStringList AmountPageModel::HighestNames()
{
    return {QStringLiteral("十"),   QStringLiteral("百"),   QStringLiteral("千"),
            QStringLiteral("万"),   QStringLiteral("十万"), QStringLiteral("百万"),
            QStringLiteral("千万"), QStringLiteral("亿"),   QStringLiteral("十亿")};
}

QStringList AmountPageModel::LowestNames()
{
    return {QStringLiteral("分"), QStringLiteral("角"), QStringLiteral("元"), QStringLiteral("十"),
            QStringLiteral("百"), QStringLiteral("千"), QStringLiteral("万")};
}

QStringList AmountPageModel::CaseNames() { return {QStringLiteral("小写"), QStringLiteral("大写")}; }

std::optional<QString> AmountPageModel::Apply()
{
    if (std::optional<QString> problem = ApplyGeneral(values))
        return problem;
    if (highestIndex >= 0)
        values.highestUnit = highestIndex + kFirstHighestUnit;
    if (lowestIndex >= 0)
        values.lowestUnit = lowestIndex;
    return std::nullopt;
}
