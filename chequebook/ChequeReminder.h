#pragma once
// The write-off reminder's check: the drawn cheques whose reminder has come,
// each shown in CVerifyRemindDlg, and the answer written back. The bill view
// runs it on its reminder timer once it is registered.
//
// Every answer counts from the moment it is given, and any drawn cheque can
// be dismissed or moved, with or without a use date.

#include <QDateTime>
#include <QList>
#include <QString>

class CChequeView;

namespace ChequeReminder {

struct DueCheque {
    int id = 0;
    QString templ;
    QString number;
    QString useMan;
    QDateTime useDate;  // invalid when the cheque has none
};

// The drawn cheques whose reminder is due at now, by ID. False with the
// database's reason when they could not be read.
bool ReadDue(const QDateTime& now, QList<DueCheque>& due, QString* error);

// "<template>     <number>号支票\n于<MM月dd日>由<drawer>领用\n尚未核销!"
QString MessageFor(const DueCheque& cheque);

// One check: the database opened, one dialog per due cheque in turn, each
// answer written. A cancelled dialog leaves the cheque due.
void RunCheck();

// Lets the bill view run the check on its timer.
void RegisterChequeReminder();

} // namespace ChequeReminder
