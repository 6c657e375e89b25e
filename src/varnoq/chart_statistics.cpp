/*
 * Turns a series of measured values into plotted points, control limits and axis ranges, and into
 * spread estimates and capability indices. The chart functions check their input first and return
 * an error text instead of a chart when it falls short. The three control charts and the subgroup
 * estimate share one way of cutting the series into groups, which drops the oldest leftovers, so
 * their points refer to the same values. Nothing is kept between calls.
 */
#include "varnoq/chart_statistics.h"

#include "varnoq/chart_constants.h"
#include "varnoq/varnoq_strings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
std::string TooFewPoints() { return VarnoqString(154); }

std::string SizeBeyondTables(int n)
{
    char text[160];
    std::snprintf(text, sizeof text, "A subgroup size of %d is not supported: control charts need %d to %d.", n,
                  kMinChartSubgroup, kMaxChartSubgroup);
    return text;
}

// A flat axis (all values equal) gets a visible span around its value.
void WidenFlatAxis(double& bottom, double& top)
{
    if (top > bottom)
        return;
    // The half span is 5 percent of the value but at least 0.0005, so an axis at 0 opens too: 10
    // gives 9.5 to 10.5, and 0 gives -0.0005 to 0.0005.
    const double half = std::max(std::fabs(top) * 0.05, 0.0005);
    bottom -= half;
    top += half;
}

double Mean(std::span<const double> v)
{
    double sum = 0;
    for (double x : v)
        sum += x;
    // An empty series gives 0 instead of a division by zero.
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
}
} // namespace

Subgroups SplitSubgroups(std::span<const double> values, int n)
{
    Subgroups g;
    g.size = n;
    // A size below 1 returns no groups, which also keeps the remainder below from dividing by
    // zero.
    if (n < 1)
        return g;
    const int count = static_cast<int>(values.size());
    // Eleven values in groups of 4 skip 3, and the groups start at 3 and 7. With fewer values than
    // n everything is skipped and both lists stay empty.
    g.skip = count % n;
    for (int start = g.skip; start + n <= count; start += n) {
        const auto group = values.subspan(start, n);
        const auto [lo, hi] = std::minmax_element(group.begin(), group.end());
        g.means.push_back(Mean(group));
        g.ranges.push_back(*hi - *lo);
    }
    return g;
}

ChartResult<XBarChart> ComputeXBarChart(std::span<const double> values, int n, std::optional<ManualLimits> manual)
{
    n = std::max(n, kMinChartSubgroup);
    if (n > kMaxChartSubgroup)
        return ChartResult<XBarChart>::Error(SizeBeyondTables(n));
    // Two whole subgroups are guaranteed from here on, so the ranges and means are not empty when
    // their extremes are dereferenced below.
    if (values.size() < 2u * n)
        return ChartResult<XBarChart>::Error(TooFewPoints());
    XBarChart c;
    c.groups = SplitSubgroups(values, n);
    // Skipped values are left out here as well, so this mean agrees with that of the plotted
    // subgroup means.
    c.grandMean = Mean(values.subspan(c.groups.skip));
    c.rBar = Mean(c.groups.ranges);
    c.largestRange = *std::max_element(c.groups.ranges.begin(), c.groups.ranges.end());
    c.sigmaWithin = c.rBar / GetD2(n);
    // Manual limits are read as three sigma either side of their midpoint: 16 and 10 give centre
    // 13 and sigmaMean 1. The sigma of single values still comes from the data.
    if (manual) {
        c.manual = true;
        c.ucl = manual->upper;
        c.lcl = manual->lower;
        c.centre = (c.ucl + c.lcl) / 2;
        c.sigmaMean = (c.ucl - c.centre) / 3;
    } else {
        c.centre = c.grandMean;
        c.sigmaMean = c.sigmaWithin / std::sqrt(static_cast<double>(n));
        c.ucl = c.centre + 3 * c.sigmaMean;
        c.lcl = c.centre - 3 * c.sigmaMean;
    }
    // The axis follows the control limits, not the tolerance: the control band fills the
    // chart. Means beyond the limits stay in view, so out-of-control points can be seen.
    const auto [lo, hi] = std::minmax_element(c.groups.means.begin(), c.groups.means.end());
    const double margin = (c.ucl - c.lcl) * 0.01;
    c.axisTop = c.ucl > c.largestRange ? c.ucl + margin : c.centre + c.largestRange + margin;
    c.axisBottom = c.lcl - margin;
    c.axisTop = std::max(c.axisTop, *hi + margin);
    c.axisBottom = std::min(c.axisBottom, *lo - margin);
    WidenFlatAxis(c.axisBottom, c.axisTop);
    return c;
}

