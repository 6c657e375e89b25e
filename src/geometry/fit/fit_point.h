// The 3-D point the fits take: x, y, z in inches, in whatever frame the caller names.
#pragma once
#include <array>

using FitPoint = std::array<double, 3>;
