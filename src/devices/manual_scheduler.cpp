/*
 * Keeps callbacks in a map keyed by due time and posting number, so its first entry is the next to
 * run. RunFor and RunUntilIdle only compare that entry's time with their end; RunNext moves the
 * clock and calls.
 */
#include "devices/manual_scheduler.h"

#include <algorithm>

void CManualScheduler::Post(int delayMs, std::function<void()> callback)
{
    const std::int64_t due = m_now + (delayMs > 0 ? delayMs : 0);
    m_pending.emplace(std::make_pair(due, m_sequence++), std::move(callback));
}

bool CManualScheduler::RunNext()
{
    if (m_pending.empty())
        return false;
    auto first = m_pending.begin();
    m_now = std::max(m_now, first->first.first);
    // Taken out of the map before the call, since the callback may post again.
    std::function<void()> callback = std::move(first->second);
    m_pending.erase(first);
    callback();
    return true;
}

void CManualScheduler::RunFor(std::int64_t ms)
{
    const std::int64_t end = m_now + (ms > 0 ? ms : 0);
    while (!m_pending.empty() && m_pending.begin()->first.first <= end)
        RunNext();
    m_now = end;
}

bool CManualScheduler::RunUntilIdle(std::int64_t limitMs)
{
    const std::int64_t end = m_now + (limitMs > 0 ? limitMs : 0);
    while (!m_pending.empty()) {
        if (m_pending.begin()->first.first > end)
            return false;
        RunNext();
    }
    return true;
}
