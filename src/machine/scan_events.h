// What the scanning area takes of the controller's events: the touches of its teach and
// scan commands and the IP button it waits for. The hit handler hands them over after its
// own bookkeeping; the scanning area registers itself with the machine link.
#pragma once

class IScanEvents {
public:
    virtual ~IScanEvents() = default;
    /// A touch under a scanning command (teaching 77, 115, 526, 578; scanning 111, 585),
    /// after the hit was added to the session. Machine coordinates, inches.
    virtual void OnScanTouch(int command, const double point[3]) = 0;
    /// A point event outside a run while the scan waits for the IP button (110, not a
    /// touch) or for the clipping-plane point (147, any event); true when taken, so the
    /// event adds no hit and no motion point.
    virtual bool OnScanSignal(int command, const double point[3]) = 0;
};
