// What the benchmarks that run a figure and its anchor in turn share: wall and user
// milliseconds, and the median of each side's samples.
#pragma once

#include <algorithm>
#include <chrono>
#include <sys/resource.h>
#include <time.h>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

/// Time this process has spent running its own code: without the kernel's reads and page
/// faults, nor the wait for a busy core.
inline double UserMs()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec) * 1e3 + static_cast<double>(usage.ru_utime.tv_usec) / 1e3;
}

/// Time this thread has spent on a core so far: the clock for figures taken while other
/// work shares the machine, which a wall clock would count.
inline double ThreadCpuMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

} // namespace bench
