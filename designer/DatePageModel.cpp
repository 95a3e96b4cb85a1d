/*
 * Holds a working copy of the date part's values for the page to edit. Name, TAB number and
 * position go through the texts of the general page, and Apply reads them back into the copy; the
 * switches are changed in the copy directly.
 */
#include "designer/DatePageModel.h"

DatePageModel::DatePageModel(const DateProperties& loaded) : values(loaded)
{
    LoadTexts(loaded.name, loaded.tabNumber, {loaded.left, loaded.top, loaded.width, loaded.height});
    nameLocked = loaded.nameReadOnly;
    otherNames = loaded.otherNames;
}

QStringList DatePageModel::TypeNames()
{
    return {QStringLiteral("____年__月__日"), QStringLiteral("____年__月"), QStringLiteral("____年"),
            QStringLiteral("__月__日")};
}

QStringList DatePageModel::FormatNames()
{
    return {QStringLiteral("贰零零肆-零贰-零壹拾"),   QStringLiteral("贰零零肆-贰-壹拾"),
            QStringLiteral("2004-02-10"),             QStringLiteral("2004-2-10"),
            QStringLiteral("二○○四-○二-一十○"),       QStringLiteral("二○○四-二-一十○"),
            QStringLiteral("04-02-10"),               QStringLiteral("04-2-10"),
            QStringLiteral("贰零零肆-零贰-壹拾"),     QStringLiteral("贰零零肆-零贰-壹拾(新)"),
            QStringLiteral("二○○四-○二-一十○(新)"),   QStringLiteral("2004-02-10(新)"),
            QStringLiteral("大写格式（一）"),         QStringLiteral("大写格式（二）"),
            QStringLiteral("大写格式（三）"),         QStringLiteral("大写格式（四）")};
}

void DatePageModel::SetNotPrinted(bool notPrinted)
{
    // The print switch is cleared but not remembered: setting and then clearing "not printed"
    // leaves it off, though enabled again.
    values.notPrinted = notPrinted;
    m_bSwitchEnabled = !notPrinted;
    if (notPrinted)
        values.switchShown = false;
}

std::optional<QString> DatePageModel::Apply()
{
    // A returned text is the problem that keeps the sheet open; no value means success.
    if (std::optional<QString> problem = ApplyGeneral(values))
        return problem;
    return std::nullopt;
}
