// A recorded scan run again in a part-program run: its motion path (stand-offs and touches,
// kept in the scan's PCS) driven point by point, each touch sending the moves up to the next
// one, so that a scan of any length runs with a short queue at the controller. The last
// touch makes the scanned-points feature, which goes on with the run.
#pragma once
#include "model/step_replayers.h"
#include "model/vec3.h"

#include <vector>

class CPmacArray;
class IMeasuringSession;
class IMotionService;
class IScanHost;
class IStatusLine;
class ent_tp;

/// One move of a replayed scan, machine coordinates in inches.
struct ScanReplayMove {
    Vec3 point;         ///< where a move goes, or the target a probing move aims at
    bool probe = false; ///< a probing move, answered by a touch
    int record = 0;     ///< the record's index in the path + 1
    int tip = 0;        ///< the tip the record was taken with
};

/// The moves of a recorded path in the current PCS: interim and stand-off records as
/// moves, measured records as probing moves aimed through the surface from the record
/// before them (as a DCC run sends them); attribute records are left out. Empty when the
/// path holds no measured record.
[[nodiscard]] std::vector<ScanReplayMove> BuildScanReplayMoves(const CPmacArray& path);

class ScanReplay {
public:
    /// The command of the session while the replay waits for its touches.
    static constexpr int kScanning = 111;

    /// The services must outlive the replay.
    ScanReplay(IMotionService& motion, IMeasuringSession& session, IStatusLine& status)
        : m_motion(motion), m_session(session), m_status(status) {}

    /// Drives the recorded scan from its first move, reached at the higher of the probe's
    /// and the move's heights: kWaiting while its touches come in,
    /// kNotBuilt (nothing sent) for an entry with no touch in its path, kFailed (nothing
    /// sent) when the operator did not make the machine ready.
    StepReplay Start(const ent_tp& entry);
    /// A touch of the replay is in the session: the moves up to the next touch, or, after
    /// the last one, the moves left and the scanned-points feature.
    void OnTouch();
    /// Continue after a drive error: the controller dropped the moves sent. A touch the
    /// probe never reached (an unexpected trip) is approached again from the stand-off
    /// before it; a touch with no surface within reach (missed) is passed over, and the
    /// feature closes with one point fewer. False when no replay runs.
    bool ResumeAfterError(bool pointMissed);
    /// The run stopped: no further moves are sent.
    void Stop() { m_running = false; }
    [[nodiscard]] bool IsRunning() const { return m_running; }
    [[nodiscard]] int Touches() const { return m_touches; }

private:
    /// Sends the moves from the next one up to and including the next probing move (all
    /// that are left when none is).
    void SendUpToNextTouch();
    [[nodiscard]] double TagOf(const ScanReplayMove& move) const;

    IMotionService& m_motion;
    IMeasuringSession& m_session;
    IStatusLine& m_status;
    std::vector<ScanReplayMove> m_moves;
    std::size_t m_next = 0;
    int m_touches = 0;     ///< probing moves in the path
    int m_featureNumber = 0;
    bool m_running = false;
};
