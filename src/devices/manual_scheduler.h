// A device clock that advances only when told: tests and headless drivers run the
// simulated machine step by step, in simulated milliseconds, without sleeping.
#pragma once
#include "devices/device_scheduler.h"

#include <cstdint>
#include <map>
#include <utility>

class CManualScheduler : public CDeviceScheduler {
public:
    void Post(int delayMs, std::function<void()> callback) override;

    /// Simulated milliseconds since construction.
    [[nodiscard]] std::int64_t NowMs() const { return m_now; }
    /// Callbacks waiting to run.
    [[nodiscard]] std::size_t PendingCount() const { return m_pending.size(); }

    /// Runs every callback due within the next `ms` milliseconds, in order of due time
    /// (equal times in the order posted), including those they post; the clock ends `ms` later.
    void RunFor(std::int64_t ms);
    /// Runs callbacks until none is pending or the clock would pass `limitMs` from now.
    /// Returns true when it stopped because nothing was pending.
    bool RunUntilIdle(std::int64_t limitMs = 600000);
    /// Runs the earliest callback, moving the clock to its time; false when none is pending.
    bool RunNext();

private:
    std::int64_t m_now = 0;
    std::uint64_t m_sequence = 0;
    std::map<std::pair<std::int64_t, std::uint64_t>, std::function<void()>> m_pending;
};
