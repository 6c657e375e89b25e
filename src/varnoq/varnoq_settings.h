// The display settings of Varnoq's main window, kept in its profile section "Varnoq":
// read when the window opens, written when it closes (a few at once when changed).
#pragma once
#include "varnoq/chart_view.h"

struct VarnoqSettings {
    ChartSettings chart;
    /// "Comp": fixture filters must all match.
    bool andComparison = false;
    /// "Fixture Usage": printed pages name the fixture filters.
    bool fixtureUsage = false;
    /// "Ctrl Tests": warn when a point lies beyond the limits.
    bool useLimitsTests = false;
    /// "Prt Heavy".
    bool printHeavyLines = false;
    /// "Show Bars".
    bool showGraphBars = true;
    /// "Current Chart".
    UINT currentChart = chart_id::kXBar;

    /// Reads every setting: "Prec" absent gives 4 and outside 2..6 gives 3; "Sigma Limits"
    /// other than 3 means 6; a stored count or window out of its range gives the default.
    void Load();
    /// Writes "Prec", "Sigma Limits", "Comp", "Ctrl Levels", "Ctrl Tests" and "Show Bars";
    /// false when the profile could not be written.
    [[nodiscard]] bool Save() const;
};
