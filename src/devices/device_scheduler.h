// The clock the device stand-ins run on. They never call back into their host from inside
// one of its calls: every event and every simulated step is posted here, and the host's
// event loop (or a test, step by step) runs it later.
#pragma once
#include <functional>

class CDeviceScheduler {
public:
    virtual ~CDeviceScheduler() = default;

    /// Runs `callback` once, from the event loop, `delayMs` milliseconds from now (0 or
    /// less: at the next turn of the loop). Never runs it from inside Post.
    virtual void Post(int delayMs, std::function<void()> callback) = 0;
};
