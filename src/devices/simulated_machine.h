// The simulated machine: Kalvex's built-in controller. Three axes that move at the speeds
// set through the controller calls, a probe whose ball triggers where a probing move meets
// the simulated part, a rotary table, motors, homing, a pendant, and the controller's error
// events. It runs on a device clock: every step of motion and every event is posted to the
// scheduler, so events never arrive inside a call the host makes.
//
// Rules of the simulation:
// - Moves queue and run in order, one step of motion per `stepMs`, with a position event
//   after each step and at each reached point. Program moves need the motors on and the
//   machine homed; until then they wait. A machine without motors (interface type) drops them.
// - A probing move triggers where the ball first touches the part (event 1, code 1, its tag);
//   with no part loaded it triggers at its target moved back by the tip radius along the
//   approach. A probing move that reaches its target untouched is a missed point (error 1).
// - A plain move that touches the part stops there with an unexpected trip (error 2); a target
//   outside the machine volume is refused with error 3. Errors 1 to 3 empty the queue.
// - A move with a path code reports it through event 5 on arrival and the machine holds until
//   ContinuePath. Moves sent between BeginRackChange and EndRackChange run before the rest of
//   the path, also while it holds.
// - SetPointCount announces the probe points of the feature to come; once they are taken,
//   a further probing move of the program waits for the next SetPointCount (the paths
//   queued ahead never probe for a feature the host has not started).
// - Each step of motion covers stepMs x timeScale of machine time.
// - ModeDCC and ModeJOY take effect at once; moves already queued still run. StopMotion and
//   AbortMotion both stop the probe where it stands and drop the queue and a home sequence.
// - The operator's calls (OperatorMoveTo and the like) stand for the joystick, the hand and
//   the pendant: a touch while the operator moves the probe is a hit with tag 0.
// - The reported position is the probe's reference point. The ball stands off it by the
//   stylus module on the probe, turned by the head's A and B angles; a rack (when one is
//   placed) swaps modules where the probe goes (simulated_rack.h). An empty probe touches
//   nothing.
#pragma once
#include "devices/jostrel_control.h"
#include "devices/sim_vector.h"
#include "devices/simulated_machine_settings.h"
#include "devices/simulated_part.h"
#include "devices/simulated_rack.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CDeviceScheduler;
class CSimulatorPendant;
class CPivorelControl;

/// One call the host made to the machine, as the call log keeps it.
struct SMachineCall {
    std::string name; ///< the control member, as "MoveToWithCode"
    double x = 0.0;   ///< target, or the speed of SetTraverseSpeed
    double y = 0.0;
    double z = 0.0;
    double code = 0.0; ///< path code of a coded move, else 0
    friend bool operator==(const SMachineCall&, const SMachineCall&) = default;
};

/// One reading of the Test key: the ball's centre (controller unit) and the unit probing
/// direction.
struct SSimulatedTestHit {
    SSimVector centre;
    SSimVector direction;
};

/// The analogue scanning probe's settings as the scan codes set them.
struct SAnalogueScanSettings {
    double speedMm = 0.0;   ///< scan speed, millimetres per second (0: not set)
    int pitchIndex = 0;     ///< 0, 1, 2: points every 1, 2 or 4 pitches
    double stepMm = 0.0;    ///< +Z step between the levels of a 2-D scan, millimetres
    int levels = 1;         ///< levels of a 2-D scan
    int tip = 0;            ///< active stylus tip
    int approach = -1;      ///< 0 +X, 1 +Y, 2 -X, 3 -Y of the last start; -1 none
    double diameterMm = 0.0; ///< the probe's diameter (method 21)
    SSimVector threeDStart{}; ///< where a 3-D scan starts and ends (tags -997, -998), inches
    SSimVector threeDEnd{};
};

/// What moves the machine, as the operator sees it.
enum class EMachineMode { Manual, Joystick, Dcc };

class CSimulatedMachine : public CJostrelControl {
public:
    /// The machine starts as the settings say; a part that cannot be loaded leaves the table
    /// empty and its message in GetPartError.
    CSimulatedMachine(CDeviceScheduler& scheduler, const SSimulatedMachineSettings& settings = {});
    ~CSimulatedMachine() override;
    CSimulatedMachine(const CSimulatedMachine&) = delete;
    CSimulatedMachine& operator=(const CSimulatedMachine&) = delete;

