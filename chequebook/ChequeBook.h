#pragma once
// The cheque-book register: one row of ChequeBook per blank cheque of the
// account set, followed from registration to print, write-off or void. These
// functions work on theDatabase and know no window; the register window and
// the bill view call them. Every statement addresses its row by ID and binds
// its values.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace ChequeBook {

inline const QString kUnused = QStringLiteral("未用");
inline const QString kReceived = QStringLiteral("领用");
inline const QString kWrittenOff = QStringLiteral("核销");
inline const QString kVoid = QStringLiteral("作废");
inline const QString kPrinted = QStringLiteral("套打");

// Guard messages of the row operations.
inline const QString kSelectFirst = QStringLiteral("请先选择支票，如没有，请先添加");
inline const QString kSelectUnused = QStringLiteral("请选择未用的支票");
inline const QString kSelectReceived = QStringLiteral("请选择领用状态的支票");
inline const QString kSelectVoid = QStringLiteral("请选择作废状态的支票");
inline const QString kOverLimit = QStringLiteral("核销金额不能超过限额");
// A step that could not write every row: the database did not open or a
// statement failed (the database's own message came first).
inline const QString kNotSaved = QStringLiteral("支票簿没有全部保存，请检查数据库后重试");

// The numbers of a run of new cheques. A start number longer than five
// characters gives its leading characters to the prefix; the run stops before
// the first number wider than the counted part.
QStringList NumberRun(const QString& prefix, const QString& start, int count);

// The amount of a limit word; -1 for the empty word (no limit) and any word
// that is not a limit.
double LimitAmount(const QString& word);
// True when the amount is below the limit of the word (always for no limit).
bool WithinLimit(double amount, const QString& word);

// The reminder of a choice counted from base: 0 none (an invalid date),
// 5 base day at 12:00, otherwise choice / 10 days later at 00:00.
QDateTime ReminderDate(const QDateTime& base, int choice);

// An amount as the write-off stores it: "%.2f" without trailing zeros or point.
QString AmountText(double amount);

// The following run on theDatabase; each opens it first and does nothing
// when it cannot. Row statements run one at a time, each on its own.

// Registers one unused cheque; its new ID, or -1.
int AddCheque(int acctId, const QString& templ, const QString& number);
// Registers a run (NumberRun); the IDs of the rows written.
QList<int> AddCheques(int acctId, const QString& templ, const QString& prefix, const QString& start, int count);

// The state of a row, empty when there is none.
QString StateOf(int id);

struct ReceiveAnswers {
    QString payee;
    QString purpose;
    QDateTime date;
    QString receiver;
    QString limit;
    QString approver;
    int remind = 0;
};
// Draws the rows; refused (returns the guard message, writes nothing) unless
// every row is unused. Empty on success; kNotSaved when a row was not written.
QString Receive(const QList<int>& ids, const ReceiveAnswers& answers);

struct WriteOffAnswers {
    double amount = 0;
    QDateTime date;
    QString name;
};
// Writes the rows off with their real amount; refused unless every row is
// drawn and the amount is below the limit of every row, each its own.
QString WriteOff(const QList<int>& ids, const WriteOffAnswers& answers);
// The first row whose own limit refuses the amount, or -1.
int RowRefusingAmount(const QList<int>& ids, double amount);

// Voids the rows, whatever their state; the IDs of those that were printed
// (their print records are to be marked void too). saved, when given, tells
// whether every row was written.
QList<int> Void(const QList<int>& ids, bool* saved = nullptr);
// Marks the print record of a printed cheque void: the record-table rows of
// its template with its number, payee and purpose. 0 done, -1 not possible.
int MarkPrintRecordVoid(int id);
// Returns void rows to unused; refused unless every row is void.
QString CancelVoid(const QList<int>& ids);
// Every field of one cheque, as the edit dialog gives it back.
struct ChequeFields {
    QString templ;
    QString number;
    QString payee;
    double amount = 0;
    QString purpose;
    QDateTime useDate;     // invalid: none
    QDateTime verifyDate;  // invalid: none
    QString state;
    QString receiver;
    QString limit;
    QString password;
    QString remark;
};
// Writes an edited cheque over its row. The use date is taken only from a
// cheque that was drawn or written off, the write-off date only from one
// that was written off; a cheque returned to unused loses everything but its
// template, number and state. Empty when stored, else kNotSaved.
QString Modify(int id, const ChequeFields& fields);

// 0 when every row was deleted.
int Delete(const QList<int>& ids);
// Removes the cheques of a deleted account.
int DeleteAccountCheques(int acctId);

// Moves a drawn cheque's reminder to the choice counted from now (choice 0
// clears it).
int RemindAgain(int id, int choice, const QDateTime& now);
// The drawn cheques whose reminder is due at now.
QList<int> DueReminders(const QDateTime& now);

// The row of a cheque number of a template, or -1.
int FindCheque(const QString& number, const QString& templ);

struct PrintedValues {
    // Null strings leave their column alone (the bill lacks the part).
    QString purpose;
    QString payee;
    QString receiver;
    QString remark;
    QString amount;  // empty leaves Cash alone
    QDateTime date;  // invalid leaves UseDate alone
};
// Fills the row of a printed (printed 1) or pre-issued (0) cheque; a print
// also marks it printed. The row's ID, or -1 when there is none or the update
// failed.
int MarkPrinted(const QString& number, const QString& templ, const PrintedValues& values, int printed);

// The next unused cheque of a template: the lowest ID among its unused rows
// (also with an empty use date when noUseDate).
QString NextUnused(const QString& templ, bool noUseDate = true);
// The payment password and the account of a cheque, by number and template
// (and account when it is known, acctId > 0).
QString PasswordOf(const QString& number, const QString& templ, int acctId = 0);
int AccountOf(const QString& number, const QString& templ);

// The bill query's void of a bill acts on the one row of its template and
// number; cancelling gives back only a row that is void.
enum class BillLink { Done, NoRow, SeveralRows, Failed, NotVoid };
BillLink VoidForBill(const QString& templ, const QString& number);
BillLink CancelVoidForBill(const QString& templ, const QString& number);

// The number after last: its trailing digits counted up, with the carry
// widening the run ("99" gives "100"); a text without trailing digits gets 1.
QString IncrementNumber(const QString& last);

} // namespace ChequeBook
