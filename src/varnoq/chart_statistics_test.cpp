/*
 * Checks the control chart arithmetic against numbers reached by another route: published factor
 * tables, a numerical integral, and examples worked by hand. The d2 and d3 tables are tested
 * before the X-bar, range and sigma charts that divide by d2 or compare with it, and the seven
 * values of kWorked then run through several computations, so their expected results can be
 * compared with one another. Computations that can refuse their input return a result whose Ok()
 * has to be asserted before Value() is read; the sigma and capability functions return optionals
 * instead. The run tests take points, centre and sigma directly, which lets simple sequences with
 * centre 0 and sigma 1 pin down each rule.
 */
#include "varnoq/chart_statistics.h"

#include "varnoq/chart_constants.h"
#include "varnoq/control_tests.h"
#include "varnoq/varnoq_strings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
// Tabulated textbook constants for n = 2..25 (Montgomery, App. VI), independent of d2/d3.
// D4(18) is 1.6087 from four-place d3 = 0.7386; some tables print 1.608.
struct Textbook {
    int n;
    // Multipliers of R-bar: a2 gives the distance from centre to limit on the X-bar chart,
    // d3Factor and d4Factor give the lower and upper limits of the range chart. The last two are
    // the capital D3 and D4 of the textbooks, not the d3 that GetD3 returns.
    double a2, d3Factor, d4Factor;
};
// The lower range factor is 0 up to n = 6 because 1 - 3 d3 / d2 is negative there and a range
// cannot be; at n = 7 it first becomes positive, 0.076.
constexpr Textbook kTextbook[] = {
    {2, 1.880, 0, 3.267},      {3, 1.023, 0, 2.574},      {4, 0.729, 0, 2.282},      {5, 0.577, 0, 2.114},
    {6, 0.483, 0, 2.004},      {7, 0.419, 0.076, 1.924},  {8, 0.373, 0.136, 1.864},  {9, 0.337, 0.184, 1.816},
    {10, 0.308, 0.223, 1.777}, {11, 0.285, 0.256, 1.744}, {12, 0.266, 0.283, 1.717}, {13, 0.249, 0.307, 1.693},
    {14, 0.235, 0.328, 1.672}, {15, 0.223, 0.347, 1.653}, {16, 0.212, 0.363, 1.637}, {17, 0.203, 0.378, 1.622},
    {18, 0.194, 0.391, 1.609}, {19, 0.187, 0.403, 1.597}, {20, 0.180, 0.415, 1.585}, {21, 0.173, 0.425, 1.575},
    {22, 0.167, 0.434, 1.566}, {23, 0.162, 0.443, 1.557}, {24, 0.157, 0.451, 1.548}, {25, 0.153, 0.459, 1.541},
};

// The normal distribution function, written with erfc so that the far lower tail keeps its small
// positive value instead of cancelling to zero as 1 + erf would.
double Phi(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// d2(n) = integral of 1 - Phi(x)^n - (1 - Phi(x))^n over the real line (Tippett 1925),
// by Simpson's rule on [-10, 10].
double IntegratedD2(int n)
{
    // Simpson's rule needs an even number of steps. Here h = 20 / 4000 = 0.005.
    const int steps = 4000;
    const double a = -10, b = 10, h = (b - a) / steps;
    // The integrand vanishes towards both ends: far right the first power tends to 1 and the
    // second to 0, far left the reverse. Cutting the real line at -10 and 10 therefore loses
    // nothing that matters at this tolerance.
    auto f = [n](double x) { return 1 - std::pow(Phi(x), n) - std::pow(1 - Phi(x), n); };
    double sum = f(a) + f(b);
    // The end points are already in the sum with weight 1; inner points get 4 at odd and 2 at even
    // positions, and the common factor h / 3 follows at the end.
    for (int i = 1; i < steps; ++i)
        sum += f(a + i * h) * (i % 2 ? 4 : 2);
    return sum * h / 3;
}
} // namespace

