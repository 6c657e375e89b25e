// Calls run later from the event loop, in the one queue the posted window messages go
// through: a call posted after a message runs after it. An owner's calls still waiting when
// it goes are dropped, as the messages of a destroyed window are.
#pragma once
#include <functional>
#include <memory>

class CPostedCalls {
public:
    CPostedCalls();
    ~CPostedCalls();
    CPostedCalls(const CPostedCalls&) = delete;
    CPostedCalls& operator=(const CPostedCalls&) = delete;

    /// Queues the call behind everything posted so far.
    void Post(std::function<void()> call);

private:
    std::shared_ptr<bool> m_alive;
};
