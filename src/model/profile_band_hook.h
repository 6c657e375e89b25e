// The profile-band editor that the attribute bag opens for a scanned cloud. The dialog
// belongs to the scanning area, above the model; it installs itself here at start-up.
#pragma once

/// The values the operator edits, in display units; the flags are the six reporting
/// switches of a scanned cloud.
struct ProfileBandSettings {
    double upperBand = 0.0;
    double lowerBand = 0.0;
    double whiskerLength = 0.0;     ///< percent
    double controlTolerance = 0.0;  ///< tolerance-band fraction (0.7 = 70 %)
    double clipping = 0.0;          ///< clipping factor (5.0 = 500 %)
    bool displayAnalysis = false;   ///< build vectors
    bool displayOnlyOot = false;    ///< show out-of-tolerance only
    bool showDisks = false;
    bool useClipping = false;
    bool showWhiskers = false;
    bool reportVectorPoints = false;
};

/// Shows the settings to the operator and edits them in place; true when confirmed.
using ProfileBandEditor = bool (*)(ProfileBandSettings& settings);

/// Installs the editor and returns the one it replaces (null before any).
ProfileBandEditor SetProfileBandEditor(ProfileBandEditor editor);
/// The installed editor, or null when none is installed.
[[nodiscard]] ProfileBandEditor GetProfileBandEditor();
