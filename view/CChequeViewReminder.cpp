// The bill view's reminder timer.
#include "view/CChequeView.h"

#include <QTimer>

namespace {

std::function<void(CChequeView&)>& ReminderCheck()
{
    static std::function<void(CChequeView&)> check;
    return check;
}

} // namespace

void CChequeView::SetReminderCheck(std::function<void(CChequeView&)> check) { ReminderCheck() = std::move(check); }

void CChequeView::StartReminder()
{
    // The timer is made on first use and belongs to the view. Starting it while it runs begins a
    // new full interval.
    if (!m_pReminderTimer) {
        m_pReminderTimer = new QTimer(this);
        m_pReminderTimer->setSingleShot(false);
        connect(m_pReminderTimer, &QTimer::timeout, this, [this] { OnTimer(kReminderTimerId); });
    }
    m_pReminderTimer->start(kReminderIntervalMs);
}

void CChequeView::StopReminder()
{
    if (m_pReminderTimer)
        m_pReminderTimer->stop();
}

bool CChequeView::IsReminderRunning() const { return m_pReminderTimer && m_pReminderTimer->isActive(); }

void CChequeView::OnTimer(int id)
{
    if (id != kReminderTimerId)
        return;
    m_reminderGate.BeginTick();
    // The timer rests while the check runs, so an event loop inside the check cannot bring in a
    // second tick. The gate encloses the whole tick; the check itself comes on each
    // kReminderTicks-th one.
    StopReminder();
    if (++m_nReminderTick >= kReminderTicks) {
        m_nReminderTick = 0;
        if (const auto& check = ReminderCheck())
            check(*this);
    }
    StartReminder();
    m_reminderGate.EndTick();
}
