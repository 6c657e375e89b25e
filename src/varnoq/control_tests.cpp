#include "varnoq/control_tests.h"

#include "varnoq/varnoq_strings.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace {
double ZoneScale(int sigmaLimit) { return sigmaLimit == 6 ? 2.0 : 1.0; }

bool Beyond(double v, double centre, double width) { return v > centre + width || v < centre - width; }

// True as soon as `needed` of the last `window` points lie beyond the zone.
template <std::size_t window>
bool CountInWindow(std::span<const double> points, double centre, double width, int needed)
{
    std::array<int, window> ring{};
    int sum = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const int flag = Beyond(points[i], centre, width) ? 1 : 0;
        int& slot = ring[i % window];
        sum += flag - slot;
        slot = flag;
        if (sum >= needed)
            return true;
    }
    return false;
}
} // namespace

bool TestBeyondLimits(std::span<const double> points, double centre, double sigma, int sigmaLimit)
{
    const double width = 3.0 * ZoneScale(sigmaLimit) * sigma;
    for (double v : points)
        if (Beyond(v, centre, width))
            return true;
    return false;
}

bool TestTwoOfThree(std::span<const double> points, double centre, double sigma, int sigmaLimit)
{
    return CountInWindow<3>(points, centre, 2.0 * ZoneScale(sigmaLimit) * sigma, 2);
}

bool TestEightOnOneSide(std::span<const double> points, double centre)
{
    if (points.size() < 8)
        return false;
    std::array<int, 8> ring{};
    int sum = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const int side = points[i] >= centre ? 1 : -1;
        int& slot = ring[i % 8];
        sum += side - slot;
        slot = side;
        if (std::abs(sum) == 8)
            return true;
    }
    return false;
}

bool TestFourOfFive(std::span<const double> points, double centre, double sigma, int sigmaLimit)
{
    if (points.size() < 5)
        return false;
    return CountInWindow<5>(points, centre, ZoneScale(sigmaLimit) * sigma, 4);
}

unsigned RunControlTests(std::span<const double> points, double centre, double sigma, int sigmaLimit)
{
    unsigned bits = 0;
    if (TestBeyondLimits(points, centre, sigma, sigmaLimit))
        bits |= kTestBeyondLimits;
    if (TestTwoOfThree(points, centre, sigma, sigmaLimit))
        bits |= kTestTwoOfThree;
    if (TestEightOnOneSide(points, centre))
        bits |= kTestEightOnOneSide;
    if (TestFourOfFive(points, centre, sigma, sigmaLimit))
        bits |= kTestFourOfFive;
    return bits;
}

std::string ControlTestMessage(unsigned failedBits)
{
    std::string line;
    for (unsigned test = 0; test < 4; ++test)
        if (failedBits & (1u << test))
            line += VarnoqString(145 + test);
    return line;
}
