// The simulated part-program tracking: it keeps the program name and the summaries of the
// runs it is told about, in memory, so the program can track runs with no tracking module.
#pragma once
#include "devices/ambrit_control.h"

#include <deque>

struct STrackedRun {
    CTime start;
    CTime end;
    std::array<std::string, 5> texts;
    std::array<short, 5> counters{};
    std::string programName;
};

class CSimulatedTracking : public CAmbritControl {
public:
    /// The newest runs kept; older ones are dropped.
    static constexpr std::size_t kMaxRuns = 256;

    /// Returns 1 while active, 0 otherwise.
    short SetProgramName(const std::string& programName) override;
    void Activate() override { m_active = true; }
    void Deactivate() override { m_active = false; }
    /// Ready while active.
    [[nodiscard]] bool IsReady() override { return m_active; }
    /// Kept while active (returns 1); ignored otherwise (returns 0).
    short ReportRun(CTime runStart, CTime runEnd, const std::array<std::string, 5>& texts,
                    const std::array<short, 5>& counters, const std::string& programName) override;

    [[nodiscard]] const std::string& GetProgramName() const { return m_programName; }
    [[nodiscard]] const std::deque<STrackedRun>& GetRuns() const { return m_runs; }

private:
    bool m_active = false;
    std::string m_programName;
    std::deque<STrackedRun> m_runs;
};
