// The rack set-up page as the hit and completion handlers reach it while it is open: the
// staging point taken with the IP key, and the hits of each set-up measurement. The
// probes area installs it.
#pragma once

class IRackSetupPage {
public:
    virtual ~IRackSetupPage() = default;
    /// The next IP key press is the staging point.
    [[nodiscard]] virtual bool IsWaitingForStaging() const = 0;
    /// The position of that press: machine inches, corrected by the active tip's offset.
    virtual void StoreStagingPoint(double x, double y, double z) = 0;
    /// The hits of a set-up measurement (commands 170, 171, 172, 174, 177) are in the
    /// measuring session.
    virtual void CompleteRackStep(int command) = 0;
};

/// The open rack set-up page, or null; set while the page is shown.
extern IRackSetupPage* g_rackSetupPage;
