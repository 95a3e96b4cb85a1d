#pragma once
// "重新登录(&R)...": the login runs again, possibly into another account set
// as another user; the program then works in that set: its last bill (or an
// empty bill when it has none), its template tree, fill-and-print mode and
// its database. The bill view calls RunRelogin with the steps that belong to
// the view and the frame.

#include <QString>

#include <functional>

class QWidget;

// Holds back work that must not run while the cheque reminder handles a tick:
// the reminder brackets its tick with BeginTick/EndTick, and RunWhenIdle runs
// its work at once when no tick is running, else as soon as the tick ends.
// Nothing waits or polls.
class CReminderGate {
public:
    void BeginTick() { m_bTicking = true; }
    void EndTick();
    bool IsTicking() const { return m_bTicking; }
    void RunWhenIdle(std::function<void()> work);

private:
    bool m_bTicking = false;
    std::function<void()> m_pending;
};

// What re-login asks of the view and the frame.
struct ReloginSteps {
    // Saves the open bill to its file (when it has one) and remembers it as
    // the account set's last bill; runs while the old set is still current.
    std::function<void()> saveOpenBill;
    // Opens a template file into the document.
    std::function<bool(const QString& path)> openBill;
    // Makes the document a new, empty bill.
    std::function<bool()> newBill;
    // Reloads the template tree for the new set.
    std::function<void()> reloadTree;
    // Fill-and-print mode in the view, the mode tab 1 selected.
    std::function<void()> enterFillMode;
    // The view's bookkeeping level (0, 1 or 2).
    std::function<void(int level)> setJournalLevel;
    // The cheque reminder's timer.
    std::function<void()> stopReminder;
    std::function<void()> startReminder;
    // The reminder's gate; null when no reminder runs.
    CReminderGate* reminderGate = nullptr;
};

// The current account set's last bill as a full path: [RecentFile] ChequeFile
// of its setting.ini (relative to the set's folder), else the set's RecentFile
// in the per-user settings; empty when neither is set.
QString FindLastBill();

// The bookkeeping level of a rights mask: 2 with the advanced bookkeeping
// right, 1 with bookkeeping, else 0.
int JournalLevelFor(int rights);

// Closes the database, points it at the current account set's file, runs the
// schema upgrade and opens it; on failure says "连接数据库错误". False when
// the database is not open afterwards.
bool SwitchDatabase();

// The whole command. False when the login was cancelled (nothing changed).
bool RunRelogin(const ReloginSteps& steps, QWidget* parent = nullptr);
