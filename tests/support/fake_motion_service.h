// The motion service for tests: a machine that records every move it is asked for and
// answers from its fields.
#pragma once
#include "machine/motion_service.h"
#include "machine/scan_events.h"

#include <functional>
#include <vector>

namespace testsupport {

// Keeps tagged moves, probes, stops, turns and scan positions together in calls, so a test can
// check their order against each other. MoveBlended and RunProbingMoves record in lists of their
// own, so their order relative to calls is lost. No method clears the recording lists or counters;
// they grow until the test empties them or makes a new instance.
class FakeMotionService : public IMotionService {
public:
    CJostrel* GetController() override { return controller; }
    bool IsDccMachine() override { return dccMachine != 0; }
    int GetDccMachine() override { return dccMachine; }
    void SetDccMachine(int dcc) override { dccMachine = dcc; }
    bool GetReverseHitVector() override { return reverseHitVector; }
    void SetReverseHitVector(bool reverse) override { reverseHitVector = reverse; }
    bool CanDrive() override { return canDrive; }
    // A refused start changes nothing, so programMotions counts the successful starts only.
    bool BeginProgramMotion() override
    {
        if (!canDrive)
            return false;
        ++programMotions;
        motionMode = 1;
        return true;
    }
    // When canDrive is cleared after a successful start, motionMode stays 1 here, since the end is
    // ignored just as the start would be.
    void EndProgramMotion() override
    {
        if (canDrive)
            motionMode = 0;
    }
    void MoveBlended(const double point[3]) override { moves.push_back({point[0], point[1], point[2]}); }
    // Each call replaces the batch before it. The batch is stored before the hook runs, so the
    // hook can already read probingMoves.
    bool RunProbingMoves(const std::vector<ProbeMove>& moves) override
    {
        probingMoves = moves;
        if (onProbingMoves)
            onProbingMoves(moves);
        return true;
    }
    int GetMotionMode() override { return motionMode; }
    void SetMotionMode(int mode) override { motionMode = mode; }
    // Without a head the caller's a and b stay as they were.
    bool GetHeadAngles(double& a, double& b) override
    {
        if (!hasHead)
            return false;
        a = headA;
        b = headB;
        return true;
    }
    // The new angles hold at once, so the next GetHeadAngles reports them if hasHead is set.
    void MoveHeadTo(double a, double b) override
    {
        headA = a;
        headB = b;
        ++headTurns;
    }
    /// The head stands at once where it was sent, unless the test holds the wait back.
    void WhenHeadAt(double, double, std::function<void(bool)> done) override
    {
        // The requested angles are not compared with headA and headB. The wait is counted whether
        // it is held or answered.
        ++headWaits;
        // There is room for one held callback: a second held wait replaces the first. The test has
        // to call heldHeadWait itself, with true or false, to let the caller go on.
        if (holdHeadWaits)
            heldHeadWait = std::move(done);
        else if (done)
            done(true);
    }
    bool GetHeadLamps(bool lamps[3]) override
    {
        // The lamps are copied even when hasHead is false; only the return value tells the caller
        // that there is no head.
        for (int i = 0; i < 3; ++i)
            lamps[i] = headLamps[i];
        return hasHead;
    }
    void FeedHeadEvent() override { ++headEvents; }
    // Adds up the milliseconds without sleeping: Wait(50) called twice leaves waited at 100.
    void Wait(int ms) override { waited += ms; }
    bool PickUpTip(int bay) override
    {
        // The request is recorded although the answer is always false.
        pickedBays.push_back(bay);
        return false;
    }
    bool ParkTip(int bay) override
    {
        parkedBays.push_back(bay);
        return false;
    }
    bool StoreNewTipInBay(int bay, bool keepOnProbe, bool, bool) override
    {
        // The sign carries keepOnProbe: bay 3 is recorded as -3 when the tip stays on the probe
        // and as 3 otherwise. The entry is made even when storeAccepted is false.
        storedBays.push_back(keepOnProbe ? -bay : bay);
        return storeAccepted;
    }

