/*
 * Records the program name and run summaries in memory while active; when inactive, calls change
 * nothing and return 0. Past kMaxRuns, each new run pushes out the oldest.
 */
#include "devices/simulated_tracking.h"

short CSimulatedTracking::SetProgramName(const std::string& programName)
{
    if (!m_active)
        return 0;
    m_programName = programName;
    return 1;
}

short CSimulatedTracking::ReportRun(CTime runStart, CTime runEnd, const std::array<std::string, 5>& texts,
                                    const std::array<short, 5>& counters, const std::string& programName)
{
    if (!m_active)
        return 0;
    m_runs.push_back({runStart, runEnd, texts, counters, programName});
    if (m_runs.size() > kMaxRuns)
        m_runs.pop_front();
    return 1;
}
