// What the control charts plot and the limits they draw, computed from the measured
// values alone (no window): X-bar and range, range, sigma and histogram charts, the
// standard-deviation estimates and the capability indices. Shewhart control charts as
// in Montgomery, "Introduction to Statistical Quality Control", ch. 6.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

/// A chart or an error text saying why it cannot be drawn.
template <typename T>
class [[nodiscard]] ChartResult {
public:
    ChartResult(T value) : m_data(std::move(value)) {}
    static ChartResult Error(std::string text) { return ChartResult(std::move(text), 0); }
    [[nodiscard]] bool Ok() const { return m_data.index() == 0; }
    [[nodiscard]] const T& Value() const { return std::get<0>(m_data); }
    [[nodiscard]] const std::string& ErrorText() const { return std::get<1>(m_data); }

private:
    ChartResult(std::string text, int) : m_data(std::in_place_index<1>, std::move(text)) {}
    std::variant<T, std::string> m_data;
};

/// Whole subgroups of the values, oldest first: the oldest N mod n values are left out.
struct Subgroups {
    int size = 0;
    int skip = 0;
    std::vector<double> means;
    std::vector<double> ranges;
};
/// Splits values into whole subgroups of n (n >= 1).
[[nodiscard]] Subgroups SplitSubgroups(std::span<const double> values, int n);

struct XBarChart {
    Subgroups groups;
    double grandMean = 0;
    double rBar = 0;
    double largestRange = 0;
    /// Sigma of single values, R-bar / d2(n).
    double sigmaWithin = 0;
    /// Sigma of the plotted means, the zone width: sigmaWithin / sqrt(n), or the manual
    /// limits' third.
    double sigmaMean = 0;
    double centre = 0, ucl = 0, lcl = 0;
    double axisBottom = 0, axisTop = 0;
    bool manual = false;
};
struct ManualLimits {
    double upper = 0, lower = 0;
};
/// The X-bar chart of subgroup size n (raised to 2); manual limits replace the computed
/// ones. Errors: n beyond the constant tables, fewer than two subgroups.
ChartResult<XBarChart> ComputeXBarChart(std::span<const double> values, int n,
                                        std::optional<ManualLimits> manual = std::nullopt);

struct RangeChart {
    Subgroups groups;
    double rBar = 0, largestRange = 0;
    /// Sigma of the ranges, d3 R-bar / d2.
    double sigmaRange = 0;
    double ucl = 0;
    /// Raised to 0 when the formula gives less.
    double lcl = 0;
    double axisBottom = 0, axisTop = 0;
};
/// The range chart with limits at sigmaLimit (3 or 6) sigma of the ranges.
ChartResult<RangeChart> ComputeRangeChart(std::span<const double> values, int n, int sigmaLimit);

struct SigmaChart {
    Subgroups groups;
    /// Population standard deviation of each subgroup.
    std::vector<double> sigmas;
    double sBar = 0, sigmaOfSigmas = 0, ucl = 0, lcl = 0;
    double axisBottom = 0, axisTop = 0;
};
ChartResult<SigmaChart> ComputeSigmaChart(std::span<const double> values, int n, int sigmaLimit);

struct Histogram {
    /// cells + 1 bounds: the lower bound of each cell and the upper bound of the last.
    std::vector<double> bounds;
    std::vector<int> counts;
    double cellWidth = 0, mean = 0;
    int largestCount = 0;
};
/// Equal-width cells from the smallest to the largest value; the largest value falls
/// into the last cell. Equal values get cells spanning `flatSpan` with the value in the
/// middle of the middle cell (a small span around the value when flatSpan is 0). Error:
/// no values or cells < 1.
ChartResult<Histogram> ComputeHistogram(std::span<const double> values, int cells, double flatSpan = 0);

/// Sample standard deviation (divisor count - 1); none for fewer than 2 values.
[[nodiscard]] std::optional<double> SampleStdDeviation(std::span<const double> values);
/// Population standard deviation of the values forming whole subgroups of n about the
/// mean of the subgroup means; none for n < 1 or fewer than n values.
[[nodiscard]] std::optional<double> SubgroupSigma(std::span<const double> values, int n);

/// Capability (within, from R-bar / d2) and performance (overall, sample sigma) indices
/// of a process centred at `centre` against the tolerance limits (LSL, USL). An index whose
/// sigma (or tolerance width, for Cr) is zero is left empty.
struct Capability {
    std::optional<double> cp, cr, cpu, cpl, cpk, ppu, ppl, ppk;
};
[[nodiscard]] Capability ComputeCapability(double centre, double lsl, double usl, double sigmaWithin,
                                           double sigmaOverall);

/// Value axis of the moving charts: a tenth of the tolerance width beyond each
/// tolerance limit, so both lines stay inside for limits of any sign.
struct AxisRange {
    double bottom = 0, top = 0;
};
[[nodiscard]] AxisRange MovingChartAxis(double lsl, double usl);
