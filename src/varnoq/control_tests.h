// The four run tests on the plotted points of a control chart, judged against zones
// of width sigma around the centre (Western Electric, "Statistical Quality Control
// Handbook", 1956). With a sigma limit of 6 every zone is twice as wide. Tests 2 and 4
// count the points beyond a zone on one side of the centre at a time, as the handbook's
// rules do: points beyond it on opposite sides are not a run.
#pragma once
#include <array>
#include <span>
#include <string>
#include <vector>

/// Bits of the failed tests: test k is bit k - 1.
enum ControlTestBits : unsigned {
    kTestBeyondLimits = 1u << 0,
    kTestTwoOfThree = 1u << 1,
    kTestEightOnOneSide = 1u << 2,
    kTestFourOfFive = 1u << 3,
};

/// Test 1: a point beyond centre +- 3 sigma (6 with sigmaLimit 6); a point on a zone line
/// is inside.
[[nodiscard]] bool TestBeyondLimits(std::span<const double> points, double centre, double sigma, int sigmaLimit);
/// Test 2: two of three successive points beyond 2 sigma (4) on the same side.
[[nodiscard]] bool TestTwoOfThree(std::span<const double> points, double centre, double sigma, int sigmaLimit);
/// Test 3: eight successive points on one side of the centre; a point on it counts as above.
[[nodiscard]] bool TestEightOnOneSide(std::span<const double> points, double centre);
/// Test 4: four of five successive points beyond 1 sigma (2) on the same side.
[[nodiscard]] bool TestFourOfFive(std::span<const double> points, double centre, double sigma, int sigmaLimit);

/// For each test (index test - 1) the positions (from 0) of the points that complete a
/// failing pattern, in order; empty for a test that passes.
struct ControlTestFindings {
    std::array<std::vector<int>, 4> points;
    [[nodiscard]] unsigned Bits() const;
};
[[nodiscard]] ControlTestFindings FindControlTestFailures(std::span<const double> points, double centre, double sigma,
                                                          int sigmaLimit);

/// All four tests; the bits of those that failed.
[[nodiscard]] unsigned RunControlTests(std::span<const double> points, double centre, double sigma, int sigmaLimit);
/// The message line for the failed tests: their texts in test order, joined directly.
[[nodiscard]] std::string ControlTestMessage(unsigned failedBits);
/// The message line naming, after each failed test's text, the subgroups where it failed:
/// point position p is subgroup p + firstNumber. Long lists end with the count left out.
[[nodiscard]] std::string ControlTestMessage(const ControlTestFindings& findings, int firstNumber);
