// The clock the built-in devices run on in the program: their posted steps and events run
// from the event loop, on a timer of a hidden child window of the main frame. Tests run it
// on simulated time instead, so that no test waits on real timers.
#pragma once
#include "devices/device_scheduler.h"
#include "platform/ui/wnd.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <utility>

class CDeviceClock : public CWnd, public CDeviceScheduler {
    DECLARE_MESSAGE_MAP()

public:
    CDeviceClock();
    ~CDeviceClock() override;

    /// The hidden window whose timer runs the callbacks.
    BOOL Create(CWnd* parent, UINT id);
    /// Runs the callback from the event loop, no sooner than `delayMs` from now.
    void Post(int delayMs, std::function<void()> callback) override;
    /// Callbacks waiting to run.
    [[nodiscard]] std::size_t PendingCount() const { return m_pending.size(); }

    void OnTimer(UINT_PTR id);

    /// Tests: clocks made while this is on run on simulated time. Nothing runs by itself
    /// then; RunNext moves the time on. The program never turns it on.
    static void UseSimulatedTime(bool on);
    /// The clock made last while simulated time was on, while it lives; else null.
    [[nodiscard]] static CDeviceClock* Simulated();
    /// Simulated time: one tick, as the timer's. The time moves to the earliest callback
    /// and every callback then due runs, in posting order; what they post waits for the
    /// next tick. False, doing nothing, when none waits or the time is real. Also from inside
    /// a callback that waits in a modal window, as the timer's ticks go on there.
    bool RunNext();
    /// Simulated milliseconds since the clock was made (0 on real time).
    [[nodiscard]] std::int64_t SimulatedMs() const { return m_simulatedMs; }
    /// Simulated time: a window timer that this clock ticks, so that what the program polls
    /// on a timer moves with the devices. WM_TIMER `id` goes to `window` every `elapseMs`
    /// until StopWindowTimer; starting it again restarts it. False, doing nothing, on real time.
    bool StartWindowTimer(CWnd& window, UINT_PTR id, UINT elapseMs);
    void StopWindowTimer(CWnd& window, UINT_PTR id);

private:
    using Clock = std::chrono::steady_clock;
    void Arm();
    [[nodiscard]] Clock::time_point Now() const;
    /// Runs the callbacks due by `now` that were posted before the call.
    void RunDue(Clock::time_point now);

    /// Simulated time: a posted tick whose timer was stopped or restarted since finds its
    /// generation changed and drops.
    void TickWindowTimer(CWnd* window, UINT_PTR id, UINT elapseMs, std::uint64_t generation);

    std::map<std::pair<Clock::time_point, std::uint64_t>, std::function<void()>> m_pending;
    std::map<std::pair<CWnd*, UINT_PTR>, std::uint64_t> m_windowTimers;
    std::uint64_t m_sequence = 0;
    const bool m_simulated;
    std::int64_t m_simulatedMs = 0;
};