    // ---- The controller control ----
    void SetEventSink(CJostrelEvents* sink) override { m_sink = sink; }
    void ResetController() override;
    void CallId2() override {}
    void CallId10() override {}
    void CallId13(double, double, double) override {}
    void CallId29() override {}
    void SetValueId33(double) override {}
    [[nodiscard]] double GetValueId18() override { return 0.0; }
    [[nodiscard]] double GetValueId19() override { return 0.0; }
    void MoveTo(double x, double y, double z, double tag) override;
    void ModeDCC() override
    {
        Log("ModeDCC", 0.0, 0.0, 0.0);
        m_dcc = true;
    }
    void ModeJOY() override
    {
        Log("ModeJOY", 0.0, 0.0, 0.0);
        m_dcc = false;
    }
    void ProbeAt(double x, double y, double z, double tag) override;
    void BeginRackChange() override { m_rackChange = true; }
    void EndRackChange() override { m_rackChange = false; }
    void MoveToBlended(double x, double y, double z, double tag) override;
    void SendScanCode(short code) override;
    void SetJoystickMatrix(const double rows[9]) override;
    [[nodiscard]] bool AreMotorsOn() override { return m_motorsOn; }
    [[nodiscard]] bool IsHomed() override { return m_homed; }
    void SendControlCode(short code) override;
    void SetPointCount(short count) override;
    void SetProbeSpeed(double speed) override;
    void SetTraverseSpeed(double speed) override;
    void RotateTo(double angle) override;
    void AbortMotion() override { Halt(); }
    void StopMotion() override { Halt(); }
    void MotorsOn() override;
    void MotorsOff() override;
    void StartHoming() override;
    [[nodiscard]] short GetMode() override { return m_dcc ? 1 : 0; }
    void MoveToBlendedWithCode(double x, double y, double z, double tag, double pathCode) override;
    void MoveToWithCode(double x, double y, double z, double tag, double pathCode) override;
    void ContinuePath() override;
    [[nodiscard]] short GetInterfaceType() override { return m_settings.interfaceType; }
    /// The analogue probe fitted (SetScanningProbe) scans whatever the interface type.
    [[nodiscard]] bool HasScanningProbe() override
    {
        return m_settings.scanningProbe || CJostrelControl::HasScanningProbe();
    }
    [[nodiscard]] std::string GetAboutText() const override;

    // ---- Settings and the part ----
    /// Takes new settings (all but the start state). A part file that cannot be loaded
    /// keeps the part on the table; returns its message, empty when all went well.
    std::string ApplySettings(const SSimulatedMachineSettings& settings);
    [[nodiscard]] const SSimulatedMachineSettings& GetSettings() const { return m_settings; }
    /// Puts a part on the table (none: an empty table).
    void SetPart(std::optional<CSimulatedPart> part);
    /// Loads the part of a part setting (empty: none, "example:<name>" or a file) and keeps
    /// it in the settings; one that cannot be loaded keeps the table as it is and returns
    /// its message, empty when all went well.
    std::string LoadPart(const std::string& partFile);
    /// Where the part stands (see SSimulatedMachineSettings::partOffset): inches, degrees.
    void SetPartPlacement(SSimVector offset, double rotationDegrees);
    [[nodiscard]] const std::optional<CSimulatedPart>& GetPart() const { return m_part; }
    /// Message of the last part that could not be loaded; empty when the last load went well.
    [[nodiscard]] const std::string& GetPartError() const { return m_partError; }
    /// The outline of the part where it stands now (placed, turned with the table) and of
    /// the rack's body, machine axes, inches; empty with an empty table and no rack.
    [[nodiscard]] std::vector<std::vector<SSimVector>> SceneOutline() const;
    /// Grows whenever the part, its placement or the rack changes (the table's angle is
    /// GetRotaryAngle): a drawn outline is stale when either differs.
    [[nodiscard]] unsigned SceneRevision() const { return m_sceneRevision; }
    void SetTipRadius(double radius);
    /// Noise of the reported hits (standard deviation per axis, inches) and its seed; the
    /// sequence starts again from the seed.
    void SetNoise(double sigma, std::uint32_t seed);

