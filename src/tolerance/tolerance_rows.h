// The rows of the bilateral tolerance pages: for a page and a feature, which
// characteristic each row shows, under which letter it is stored, its actual value and
// its preset limits. Built without a window so each page's choice is tested directly.
#pragma once
#include "tolerance/tolerance_page_choice.h"

#include <string>
#include <vector>

class ent_tp;

/// Plus and minus preset arrays (one value per preset page); null for none.
struct TolerancePreset {
    const double* plus = nullptr;
    const double* minus = nullptr;
};

struct ToleranceRowDef {
    unsigned labelId = 0;   ///< string id of the label; it also keys the row's process-control zones
    char letter = 0;        ///< tolerance letter; 0: the row is shown but never stored
    bool angle = false;     ///< degrees, no unit factor, D.MMSS text in deg-min-sec mode
    bool autoSign = true;   ///< a one-character nominal takes the sign of a negative actual
    double actualValue = 0; ///< display units or degrees, for the sign rule
    std::string actual;     ///< the actual value as shown
    TolerancePreset preset;
};

struct ToleranceRowSet {
    std::vector<ToleranceRowDef> rows;
    bool supported = true;        ///< false: the feature's codes fit no row of the page
    bool applyOnLeave = false;    ///< shares a sheet with a position page: stores when left
    bool featureBilateral = false;///< leaving makes the feature's format Bilateral
    bool programBilateral = false;///< ... and the program's
    bool valueOnly = false;       ///< one nominal, no limits (a form zone)
};

/// Decimals of lengths on the current preset page by the feature's unit, and of angles.
[[nodiscard]] int TolLinearPrecision(const ent_tp& feature);
[[nodiscard]] int TolAnglePrecision();

/// The rows of a bilateral page for the feature. Position pages and the profile band
/// have no rows here.
[[nodiscard]] ToleranceRowSet BuildToleranceRows(TolerancePageKind page, const ent_tp& feature);
