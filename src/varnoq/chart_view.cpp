/*
 * Draws one chart of a measurement header into the chart control and returns the text panel that
 * belongs to it. DrawChart resets the control, works out where the newest measurements allowed by
 * the lookback begin, collects them with ReadValues and passes them to the drawing function chosen
 * by the chart id. The drawing functions leave most of the statistics to the Compute functions and
 * turn the results into points, lines, axes and panel rows; when a result is an error they put its
 * text on the message line and stop. The moving charts go another way: they work by calendar day
 * on a header object instead of on the collected values. Nothing is kept between calls, but the
 * reset has to come first, because a drawing function sets just the lines its own chart needs.
 */
#include "varnoq/chart_view.h"

#include "platform/text.h"
#include "statsout/varnoq_data.h"
#include "statsout/varnoq_flags.h"
#include "statsout/varnoq_object.h"
#include "varnoq/chart.h"
#include "varnoq/chart_statistics.h"
#include "varnoq/control_tests.h"
#include "varnoq/measurement_list.h"
#include "varnoq/varnoq_strings.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <vector>

namespace {
struct Values {
    /// Position of the first value in the header's list: the older ones lie beyond the
    /// lookback.
    int first = 0;
    // The three vectors run in parallel: entry i of each belongs to the same measurement, so
    // whatever is dropped must be dropped from all three.
    std::vector<double> values;
    // True where the measurement carries a comment; the charts mark such points.
    std::vector<bool> coded;
    // Not owned: the pointers come from the header's list, so the header has to outlive this
    // record and keep its measurements meanwhile.
    std::vector<const CVarnoqData*> records;
};

// Collects the header's values from position `first` on, in list order, leaving out those outside
// the header's date range and those that are not finite. A negative `first` counts as 0.
Values ReadValues(const CVarnoqObject& header, int first)
{
    Values v;
    v.first = first;
    const std::vector<const CVarnoqData*> all = MeasurementsOf(header);
    // The inner min keeps the unsigned subtraction from wrapping when `first` lies past the end:
    // with 7 measurements and first = 9 this is 7 - 7 = 0. The result is an upper bound for the
    // reserves, as the filters below may drop more.
    const std::size_t count = all.size() - std::min(all.size(), static_cast<std::size_t>(std::max(0, first)));
    v.values.reserve(count);
    v.coded.reserve(count);
    v.records.reserve(count);
    for (std::size_t i = static_cast<std::size_t>(std::max(0, first)); i < all.size(); ++i) {
        const CVarnoqData* d = all[i];
        // A value that is not a number (an old file's) is reported on opening, never charted.
        if (!header.IsInDateRange(d->m_timeStamp) || !std::isfinite(d->GetValue()))
            continue;
        v.values.push_back(d->GetValue());
        v.coded.push_back(!d->GetComment().empty());
        v.records.push_back(d);
    }
    return v;
}

// Tells whether one of the n values from `start` on has a comment, so that a point standing for a
// whole subgroup can be marked. `start` counts within the collected values, not within the
// header's list, and the search stops at their end.
bool AnyCoded(const Values& v, int start, int n)
{
    for (int i = start; i < start + n && i < static_cast<int>(v.coded.size()); ++i)
        if (v.coded[i])
            return true;
    return false;
}

// Writes numbered rows into the ten label and value slots of a ChartPanel and formats numbers with
// the precision of the settings. It holds a reference, so the panel must outlive it.
class Panel {
public:
    Panel(ChartPanel& p, int precision) : m_p(p), m_precision(precision) {}
    std::string Num(double v) const { return Format("%.*f", m_precision, v); }
    std::string Pair(double a, double b) const { return Num(a) + " / " + Num(b); }
    // An index that could not be computed is shown as a dash, not as a misleading zero.
    std::string Opt(const std::optional<double>& v) const { return v ? Num(*v) : std::string("-"); }
    // Rows count from 1 on both sides. Left rows 1 to 5 land in slots 0 to 4 and right rows 1 to 5
    // in slots 5 to 9, so Right(3, ...) fills slot 7.
    void Left(int row, const std::string& label, const std::string& value) { Set(row - 1, label, value); }
    void Right(int row, const std::string& label, const std::string& value) { Set(row + 4, label, value); }

private:
    void Set(int slot, const std::string& label, const std::string& value)
    {
        m_p.labels[slot] = label;
        m_p.values[slot] = value;
    }
    ChartPanel& m_p;
    int m_precision;
};

// Clears what an earlier chart left in the control: modes, points, axes and lines. The drawing
// functions rely on it, since for example the raw data chart sets no control limits and would
// otherwise show those of the chart before it.
void ResetChart(CChart& chart, int precision)
{
    chart.SetHistogramMode(0);
    chart.SetDailyMode(0);
    chart.ClearPoints();
    chart.Precision(static_cast<short>(precision));
    chart.SetAxisMaximum(1.0, 0);
    chart.SetAxisMinimum(0.0, 0);
    chart.SetCenterLine(0, 0);
    chart.SetUpperSpecLimit(0, 0);
    chart.SetLowerSpecLimit(0, 0);
    chart.SetNominalLine(0, 0);
    chart.SetUpperControlLimit(0, 0);
    chart.SetLowerControlLimit(0, 0);
    chart.SetZoneLine(0, -3, 0);
    chart.SetBarStyle(0);
    chart.SetPointLines(1);
}

void SpecLines(CChart& chart, const CVarnoqObject& h)
{
    chart.SetNominalLine(h.GetNominal(), 1);
    chart.SetUpperSpecLimit(h.GetUpperLimit(), 1);
    chart.SetLowerSpecLimit(h.GetLowerLimit(), 1);
}

// "first - last" of the values a subgrouped chart uses; when older values were left out so
// that only whole subgroups are charted, it says so.
std::string PointsUsed(int first, int last, int leftOut)
{
    return Format(leftOut > 0 ? "%d - %d (whole subgroups)" : "%d - %d", first, last);
}

// Draws the lines one and two steps of `z` either side of the centre. Callers pass a third of the
// distance from centre to control limit: one sigma for 3 sigma limits, two sigma for 6 sigma
// limits, which puts the lines at 2 and 4 sigma.
void Zones(CChart& chart, double centre, double z, bool shown)
{
    chart.SetZoneLine(centre + 2 * z, 2, shown);
    chart.SetZoneLine(centre + z, 1, shown);
    chart.SetZoneLine(centre - z, -1, shown);
    chart.SetZoneLine(centre - 2 * z, -2, shown);
}

// Compares the points with the control limits held by the control, so the drawing functions call
// it after both have been set.
void ControlWarning(CChart& chart, ChartPanel& panel)
{
    if (chart.HasPointsBeyond(1))
        panel.warning = VarnoqString(137);
}

// Draws the subgroup means with their control limits, capability figures and run tests. The limits
// come from the subgroup ranges or, when the header's flag is set, from its manual limits. The
// sigmaLimit setting plays no part here: the run tests use 3.
void DrawXBar(const CVarnoqObject& h, const Values& v, CChart& chart, const ChartSettings& s, ChartPanel& panel)
{
    Panel p(panel, s.precision);
    SpecLines(chart, h);
    std::optional<ManualLimits> manual;
    if (h.m_flags.IsSet(CVarnoqFlags::kManualLimits))
        manual = ManualLimits{h.m_manualUcl, h.m_manualLcl};
    const auto result = ComputeXBarChart(v.values, h.m_subgroupSize, manual);
    if (!result.Ok()) {
        panel.message = result.ErrorText();
        return;
    }
    const XBarChart& c = result.Value();
    const int n = c.groups.size;
    panel.subgroup = n;
    // groups.skip counts the oldest values dropped to leave whole subgroups, within v.values;
    // adding v.first turns it into a position in the header's list. Seven values in threes give
    // skip 1, and with a lookback starting at 30 the sum would be 31.
    panel.skip = v.first + c.groups.skip;
    panel.firstIndex = 1;
    // Point i + 1 stands for the n values from skip + i * n on. With skip 1 and n = 3, the second
    // point covers entries 4 to 6, and a comment on one of them marks the point.
    for (std::size_t i = 0; i < c.groups.means.size(); ++i)
        chart.AddPoint(static_cast<int>(i) + 1, AnyCoded(v, c.groups.skip + static_cast<int>(i) * n, n) ? 1 : 0,
                       c.groups.means[i]);
    const int count = static_cast<int>(v.values.size());
    // The text counts from 1 while positions count from 0, hence the + 1: 7 values with skip 1
    // read "2 - 7 (whole subgroups)".
    p.Left(1, "Data Points Used :", PointsUsed(v.first + c.groups.skip + 1, v.first + count, c.groups.skip));
    p.Left(2, "Total Number of Subgroups:", Format("%d", static_cast<int>(c.groups.means.size())));
    p.Left(3, "Subgroup Size:", Format("%d", n));
    p.Left(4, "Nominal", p.Num(h.GetNominal()));
    p.Left(5, "LSL / USL", p.Pair(h.GetLowerLimit(), h.GetUpperLimit()));
    p.Right(1, c.manual ? "Manual Control Limits" : "LCL / UCL :", p.Pair(c.lcl, c.ucl));
    p.Right(2, "X-Bar Center", p.Num(c.centre));
    p.Right(3, c.manual ? "Std. Dev. (Manual Control)" : "Std. Dev. (RBar/d2)", p.Num(c.sigmaMean));
    Zones(chart, c.centre, c.sigmaMean, s.threeControlLevels);
    chart.SetCenterLine(c.centre, 1);
    chart.SetUpperControlLimit(c.ucl, 1);
    chart.SetLowerControlLimit(c.lcl, 1);
    // Equal limits give a band of no height, which cannot serve as an axis; that happens when the
    // values within the subgroups do not differ.
    if (c.ucl > c.lcl) {
        chart.SetAxisMaximum(c.axisTop, 1);
        chart.SetAxisMinimum(c.axisBottom, 1);
    } else {
        // No spread within the subgroups: the tolerance gives the scale, the means stay in view.
        const AxisRange axis = MovingChartAxis(h.GetLowerLimit(), h.GetUpperLimit());
        const auto [lo, hi] = std::minmax_element(c.groups.means.begin(), c.groups.means.end());
        // A mean outside the tolerance axis gets 5 percent of that axis as room. For limits 9.99
        // and 10.01 the axis runs from 9.988 to 10.012, so a mean of 10.05 would raise the top to
        // 10.0512.
        const double margin = 0.05 * (axis.top - axis.bottom);
        chart.SetAxisMaximum(std::max(axis.top, *hi + margin), 1);
        chart.SetAxisMinimum(std::min(axis.bottom, *lo - margin), 1);
    }
    ControlWarning(chart, panel);
    // Two spreads go in: the one within the subgroups and the standard deviation of all charted
    // values, which is passed as 0 when it cannot be computed.
    const Capability cap = ComputeCapability(c.centre, h.GetLowerLimit(), h.GetUpperLimit(), c.sigmaWithin,
                                             SampleStdDeviation(v.values).value_or(0.0));
    p.Right(4, "CpK / PpK", p.Opt(cap.cpk) + " / " + p.Opt(cap.ppk));
    p.Right(5, "Cp / Cr", p.Opt(cap.cp) + " / " + p.Opt(cap.cr));
    // Runs last and fills the message line with the outcome of the run tests. The 1 matches the
    // numbering of the points, which starts at 1.
    panel.message = ControlTestMessage(FindControlTestFailures(c.groups.means, c.centre, c.sigmaMean, 3), 1);
}

// Draws the standard deviation of each subgroup around their average. Unlike the X-bar chart it
// follows the sigmaLimit setting for the limits, the zone lines and the run tests.
void DrawSigma(const CVarnoqObject& h, const Values& v, CChart& chart, const ChartSettings& s, ChartPanel& panel)
{
    Panel p(panel, s.precision);
    const auto result = ComputeSigmaChart(v.values, h.m_subgroupSize, s.sigmaLimit);
    if (!result.Ok()) {
        panel.message = result.ErrorText();
        return;
    }
    const SigmaChart& c = result.Value();
    const int n = c.groups.size;
    panel.subgroup = n;
    panel.skip = v.first + c.groups.skip;
    chart.SetCenterLine(c.sBar, 1);
    chart.SetUpperControlLimit(c.ucl, 1);
    chart.SetLowerControlLimit(c.lcl, 1);
    // With 6 sigma limits the step doubles, so the two zone lines still divide the way to the
    // control limit into thirds.
    Zones(chart, c.sBar, c.sigmaOfSigmas * (s.sigmaLimit == 6 ? 2 : 1), s.threeControlLevels);
    chart.SetAxisMinimum(c.axisBottom, 1);
    chart.SetAxisMaximum(c.axisTop, 1);
    panel.firstIndex = 1;
    for (std::size_t i = 0; i < c.sigmas.size(); ++i)
        chart.AddPoint(static_cast<int>(i) + 1, AnyCoded(v, c.groups.skip + static_cast<int>(i) * n, n) ? 1 : 0,
                       c.sigmas[i]);
    ControlWarning(chart, panel);
    p.Left(1, "Data Points Used :",
           PointsUsed(v.first + c.groups.skip + 1, v.first + static_cast<int>(v.values.size()), c.groups.skip));
    p.Left(2, "Total Number of Subgroups:", Format("%d", static_cast<int>(c.sigmas.size())));
    p.Left(3, "Subgroup Size:", Format("%d", n));
    // The label has to follow the same setting as the limits it describes.
    p.Right(1, VarnoqString(s.sigmaLimit == 6 ? 142 : 141), p.Pair(c.lcl, c.ucl));
    p.Right(2, "Ave. Std Dev.", p.Num(c.sBar));
    p.Right(3, "Std. Dev.", p.Num(c.sigmaOfSigmas));
    panel.message = ControlTestMessage(FindControlTestFailures(c.sigmas, c.sBar, c.sigmaOfSigmas, s.sigmaLimit), 1);
}

// Draws the range of each subgroup around the average range. It raises the limit warning but,
// unlike the X-bar and sigma charts, runs no run tests.
void DrawRange(const CVarnoqObject& h, const Values& v, CChart& chart, const ChartSettings& s, ChartPanel& panel)
{
    Panel p(panel, s.precision);
    const auto result = ComputeRangeChart(v.values, h.m_subgroupSize, s.sigmaLimit);
    if (!result.Ok()) {
        panel.message = result.ErrorText();
        return;
    }
    const RangeChart& c = result.Value();
    const int n = c.groups.size;
    panel.subgroup = n;
    panel.skip = v.first + c.groups.skip;
    panel.firstIndex = 1;
    for (std::size_t i = 0; i < c.groups.ranges.size(); ++i)
        chart.AddPoint(static_cast<int>(i) + 1, AnyCoded(v, c.groups.skip + static_cast<int>(i) * n, n) ? 1 : 0,
                       c.groups.ranges[i]);
    chart.SetUpperControlLimit(c.ucl, 1);
    // A lower limit of 0 is not drawn as a line, though the panel still prints it.
    chart.SetLowerControlLimit(c.lcl, c.lcl != 0);
    Zones(chart, c.rBar, c.sigmaRange * (s.sigmaLimit == 6 ? 2 : 1), s.threeControlLevels);
    chart.SetAxisMaximum(c.axisTop, 1);
    chart.SetAxisMinimum(c.axisBottom, 1);
    chart.SetCenterLine(c.rBar, 1);
    ControlWarning(chart, panel);
    // The number of values in whole subgroups. Five values in twos give 2 ranges, so used = 4 and
    // skip = 1, and the panel reads "2 - 5 (whole subgroups)".
    const int used = static_cast<int>(c.groups.ranges.size()) * n;
    p.Left(1, "Maximum Range:", p.Num(c.largestRange));
    p.Left(2, "Data Points Used :",
           PointsUsed(v.first + c.groups.skip + 1, v.first + c.groups.skip + used, c.groups.skip));
    p.Left(3, "Total Number of Subgroups:", Format("%d", static_cast<int>(c.groups.ranges.size())));
    p.Left(4, "Subgroup Size:", Format("%d", n));
    p.Right(1, "Average Range:", p.Num(c.rBar));
    p.Right(2, "Std. Dev.", p.Num(c.sigmaRange));
    p.Right(3, "LCL / UCL :", p.Pair(c.lcl, c.ucl));
}

// Draws the counts per cell as bars, with the tolerance and the sigma lines beside them.
// panel.subgroup stays 0, which tells the caller that a point here is not a measurement.
void DrawHistogram(const CVarnoqObject& h, const Values& v, CChart& chart, const ChartSettings& s,
                   ChartPanel& panel)
{
    Panel p(panel, s.precision);
    chart.SetBarStyle(1);
    chart.SetHistogramMode(1);
    chart.SetPointLines(0);
    SpecLines(chart, h);
    // The width of the tolerance is passed along with the values, because values without any
    // spread give no scale for the cells themselves.
    const auto result = ComputeHistogram(v.values, s.histogramCells, std::fabs(h.GetUpperLimit() - h.GetLowerLimit()));
    if (!result.Ok()) {
        panel.message = result.ErrorText();
        return;
    }
    const Histogram& c = result.Value();
    // Estimated from the header's subgroups, with a size below 1 taken as 1. If there is no
    // estimate it becomes 0, and the sigma lines at the end are then left out.
    const double sigma = SubgroupSigma(v.values, std::max(1, static_cast<int>(h.m_subgroupSize))).value_or(0.0);
    chart.SetCenterLine(c.mean, 1);
    // The control wants the middle of the first bar, not its edge: a first bound of 0 and a width
    // of 2 give 1.
    chart.SetFirstCellCentre(c.bounds.front() + c.cellWidth / 2);
    chart.SetCellWidth(c.cellWidth);
    // Room above the tallest bar for the names of the lines beside it.
    chart.SetAxisMaximum(1.4 * c.largestCount, 1);
    chart.SetAxisMinimum(0, 1);
    // Bars count from 0, unlike subgroups, so point i is cellCounts[i] and lies between
    // cellBounds[i] and cellBounds[i + 1].
    for (std::size_t i = 0; i < c.counts.size(); ++i)
        chart.AddPoint(static_cast<int>(i), static_cast<double>(i), c.counts[i]);
    panel.cellBounds = c.bounds;
    panel.cellCounts = c.counts;
    p.Left(1, "Nominal", p.Num(h.GetNominal()));
    p.Left(2, "Tolerance Limits", p.Pair(h.GetLowerLimit(), h.GetUpperLimit()));
    p.Left(3, "Cell Width", p.Num(c.cellWidth));
    p.Right(1, "Sigma", p.Num(sigma));
    p.Right(2, VarnoqString(s.sigmaLimit == 6 ? 142 : 141),
            p.Pair(c.mean - s.sigmaLimit * sigma, c.mean + s.sigmaLimit * sigma));
    p.Right(3, "Mean", p.Num(c.mean));
    // The spread of single values around their mean; the bars are counts, so no point is
    // judged against these lines.
    if (sigma > 0) {
        chart.SetUpperControlLimit(c.mean + s.sigmaLimit * sigma, 1);
        chart.SetLowerControlLimit(c.mean - s.sigmaLimit * sigma, 1);
        Zones(chart, c.mean, sigma * (s.sigmaLimit == 6 ? 2 : 1), s.threeControlLevels);
    }
}

// Draws single values against the tolerance, without control limits. It still drops the oldest
// values that do not fill a subgroup, so that it covers the same values as the subgrouped charts.
void DrawRawData(const CVarnoqObject& h, const Values& v, CChart& chart, const ChartSettings& s, ChartPanel& panel)
{
    Panel p(panel, s.precision);
    SpecLines(chart, h);
    const int n = std::max(1, static_cast<int>(h.m_subgroupSize));
    const int count = static_cast<int>(v.values.size());
    // At least two values and one whole subgroup are needed. This also makes v.values[skip] below
    // exist, since skip is less than n and n is at most count.
    if (count < std::max(n, 2)) {
        panel.message = VarnoqString(154);
        return;
    }
    const int skip = count % n;
    panel.subgroup = 1;
    panel.skip = v.first + skip;
    // Points carry their position in the header's list, counted from 0; with subgroup 1 the
    // mapping described at ChartPanel then gives back the position itself.
    panel.firstIndex = v.first + skip;
    int defects = 0;
    double low = v.values[skip], high = low, sum = 0;
    for (int i = skip; i < count; ++i) {
        const double x = v.values[i];
        // A value exactly on a limit is not a defect.
        if (x > h.GetUpperLimit() || x < h.GetLowerLimit())
            ++defects;
        if (v.coded[i])
            chart.SetPointLabel(v.first + i, v.records[i]->GetComment());
        chart.AddPoint(v.first + i, v.coded[i] ? 1 : 0, x);
        low = std::min(low, x);
        high = std::max(high, x);
        sum += x;
    }
    p.Left(1, "Data Points Used :", PointsUsed(v.first + skip + 1, v.first + count, skip));
    p.Left(2, "Total Defects :", Format("%d", defects));
    p.Left(3, "Total Range :", p.Num(high - low));
    p.Left(4, VarnoqString(108), p.Num(sum / (count - skip)));
    p.Right(1, "Upper Tolerance Limit :", p.Num(h.GetUpperLimit()));
    p.Right(2, "Nominal", p.Num(h.GetNominal()));
    p.Right(3, "Lower Tolerance Limit :", p.Num(h.GetLowerLimit()));
    // Argument 0 here, where the control charts pass 1: this chart has tolerance lines but no
    // control limits to compare with.
    if (chart.HasPointsBeyond(0))
        panel.warning = VarnoqString(163);
}
// Day values of a moving chart: the day's mean or range (none on a day without
// measurements) and the mean or range of the window centred on it.
void DrawMoving(const CVarnoqObject& h, bool average, CChart& chart, const ChartSettings& s, ChartPanel& panel)
{
    Panel p(panel, s.precision);
    if (h.GetCount() == 0) {
        panel.message = VarnoqString(154);
        return;
    }
    // Setting the lowest bit makes an even window odd, so that it has a middle day: 4 becomes 5, 3
    // stays 3 and 0 becomes 1.
    const int window = std::max(1, s.movingWindow | 1);
    const int half = (window - 1) / 2;
    // The whole part of m_dt is the day and the fraction the time of day, so floor puts all
    // measurements of a day on one number.
    const double firstDay = std::floor(h.GetFirstDate().m_dt), lastDay = std::floor(h.GetLastDate().m_dt);
    const int days = static_cast<int>(lastDay - firstDay) + 1;
    // Past this check there are days - window + 1, so at least two, full windows; the division by
    // count further down depends on that.
    if (window >= days) {
        panel.message = VarnoqString(154);
        return;
    }
    // Days too near either end for a full window keep NaN as their moving value.
    std::vector<double> moving(days, std::nan(""));
    double low = HUGE_VAL, high = -HUGE_VAL, sum = 0;
    int count = 0;
    // Goes over the days that have a full window around them: 5 days and a window of 3 give i = 1
    // to 3. low, high and sum cover these moving values, not the day values.
    for (int i = half; i <= days - 1 - half; ++i) {
        double mean = 0, range = 0;
        h.GetMovingStats(COleDateTime(firstDay + i), window, mean, range);
        moving[i] = average ? mean : range;
        low = std::min(low, moving[i]);
        high = std::max(high, moving[i]);
        sum += moving[i];
        ++count;
    }
    // Whole numbers of this size are exact in a double, so looking up firstDay + i by equality
    // finds the day.
    std::set<double> measuredDays;
    for (const CVarnoqData* d : MeasurementsOf(h))
        measuredDays.insert(std::floor(d->m_timeStamp.m_dt));
    for (int i = 0; i < days; ++i) {
        const COleDateTime day(firstDay + i);
        const bool outside = i < half || i > days - 1 - half;
        // The marker is -1 for days without a full window, -2 for the first and last day with one
        // and 1 for those between: five days with a window of 3 give -1, -2, 1, -2, -1.
        const short marker = outside ? -1 : (i == half || i == days - 1 - half) ? -2 : 1;
        const bool any = measuredDays.count(firstDay + i) > 0;
        const double value = !any ? std::nan("") : average ? h.GetDayMean(day) : h.GetDayRange(day);
        chart.AddDailyPoint(marker, h.HasCodedMeasurementOnDay(day) ? 1 : 0, value, moving[i]);
    }
    chart.SetDailyMode(1);
    const double centre = sum / count;
    if (average) {
        const AxisRange axis = MovingChartAxis(h.GetLowerLimit(), h.GetUpperLimit());
        SpecLines(chart, h);
        // The tolerance sets the scale, and the axis widens if a moving average lies beyond it.
        chart.SetAxisMaximum(std::max(axis.top, high), 1);
        chart.SetAxisMinimum(std::min(axis.bottom, low), 1);
    }
    chart.SetCenterLine(centre, 1);
    const COleDateTime first(firstDay), last(lastDay);
    p.Left(1, "Date Range", first.Format("%m/%d/%Y") + " to " + last.Format("%m/%d/%Y"));
    p.Left(2, "Moving Average (Days)", Format("%d", window));
    p.Right(1, VarnoqString(average ? 114 : 116), p.Num(centre));
    p.Right(2, "Total Range", p.Num(high - low));
    // Upper limit first here, while the X-bar and histogram panels put the lower one first.
    p.Right(3, "Tolerance Limits", p.Pair(h.GetUpperLimit(), h.GetLowerLimit()));
    p.Right(4, "Nominal", p.Num(h.GetNominal()));
}
} // namespace

