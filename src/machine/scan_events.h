// What the scanning area takes of the controller's events: the touches of its teach and
// scan commands and the IP button it waits for. The hit handler hands them over after its
// own bookkeeping; the scanning area registers itself with the machine link.
#pragma once

/// A scan of the analogue scanning probe under way: how many points close it, and for a
/// 3-D scan the set-up its feature keeps so that a run can send it again.
struct AnalogueScanSetup {
    int pointLimit = 10000;  ///< the hit handler closes the scan at this many points at most
    bool threeD = false;
    double start[3] = {};    ///< as captured (hit coordinates, inches)
    double end[3] = {};
    short speedCode = 0;     ///< the speed as its scan code
    /// A 2-D scan: its start (`start`, the probe's position in inches before compensation,
    /// as a move takes it), approach, probe diameter and the pitch, step and count codes.
    bool twoD = false;
    int approach = 0;
    double diameterMm = 0.0;
    short pitchCode = 0;
    short stepCode = 0;
    short countCode = 0;
    /// The motion mode (0 joystick, 1 program) the machine goes back to when the scan
    /// ends; -1 leaves it as it is (a run keeps program motion).
    int modeAfter = -1;
};

class IScanEvents {
public:
    virtual ~IScanEvents() = default;
    /// A touch under a scanning command (teaching 77, 115, 526, 578; scanning 111, 585;
    /// the 3-D set-up's captures 1009 and 1010), after the hit was taken. Machine
    /// coordinates, inches.
    virtual void OnScanTouch(int command, const double point[3]) = 0;
    /// A point event outside a run while the scan waits for the IP button (110, not a
    /// touch) or for the clipping-plane point (147, any event); true when taken, so the
    /// event adds no hit and no motion point.
    virtual bool OnScanSignal(int command, const double point[3]) = 0;
    /// A scan drives the machine point by point (taught, or replayed in a run): a drive
    /// error's Continue goes to it rather than to the run's path.
    [[nodiscard]] virtual bool IsScanDriving() const { return false; }
    /// Continue after drive error `errorCode` (1 a missed point, 2 an unexpected trip),
    /// once the machine may move again.
    virtual void ResumeAfterDccError(int errorCode) { (void)errorCode; }
    /// The machine was stopped for good outside a run (a drive error's Abort, Esc, Motor
    /// Controls' Abort): a scan probing with no dialog open ends with the points it took
    /// and gives the machine back. False when none was under way.
    virtual bool EndScanAfterStop() { return false; }
};
