/*
 * Translates an edit box's stored codes into list indexes when the page opens and back when it
 * closes. The constructor copies the loaded values and derives the indexes; the page changes the
 * indexes and texts, and Apply merges them into the copy. The order of each name list matters,
 * since its positions are converted to stored values by arithmetic, by a table or directly.
 */
#include "designer/EditPageModel.h"

#include <array>

namespace {

// Horizontal entries and the alignment codes they stand for.
constexpr std::array kHorizontalCodes{1, 4, 2};
// The constructor's fallback for either alignment when the stored code is not a known one.
constexpr int kCentreEntry = 1;

int EntryOf(int index, int count) { return index >= 0 && index < count ? index : 0; }

} // namespace

EditPageModel::EditPageModel(const EditBoxProperties& loaded) : values(loaded)
{
    LoadTexts(loaded.name, loaded.tabNumber, {loaded.left, loaded.top, loaded.width, loaded.height});
    nameLocked = loaded.nameReadOnly;
    otherNames = loaded.otherNames;
    // The inverse of kHorizontalCodes: code 1 opens entry 0, 2 opens entry 2, and 4 or anything
    // unknown opens the centre.
    horizontalIndex = loaded.horizontalAlign == 1 ? 0 : loaded.horizontalAlign == 2 ? 2 : kCentreEntry;
    verticalIndex = loaded.verticalAlign >= 0 && loaded.verticalAlign <= 2 ? loaded.verticalAlign : kCentreEntry;
    decimalsIndex = loaded.decimals >= 0 && loaded.decimals < DecimalNames().size() ? loaded.decimals : -1;
    // A symbol that isn't in the list gives -1, which Apply takes as "leave the stored symbol
    // alone".
    currencyIndex = loaded.currencySymbol.isEmpty() ? 0 : int(CurrencyNames().indexOf(loaded.currencySymbol));
    // Entry 0 means off, so kinds are shifted by one: kind 0 opens entry 1 and kind 6 opens entry
    // 7, the last. Kind 7 would give 8, past the end, and falls back to 0.
    amountWordsIndex = loaded.amountWords ? loaded.amountWordsKind + 1 : 0;
    if (amountWordsIndex < 0 || amountWordsIndex >= AmountWordsNames().size())
        amountWordsIndex = 0;
    suffixIndex = EntryOf(loaded.suffix, int(SuffixNames().size()));
    prefixIndex = EntryOf(loaded.prefix, int(PrefixNames().size()));
}

QStringList EditPageModel::HorizontalNames()
{
    return {QStringLiteral("居左"), QStringLiteral("居中"), QStringLiteral("居右")};
}

QStringList EditPageModel::VerticalNames()
{
    return {QStringLiteral("居上"), QStringLiteral("居中"), QStringLiteral("居下")};
}

QStringList EditPageModel::DecimalNames()
{
    QStringList names;
    for (int decimals = 0; decimals <= 6; ++decimals)
        names.append(QString::number(decimals));
    return names;
}

QStringList EditPageModel::CurrencyNames()
{
    return {QStringLiteral("(无)"), QStringLiteral("￥"),   QStringLiteral("$"),    QStringLiteral("€"),
            QStringLiteral("RMB"),  QStringLiteral("USD"),  QStringLiteral("EUR"),  QStringLiteral("JPY"),
            QStringLiteral("HKD"),  QStringLiteral("AUD"),  QStringLiteral("$A"),   QStringLiteral("人民币"),
            QStringLiteral("美元"), QStringLiteral("欧元"), QStringLiteral("日元"), QStringLiteral("港币"),
            QStringLiteral("英镑"), QStringLiteral("法郎"), QStringLiteral("澳元")};
}

QStringList EditPageModel::AmountWordsNames()
{
    return {QStringLiteral("无"),
            QStringLiteral("中文大写(有零有整)"),
            QStringLiteral("英文"),
            QStringLiteral("中文大写(没零没整)"),
            QStringLiteral("中文大写(没零有整)"),
            QStringLiteral("中文大写(有零没整)"),
            QStringLiteral("英文2"),
            QStringLiteral("中文大写")};
}

QStringList EditPageModel::SuffixNames()
{
    return {QStringLiteral("(无)"), QStringLiteral("%"), QStringLiteral("‰"), QStringLiteral("℃"),
            QStringLiteral("℉"),   QStringLiteral("㎎"), QStringLiteral("㎏"), QStringLiteral("㎜"),
            QStringLiteral("㎝"),   QStringLiteral("㎞"), QStringLiteral("㎡"), QStringLiteral("㏄"),
            QStringLiteral("㏎"),   QStringLiteral("元")};
}

QStringList EditPageModel::PrefixNames() { return {QStringLiteral("(无)"), QStringLiteral("¤")}; }

void EditPageModel::SetMultiLine(bool on)
{
    // Multiple lines and automatic shrinking are kept opposite: turning one on turns the other
    // off, and the reverse.
    values.multiLine = on;
    values.autoShrink = !on;
}

std::optional<QString> EditPageModel::Apply()
{
    // A problem in the name, TAB number or position returns before any of the list choices is
    // written.
    if (std::optional<QString> problem = ApplyGeneral(values))
        return problem;
    // Entry 1 is stored as 4. A missing selection, -1, is treated as entry 0 and stored as 1,
    // which also keeps the index inside the table.
    values.horizontalAlign = kHorizontalCodes[std::size_t(EntryOf(horizontalIndex, int(kHorizontalCodes.size())))];
    values.verticalAlign = verticalIndex;
    values.decimals = decimalsIndex;
    if (currencyIndex >= 0)
        values.currencySymbol = currencyIndex == 0 ? QString() : CurrencyNames().value(currencyIndex);
    if (amountWordsIndex >= 0) {
        values.amountWords = amountWordsIndex > 0;
        // Turning the words off leaves the kind as it was; entry 3 stores kind 2.
        if (amountWordsIndex > 0)
            values.amountWordsKind = amountWordsIndex - 1;
    }
    values.suffix = suffixIndex < 0 ? 0 : suffixIndex;
    values.prefix = prefixIndex < 0 ? 0 : prefixIndex;
    return std::nullopt;
}
