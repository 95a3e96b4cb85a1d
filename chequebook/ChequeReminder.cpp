/*
 * Reminds the user of drawn cheques that have not been written off. The bill view calls RunCheck
 * through the registered callback; it reads the whole list of due cheques first, then asks about
 * them one by one and stores each confirmed answer through ChequeBook. Since the list is complete
 * before the first dialog opens, answers given during a check do not alter which cheques it goes
 * through.
 */
#include "chequebook/ChequeReminder.h"
#include "core/SystemForms.h"

#include "chequebook/CVerifyRemindDlg.h"
#include "chequebook/ChequeBook.h"
#include "core/CAdoDatabase.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "view/CChequeView.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ChequeReminder {

namespace {

const QString kSomeone = QStringLiteral("某人");
const QString kSomeDay = QStringLiteral("某月某日");
const QString kReadFailed = QStringLiteral("读取核销提醒失败：\n");
// Day 0 of the day numbers, which stands for no date.
const QDate kDayZero(1899, 12, 30);

QDateTime ParseDate(const QVariant& value)
{
    if (value.isNull())
        return QDateTime();
    const QString text = value.toString().trimmed();
    QDateTime date = QDateTime::fromString(text, kDatabaseTimeFormat);
    // Text that does not match the full database format still counts by its first ten characters,
    // so "2024-03-05 x" becomes midnight of that day.
    if (!date.isValid())
        date = QDateTime(QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    if (!date.isValid() || date.date() <= kDayZero)
        return QDateTime();
    return date;
}

} // namespace

bool ReadDue(const QDateTime& now, QList<DueCheque>& due, QString* error)
{
    due.clear();
    QSqlQuery query(theDatabase.GetConnection());
    query.setForwardOnly(true);
    bool ok = query.prepare(QStringLiteral("SELECT ID, ChequeTempl, ChequeNo, UseMan, UseDate FROM ChequeBook "
                                           "WHERE State = ? AND RemindDate IS NOT NULL AND RemindDate <> '' "
                                           "AND RemindDate <= ? ORDER BY ID"));
    if (ok) {
        query.addBindValue(ChequeBook::kReceived);
        query.addBindValue(now.toString(kDatabaseTimeFormat));
        ok = query.exec();
    }
    // next() returns false both at the end of the rows and on an error, so lastError is tested
    // after the loop. Rows read before a failure are dropped, and the caller gets a complete list
    // or an empty one.
    while (ok && query.next())
        due.append({query.value(0).toInt(), query.value(1).toString(), query.value(2).toString(),
                    query.value(3).toString(), ParseDate(query.value(4))});
    if (!ok || query.lastError().isValid()) {
        if (error)
            *error = query.lastError().text();
        due.clear();
        return false;
    }
    return true;
}

QString MessageFor(const DueCheque& cheque)
{
    const QString day = cheque.useDate.isValid() ? cheque.useDate.toString(QStringLiteral("MM月dd日")) : kSomeDay;
    const QString man = cheque.useMan.isEmpty() ? kSomeone : cheque.useMan;
    // The four values go in with a single arg call, so a "%2" inside a template name is shown as
    // it is and not filled in.
    return QStringLiteral("%1     %2号支票\n于%3由%4领用\n尚未核销!").arg(cheque.templ, cheque.number, day, man);
}

void RunCheck()
{
    // Without a database the check ends silently; a failed read, by contrast, is reported.
    if (!theDatabase.Open())
        return;
    QList<DueCheque> due;
    QString error;
    if (!ReadDue(CurrentDateTime(), due, &error)) {
        ShowMessage(kReadFailed + error, QStringLiteral("错误"), MB_ICONERROR);
        return;
    }
    CVerifyRemindDlg dialog;
    for (const DueCheque& cheque : due) {
        dialog.m_strMessage = MessageFor(cheque);
        // Cancelling skips this cheque alone: its reminder stays as it was, and the next one is
        // shown.
        if (dialog.DoModal() != IDOK)
            continue;
        // The new reminder counts from the answer, so a reminder answered late
        // is not due again at once.
        ChequeBook::RemindAgain(cheque.id, dialog.m_nChoice, CurrentDateTime());
    }
}

void RegisterChequeReminder()
{
    CChequeView::SetReminderCheck([](CChequeView&) { RunCheck(); });
}

} // namespace ChequeReminder
