// The clock the built-in devices run on in the program: their posted steps and events run
// from the event loop, on a timer of a hidden child window of the main frame.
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

private:
    using Clock = std::chrono::steady_clock;
    void Arm();

    std::map<std::pair<Clock::time_point, std::uint64_t>, std::function<void()>> m_pending;
    std::uint64_t m_sequence = 0;
    bool m_running = false;
};