ChartResult<RangeChart> ComputeRangeChart(std::span<const double> values, int n, int sigmaLimit)
{
    n = std::max(n, kMinChartSubgroup);
    if (n > kMaxChartSubgroup)
        return ChartResult<RangeChart>::Error(SizeBeyondTables(n));
    if (values.size() < 2u * n)
        return ChartResult<RangeChart>::Error(TooFewPoints());
    RangeChart c;
    c.groups = SplitSubgroups(values, n);
    c.rBar = Mean(c.groups.ranges);
    c.largestRange = *std::max_element(c.groups.ranges.begin(), c.groups.ranges.end());
    // The spread of the ranges is derived from their mean through the tables, not measured from
    // the ranges themselves. With rBar 2, sigmaRange 0.8 and a sigmaLimit of 3, ucl is 4.4 and lcl
    // would be -0.4, so it becomes 0. If the largest range is 5, the axis then ends at 5.25.
    c.sigmaRange = GetD3(n) * c.rBar / GetD2(n);
    c.ucl = c.rBar + sigmaLimit * c.sigmaRange;
    c.lcl = std::max(0.0, c.rBar - sigmaLimit * c.sigmaRange);
    const double m = std::max(c.ucl, c.largestRange);
    c.axisBottom = c.lcl;
    c.axisTop = m + 0.05 * (m - c.lcl);
    // Ranges are never negative: a flat chart (all ranges 0) widens upwards only.
    if (!(c.axisTop > c.axisBottom))
        c.axisTop = c.axisBottom + std::max(std::fabs(c.axisBottom) * 0.1, 0.001);
    return c;
}

ChartResult<SigmaChart> ComputeSigmaChart(std::span<const double> values, int n, int sigmaLimit)
{
    n = std::max(n, kMinChartSubgroup);
    // No upper bound on n is needed, because this chart uses no constant tables.
    if (values.size() < 2u * static_cast<std::size_t>(n))
        return ChartResult<SigmaChart>::Error(TooFewPoints());
    SigmaChart c;
    c.groups = SplitSubgroups(values, n);
    double varianceSum = 0;
    // These bounds must match those in SplitSubgroups, so that each sigma belongs to the group at
    // the same index.
    for (int start = c.groups.skip; start + n <= static_cast<int>(values.size()); start += n) {
        const auto group = values.subspan(start, n);
        const double mean = Mean(group);
        double squares = 0;
        for (double v : group)
            squares += (v - mean) * (v - mean);
        const double variance = squares / n;
        varianceSum += variance;
        c.sigmas.push_back(std::sqrt(variance));
    }
    const double k = static_cast<double>(c.sigmas.size());
    c.sBar = Mean(c.sigmas);
    // Mean of the squares less square of the mean: subgroups {1, 3} and {2, 6} have variances 1
    // and 4 and sigmas 1 and 2, so 2.5 - 2.25 gives 0.5. Rounding can push the difference just
    // below 0 when the sigmas are alike, and the square root would then be NaN.
    c.sigmaOfSigmas = std::sqrt(std::max(0.0, varianceSum / k - c.sBar * c.sBar));
    c.ucl = c.sBar + sigmaLimit * c.sigmaOfSigmas;
    c.lcl = std::max(0.0, c.sBar - sigmaLimit * c.sigmaOfSigmas);
    c.axisBottom = c.lcl - 0.05 * (c.ucl - c.lcl);
    c.axisTop = c.ucl + 0.05 * (c.ucl - c.lcl);
    const double largest = *std::max_element(c.sigmas.begin(), c.sigmas.end());
    // A sigma far beyond ucl stretches the axis, so its point stays in view.
    c.axisTop = std::max(c.axisTop, largest);
    WidenFlatAxis(c.axisBottom, c.axisTop);
    return c;
}

