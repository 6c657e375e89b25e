// Fills the chart control and the statistics panel with one chart of one feature
// header: X-bar, raw data, histogram, range and sigma charts.
#pragma once
#include "platform/ui/win_types.h"

#include <array>
#include <string>
#include <vector>

class CChart;
class CVarnoqObject;

/// Command ids of the chart selection menu.
namespace chart_id {
inline constexpr UINT kXBar = 104;
inline constexpr UINT kRawData = 106;
inline constexpr UINT kHistogram = 109;
inline constexpr UINT kRange = 111;
inline constexpr UINT kMovingAverage = 113;
inline constexpr UINT kMovingRange = 115;
inline constexpr UINT kSigma = 117;
} // namespace chart_id

struct ChartSettings {
    int precision = 4;
    /// 3 or 6.
    int sigmaLimit = 3;
    bool threeControlLevels = true;
    int histogramCells = 10;
    /// Width of the moving window in days, odd.
    int movingWindow = 3;
};

/// The panel below the chart: rows 1..5 left are entries 0..4, right 5..9.
struct ChartPanel {
    std::string title;
    std::string message;
    std::string dateRange;
    std::array<std::string, 10> labels;
    std::array<std::string, 10> values;
    /// The out-of-limits warning the chart raises, empty when none.
    std::string warning;
    /// Histogram: the cells' bounds (one more than cells) and counts.
    std::vector<double> cellBounds;
    std::vector<int> cellCounts;
    /// How a measurement at position p (from 0) maps to its point: index
    /// firstIndex + (p - skip) / subgroup for p >= skip; subgroup 0 when points are not
    /// measurements (histogram, moving charts).
    int subgroup = 0, skip = 0, firstIndex = 0;
};

/// The name of a chart id ("X-Bar Chart", ...), empty for an unknown id.
[[nodiscard]] std::string ChartName(UINT id);
/// Resets the control, then draws chart `id` of the header into it from its newest
/// lookback x subgroup-size measurements (all when that is 0). A chart that cannot
/// be drawn (too few points, unsupported subgroup size) leaves the control empty and
/// says why on the message line.
[[nodiscard]] ChartPanel DrawChart(UINT id, const CVarnoqObject& header, CChart& chart,
                                   const ChartSettings& settings);