    // ---- The probe, the head and the rack ----
    /// The head whose A and B angles turn the stylus (not owned; null: it stands at 0, 0).
    void SetHead(CPivorelControl* head);
    /// Fits or removes the analogue scanning probe: from now on the scan codes are taken
    /// or ignored. A scan under way runs to its end.
    void SetScanningProbe(bool fitted) { m_settings.scanningProbe = fitted; }
    /// Places a rack in the volume (none: no rack).
    void SetRack(std::optional<SSimulatedRackSettings> rack);
    [[nodiscard]] CSimulatedRack* GetRack() const { return m_rack.get(); }
    /// The module on the probe; none while the probe is empty.
    [[nodiscard]] const std::optional<SSimStylus>& GetStylus() const { return m_stylus; }
    /// Fits a module by hand (none: takes it off).
    void FitStylus(std::optional<SSimStylus> stylus);
    /// The probe carries the laser line scanner in place of its touch module: nothing on
    /// it touches the part or the rack, so the scanner may stand at the surface it views.
    void SetCarriesLaser(bool laser) { m_carriesLaser = laser; }
    [[nodiscard]] bool CarriesLaser() const { return m_carriesLaser; }
    /// The ball's centre from the reference point, machine axes, inches.
    [[nodiscard]] SSimVector ProbeOffset() const;
    /// The ball's radius; 0 with an empty probe.
    [[nodiscard]] double TipRadius() const { return m_stylus ? m_stylus->radius : 0.0; }
    /// Distance from the head's pivot to the reference point, inches: the arm the head's
    /// angles turn.
    static constexpr double kHeadArm = 2.0;

    // ---- The call log ----
    /// The moves, speeds and modes the host asked for, oldest first (the last 2000).
    [[nodiscard]] const std::deque<SMachineCall>& GetCallLog() const { return m_callLog; }
    void ClearCallLog() { m_callLog.clear(); }

    // ---- State ----
    [[nodiscard]] SSimVector GetPosition() const { return m_position; }
    [[nodiscard]] double GetRotaryAngle() const { return m_angle; }
    [[nodiscard]] EMachineMode GetMachineMode() const;
    [[nodiscard]] bool IsMotorized() const;
    /// Nothing moves and nothing waits to move. Events of the last move may still be on
    /// their way to the host: see IsSettled.
    [[nodiscard]] bool IsIdle() const;
    /// Idle, and everything the machine posted to its clock has run: the host has had the
    /// last hit, position and error, and a pendant asked for is open. A host or test that
    /// reads the outcome of a move waits for this, not for IsIdle.
    [[nodiscard]] bool IsSettled() const { return IsIdle() && m_posted == 0; }
    /// Holding at a coded point until ContinuePath.
    [[nodiscard]] bool IsHoldingAtCode() const { return m_holding; }
    [[nodiscard]] bool IsSingleStep() const { return m_singleStep; }
    /// Brake of axis 0 (X), 1 (Y), 2 (Z) engaged.
    [[nodiscard]] bool IsBrakeEngaged(int axis) const { return axis >= 0 && axis < 3 && m_brakes[axis]; }
    [[nodiscard]] double GetTraverseSpeed() const { return m_traverseSpeed; }
    [[nodiscard]] double GetProbeSpeed() const { return m_probeSpeed; }
    [[nodiscard]] double GetBackOff() const { return m_backOff; }
    [[nodiscard]] int GetExpectedPoints() const { return m_expectedPoints; }
    [[nodiscard]] short GetLastScanCode() const { return m_lastScanCode; }

    // ---- The analogue scanning probe (simulated_analogue_scan.cpp) ----
    /// Distance between two streamed points at pitch factor 1, inches.
    static constexpr double kScanPitch = 0.25 / 25.4;
    /// How far a 2-D scan looks for the surface from where it starts, inches.
    static constexpr double kScanReach = 10.0;
    /// Points of one level at most (a closed contour ends sooner, where it began).
    static constexpr int kMaxLevelPoints = 20000;
    [[nodiscard]] const SAnalogueScanSettings& GetAnalogueScan() const { return m_scan; }
    /// The planned points of a 2-D scan from the reference point `from`: on each level (+Z
    /// steps) the probe goes along the approach until it meets the part, then follows the
    /// part's contour at that height, one point a pitch, until the face ends or the contour
    /// closes. Ball-centre positions (reference point) with the probing direction.
    [[nodiscard]] std::vector<SSimulatedTestHit> PlanTwoDScan(SSimVector from, int approach) const;
    /// The planned points of a 3-D scan from the surface at `start` to `end` (ball-centre
    /// positions taken on the part): the probe follows the surface a pitch at a time,
    /// heading for the end across the surface, until it reaches the end or the surface ends.
    [[nodiscard]] std::vector<SSimulatedTestHit> PlanThreeDScan(SSimVector start, SSimVector end) const;