ChartResult<Histogram> ComputeHistogram(std::span<const double> values, int cells, double flatSpan)
{
    if (values.empty())
        return ChartResult<Histogram>::Error(TooFewPoints());
    if (cells < 1)
        return ChartResult<Histogram>::Error("The histogram needs at least one cell.");
    Histogram h;
    auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    double low = *lo, high = *hi;
    if (!(high > low) && flatSpan > 0 && std::isfinite(flatSpan)) {
        // Equal values: cells of flatSpan / cells, the value in the middle of the middle
        // cell, so the bar stands where the value is against the tolerance lines.
        const double width = flatSpan / cells;
        // Value 20 with 5 cells and a flatSpan of 10 gives width 2 and an axis from 15 to 25, with
        // 20 in the middle of cell 2 (19 to 21).
        low = *lo - width * (cells / 2) - width / 2;
        high = low + width * cells;
    }
    // Equal values without a usable flatSpan still have no width here; widening them keeps
    // cellWidth from being 0 in the division below.
    WidenFlatAxis(low, high);
    h.mean = Mean(values);
    h.cellWidth = (high - low) / cells;
    for (int i = 0; i <= cells; ++i)
        h.bounds.push_back(low + i * h.cellWidth);
    h.counts.assign(cells, 0);
    for (double v : values) {
        // A value on an inner bound counts in the cell above it. The largest value computes to
        // index `cells`, and the clamp moves it into the last cell: for 0 to 10 in 5 cells, 10
        // gives 5 and becomes 4.
        const int cell = std::clamp(static_cast<int>(std::floor((v - low) / h.cellWidth)), 0, cells - 1);
        h.largestCount = std::max(h.largestCount, ++h.counts[cell]);
    }
    return h;
}

std::optional<double> SampleStdDeviation(std::span<const double> values)
{
    if (values.size() < 2)
        return std::nullopt;
    const double mean = Mean(values);
    double squares = 0;
    for (double v : values)
        squares += (v - mean) * (v - mean);
    return std::sqrt(squares / static_cast<double>(values.size() - 1));
}

std::optional<double> SubgroupSigma(std::span<const double> values, int n)
{
    if (n < 1 || values.size() < static_cast<std::size_t>(n))
        return std::nullopt;
    const Subgroups g = SplitSubgroups(values, n);
    // For 9, 1, 3, 2, 6 in pairs the 9 is skipped, the centre is 3 and the result is the root of
    // 14 / 4, about 1.87.
    const auto used = values.subspan(g.skip);
    const double centre = Mean(g.means);
    double squares = 0;
    for (double v : used)
        squares += (v - centre) * (v - centre);
    return std::sqrt(squares / static_cast<double>(used.size()));
}

Capability ComputeCapability(double centre, double lsl, double usl, double sigmaWithin, double sigmaOverall)
{
    Capability c;
    // A zero sigma leaves its indices empty rather than infinite. For limits 4 and 16, centre 11
    // and sigma 1, cpu is 1.67 and cpl 2.33, so cpk is 1.67, while cp is 2 and cr 0.5.
    if (sigmaWithin > 0) {
        c.cpu = (usl - centre) / (3 * sigmaWithin);
        c.cpl = (centre - lsl) / (3 * sigmaWithin);
        c.cpk = std::min(*c.cpu, *c.cpl);
        c.cp = (usl - lsl) / (6 * sigmaWithin);
        if (*c.cp != 0)
            c.cr = 1 / *c.cp;
    }
    if (sigmaOverall > 0) {
        c.ppu = (usl - centre) / (3 * sigmaOverall);
        c.ppl = (centre - lsl) / (3 * sigmaOverall);
        c.ppk = std::min(*c.ppu, *c.ppl);
    }
    return c;
}

AxisRange MovingChartAxis(double lsl, double usl)
{
    // The limits may come in either order: -10 and 10 give a margin of 2 and an axis from -12 to
    // 12. Equal limits give no margin and are widened below.
    const double margin = 0.1 * std::fabs(usl - lsl);
    AxisRange a{std::min(lsl, usl) - margin, std::max(lsl, usl) + margin};
    WidenFlatAxis(a.bottom, a.top);
    return a;
}
