/*
 * Looks up two constants by subgroup size in fixed tables, behind one shared range check.
 */
#include "varnoq/chart_constants.h"

namespace {
// Indexed by n - 2.
constexpr double kD2[] = {1.128, 1.693, 2.059, 2.326, 2.534, 2.704, 2.847, 2.970, 3.078, 3.173, 3.258, 3.336,
                          3.407, 3.472, 3.532, 3.588, 3.640, 3.689, 3.735, 3.778, 3.819, 3.858, 3.895, 3.931};
constexpr double kD3[] = {0.853, 0.888, 0.880, 0.864, 0.848, 0.833, 0.820, 0.808, 0.797, 0.787, 0.778, 0.770,
                          0.763, 0.756, 0.750, 0.744, 0.739, 0.733, 0.729, 0.724, 0.720, 0.716, 0.712, 0.708};
// Sizes 2 to 25 need 25 - 2 + 1 = 24 entries; changing a limit without its table stops the build.
static_assert(sizeof(kD2) / sizeof(kD2[0]) == kMaxChartSubgroup - kMinChartSubgroup + 1);
static_assert(sizeof(kD3) / sizeof(kD3[0]) == kMaxChartSubgroup - kMinChartSubgroup + 1);

bool InTable(int n) { return n >= kMinChartSubgroup && n <= kMaxChartSubgroup; }
} // namespace

// Size 2 reads entry 0 and size 25 entry 23. Callers must rule out the 0 result before dividing by
// it.
double GetD2(int n) { return InTable(n) ? kD2[n - kMinChartSubgroup] : 0.0; }
double GetD3(int n) { return InTable(n) ? kD3[n - kMinChartSubgroup] : 0.0; }
