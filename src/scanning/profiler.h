// The live "Feature Profile" window (dialog 819) as the rest of the program sees it:
// the main frame keeps a pointer to the open one and asks it to follow the hits.
// The window itself comes with the scanning issue.
#pragma once

class CProfiler {
public:
    virtual ~CProfiler() = default;
    /// Rebuilds the live profile from the current hits (keepData false) and repaints.
    virtual void UpdateProfile(bool keepData) = 0;
};