    bool CheckReady() override
    {
        // Checks answered with false count too.
        ++readinessChecks;
        return ready;
    }
    void MoveBlendedTagged(const double point[3], double tag) override
    {
        calls.push_back({Call::kMove, {point[0], point[1], point[2]}, tag});
    }
    void ProbeAt(const double target[3], double tag) override
    {
        calls.push_back({Call::kProbe, {target[0], target[1], target[2]}, tag});
    }
    void SetProbeSpeed(double speed) override { probeSpeed = speed; }
    void SetPointCount(int points) override { pointCount = points; }
    void SendScanCode(short code) override { scanCodes.push_back(code); }
    void SendScanPosition(const double mm[3], double tag) override
    {
        calls.push_back({Call::kScanPosition, {mm[0], mm[1], mm[2]}, tag});
    }
    void SendProbeDiameter(double mm) override { probeDiameters.push_back(mm); }
    void BeginAnalogueScan(const AnalogueScanSetup& setup) override { analogueScans.push_back(setup); }
    void FeedPointEvent(const double p[3]) override { pointEvents.push_back({p[0], p[1], p[2]}); }
    int GetInterfaceType() override { return interfaceType; }
    bool HasScanningProbe() override { return scanningProbe; }
    void MoveTo(const double point[3], double tag) override
    {
        // Recorded as kStop, which sets it apart from the kMove entries of MoveBlendedTagged.
        calls.push_back({Call::kStop, {point[0], point[1], point[2]}, tag});
    }
    // The angle is the sole element of point here, and the tag is always 0.
    void RotateTo(double angle) override { calls.push_back({Call::kRotate, {angle}, 0.0}); }
    void SetTraverseSpeed(double speed) override { traverseSpeed = speed; }
    bool AreMotorsOn() override { return motorsOn; }
    bool CloseDccErrorDialog() override
    {
        // The flag is read before it is cleared, so the first call answers true for an open dialog
        // and a second call answers false.
        const bool open = dccErrorDialogOpen;
        dccErrorDialogOpen = false;
        return open;
    }

    /// One single program move of a scan, in the order sent.
    struct Call {
        enum Kind { kMove, kProbe, kStop, kRotate, kScanPosition } kind;
        // Holds three coordinates, except for kRotate, where it holds one angle; check kind before
        // reading point[1].
        std::vector<double> point;
        double tag;
    };

    CJostrel* controller = nullptr; ///< what GetController answers
    int dccMachine = 0; ///< the "DCC" setting; non-zero: DCC
    bool reverseHitVector = false;
    bool canDrive = false;
    bool ready = true;
    int readinessChecks = 0;
    std::vector<Call> calls;
    double probeSpeed = 0.0;
    double traverseSpeed = 0.0;
    bool motorsOn = true;
    int pointCount = 0;
    std::vector<short> scanCodes;
    std::vector<double> probeDiameters;
    std::vector<AnalogueScanSetup> analogueScans; ///< analogue scans begun, in order
    std::vector<std::vector<double>> pointEvents;  ///< point events fed to the hit handler
    int interfaceType = 0;
    bool scanningProbe = false;
    bool hasHead = true;
    int programMotions = 0;
    std::vector<std::vector<double>> moves;
    std::vector<ProbeMove> probingMoves;
    std::function<void(const std::vector<ProbeMove>&)> onProbingMoves;
    int motionMode = 0;
    double headA = 0.0;
    double headB = 0.0;
    int headTurns = 0;
    int headWaits = 0;
    bool holdHeadWaits = false;
    std::function<void(bool)> heldHeadWait;
    bool headLamps[3] = {true, false, false};
    int headEvents = 0;
    int waited = 0;
    std::vector<int> pickedBays;
    std::vector<int> parkedBays;
    std::vector<int> storedBays; ///< negative: kept on the probe
    bool storeAccepted = true;
    bool dccErrorDialogOpen = false; ///< a drive error waits for the operator
};

} // namespace testsupport
