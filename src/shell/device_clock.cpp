#include "shell/device_clock.h"

#include "platform/ui/message_map.h"

#include <algorithm>

namespace {
constexpr UINT_PTR kTimer = 1;
}

BEGIN_MESSAGE_MAP(CDeviceClock, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CDeviceClock::CDeviceClock() = default;

CDeviceClock::~CDeviceClock()
{
    if (m_hWnd)
        DestroyWindow();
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
    const Clock::time_point due = Clock::now() + std::chrono::milliseconds(std::max(delayMs, 0));
    m_pending.emplace(std::make_pair(due, m_sequence++), std::move(callback));
    if (!m_running)
        Arm();
}

void CDeviceClock::Arm()
{
    if (!m_hWnd)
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
    m_running = true;
    // Only what is due now; what the callbacks post waits for the next tick.
    const Clock::time_point now = Clock::now();
    const std::uint64_t lastSequence = m_sequence;
    while (!m_pending.empty()) {
        auto first = m_pending.begin();
        if (first->first.first > now || first->first.second >= lastSequence)
            break;
        std::function<void()> callback = std::move(first->second);
        m_pending.erase(first);
        callback();
    }
    m_running = false;
    Arm();
}
