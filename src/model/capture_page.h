// The stylus capture page as the hit and completion handlers reach it while it is open:
// the hits still needed, the completion of a qualification command, the automatic
// calibration from a hit along the stylus normal. The probes area installs it.
#pragma once

class ICapturePage {
public:
    virtual ~ICapturePage() = default;
    /// Hits still needed, painted large on the page.
    virtual void SetHitCount(int hits) = 0;
    /// The hits of a qualification command are in (the measuring session): fit, check and store.
    virtual void CompleteQualification(int command) = 0;
    /// The hit taken along the stylus normal (command 577): position and probing
    /// direction, machine coordinates.
    virtual void AutoCalibrate(const double hit[3], const double direction[3]) = 0;
};

/// The open capture page, or null; set while the page is shown.
extern ICapturePage* g_capturePage;
