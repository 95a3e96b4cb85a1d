/*
 * Turns what the receive and write-off dialogs hold into a reminder number, an amount or a refusal
 * message, keeping no state between calls. An empty message means the input passes.
 */
#include "chequebook/ChequeDialogModels.h"

#include "chequebook/ChequeBook.h"

#include <cmath>

namespace ChequeDialogs {

// The numbers run at ten to a day: one day is 10, a week 70, 30 days 300, and the afternoon entry
// 5. From 12:00 on that entry is left out.
QList<ReminderChoice> ReminderChoices(const QDateTime& now)
{
    QList<ReminderChoice> choices{{QStringLiteral("不提醒"), 0}};
    if (now.time().hour() < 12)
        choices.append({QStringLiteral("下午提醒"), 5});
    choices.append({{QStringLiteral("一天"), 10},
                    {QStringLiteral("两天"), 20},
                    {QStringLiteral("三天"), 30},
                    {QStringLiteral("四天"), 40},
                    {QStringLiteral("五天"), 50},
                    {QStringLiteral("六天"), 60},
                    {QStringLiteral("一周"), 70},
                    {QStringLiteral("两周"), 140},
                    {QStringLiteral("三周"), 210},
                    {QStringLiteral("一月(30天)"), 300}});
    return choices;
}

int ReminderNumber(const QList<ReminderChoice>& choices, const QString& text)
{
    const QString wanted = text.trimmed();
    for (const ReminderChoice& c : choices)
        if (c.text == wanted)
            return c.number;
    return 0;
}

QString CheckReceiver(const QString& receiver)
{
    return receiver.isEmpty() ? kNeedReceiver : QString();
}

double ParseAmount(const QString& text, bool* ok)
{
    bool good = false;
    const double value = text.trimmed().toDouble(&good);
    good = good && std::isfinite(value);
    if (ok)
        *ok = good;
    return good ? value : 0;
}

// With rows the limit word is ignored; -1 means that no row refuses the amount.
QString CheckWriteOff(double amount, const QString& limitWord, const QList<int>& rows)
{
    if (!rows.isEmpty())
        return ChequeBook::RowRefusingAmount(rows, amount) == -1 ? QString() : ChequeBook::kOverLimit;
    return ChequeBook::WithinLimit(amount, limitWord) ? QString() : ChequeBook::kOverLimit;
}

} // namespace ChequeDialogs
