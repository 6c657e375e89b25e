/*
 * Keeps the tolerance preset and the length precision in agreement: the preset is chosen or loaded
 * first, and the precision is then looked up from it in the metric or inch table. The display
 * switches are plain values read from and written to the profile.
 */
#include "model/results_display.h"

#include "model/settings_globals.h"
#include "platform/profile.h"
#include "platform/typed_profile.h"

namespace {
constexpr const char* kSystem = "SYSTEM SETTINGS";
constexpr int kLastPreset = kTolerancePresets - 1;
// The first two presets are metric, the next two inch; the last serves both.
constexpr int kMetricPresets = 2;
} // namespace

void ResultsDisplay::RestoreFullScreen()
{
    m_fullScreen = GetProfileBool(kSystem, "Display", false);
}

int ResultsDisplay::PresetColumn() const
{
    // The stored column may be any number, as ChooseToleranceColumn does not check it; this check
    // keeps the table lookups in range.
    return (m_toleranceColumn >= 0 && m_toleranceColumn < kTolerancePresets) ? m_toleranceColumn : 0;
}

void ResultsDisplay::FollowUnits(bool metric)
{
    const int column = PresetColumn();
    m_precision = metric ? g_metricPrecision[column] : g_inchPrecision[column];
}

void ResultsDisplay::SwitchUnits(bool metric)
{
    // To metric, 3 becomes 1; to inch, 1 becomes 3. A preset already in the target units, the
    // shared preset 4 and a column outside the table match neither branch and stay.
    if (metric && m_toleranceColumn >= kMetricPresets && m_toleranceColumn < 2 * kMetricPresets)
        m_toleranceColumn -= kMetricPresets;
    else if (!metric && m_toleranceColumn >= 0 && m_toleranceColumn < kMetricPresets)
        m_toleranceColumn += kMetricPresets;
    // Must come after the move: from 3 to metric, the precision is that of metric preset 1, not 3.
    FollowUnits(metric);
}

void ResultsDisplay::LoadFromProfile()
{
    m_hitsShown = GetProfileBool(kSystem, "Display Hits", true);
    m_tolerancingOn = GetProfileBool(kSystem, "Tol", false);
    m_fullScreen = GetProfileBool(kSystem, "Display", false);
    // Loading leaves the precision as it was; FollowUnits sets it from the preset.
    m_toleranceColumn = GetProfileInt(kSystem, "Tol Col", kLastPreset);
    // A bad stored column is replaced by the last preset, which suits either unit, whereas
    // PresetColumn falls back to 0 without changing it.
    if (m_toleranceColumn < 0 || m_toleranceColumn > kLastPreset)
        m_toleranceColumn = kLastPreset;
}

void ResultsDisplay::WriteToProfile() const
{
    (void)WriteProfileInt(kSystem, "Variable Precision", m_precision);
    (void)WriteProfileBool(kSystem, "Display Hits", m_hitsShown);
    (void)WriteToleranceColumn();
    // Tolerancing on or off is read at start, so it is kept across sessions.
    (void)WriteProfileBool(kSystem, "Tol", m_tolerancingOn);
}

bool ResultsDisplay::WriteToleranceColumn() const
{
    return WriteProfileInt(kSystem, "Tol Col", m_toleranceColumn);
}
