/*
 * Judges a series of chart points against four run tests. One function per test lists the
 * positions of the points that complete a failing pattern, and the public yes-or-no tests ask
 * whether that list is empty. FindControlTestFailures gathers the four lists, Bits() condenses
 * them into a mask, and the message functions turn the mask or the lists into text.
 */
#include "varnoq/control_tests.h"

#include "platform/text.h"
#include "varnoq/varnoq_strings.h"

#include <cstdlib>

namespace {
// A limit of 6 doubles the zones and any other value leaves them alone, so the outer limit is 3 *
// 2 = 6 sigma or plain 3 sigma.
double ZoneScale(int sigmaLimit) { return sigmaLimit == 6 ? 2.0 : 1.0; }

bool Beyond(double v, double centre, double width) { return v > centre + width || v < centre - width; }

// The positions at which `needed` of the last `window` points lie beyond the zone on one
// side; each side keeps its own count.
std::vector<int> CountInWindow(std::span<const double> points, double centre, double width, int window, int needed)
{
    std::vector<int> failed;
    std::vector<int> above(static_cast<std::size_t>(window)), below(static_cast<std::size_t>(window));
    int sumAbove = 0, sumBelow = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The flags form a ring: the slot still holds the flag from `window` points ago, so
        // subtracting it before overwriting keeps each sum to the last `window` points. With
        // window 3, point 3 reuses slot 0 and drops point 0.
        const std::size_t slot = i % static_cast<std::size_t>(window);
        const int up = points[i] > centre + width ? 1 : 0;
        const int down = points[i] < centre - width ? 1 : 0;
        sumAbove += up - above[slot];
        sumBelow += down - below[slot];
        above[slot] = up;
        below[slot] = down;
        // The current point must itself lie beyond the zone. With centre 0, width 2 and 2 of 3
        // needed, the points 3, 0, 3 report position 2, while 3, 3, 0 report only position 1.
        if ((up && sumAbove >= needed) || (down && sumBelow >= needed))
            failed.push_back(static_cast<int>(i));
    }
    return failed;
}

std::vector<int> BeyondLimitPoints(std::span<const double> points, double centre, double sigma, int sigmaLimit)
{
    std::vector<int> failed;
    const double width = 3.0 * ZoneScale(sigmaLimit) * sigma;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (Beyond(points[i], centre, width))
            failed.push_back(static_cast<int>(i));
    return failed;
}

std::vector<int> TwoOfThreePoints(std::span<const double> points, double centre, double sigma, int sigmaLimit)
{
    return CountInWindow(points, centre, 2.0 * ZoneScale(sigmaLimit) * sigma, 3, 2);
}

std::vector<int> EightOnOneSidePoints(std::span<const double> points, double centre)
{
    std::vector<int> failed;
    int run = 0; // signed length of the current run on one side
    for (std::size_t i = 0; i < points.size(); ++i) {
        const int side = points[i] >= centre ? 1 : -1;
        // A change of side restarts the run at 1 or -1. Ten points above the centre report
        // positions 7, 8 and 9, since each point from the eighth on completes a run.
        run = (run * side > 0) ? run + side : side;
        if (std::abs(run) >= 8)
            failed.push_back(static_cast<int>(i));
    }
    return failed;
}

std::vector<int> FourOfFivePoints(std::span<const double> points, double centre, double sigma, int sigmaLimit)
{
    // A series shorter than five passes outright; in a longer one the first four points can
    // already report position 3.
    if (points.size() < 5)
        return {};
    return CountInWindow(points, centre, ZoneScale(sigmaLimit) * sigma, 5, 4);
}
} // namespace

bool TestBeyondLimits(std::span<const double> points, double centre, double sigma, int sigmaLimit)
{
    return !BeyondLimitPoints(points, centre, sigma, sigmaLimit).empty();
}

bool TestTwoOfThree(std::span<const double> points, double centre, double sigma, int sigmaLimit)
{
    return !TwoOfThreePoints(points, centre, sigma, sigmaLimit).empty();
}

bool TestEightOnOneSide(std::span<const double> points, double centre)
{
    return !EightOnOneSidePoints(points, centre).empty();
}

bool TestFourOfFive(std::span<const double> points, double centre, double sigma, int sigmaLimit)
{
    return !FourOfFivePoints(points, centre, sigma, sigmaLimit).empty();
}

unsigned ControlTestFindings::Bits() const
{
    unsigned bits = 0;
    for (unsigned test = 0; test < 4; ++test)
        if (!points[test].empty())
            bits |= 1u << test;
    return bits;
}

ControlTestFindings FindControlTestFailures(std::span<const double> points, double centre, double sigma,
                                            int sigmaLimit)
{
    ControlTestFindings f;
    // The place in the array fixes both the bit of a test and the text chosen for it, so this
    // order must stay.
    f.points[0] = BeyondLimitPoints(points, centre, sigma, sigmaLimit);
    f.points[1] = TwoOfThreePoints(points, centre, sigma, sigmaLimit);
    f.points[2] = EightOnOneSidePoints(points, centre);
    f.points[3] = FourOfFivePoints(points, centre, sigma, sigmaLimit);
    return f;
}

unsigned RunControlTests(std::span<const double> points, double centre, double sigma, int sigmaLimit)
{
    return FindControlTestFailures(points, centre, sigma, sigmaLimit).Bits();
}

std::string ControlTestMessage(unsigned failedBits)
{
    std::string line;
    // Higher bits are ignored, and a mask of 0 gives an empty line.
    for (unsigned test = 0; test < 4; ++test)
        if (failedBits & (1u << test))
            line += VarnoqString(145 + test);
    return line;
}

std::string ControlTestMessage(const ControlTestFindings& findings, int firstNumber)
{
    constexpr std::size_t kListed = 8;
    std::string line;
    for (unsigned test = 0; test < 4; ++test) {
        const std::vector<int>& failed = findings.points[test];
        if (failed.empty())
            continue;
        std::string text = VarnoqString(145 + test);
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        text += failed.size() == 1 ? " at subgroup " : " at subgroups ";
        // With firstNumber 1, positions 2 and 5 read "3, 6"; ten positions list eight numbers and
        // then "and 2 more".
        for (std::size_t k = 0; k < failed.size() && k < kListed; ++k)
            text += (k ? ", " : "") + Format("%d", failed[k] + firstNumber);
        if (failed.size() > kListed)
            text += Format(" and %zu more", failed.size() - kListed);
        line += (line.empty() ? "" : "; ") + text;
    }
    return line;
}