std::string ChartName(UINT id)
{
    switch (id) {
    // The string numbers do not follow the command ids by one fixed step: 106 gives 107 but 104
    // gives 108.
    case chart_id::kXBar: return VarnoqString(108);
    case chart_id::kRawData: return VarnoqString(107);
    case chart_id::kHistogram: return VarnoqString(110);
    case chart_id::kRange: return VarnoqString(112);
    case chart_id::kSigma: return VarnoqString(118);
    case chart_id::kMovingAverage: return VarnoqString(114);
    case chart_id::kMovingRange: return VarnoqString(116);
    default: return {};
    }
}

ChartPanel DrawChart(UINT id, const CVarnoqObject& header, CChart& chart, const ChartSettings& settings)
{
    ChartPanel panel;
    // Comes before anything that can fail, so a chart that ends in a message shows no points of
    // the previous one.
    ResetChart(chart, settings.precision);
    panel.dateRange = header.GetDateRangeText();
    // The charts use the newest lookback x subgroup-size measurements.
    const long long limit = static_cast<long long>(header.m_lookback) * header.m_subgroupSize;
    // The position where the newest `limit` values start: 40 measurements, lookback 2 and subgroup
    // size 5 give 40 - 10 = 30. A limit of 0, or one not below the count, gives 0 and so the whole
    // list. The cast back to int holds because limit is then smaller than the count.
    const int first = limit > 0 && header.GetCount() > limit ? header.GetCount() - static_cast<int>(limit) : 0;
    // Declared outside the block below because `used` may refer to it until the chart is drawn.
    CVarnoqObject recent;
    // DrawMoving asks a header for its day and window statistics, so for these charts the lookback
    // is applied by filling a second header with just the newest measurements.
    if (first > 0 && (id == chart_id::kMovingAverage || id == chart_id::kMovingRange)) {
        recent.Copy(header);
        const std::vector<const CVarnoqData*> all = MeasurementsOf(header);
        for (std::size_t i = static_cast<std::size_t>(first); i < all.size(); ++i)
            recent.AddCopy(*all[i]);
    }
    const CVarnoqObject& used = first > 0 && recent.GetCount() > 0 ? recent : header;
    const Values values = ReadValues(header, first);
    switch (id) {
    case chart_id::kXBar: DrawXBar(header, values, chart, settings, panel); break;
    case chart_id::kRawData: DrawRawData(header, values, chart, settings, panel); break;
    case chart_id::kHistogram: DrawHistogram(header, values, chart, settings, panel); break;
    case chart_id::kRange: DrawRange(header, values, chart, settings, panel); break;
    case chart_id::kSigma: DrawSigma(header, values, chart, settings, panel); break;
    case chart_id::kMovingAverage: DrawMoving(used, true, chart, settings, panel); break;
    case chart_id::kMovingRange: DrawMoving(used, false, chart, settings, panel); break;
    // Returns at once: the control stays reset and the panel has a message but no title.
    default: panel.message = VarnoqString(102); return panel;
    }
    // Too few only because the lookback leaves the older values out: say how many it takes
    // and where to change it, or the header looks empty however many runs were collected.
    if (first > 0 && panel.message == VarnoqString(154))
        panel.message += Format("\nThe charts take the newest %lld of the %d values (Subgroup Lookback %d x Subgroup "
                                "Size %d): Edit the header to take more.",
                                limit, header.GetCount(), static_cast<int>(header.m_lookback),
                                static_cast<int>(header.m_subgroupSize));
    // Reached also when a drawing function stopped with a message, so such a chart still gets its
    // title.
    const std::string name = ChartName(id);
    chart.Title(name);
    panel.title = name + " / " + header.GetName();
    return panel;
}
