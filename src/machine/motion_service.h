// The motion service: the one way the program moves the machine. Moves, probing moves, the
// head and the rack; probes, scanning and editing drive the machine through it. Machine
// coordinates in inches, head angles in degrees.
#pragma once
#include <functional>
#include <vector>

class CJostrel;
struct AnalogueScanSetup;

/// One probing move: to the approach point, then probing towards the target until a touch.
struct ProbeMove {
    double approach[3];
    double target[3];
};

class IMotionService {
public:
    virtual ~IMotionService() = default;

    /// The controller control, for what the service does not cover yet (the run's paths
    /// and its controller settings); null without one.
    [[nodiscard]] virtual CJostrel* GetController() = 0;

    // Moves.
    /// The machine drives its own axes (DCC), as the settings say; a controller may be missing.
    [[nodiscard]] virtual bool IsDccMachine() = 0;
    /// The "DCC" setting as read from and written to the profile; non-zero: DCC.
    [[nodiscard]] virtual int GetDccMachine() = 0;
    virtual void SetDccMachine(int dcc) = 0;
    /// The controller's probing directions point the other way ("Vector").
    [[nodiscard]] virtual bool GetReverseHitVector() = 0;
    virtual void SetReverseHitVector(bool reverse) = 0;
    /// The machine drives its own axes (DCC) and a controller is there to drive them.
    [[nodiscard]] virtual bool CanDrive() = 0;
    /// Takes the controller into program motion, first telling the operator when the
    /// motors are off or the machine is not homed. False, doing nothing, when it cannot drive.
    virtual bool BeginProgramMotion() = 0;
    /// The controller back in joystick motion after a program-driven sequence.
    virtual void EndProgramMotion() = 0;
    /// A queued move that may blend into the next.
    virtual void MoveBlended(const double point[3]) = 0;
    /// Sends the probing moves under program control, each point approached from above;
    /// false when the machine cannot move by itself. The hits come back through the
    /// controller's events.
    virtual bool RunProbingMoves(const std::vector<ProbeMove>& moves) = 0;
    /// 1 program (DCC) motion, 0 joystick.
    [[nodiscard]] virtual int GetMotionMode() = 0;
    virtual void SetMotionMode(int mode) = 0;

    // The head.
    /// The motorised head's angles; false without a head control.
    [[nodiscard]] virtual bool GetHeadAngles(double& angleA, double& angleB) = 0;
    virtual void MoveHeadTo(double angleA, double angleB) = 0;
    /// After MoveHeadTo: calls `done` once the head stands at (A, B) (true), or once it has
    /// refused the request or not got there in good time (false). The head turns on the
    /// device clock and `done` runs from it; without a head control, at once with true.
    virtual void WhenHeadAt(double angleA, double angleB, std::function<void(bool arrived)> done) = 0;
    /// The head's status lamps C, E (an error) and M; false without a head control.
    [[nodiscard]] virtual bool GetHeadLamps(bool lamps[3]) = 0;
    /// A head event at the last reported position, as a head change sends before the tip
    /// is activated.
    virtual void FeedHeadEvent() = 0;
    /// Waits for the head without blocking the controller's events.
    virtual void Wait(int milliseconds) = 0;

    // The rack.
    /// Picks a tip up from a rack bay (parking the loaded one first); false when nothing
    /// was sent.
    virtual bool PickUpTip(int bay) = 0;
    /// Parks the tip on the probe in its bay; false when nothing was sent.
    virtual bool ParkTip(int bay) = 0;
    /// Records a tip fitted by hand into a bay, parked there or kept on the probe; false
    /// when cancelled or refused.
    virtual bool StoreNewTipInBay(int bay, bool keepOnProbe, bool parkFirst, bool plainPrompt) = 0;

    // Scanning: single program moves, each answered through the controller's events.
    /// Before program motion: true at once on a manual machine; otherwise asks the operator
    /// to home the machine and to switch the motors on as needed. False, moving nothing,
    /// when the operator cancelled or no controller is there.
    [[nodiscard]] virtual bool CheckReady() = 0;
    /// A blended move whose events carry the tag.
    virtual void MoveBlendedTagged(const double point[3], double tag) = 0;
    /// A probing move towards the target; its touch comes back with the tag.
    virtual void ProbeAt(const double target[3], double tag) = 0;
    /// Probing speed, inches per second.
    virtual void SetProbeSpeed(double speed) = 0;
    /// Probe points the controller is to expect in the moves that follow.
    virtual void SetPointCount(int points) = 0;
    /// A coded setting of the analogue scanning probe.
    virtual void SendScanCode(short code) = 0;
    /// A position the analogue scanning probe takes as a setting (the ends of a 3-D scan),
    /// in millimetres whatever the controller's unit, marked by its tag.
    virtual void SendScanPosition(const double millimetres[3], double tag) = 0;
    /// The scanning probe's tip diameter in millimetres (the controller's method 21).
    virtual void SendProbeDiameter(double millimetres) = 0;
    /// An analogue scan starts: the hit handler closes it at its point limit, and its
    /// feature keeps its set-up. A 2-D scan taught outside a run starts where the probe
    /// stands now.
    virtual void BeginAnalogueScan(const AnalogueScanSetup& setup) = 0;
    /// A point event that is not a touch, at the point (machine coordinates), through the
    /// hit handler: it becomes the next point of the recorded motion path.
    virtual void FeedPointEvent(const double point[3]) = 0;
    /// The controller's interface type; 0 without a controller.
    [[nodiscard]] virtual int GetInterfaceType() = 0;
    /// The controller drives an analogue scanning probe; false without a controller.
    [[nodiscard]] virtual bool HasScanningProbe() = 0;

    // Single exact-stop moves, as a taught path is driven point by point.
    /// A queued move that stops exactly at the point; its events carry the tag.
    virtual void MoveTo(const double point[3], double tag) = 0;
    /// Turns the rotary table to the angle (degrees).
    virtual void RotateTo(double angle) = 0;
    /// Traverse speed, inches per second.
    virtual void SetTraverseSpeed(double speed) = 0;
    /// The drive motors are switched on; false without a controller.
    [[nodiscard]] virtual bool AreMotorsOn() = 0;

    /// The motion is given up while a drive error waits: its dialog closes with nothing to
    /// go on with. True when one was open.
    virtual bool CloseDccErrorDialog() = 0;
};