    // ---- The operator ----
    /// Drives the probe to the target at traverse speed (the joystick, or the hand on a
    /// machine without motors); a touch on the way is a hit, after which a motorised machine
    /// backs off. A target outside the volume is brought inside it. False, and nothing
    /// happens, while the machine runs program motion or homes, or in DCC mode.
    bool OperatorMoveTo(double x, double y, double z);
    /// As OperatorMoveTo by a joystick displacement, turned by the joystick matrix.
    bool OperatorJog(double dx, double dy, double dz);
    /// As OperatorMoveTo at probing speed; with no part loaded it triggers at the target
    /// moved back by the tip radius.
    bool OperatorProbeAt(double x, double y, double z);
    /// Lifts the probe to a point at once, as by hand, and reports the position.
    bool OperatorPlaceProbe(double x, double y, double z);
    /// A pendant key (event 4).
    void OperatorPressKey(short key);
    /// Event 1 at the current position with a code that is not a trigger (2 the IP key, 98
    /// stop the run, 99 finish the feature).
    void OperatorSignal(short code);
    /// Raises error event 3 with the tag of the move under way (0 when none); codes 1 to 4
    /// stop the program motion as the matching fault would.
    void InjectError(short code);
    /// The Test key: `count` hits on the part's face of that kind nearest the probe, each
    /// found by probing the part as a touch would (so holes and other faces count), spread
    /// over the face (cylinders and cones at `levels` heights), with the machine's noise.
    /// Fewer when the face has no room for them; none without a part or such a face. The
    /// probe does not move. `alongLine` (planes only) puts the hits on one straight line
    /// across the nearest bounded face: along its most nearly horizontal side, at the
    /// probe's height or place on the face, as an edge is measured.
    [[nodiscard]] std::vector<SSimulatedTestHit> TakeTestHits(EPartPrimitive kind, int count, int levels = 1,
                                                              bool alongLine = false);
    /// The Test key of a single point: one touch from where the probe stands, along the unit
    /// `direction` when given, else along the normal of a plane face the probe stands above
    /// or beside (the nearest touch); at most `reach` inches of travel. None where the probe
    /// cannot touch the part that way: the Test key makes up no point out of its reach.
    [[nodiscard]] std::optional<SSimulatedTestHit> TakeTestPoint(std::optional<SSimVector> direction, double reach);
    /// Called (from the event loop) when the host asks for the controller's configuration
    /// (control code 0). Without a handler the pendant opens.
    void SetConfigureHandler(std::function<void()> handler) { m_configureHandler = std::move(handler); }

    // ---- The pendant ----
    /// Opens the pendant window (made on first use) and brings it to the front.
    void ShowPendant();
    /// The pendant, null until it was first opened.
    [[nodiscard]] CSimulatorPendant* GetPendant() const { return m_pendant.get(); }

private:
    enum class EMoveKind { Linear, Probe, Rotate, Scan };
    /// A vertex of a streamed scan: where the probe passes, and whether it reports a point.
    struct SScanVertex {
        SSimVector position;
        SSimVector direction;
        bool point = false;
    };
    enum class EStop { None, Hit, Trip, Missed };

    struct SMove {
        EMoveKind kind = EMoveKind::Linear;
        SSimVector target{};
        double angle = 0.0;
        double tag = 0.0;
        bool hasCode = false;
        double code = 0.0;
        bool byOperator = false;
        bool triggerWithoutPart = false;
        // Set when the move starts.
        bool started = false;
        // Planned from where the probe stood; planned again when it stands elsewhere.
        bool evaluated = false;
        SSimVector from{};
        SSimVector direction{};
        double length = 0.0;
        double travelled = 0.0;
        double stopAt = 0.0;
        EStop stop = EStop::None;
        SSimVector hitCentre{};
        // A streamed scan: its approach, planned when it starts, and the next vertex.
        int scanApproach = -1;
        std::shared_ptr<std::vector<SScanVertex>> scan{};
        std::size_t scanNext = 0;
    };