TEST(ChartConstantsTest, AgreeWithTextbookFactorsForEverySize)
{
    for (const Textbook& t : kTextbook) {
        SCOPED_TRACE(t.n);
        const double d2 = GetD2(t.n), d3 = GetD3(t.n);
        // Every constant is rounded to 0.0005; the tolerance carries that rounding of d2
        // and d3 through each formula and adds the rounding of the factor itself.
        const double r = 0.0005;
        // The error of d2 is multiplied by the derivative of 3 / (d2 sqrt n). For n = 3 with d2 =
        // 1.693 that is 0.0015 / (2.866 * 1.732) = 0.0003, plus 0.0005 for the factor, so 0.0008
        // in all.
        const double tolA2 = 3 * r / (d2 * d2 * std::sqrt(t.n)) + r;
        // Both constants are rounded here, so both partial derivatives of 3 d3 / d2 count. For n =
        // 3 with d3 = 0.888 the terms are 0.00089 + 0.00046 + 0.0005 = 0.00185.
        const double tolD = 3 * r / d2 + 3 * d3 * r / (d2 * d2) + r;
        EXPECT_NEAR(3 / (d2 * std::sqrt(t.n)), t.a2, tolA2);
        EXPECT_NEAR(std::max(0.0, 1 - 3 * d3 / d2), t.d3Factor, tolD);
        EXPECT_NEAR(1 + 3 * d3 / d2, t.d4Factor, tolD);
    }
}

TEST(ChartConstantsTest, D2MatchesTheIntegralOfTheRangeDistribution)
{
    for (int n = kMinChartSubgroup; n <= kMaxChartSubgroup; ++n) {
        SCOPED_TRACE(n);
        // Table rounding to three decimals; Simpson's error at this step is far below it.
        EXPECT_NEAR(GetD2(n), IntegratedD2(n), 0.0005 + 1e-9);
    }
}

TEST(ChartConstantsTest, ZeroOutsideTheTable)
{
    // 1 and 26 lie directly beside the tabulated range 2 to 25, so an index that is off by one
    // shows up here. A caller can take 0 as the sign that there is no constant, but must check for
    // it before dividing by d2.
    for (int n : {-1, 0, 1, 26, 100}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(GetD2(n), 0.0);
        EXPECT_EQ(GetD3(n), 0.0);
    }
    // One entry inside the table is compared exactly, since the textbook comparison above would
    // let a small slip in the third decimal through.
    EXPECT_EQ(GetD3(19), 0.733);
}

// Worked example, n = 3, N = 7: skip = 7 mod 3 = 1, so 9.0 is left out.
//   subgroup 1: 10.0 10.2  9.8  mean 10.0  range 0.4
//   subgroup 2: 10.1 10.3 10.2  mean 10.2  range 0.2
//   grand mean = 60.6 / 6 = 10.1; R-bar = 0.3; sigma within = 0.3 / d2(3) = 0.3 / 1.693
//   sigma of means = sigma within / sqrt 3; UCL/LCL = 10.1 +- 3 sigma of means
const std::vector<double> kWorked = {9.0, 10.0, 10.2, 9.8, 10.1, 10.3, 10.2};

