#pragma once
// What the receive and write-off dialogs decide, without a window: the
// reminder choices and the checks of their OK buttons.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace ChequeDialogs {

inline const QString kNeedReceiver = QStringLiteral("必须填写领用人");
// A write-off amount that is not a number.
inline const QString kNotANumber = QStringLiteral("请输入一个数字。");

inline const QStringList kLimitWords{QStringLiteral("十"),   QStringLiteral("百"),   QStringLiteral("千"),
                                     QStringLiteral("万"),   QStringLiteral("十万"), QStringLiteral("百万"),
                                     QStringLiteral("千万"), QStringLiteral("亿"),   QStringLiteral("十亿")};

struct ReminderChoice {
    QString text;
    int number = 0;
};
// The reminder choices offered at now: "下午提醒" only in the morning.
QList<ReminderChoice> ReminderChoices(const QDateTime& now);
// The number of a reminder text. A typed text that names no choice means no
// reminder (0): an unknown number would set a reminder that is already due.
int ReminderNumber(const QList<ReminderChoice>& choices, const QString& text);

// Empty when the receiver may be accepted, else the message to show.
QString CheckReceiver(const QString& receiver);

// The write-off amount typed: ok false when it is not a number.
double ParseAmount(const QString& text, bool* ok);
// Empty when the amount may be written off, else the message to show. With
// rows, each row's own limit is checked; without, the limit word.
QString CheckWriteOff(double amount, const QString& limitWord, const QList<int>& rows);

} // namespace ChequeDialogs
