#include "shell/device_clock.h"

#include "platform/ui/message_map.h"

#include <algorithm>

namespace {
constexpr UINT_PTR kTimer = 1;
bool s_useSimulatedTime = false;
CDeviceClock* s_simulatedClock = nullptr;
} // namespace

BEGIN_MESSAGE_MAP(CDeviceClock, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CDeviceClock::CDeviceClock() : m_simulated(s_useSimulatedTime)
{
    if (m_simulated)
        s_simulatedClock = this;
}

CDeviceClock::~CDeviceClock()
{
    if (s_simulatedClock == this)
        s_simulatedClock = nullptr;
    if (m_hWnd)
        DestroyWindow();
}

void CDeviceClock::UseSimulatedTime(bool on)
{
    s_useSimulatedTime = on;
}

CDeviceClock* CDeviceClock::Simulated()
{
    return s_simulatedClock;
}

CDeviceClock::Clock::time_point CDeviceClock::Now() const
{
    return m_simulated ? Clock::time_point(std::chrono::milliseconds(m_simulatedMs)) : Clock::now();
}

BOOL CDeviceClock::Create(CWnd* parent, UINT id)
{
    if (!CWnd::Create(nullptr, "Device Clock", WS_CHILD, CRect(0, 0, 1, 1), parent, id))
        return FALSE;
    Arm();
    return TRUE;
}

void CDeviceClock::Post(int delayMs, std::function<void()> callback)
{
    const Clock::time_point due = Now() + std::chrono::milliseconds(std::max(delayMs, 0));
    m_pending.emplace(std::make_pair(due, m_sequence++), std::move(callback));
    // Also while a callback runs: one that opens a modal window (a message box after a
    // scan) waits there, and what the operator sends meanwhile (the pendant's OK) must
    // still reach the program.
    Arm();
}

void CDeviceClock::Arm()
{
    if (!m_hWnd || m_simulated)
        return;
    KillTimer(kTimer);
    if (m_pending.empty())
        return;
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(m_pending.begin()->first.first - Clock::now());
    SetTimer(kTimer, static_cast<UINT>(std::max<long long>(wait.count(), 1)));
}

void CDeviceClock::OnTimer(UINT_PTR id)
{
    if (id != kTimer)
        return;
    KillTimer(kTimer);
    RunDue(Clock::now());
    Arm();
}

bool CDeviceClock::RunNext()
{
    if (!m_simulated || m_pending.empty())
        return false;
    const auto due = std::chrono::duration_cast<std::chrono::milliseconds>(
        m_pending.begin()->first.first.time_since_epoch());
    m_simulatedMs = std::max<std::int64_t>(m_simulatedMs, due.count());
    RunDue(Now());
    return true;
}

bool CDeviceClock::StartWindowTimer(CWnd& window, UINT_PTR id, UINT elapseMs)
{
    if (!m_simulated)
        return false;
    const std::uint64_t generation = ++m_sequence;
    m_windowTimers[{&window, id}] = generation;
    const int delay = static_cast<int>(std::max<UINT>(elapseMs, 1));
    Post(delay, [this, w = &window, id, elapseMs, generation] { TickWindowTimer(w, id, elapseMs, generation); });
    return true;
}

void CDeviceClock::StopWindowTimer(CWnd& window, UINT_PTR id)
{
    m_windowTimers.erase({&window, id});
}

void CDeviceClock::TickWindowTimer(CWnd* window, UINT_PTR id, UINT elapseMs, std::uint64_t generation)
{
    const auto it = m_windowTimers.find({window, id});
    if (it == m_windowTimers.end() || it->second != generation)
        return;
    // Posted before the message, as a window timer goes on while its handler runs; the
    // handler may stop it.
    Post(static_cast<int>(std::max<UINT>(elapseMs, 1)),
         [this, window, id, elapseMs, generation] { TickWindowTimer(window, id, elapseMs, generation); });
    if (window->m_hWnd)
        window->SendMessage(WM_TIMER, id);
}

void CDeviceClock::RunDue(Clock::time_point now)
{
    // Only what is due now; what the callbacks post waits for the next tick. A tick inside
    // a callback's modal window runs what is due then; this one goes on afterwards with
    // what is left.
    const std::uint64_t lastSequence = m_sequence;
    while (!m_pending.empty()) {
        auto first = m_pending.begin();
        if (first->first.first > now || first->first.second >= lastSequence)
            break;
        std::function<void()> callback = std::move(first->second);
        m_pending.erase(first);
        callback();
    }
}