    void Queue(SMove move);
    bool QueueOperatorMove(SSimVector target, bool probing);
    [[nodiscard]] bool OperatorMayMove() const;
    void Halt();
    void ClearMotion();
    [[nodiscard]] const SMove* CurrentMove() const;
    SMove* CurrentMove();
    void PopCurrentMove();
    [[nodiscard]] bool MayRun(const SMove& move) const;
    bool StartMove(SMove& move);
    void Evaluate(SMove& move);
    void InvalidatePlans();
    void FinishMove(SMove& move);
    void AdvanceHoming(double& budget);
    /// Runs a streamed scan for up to `budget` seconds, reporting each point it passes.
    void AdvanceScan(SMove& move, double& budget);
    void StartTwoDScan(int approach);
    void StartThreeDScan();
    void ScheduleStep();
    void Step();
    [[nodiscard]] bool HasWork() const;

    [[nodiscard]] std::optional<SPartContact> FindContact(SSimVector from, SSimVector direction, double length) const;
    [[nodiscard]] SSimVector ToController(SSimVector point) const;
    [[nodiscard]] SSimVector PartToWorld(SSimVector point) const;
    [[nodiscard]] SSimVector PartDirectionToWorld(SSimVector direction) const;
    void EmitPosition();
    void EmitHit(SSimVector centre, short code, double tag, SSimVector direction, bool noisy);
    /// Method 21 just before a scan code was the probe's diameter: its turn, not yet
    /// started, is taken back.
    void TakeMethod21AsDiameter(double millimetres);
    void EmitError(short code, double tag);
    void Emit(std::function<void(CJostrelEvents&)> event);
    void Log(const char* name, double x, double y, double z, double code = 0.0);
    /// Posts to the clock; the callback does not run once the machine is gone.
    void Post(int delayMs, std::function<void()> callback);
    void DeliverOne();
    std::uint64_t NextRandom();
    double Gaussian();

    CDeviceScheduler& m_scheduler;
    std::unique_ptr<CSimulatorPendant> m_pendant;
    bool m_pendantOffered = false;
    std::shared_ptr<int> m_alive;
    int m_posted = 0; ///< callbacks posted to the clock that have not run yet
    CJostrelEvents* m_sink = nullptr;
    std::deque<std::function<void(CJostrelEvents&)>> m_outbox;
    std::function<void()> m_configureHandler;

    SSimulatedMachineSettings m_settings;
    std::optional<CSimulatedPart> m_part;
    std::string m_partError;
    std::uint64_t m_randomState = 0;
    std::optional<double> m_spareGaussian;

    SSimVector m_position;
    double m_angle = 0.0;
    unsigned m_sceneRevision = 0;
    SSimVector m_lastReported{NAN, NAN, NAN};
    double m_lastReportedAngle = NAN;
    bool m_dcc = false;
    bool m_motorsOn = false;
    bool m_homed = false;
    bool m_homing = false;
    bool m_holding = false;
    bool m_rackChange = false;
    bool m_singleStep = false;
    bool m_stepAllowed = false;
    bool m_brakes[3] = {false, false, false};
    bool m_stepPending = false;
    double m_traverseSpeed = 10.0;
    double m_probeSpeed = 0.2;
    double m_backOff = 0.2;
    int m_expectedPoints = 0;
    bool m_pointsUsed = false; ///< the expected probe points were taken: further probing waits
    short m_lastScanCode = 0;
    /// The last call was method 21 with this value: a scanning controller reads it as the
    /// probe's diameter when a scan code follows at once, else it turns the table.
    std::optional<double> m_method21;
    SAnalogueScanSettings m_scan;
    double m_joystick[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::deque<SMove> m_path;
    std::deque<SMove> m_rackMoves;
    CPivorelControl* m_head = nullptr;
    std::unique_ptr<CSimulatedRack> m_rack;
    std::optional<SSimStylus> m_stylus;
    bool m_rackModule = false; ///< the module on the probe came from the rack
    bool m_carriesLaser = false;
    std::deque<SMachineCall> m_callLog;
};
