/*
 * Moves the display settings between the profile and memory. Load replaces unusable stored values,
 * so the fields hold usable ones afterwards. It reads more keys than Save writes: "Histogram Cnt",
 * for one, keeps what the profile holds when Save runs.
 */
#include "varnoq/varnoq_settings.h"

#include "platform/profile.h"
#include "platform/typed_profile.h"

namespace {
constexpr const char* kSection = "Varnoq";
}

void VarnoqSettings::Load()
{
    const int precision = GetProfileInt(kSection, "Prec", 4);
    chart.precision = precision >= 2 && precision <= 6 ? precision : 3;
    andComparison = GetProfileBool(kSection, "Comp", false);
    fixtureUsage = GetProfileBool(kSection, "Fixture Usage", false);
    useLimitsTests = GetProfileBool(kSection, "Ctrl Tests", false);
    chart.threeControlLevels = GetProfileBool(kSection, "Ctrl Levels", false);
    const UINT stored = static_cast<UINT>(GetProfileInt(kSection, "Current Chart", chart_id::kXBar));
    // An id without a chart name is no known chart.
    currentChart = ChartName(stored).empty() ? chart_id::kXBar : stored;
    chart.sigmaLimit = GetProfileInt(kSection, "Sigma Limits", 3) == 3 ? 3 : 6;
    printHeavyLines = GetProfileBool(kSection, "Prt Heavy", false);
    showGraphBars = GetProfileBool(kSection, "Show Bars", true);
    const int cells = GetProfileInt(kSection, "Histogram Cnt", 10);
    chart.histogramCells = cells >= 4 && cells <= 200 ? cells : 10;
    const int window = GetProfileInt(kSection, "Moving Average Lookback", 3);
    // The window must also be odd: 5 is kept, while 4 lies in range but gives 3.
    chart.movingWindow = window >= 3 && window <= 1056 && window % 2 == 1 ? window : 3;
}

bool VarnoqSettings::Save() const
{
    CProfileWriteBatch batch;
    bool ok = WriteProfileInt(kSection, "Prec", chart.precision);
    // The write stands before "&& ok", so it still runs after an earlier one failed.
    ok = WriteProfileInt(kSection, "Sigma Limits", chart.sigmaLimit) && ok;
    ok = WriteProfileBool(kSection, "Comp", andComparison) && ok;
    ok = WriteProfileBool(kSection, "Ctrl Levels", chart.threeControlLevels) && ok;
    ok = WriteProfileBool(kSection, "Ctrl Tests", useLimitsTests) && ok;
    ok = WriteProfileBool(kSection, "Show Bars", showGraphBars) && ok;
    // Commit comes first for the same reason: the entries that were written are committed even
    // when ok is already false.
    return batch.Commit() && ok;
}