TEST(ComputeXBarChartTest, WorkedExample)
{
    const auto r = ComputeXBarChart(kWorked, 3);
    // Stops the test on a refused result, since the lines below read the value; the error text
    // then tells why.
    ASSERT_TRUE(r.Ok()) << r.ErrorText();
    const XBarChart& c = r.Value();
    const double eps = 1e-12; // sums of a few values near 10
    // The leftover value is dropped from the front, so the most recent values stay in the chart.
    // Were the last one dropped instead, the first mean would be (9.0 + 10.0 + 10.2) / 3 = 9.73.
    EXPECT_EQ(c.groups.skip, 1);
    ASSERT_EQ(c.groups.means.size(), 2u);
    EXPECT_NEAR(c.groups.means[0], 10.0, eps);
    EXPECT_NEAR(c.groups.means[1], 10.2, eps);
    EXPECT_NEAR(c.groups.ranges[0], 0.4, eps);
    EXPECT_NEAR(c.groups.ranges[1], 0.2, eps);
    EXPECT_NEAR(c.grandMean, 10.1, eps);
    EXPECT_NEAR(c.rBar, 0.3, eps);
    EXPECT_NEAR(c.sigmaWithin, 0.3 / 1.693, eps);
    EXPECT_NEAR(c.sigmaMean, 0.3 / 1.693 / std::sqrt(3.0), eps);
    EXPECT_NEAR(c.ucl, 10.1 + 3 * 0.3 / 1.693 / std::sqrt(3.0), eps);
    EXPECT_NEAR(c.lcl, 10.1 - 3 * 0.3 / 1.693 / std::sqrt(3.0), eps);
    // The axis has to reach strictly past both limits, so that neither line falls on the edge of
    // the plot.
    EXPECT_GT(c.axisTop, c.ucl);
    EXPECT_LT(c.axisBottom, c.lcl);
}

