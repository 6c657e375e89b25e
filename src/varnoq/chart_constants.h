// Control-chart constants for estimating sigma from subgroup ranges of a normal
// process: d2 (mean of the relative range) and d3 (its standard deviation), as
// tabulated in Montgomery, "Introduction to Statistical Quality Control", App. VI.
#pragma once

/// Smallest and largest subgroup size the tables cover; charts refuse sizes beyond.
inline constexpr int kMinChartSubgroup = 2;
inline constexpr int kMaxChartSubgroup = 25;

/// d2 for subgroup size n in 2..25; 0 for any other n.
[[nodiscard]] double GetD2(int n);
/// d3 for subgroup size n in 2..25; 0 for any other n.
[[nodiscard]] double GetD3(int n);
