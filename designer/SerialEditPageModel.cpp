/*
 * Edits a copy of the spaced edit's properties. The constructor hands the name, TAB number and
 * measures to the base class as texts, while the kind and unit indexes are used directly in
 * values. Apply checks the texts and copies them into values only after every check has passed.
 */
#include "designer/SerialEditPageModel.h"

SerialEditPageModel::SerialEditPageModel(const SerialEditProperties& loaded) : values(loaded)
{
    // The five measures stand in the same order as the pointers given to ReadAllMeasures in Apply;
    // a change to one list needs the same change in the other.
    LoadTexts(loaded.name, loaded.tabNumber, {loaded.left, loaded.top, loaded.width, loaded.height, loaded.editWidth});
    otherNames = loaded.otherNames;
    // Any integer is taken as the TAB order here.
    tabRangeChecked = false;
}

QStringList SerialEditPageModel::KindNames() { return {QStringLiteral("大写金额"), QStringLiteral("无")}; }

QStringList SerialEditPageModel::UnitNames()
{
    return {QStringLiteral("分"), QStringLiteral("角"), QStringLiteral("元"),   QStringLiteral("十"),
            QStringLiteral("百"), QStringLiteral("千"), QStringLiteral("万"),   QStringLiteral("十万"),
            QStringLiteral("百万"), QStringLiteral("千万"), QStringLiteral("亿"), QStringLiteral("十亿")};
}

QStringList SerialEditPageModel::CountNames()
{
    QStringList names;
    // This gives eleven entries, from index 0 for 2 boxes to index 10 for 12.
    for (int boxes = 2; boxes <= 12; ++boxes)
        names.append(QString::number(boxes));
    return names;
}

QString SerialEditPageModel::UnitOrderMessage() { return QStringLiteral("最高位不能低于最低位"); }

std::optional<QString> SerialEditPageModel::Apply()
{
    int tab = 0;
    QString name;
    if (std::optional<QString> problem = CheckTabAndName(&tab, &name))
        return problem;
    // Plain boxes do not use the two units (their lists are greyed), so their
    // order must not keep the sheet from closing.
    if (values.modeIndex == kCapitalAmount && values.highestIndex < values.lowestIndex)
        return UnitOrderMessage();
    double left = values.left, top = values.top, width = values.width, height = values.height;
    double boxWidth = values.editWidth;
    if (std::optional<QString> problem = ReadAllMeasures({&left, &top, &width, &height, &boxWidth}))
        return problem;
    // Nothing below can fail, so a refused sheet never leaves values half updated.
    values.name = name;
    values.tabNumber = tab;
    values.left = left;
    values.top = top;
    values.width = width;
    values.height = height;
    values.editWidth = boxWidth;
    return std::nullopt;
}