TEST(ComputeXBarChartTest, SubgroupCountsAndRefusals)
{
    struct Case {
        const char* name;
        int count, n;
        // When ok is false, subgroups and skip are placeholders and are not compared.
        bool ok;
        int subgroups, skip;
    };
    const Case cases[] = {
        {"N = 2n - 1 gives no points", 5, 3, false, 0, 0},
        {"N = 2n gives two subgroups", 6, 3, true, 2, 0},
        {"N = 7, n = 3 skips one", 7, 3, true, 2, 1},
        {"size 1 is raised to 2", 5, 1, true, 2, 1},
        {"largest tabulated size", 50, 25, true, 2, 0},
        {"size beyond the tables is refused", 60, 26, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> values;
        // The sine only supplies values that differ, so that the subgroups have non-zero ranges;
        // the cases depend on the number of values, not on their size.
        for (int i = 0; i < c.count; ++i)
            values.push_back(std::sin(i * 1.3));
        const auto r = ComputeXBarChart(values, c.n);
        // An assertion and not an expectation: with a wrong Ok() the code below would read a value
        // from a refusal or an error text from a success.
        ASSERT_EQ(r.Ok(), c.ok);
        if (!c.ok) {
            EXPECT_FALSE(r.ErrorText().empty());
            continue;
        }
        EXPECT_EQ(static_cast<int>(r.Value().groups.means.size()), c.subgroups);
        EXPECT_EQ(r.Value().groups.skip, c.skip);
    }
}

TEST(ComputeXBarChartTest, LargeSubgroupsUseTheSigmaOfTheMean)
{
    // Regression: above n = 10 the limits were drawn sqrt(n) too wide.
    std::vector<double> values;
    // 48 values in subgroups of 12 give four full subgroups with nothing skipped.
    for (int i = 0; i < 48; ++i)
        values.push_back(std::cos(i * 0.7));
    const auto r = ComputeXBarChart(values, 12);
    ASSERT_TRUE(r.Ok());
    const XBarChart& c = r.Value();
    // The half-width is three sigmas of a mean, R-bar / (d2 sqrt 12). Leaving out the root would
    // make it about 3.46 times as large.
    EXPECT_NEAR(c.ucl - c.centre, 3 * c.rBar / (GetD2(12) * std::sqrt(12.0)), 1e-12);
}

TEST(ComputeXBarChartTest, ManualLimitsSetCentreAndZones)
{
    // The upper limit comes first. The centre is the midpoint (10.6 + 9.4) / 2 = 10.0 and the
    // sigma of the mean is a sixth of the distance, 1.2 / 6 = 0.2, so the zones fit the limits the
    // user gave and not the data.
    const auto r = ComputeXBarChart(kWorked, 3, ManualLimits{10.6, 9.4});
    ASSERT_TRUE(r.Ok());
    EXPECT_NEAR(r.Value().centre, 10.0, 1e-12);
    EXPECT_NEAR(r.Value().sigmaMean, 0.2, 1e-12);
    EXPECT_TRUE(r.Value().manual);
}

TEST(ControlTestsTest, MeanBeyondTheDrawnLimitFailsTestOne)
{
    // Regression: the tests used the sigma of single values, so a mean beyond the drawn
    // UCL passed. Subgroups of 4 with ranges 0.2, the last mean far above the others.
    std::vector<double> values;
    for (int g = 0; g < 6; ++g)
        for (double d : {0.0, 0.1, 0.2, 0.1})
            values.push_back(10 + d);
    for (double d : {0.0, 0.1, 0.2, 0.1})
        values.push_back(10.3 + d);
    const auto r = ComputeXBarChart(values, 4);
    ASSERT_TRUE(r.Ok());
    const XBarChart& c = r.Value();
    // Six means of 10.1 and one of 10.4 give a centre of 71 / 7 = 10.143. With A2(4) = 0.729 and
    // R-bar 0.2 the upper limit is about 10.289, so 10.4 lies outside. Three sigmas of single
    // values would reach about 10.434, and the next check confirms that this wider band would hide
    // the point.
    ASSERT_GT(c.groups.means.back(), c.ucl);
    EXPECT_LT(c.groups.means.back(), c.centre + 3 * c.sigmaWithin); // passed the old test
    EXPECT_TRUE(TestBeyondLimits(c.groups.means, c.centre, c.sigmaMean, 3));
}

TEST(ControlTestsTest, RunTestsOnNamedSequences)
{
    // The cases fix the edges of each rule. Comparisons with a zone line are strict, a run must
    // stay on one side, and a point exactly on the centre does not break a run of eight. Two
    // points are enough to fail test two, whereas test four needs a full window of five.
    struct Case {
        const char* name;
        std::vector<double> points;
        // The outer limit in sigmas; the inner zone lines move with it at one and two thirds. With
        // 3 they lie at 1 and 2 sigma, with 6 at 2 and 4, which is why 4.5 twice fails test two
        // under a limit of 6.
        int sigmaLimit;
        // A bit set of the kTest flags, so one sequence can fail several tests: in the last case
        // 3.5 is both beyond 3 sigma and the eighth point above the centre.
        unsigned failed;
    };
    // Centre 0, sigma 1 throughout.
    const Case cases[] = {
        {"all inside", {0.5, -0.5, 0.2, -0.1}, 3, 0},
        {"on the 3 sigma line is inside", {3.0, 3.0}, 3, kTestTwoOfThree},
        {"beyond 3 sigma", {0.1, 3.01}, 3, kTestBeyondLimits},
        {"two points beyond 2 sigma on one side", {2.5, 0, 2.5}, 3, kTestTwoOfThree},
        {"two below 2 sigma", {-2.5, -2.5}, 3, kTestTwoOfThree},
        {"two beyond 2 sigma on opposite sides is no run", {2.5, -2.5}, 3, 0},
        {"two of three spread over four points", {2.5, 0, 0, 2.5}, 3, 0},
        {"seven above passes", {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, 3, 0},
        {"eight above, one on the centre", {0.1, 0.1, 0.1, 0.0, 0.1, 0.1, 0.1, 0.1}, 3, kTestEightOnOneSide},
        {"eight below", {-0.1, -0.1, -0.1, -0.1, -0.1, -0.1, -0.1, -0.1}, 3, kTestEightOnOneSide},
        {"four of five beyond 1 sigma", {1.5, 1.5, 0, 1.5, 1.5}, 3, kTestFourOfFive},
        {"four of five below 1 sigma", {-1.5, -1.5, -1.5, 0, -1.5}, 3, kTestFourOfFive},
        {"beyond 1 sigma alternating sides is no run", {1.5, -1.5, 1.5, -1.5, 1.5, -1.5, 1.5, -1.5}, 3, 0},
        {"three above and one below of five", {1.5, 1.5, 0, 1.5, -1.5}, 3, 0},
        {"four points never fail test four", {1.5, 1.5, 1.5, 1.5}, 3, 0},
        {"sigma limit 6 widens test one", {5.0}, 6, 0},
        {"sigma limit 6, beyond 6", {6.5}, 6, kTestBeyondLimits},
        {"sigma limit 6, two beyond 4", {4.5, 4.5}, 6, kTestTwoOfThree},
        {"sigma limit 6, four of five beyond 2", {2.5, 2.5, 2.5, 0, 2.5}, 6, kTestFourOfFive},
        {"tests one and three", {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 3.5}, 3,
         kTestBeyondLimits | kTestEightOnOneSide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunControlTests(c.points, 0.0, 1.0, c.sigmaLimit), c.failed);
    }
}

TEST(ControlTestsTest, MessageJoinsFailedTestsInOrder)
{
    EXPECT_EQ(ControlTestMessage(0), "");
    // This overload puts the texts of the set bits directly after one another, with no separator
    // of its own; the overload for findings joins them with a semicolon.
    EXPECT_EQ(ControlTestMessage(kTestBeyondLimits | kTestEightOnOneSide), VarnoqString(145) + VarnoqString(147));
    EXPECT_EQ(ControlTestMessage(kTestFourOfFive), "Failed Test 4 ( 4 of 5 in 'B' or beyond)");
}

TEST(ControlTestsTest, MessageNamesTheSubgroupsThatFailed)
{
    // Centre 0, sigma 1: point 3 (from 0) beyond 3 sigma, points 5 and 7 complete two of
    // three above 2 sigma, twelve points below the centre from position 8 on.
    std::vector<double> points = {0.5, -0.5, 0.2, 3.5, 0.1, 2.5, 2.5, 2.5};
    for (int k = 0; k < 12; ++k)
        points.push_back(-0.2);
    const ControlTestFindings f = FindControlTestFailures(points, 0.0, 1.0, 3);
    EXPECT_EQ(f.points[0], (std::vector<int>{3}));
    // A position is listed only if its own point lies in the zone. Position 8 is absent although 6
    // and 7 in its window of three are beyond 2 sigma, because its own value is -0.2.
    EXPECT_EQ(f.points[1], (std::vector<int>{5, 6, 7}));
    // The run below the centre starts at 8, so 15 is its eighth point; from there every further
    // point completes a run of its own.
    EXPECT_EQ(f.points[2], (std::vector<int>{15, 16, 17, 18, 19}));
    EXPECT_EQ(f.points[3], (std::vector<int>{7})) << "3.5, 0.1, 2.5, 2.5, 2.5: four beyond 1 sigma above";
    // The detailed search and the plain bit test must agree on which tests failed.
    EXPECT_EQ(f.Bits(), RunControlTests(points, 0.0, 1.0, 3));
    // Positions count from 0, and the second argument is the number shown for position 0, so
    // position 3 is printed as subgroup 4.
    EXPECT_EQ(ControlTestMessage(f, 1), "Failed Test 1 (Out-of-Control) at subgroup 4; "
                                        "Failed Test 2 ( 2 of 3 in 'C') at subgroups 6, 7, 8; "
                                        "Failed Test 3 (8 Points on one side) at subgroups 16, 17, 18, 19, 20; "
                                        "Failed Test 4 ( 4 of 5 in 'B' or beyond) at subgroup 8");
    ControlTestFindings many;
    for (int k = 0; k < 11; ++k)
        many.points[0].push_back(k);
    // At most eight numbers are written out and the rest are counted: 11 failures leave 3 more.
    EXPECT_EQ(ControlTestMessage(many, 1), "Failed Test 1 (Out-of-Control) at subgroups 1, 2, 3, 4, 5, 6, 7, 8 and 3 more");
}

TEST(ComputeCapabilityTest, WorkedExampleWithTheMeanInsideAndOutside)
{
    // The worked example above: centre 10.1, sigma within 0.3 / 1.693. The six used
    // values deviate by -.1 .1 -.3 0 .2 .1 from 10.1: squares 0.16, sample sigma
    // sqrt(0.16 / 5).
    const double sw = 0.3 / 1.693, so = std::sqrt(0.16 / 5);
    // Leaves out 9.0, the value the subgroups skip, so that the overall sigma covers the same six
    // values as the within-subgroup sigma.
    const std::vector<double> used(kWorked.begin() + 1, kWorked.end());
    ASSERT_NEAR(*SampleStdDeviation(used), so, 1e-12);
    struct Case {
        const char* name;
        double lsl, usl, cpk, ppk;
    };
    const Case cases[] = {
        // Cpu = 0.4 / (3 sw) is the smaller side.
        {"mean inside", 9.5, 10.5, 0.4 / (3 * sw), 0.4 / (3 * so)},
        // Mean below LSL: Cpl = -0.1 / (3 sw) < 0 and is the index (was Cpu).
        {"mean below LSL", 10.2, 10.8, -0.1 / (3 * sw), -0.1 / (3 * so)},
        // Mean above USL: Cpu = -0.1 / (3 sw).
        {"mean above USL", 9.4, 10.0, -0.1 / (3 * sw), -0.1 / (3 * so)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Capability cap = ComputeCapability(10.1, c.lsl, c.usl, sw, so);
        // The indices are optionals, so they must be present before they are dereferenced below.
        ASSERT_TRUE(cap.cpk && cap.ppk && cap.cp && cap.cr);
        EXPECT_NEAR(*cap.cpk, c.cpk, 1e-9);
        EXPECT_NEAR(*cap.ppk, c.ppk, 1e-9);
        // Cp uses only the width of the tolerance and not the mean: 1.0 / (6 * 0.1772) = 0.941 in
        // the first case, and the same 0.564 in the other two. Cr is its reciprocal.
        EXPECT_NEAR(*cap.cp, (c.usl - c.lsl) / (6 * sw), 1e-9);
        EXPECT_NEAR(*cap.cr * *cap.cp, 1.0, 1e-12);
    }
}

TEST(ComputeCapabilityTest, ZeroSigmaLeavesIndicesEmpty)
{
    // The limits are valid and only the sigmas are zero, so the indices have to come back empty
    // instead of infinite.
    const Capability cap = ComputeCapability(1.0, 0.0, 2.0, 0.0, 0.0);
    EXPECT_FALSE(cap.cp || cap.cr || cap.cpk || cap.ppk);
    // The sample formula divides by n - 1, which is 0 for a single value.
    EXPECT_FALSE(SampleStdDeviation(std::vector<double>{1.0}).has_value());
}

TEST(ComputeRangeChartTest, NegativeLowerLimitShownAsZero)
{
    // Ranges 0.4 and 0.2 (worked example): R-bar 0.3, sigma_R = d3(3) R-bar / d2(3),
    // LCL = 0.3 - 3 * 0.888 * 0.3 / 1.693 < 0, raised to 0.
    const auto r = ComputeRangeChart(kWorked, 3, 3);
    ASSERT_TRUE(r.Ok());
    const double sigmaR = 0.888 * 0.3 / 1.693;
    // sigma_R is 0.157, which puts the upper limit at 0.772 for three sigmas and at 1.244 for six;
    // the last argument is that multiplier.
    EXPECT_NEAR(r.Value().sigmaRange, sigmaR, 1e-12);
    EXPECT_NEAR(r.Value().ucl, 0.3 + 3 * sigmaR, 1e-12);
    EXPECT_EQ(r.Value().lcl, 0.0);
    const auto six = ComputeRangeChart(kWorked, 3, 6);
    ASSERT_TRUE(six.Ok());
    EXPECT_NEAR(six.Value().ucl, 0.3 + 6 * sigmaR, 1e-12);
}

TEST(ComputeHistogramTest, CellsAndTheLargestValue)
{
    // 0 .. 10 in 5 cells of width 2: cells [0,2) [2,4) [4,6) [6,8) [8,10]; 10 falls in
    // the last cell, not an extra one.
    const std::vector<double> values = {0, 1, 2, 3.9, 4, 6, 8, 9.5, 10};
    const auto r = ComputeHistogram(values, 5);
    ASSERT_TRUE(r.Ok());
    const Histogram& h = r.Value();
    EXPECT_DOUBLE_EQ(h.cellWidth, 2.0);
    // The bounds include both outer edges, so there is one more of them than there are cells.
    EXPECT_EQ(h.bounds.size(), 6u);
    EXPECT_EQ(h.counts, (std::vector<int>{2, 2, 1, 1, 3}));
    EXPECT_EQ(h.largestCount, 3);
}

TEST(ComputeHistogramTest, EqualValuesAndEmptyInputStayFinite)
{
    const auto equal = ComputeHistogram(std::vector<double>{2.5, 2.5, 2.5}, 10);
    ASSERT_TRUE(equal.Ok());
    // With equal values the span is 0 and would give a cell width of 0, so a positive width has to
    // be substituted before values are sorted into cells. The total then shows that no value was
    // lost.
    EXPECT_GT(equal.Value().cellWidth, 0.0);
    int total = 0;
    for (int n : equal.Value().counts)
        total += n;
    EXPECT_EQ(total, 3);
    EXPECT_FALSE(ComputeHistogram(std::vector<double>{}, 10).Ok());
    EXPECT_FALSE(ComputeHistogram(std::vector<double>{1.0}, 0).Ok());
}

TEST(ComputeSigmaChartTest, SubgroupSigmasAndLimits)
{
    // Subgroups (10.0 10.2 9.8) and (10.1 10.3 10.2): population sigmas sqrt(0.08/3) and
    // sqrt(0.02/3); sigma of the sigmas from the mean variance 0.05/3 less s-bar squared.
    const auto r = ComputeSigmaChart(kWorked, 3, 3);
    ASSERT_TRUE(r.Ok());
    const double s1 = std::sqrt(0.08 / 3), s2 = std::sqrt(0.02 / 3), sBar = (s1 + s2) / 2;
    // The mean of the squares less the square of the mean: 0.016667 - 0.015 = 0.001667, root
    // 0.0408, which for two sigmas is half their difference. The subtraction enlarges rounding
    // errors, hence the wider tolerance of 1e-9 below.
    const double spread = std::sqrt(0.05 / 3 - sBar * sBar);
    EXPECT_NEAR(r.Value().sigmas[0], s1, 1e-12);
    EXPECT_NEAR(r.Value().sigmas[1], s2, 1e-12);
    EXPECT_NEAR(r.Value().sBar, sBar, 1e-12);
    EXPECT_NEAR(r.Value().sigmaOfSigmas, spread, 1e-9);
    EXPECT_NEAR(r.Value().ucl, sBar + 3 * spread, 1e-9);
}

TEST(SubgroupSigmaTest, PopulationSigmaOfTheUsedValues)
{
    // Used values as in the worked example: squares 0.16 over 6 values.
    EXPECT_NEAR(*SubgroupSigma(kWorked, 3), std::sqrt(0.16 / 6), 1e-12);
    EXPECT_FALSE(SubgroupSigma(kWorked, 0).has_value());
}

TEST(MovingChartAxisTest, MarginOfATenthOfTheToleranceForAnySign)
{
    struct Case {
        const char* name;
        double lsl, usl, bottom, top;
    };
    const Case cases[] = {
        {"positive", 1.0, 2.0, 0.9, 2.1},
        {"negative limits", -2.0, -1.0, -2.1, -0.9},
        {"around zero", -0.5, 0.5, -0.6, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The margin comes from the difference of the limits, so their sign does not matter.
        // Scaling a lower limit of -2.0 by 0.9 would give -1.8 and cut the limit off the axis.
        const AxisRange a = MovingChartAxis(c.lsl, c.usl);
        EXPECT_NEAR(a.bottom, c.bottom, 1e-12);
        EXPECT_NEAR(a.top, c.top, 1e-12);
        EXPECT_LT(a.bottom, c.lsl);
        EXPECT_GT(a.top, c.usl);
    }
}
