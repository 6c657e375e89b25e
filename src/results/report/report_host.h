// What the report commands ask of the program around them besides the shared services: the
// run state and the results list's sets. The shell implements it over the
// main frame; tests script one.
#pragma once
#include <cstdint>

class IReportHost {
public:
    virtual ~IReportHost() = default;
    /// The results list's out-of-tolerance set (feature numbers).
    [[nodiscard]] virtual bool IsOutOfToleranceFeature(int number) = 0;
    /// The results list's print-selected mode and set (unique ids).
    [[nodiscard]] virtual bool IsPrintSelectedMode() = 0;
    [[nodiscard]] virtual bool IsSelectedForPrint(std::uint32_t id) = 0;
};
