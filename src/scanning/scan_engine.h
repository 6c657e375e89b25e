// Running a scan path on a DCC machine, touch by touch: each touch drives the next point
// (a move to its stand-off position, a probing move towards it, the move back), its depth
// or reach predicted from the hits so far. The grid engine probes down along -Z; the linear
// engine probes sideways along X or Y. The last touch makes the scanned-points feature.
#pragma once
#include "model/vec3.h"
#include "scanning/scan_paths.h"
#include "scanning/scan_prediction.h"

#include <string>
#include <vector>

class IMeasuringSession;
class IMotionService;
class IScanHost;
class IStatusLine;
class ent_tp;

/// What a running scan needs of its dialog; the machine, the session, the scanned-points
/// feature and the clock come from the services and the scanning area's host.
/// The status line at a scan's end: the points the stored scan took. Nothing when no
/// feature was stored: the session said why.
void ShowScanEnded(IStatusLine& status, const ent_tp* scan);

class IScanEngineHost {
public:
    virtual ~IScanEngineHost() = default;
    /// A stand-off position the scan drives to becomes the next point of its motion path.
    virtual void RecordStandOff(Vec3 machine) = 0;
    /// The scan dialog's prompt line (a string-table text).
    virtual void ShowPrompt(unsigned stringId) = 0;
    /// The estimated completion time, seconds on the host's clock.
    virtual void ShowEstimate(double completionSeconds) = 0;
    /// The scan is over (done, or completed early): its dialog closes.
    virtual void ScanEnded() = 0;
};

/// How the path is run; lengths in inches, machine coordinates.
struct ScanRunSettings {
    double grid = 0.1;                ///< limits the predicted steps
    double overTravel = 0.1;          ///< how far beyond the predicted surface the probe aims
    double probeSpeed = 0.2;          ///< inches per second
    Vec3 offset;                      ///< from a path point to its stand-off position
    bool constantClearance = false;   ///< every stand-off at one height, the whole path sent at once
    double clearanceZ = 0.0;          ///< machine Z of the scan level (constant clearance)
    LinearDirection linear = LinearDirection::kNone; ///< kNone: the grid engine
    bool clip = false;                ///< drop hits below clipZ from the feature (grid engine)
    double clipZ = -100000.0;
    bool applyTipOffset = true;       ///< the stylus database's offset of the active tip
    double tipRadius = 0.0;           ///< the hits are ball centres this far off the surface
};

class ScanEngine {
public:
    /// Commands of the scan's states: waiting for the IP button, scanning.
    static constexpr int kWaitForIp = 110;
    static constexpr int kScanning = 111;

    /// The services must outlive the engine. The scanning area's host makes the
    /// scanned-points feature and keeps the clock.
    ScanEngine(IMotionService& motion, IMeasuringSession& session, IStatusLine& status, IScanHost& scan,
               IScanEngineHost& host)
        : m_motion(motion), m_session(session), m_status(status), m_scan(scan), m_host(host) {}

    /// The path to run (machine coordinates) and how.
    void SetPath(std::vector<Vec3> path, const ScanRunSettings& settings);
    [[nodiscard]] const std::vector<Vec3>& Path() const { return m_path; }
    [[nodiscard]] const ScanRunSettings& Settings() const { return m_settings; }
    [[nodiscard]] ScanRunSettings& Settings() { return m_settings; }

    /// Execute: hits and counters reset, the session waits for the IP button (command 110).
    /// False, changing nothing, for an empty path.
    bool Prepare();
    /// The IP button while the scan waits for it: the machine is checked and the first
    /// point is driven. False when the machine is not ready (nothing moves, the scan pauses).
    bool OnIpButton();
    /// A touch of the scan arrived (the hit is in the session): the next point is driven,
    /// unless paused.
    void OnTouch();

    void Pause();
    /// Continue after a pause: the pause does not count in the estimate; the next point is
    /// driven at once.
    void Continue();
    /// Restart after a pause: from the first point with an empty hit list, after the IP button.
    void Restart();
    /// Complete while paused: the feature from the hits taken so far. False when not paused.
    bool Complete();
    /// Continue after a drive error while the scan ran: the controller dropped the moves of
    /// the point under way. A point the probe never reached (an unexpected trip) is driven
    /// again; a point with no surface within reach (missed) is passed over. The hits taken
    /// stay; a paused scan goes on at Continue. False when no scan runs.
    bool ResumeAfterError(bool pointMissed);

    [[nodiscard]] int Index() const { return m_index; }
    [[nodiscard]] bool IsPaused() const { return m_paused; }
    [[nodiscard]] bool IsRunning() const { return m_running; }

private:
    /// One step of the engine; false when the readiness check stopped it.
    bool Step();
    void SendWholePath();
    /// The whole path's moves from point `first` on (constant clearance).
    void SendPathFrom(std::size_t first);
    void Finish();
    /// The scanned-points feature made and the scan closed; a completed pause leaves the
    /// controller in the motion mode it is in.
    void EndScan(bool endMotion);
    void UpdateEstimate();
    [[nodiscard]] std::vector<Vec3> HitPoints() const;
    void Drive(Vec3 target, Vec3 standOff);

    IMotionService& m_motion;
    IMeasuringSession& m_session;
    IStatusLine& m_status;
    IScanHost& m_scan;
    IScanEngineHost& m_host;
    std::vector<Vec3> m_path;
    ScanRunSettings m_settings;
    int m_index = 0;
    bool m_paused = false;
    bool m_running = false;
    double m_startTime = 0.0;
    double m_pauseTime = 0.0;
    Vec3 m_lastStandOff;   ///< where the point under way was approached from, as sent
    DepthPredictor m_depth;
    ReachPredictor m_reach;
};
