// The part-program tracking control: it is told the program's name and receives a summary
// of every run. Texts are Windows-1252 bytes.
#pragma once
#include "platform/date_time.h"

#include <array>
#include <string>

/// Dispatch ids of the tracking control's members.
namespace AmbritDispId {
inline constexpr int kSetProgramName = 1;
inline constexpr int kActivate = 2;
inline constexpr int kIsReady = 3;
inline constexpr int kDeactivate = 5;
inline constexpr int kReportRun = 7;
} // namespace AmbritDispId

class CAmbritControl {
public:
    virtual ~CAmbritControl() = default;

    /// 1: the program being tracked; the result is not used by the system.
    virtual short SetProgramName(const std::string& programName) = 0;
    /// 2, 5: switch tracking on and off.
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    /// 3: tracking can take a program name now.
    [[nodiscard]] virtual bool IsReady() = 0;
    /// 7: one finished run: start and end time, the three fixture-usage texts, operator and
    /// serial number, the five run counters and the program name. The result is not used.
    virtual short ReportRun(CTime runStart, CTime runEnd, const std::array<std::string, 5>& texts,
                            const std::array<short, 5>& counters, const std::string& programName) = 0;
};
