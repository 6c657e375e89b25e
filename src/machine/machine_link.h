// The machine link: the controller's events, the hits of the feature being measured (its
// measuring session), their completion and the simulated hits, and the motion service over
// its controller and head. It reaches the rest of the program through its host; the
// measure commands (measure/measure_commands.h) register with it and go through its calls.
#pragma once
#include "machine/machine_host.h"
#include "machine/machine_motion.h"
#include "machine/measuring_session.h"
#include "machine/scan_events.h"
#include "machine/vector_point_events.h"

#include <cstdint>
#include <functional>
#include <memory>

class CDccErrorDlg;
class IMainWindowService;
class IOperatorDialogs;
class IProgramDocument;
class IRunProgress;
class IStatusLine;
class MachineLink;
struct FeatureKindInfo;
class MeasureCommands;

/// The session of the link: clearing its hits also starts the prompt and the hit directions
/// over; a measure command starts, and F2 takes a point back, through the link's measure
/// commands.
class LinkSession final : public MeasuringSession {
public:
    explicit LinkSession(MachineLink& link) : m_link(link) {}
    void ClearHits() override;
    void StartMeasure(unsigned command) override;
    void AbortDccPoint() override;
    void ResetHitDirections() override;
    /// Through the link's measure commands.
    ent_tp* StoreScanFeature(int code, bool clip, double clipZ) override;

private:
    MachineLink& m_link;
};

class MachineLink {
public:
    /// The link owns its host; the run and the shared services outlive it. The motion
    /// service reads the controller from the source.
    MachineLink(std::unique_ptr<IMachineHost> host, MachineMotion::ControllerSource controller, IRunProgress& run,
                IStatusLine& status, IProgramDocument& document, IMainWindowService& window,
                IOperatorDialogs& dialogs);
    ~MachineLink();
    MachineLink(const MachineLink&) = delete;
    MachineLink& operator=(const MachineLink&) = delete;

    [[nodiscard]] IMachineHost& Host() { return *m_host; }
    /// The run, told when a feature or step is finished.
    [[nodiscard]] IRunProgress& Run() { return m_run; }
    /// The operator prompt; the part program with its recovery copy; the main window with
    /// its views; the operator's dialogs and their owner window.
    [[nodiscard]] IStatusLine& Status() { return m_status; }
    [[nodiscard]] IProgramDocument& Document() { return m_document; }
    [[nodiscard]] IMainWindowService& Window() { return m_window; }
    [[nodiscard]] IOperatorDialogs& Dialogs() { return m_dialogs; }
    /// The measuring session the controller's hits go to.
    [[nodiscard]] IMeasuringSession& Session() { return m_session; }
    [[nodiscard]] const IMeasuringSession& Session() const { return m_session; }
    /// The motion service over the controller and the host's head.
    [[nodiscard]] IMotionService& Motion() { return m_motion; }
    /// The stylus-change rack's move sequences behind the motion service.
    [[nodiscard]] CScr200Moves& Rack() { return m_motion.Rack(); }

    // Controller events. Readings arrive in the controller's unit, machine coordinates;
    // everything kept is corrected and in inches (reading_correction.h).
    /// Event 1: a probe point (code 1 a hit, 2 the IP key, 98 stop the run, 99 finish the
    /// feature); direction i, j, k. False when the hit is refused (DCC error dialog
    /// waiting, probe disabled), else true.
    bool OnJostrelProbeHit(double x, double y, double z, double rotaryAngle, short code, double tag, double i,
                           double j, double k);
    /// Event 2: the machine position and rotary angle (degrees). Always true.
    bool OnJostrelPosition(double x, double y, double z, double rotaryAngle);
    /// Event 3: a drive error. Halts the motion and shows the DCC error dialog with the
    /// feature and step of the tag; ignored while the dialog is open. True.
    bool OnJostrelError(short code, double tag);
    /// Event 4: pendant and controller buttons (8 accept, 10 abort, 11 take a point, 1051
    /// OK, 1052 abort the point). True.
    bool OnJostrelButton(short code);
    /// Continue of the DCC error dialog: closes it; after an unexpected probe trip during
    /// a run, the path goes on (polled from a timer) once the probe is clear.
    void CloseDccErrorDialog(int errorCode, int flag, int featureNumber, int hitIndex);
    /// The timer of that wait; false for another timer.
    bool OnDccResumeTimer(std::uintptr_t id);
    void PollDccResume();
    /// The controller has drive motors (interface types 4, 10, 11, 12, 17 and 35).
    [[nodiscard]] bool IsControllerMotorized() const;

    // The hit list.
    /// Appends a hit (machine coordinates, inches) with its stylus id and direction or
    /// plane code to the session, counts it and, with sound, plays the hit sound. While the
    /// number pad waits for a choice other than a direction or plane, the hit is dropped.
    void AddHit(std::int16_t id, char code, const double point[3], bool sound);
    /// Throws away the hits collected for the feature being measured; the command stays.
    void ClearHits();
    /// Starts measuring the command: its hits thrown away as ClearHits does.
    void BeginCommand(std::int32_t command);
    /// Ends the command and throws its hits away as ClearHits does.
    void AbortCommand();
    /// A probe hit meets the number pad: a direction or plane pad is ended (-2) and 0
    /// returned; -1 while it waits for another choice; 0 when no pad is up.
    int CancelNumberPadPick();
    /// Adds the unit direction to the direction sum and marks its dominant axis (in the
    /// current PCS) in `g_hitDirectionMask`; returns that axis (0 X, 1 Y, 2 Z).
    int AddHitDirection(double i, double j, double k);
    /// Keeps the point moved 0.002 in back against the direction as the offset hit, then
    /// marks the direction as AddHitDirection does, without adding it to the sum.
    int StoreOffsetHit(double x, double y, double z, double i, double j, double k);
    /// Keypad code of the dominant axis of the direction in the current PCS; reset also
    /// zeroes the direction sum.
    char DominantAxisCode(double i, double j, double k, bool reset);
    /// Prompt of the oval slot while hits are missing.
    void ShowOvalSlotPrompt();

    /// The number beside the prompt: hits still to take, or taken; -1 shows none.
    [[nodiscard]] int HitsToGo() const { return m_session.HitsToGo(); }
    void SetHitsToGo(int hits) { m_session.SetHitsToGo(hits); }

    // Completion.
    /// Command 293: completes the current measurement when its hits are in.
    void OnCompleteFeature();
    /// Command 40021 (F5): ends the measurement with the hits taken so far.
    void OnEndMeasurement();
    /// Command 10181 "Test": sends the next set of synthetic readings of the current command.
    void OnSimulateHits();
    /// Command 817 "Manual Test Points": typed readings as probe hits.
    void OnManualTestPoints();
    /// Command 10184: the non-linear compensation tables while they are in force, else
    /// the scale factors.
    void OnAxisCompensationSetup();
    /// Shows the self-closing message box with two string-table lines (id 0: empty), a
    /// beep and auto close as asked; a box already open is closed first.
    void ShowGenMsgBox(unsigned textId1, unsigned textId2, bool beep, bool autoClose);
    /// Closes the box when one is open.
    void CloseGenMsgBox();

    /// The analogue scan (825) is over, by its end, its count, F5, Esc or an error: outside
    /// a run its command ends, the controller stops, the machine goes back to the mode it had
    /// before the scan and the status line says `status`. A run's scan only forgets its set-up.
    void EndAnalogueScan(const std::string& status);
    /// The machine was stopped for good outside a run (the drive error's Abort, Esc, Motor
    /// Controls' Abort): a scan probing on its own ends with its points and an error dialog
    /// still open closes, since nothing is left to continue. False when no scan was under way.
    bool EndScanAfterStop();
    /// Outside a run, the controller goes back to joystick motion, its program motion
    /// abandoned, so that the pendant jogs again; a run keeps the machine.
    void GiveMachineToOperator();

    // The probe and the controller.
    /// Space: hits are refused and tracing stops while the probe is disabled.
    [[nodiscard]] bool ProbeDisabled() const { return m_probeDisabled; }
    void SetProbeDisabled(bool disabled) { m_probeDisabled = disabled; }
    /// The controller reports interface type 35: its readings are in millimetres.
    [[nodiscard]] bool MmController() const { return m_mmController; }
    void SetMmController(bool mm) { m_mmController = mm; }
    /// The last position in inches before compensation, and after compensation and tip offset.
    [[nodiscard]] const double* RawPosition() const { return m_rawPosition; }
    [[nodiscard]] const double* CurrentPosition() const { return m_currentPosition; }

    // What the hits of the feature being measured leave behind.
    /// The sum of the approach directions of the feature's hits (machine axes).
    [[nodiscard]] const double* DirectionSum() const { return m_directionSum; }
    void ResetDirectionSum();
    /// The last hit moved 0.002 in back against its approach, in machine coordinates.
    [[nodiscard]] const double* OffsetHit() const { return m_offsetHit; }
    /// Forgets the offset hit (the origin), as before the first hit.
    void ClearOffsetHit() { m_offsetHit[0] = m_offsetHit[1] = m_offsetHit[2] = 0.0; }
    /// The reference points (1009, 1010, the two-point scans) and their state: 2 after point 1,
    /// 1 after point 2; surface tracing keeps its last point in the first and its hit limit in
    /// the state.
    [[nodiscard]] const double* RefPoint1() const { return m_refPoint1; }
    [[nodiscard]] const double* RefPoint2() const { return m_refPoint2; }
    [[nodiscard]] int RefPointState() const { return m_refPointState; }
    /// The least distance between two surface-tracing points.
    [[nodiscard]] double TracingSpacing() const { return m_tracingSpacing; }
    /// Tracing by hand: points `spacing` apart (and at most `hitLimit` of them); the probe is
    /// disabled so that only the tracing takes points.
    void BeginTracing(double spacing);
    void BeginTracing(double spacing, int hitLimit);
    /// Tracing goes on from the point (machine inches): the next point is taken the spacing
    /// away from it.
    void SetTracingOrigin(const double point[3]);
    /// The laser raster: both corners move across by `shift`, one pass fewer is left.
    void ShiftRasterPass(double shift);
    /// The IP positions taught last and the one before.
    [[nodiscard]] const double* IpLatest() const { return m_ipLatest; }
    [[nodiscard]] const double* IpPrevious() const { return m_ipPrevious; }

    // Vector points and CAD.
    /// The approach of vector-point measuring (machine axes) and the nominal of a hit against the
    /// CAD model (PCS), both as the vector-point area chose them.
    [[nodiscard]] const double* ApproachVector() const { return m_approachVector; }
    void SetApproachVector(const double machine[3]);
    [[nodiscard]] const double* CadNominal() const { return m_cadNominal; }
    void SetCadNominal(const double pcs[3]);
    /// A new program: no approach and no taught IP positions.
    void ForgetTaughtPositions();

    // The drive error.
    /// The dialog of the last drive error; none before the first and once Continue closed it.
    [[nodiscard]] CDccErrorDlg* DccErrorDialog() { return m_dccErrorDlg.get(); }
    [[nodiscard]] bool IsDccErrorDialogOpen() const;
    /// Hits are refused while the dialog waits for the operator.
    [[nodiscard]] bool DccErrorWaiting() const { return m_dccErrorWaiting; }
    /// After Continue, the interrupted path waits for the probe to be clear.
    [[nodiscard]] bool DccResumePending() const { return m_dccResumePending; }
    /// A closed dialog is kept until the next error; this frees it now.
    void FreeClosedDccErrorDialog() { m_closedDccErrorDlg.reset(); }

    // The areas that listen.
    /// The scanning and vector-point areas, told of the events of their commands; detaching
    /// another listener than the one attached leaves that one.
    void AttachScanEvents(IScanEvents& events) { m_scanEvents = &events; }
    void DetachScanEvents(const IScanEvents& events);
    void AttachVectorPointEvents(IVectorPointEvents& events) { m_vectorPointEvents = &events; }
    void DetachVectorPointEvents(const IVectorPointEvents& events);
    /// The run engine sends the interrupted feature's path again from the step (feature
    /// number, step).
    void SetResumeRunPath(std::function<void(int, int)> resume) { m_resumeRunPath = std::move(resume); }
    /// Told every position (machine inches, degrees); the run's Target dialog listens.
    void SetPositionListener(std::function<void(double, double, double, double)> listener)
    {
        m_positionListener = std::move(listener);
    }
    /// Offered every corrected probe hit first (machine inches, degrees, hit code): true when
    /// it took the hit, which then is not added (the motion point editor while it is open).
    void SetTeachPoint(std::function<bool(double, double, double, double, short)> teach)
    {
        m_teachPoint = std::move(teach);
    }

    /// The analogue scanning probe's scan under way (command 825).
    [[nodiscard]] const AnalogueScanSetup& AnalogueScan() const { return m_analogueScan; }
    /// Keeps the set-up of the scan that starts; a taught 2-D scan starts where the probe
    /// stands, a run's where its program says.
    void BeginAnalogueScan(const AnalogueScanSetup& setup);

    /// The measure commands over this link; completion hands the slot, scan and point
    /// features to them.
    [[nodiscard]] MeasureCommands& Measure();
    /// The measure commands register themselves while they live; detaching other commands
    /// than the ones attached leaves those.
    void AttachMeasure(MeasureCommands& measure) { m_measure = &measure; }
    void DetachMeasure(const MeasureCommands& measure);

private:
    /// A run's touch tagged with another feature than the one measured: said on the
    /// status line; true when it is refused.
    bool RefuseForeignTouch(double tag);
    /// `travel` is the unit direction the ball moved in to the touch, as the controller
    /// reports it; zero when it reports none.
    void RecordTaughtHit(const double point[3], double rotaryAngle, const double travel[3]);
    void RecordTaughtOther(const double point[3], double rotaryAngle);
    void KeepHitDirection(const double point[3], double i, double j, double k);
    bool DispatchHit(const double point[3]);
    /// The touches of 264 or 291 in: their plane's normal goes to the vector-point area,
    /// the hits are thrown away; false (hits kept) without the area or a plane.
    bool HandVectorPointPlane(int command);
    // The completion after a counted hit, step by step; the Complete... steps return false
    // when nothing more is to be done (cancelled, or handed over).
    struct Completion;
    void ShowHitsToGo(int command);
    bool SkipFeatureWithoutHits(int command, bool in, bool any);
    bool CompleteByCommand(int command, bool in, bool any, Completion& done);
    bool CompleteFittedKind(const FeatureKindInfo& kind, bool in, Completion& done);
    bool CompleteVectorPoint(int command, bool in, bool any, Completion& done);
    void HandOverOrEndCommand(int command, bool in);
    void FinishCompletion(int command, const Completion& done);
    std::unique_ptr<IMachineHost> m_host;
    IRunProgress& m_run;
    IStatusLine& m_status;
    IProgramDocument& m_document;
    IMainWindowService& m_window;
    IOperatorDialogs& m_dialogs;
    LinkSession m_session{*this};
    MachineMotion m_motion;
    MeasureCommands* m_measure = nullptr;

    bool m_probeDisabled = false;       ///< Space: hits are refused, tracing stops
    bool m_dccErrorWaiting = false;     ///< the DCC error dialog waits for the operator: hits are refused
    bool m_mmController = false;        ///< the controller reports interface type 35
    double m_cadNominal[3] = {};        ///< nominal of a hit against the CAD model, PCS
    double m_rawPosition[3] = {};       ///< last position in inches, before compensation
    double m_currentPosition[3] = {};   ///< last position after compensation and tip offset
    double m_refPoint1[3] = {};         ///< reference points; 1 is also the last tracing point
    double m_refPoint2[3] = {};
    int m_refPointState = 0;            ///< 2 after point 1, 1 after point 2; tracing: hit limit
    double m_tracingSpacing = 0.0;      ///< least distance between two surface-tracing points
    double m_offsetHit[3] = {};         ///< the last hit moved 0.002 back against its approach
    double m_directionSum[3] = {};      ///< sum of the approach directions of the feature's hits
    double m_approachVector[3] = {};    ///< of vector-point measuring, machine axes
    /// The Test key's reading being handled: its probing direction (machine axes) and the
    /// free travel before its contact (inches), so that its taught hit gets the stand-off a
    /// touch by hand has before it.
    struct STestApproach {
        bool active = false;
        double direction[3] = {};
        double travel = 0.0;
    } m_testApproach;
    double m_ipLatest[3] = {};          ///< the positions IP generation taught last
    double m_ipPrevious[3] = {};

    using DccErrorDlgPtr = std::unique_ptr<CDccErrorDlg, void (*)(CDccErrorDlg*)>;
    DccErrorDlgPtr m_dccErrorDlg{nullptr, nullptr};       ///< the DCC error dialog, or none
    DccErrorDlgPtr m_closedDccErrorDlg{nullptr, nullptr}; ///< closed, freed at the next error
    bool m_dccResumePending = false;    ///< waiting for the probe to be clear
    int m_dccResumeFeature = 0;         ///< feature and hit the interrupted path goes on from
    int m_dccResumeHit = 0;
    int m_dccResumedAt = -1;            ///< hit the last resumed path went on from; -1 none
    bool m_dccResumeScan = false;       ///< the interrupted path is a scan's: it goes on itself
    bool m_dccResumeVectorPoint = false; ///< the interrupted motion is a vector point's AutoRun
    int m_dccResumeCode = 0;            ///< the drive error it goes on after
    std::function<void(int, int)> m_resumeRunPath;
    /// The scanning area, told of the events of its commands; none until it registers.
    IScanEvents* m_scanEvents = nullptr;
    /// The analogue scanning probe's scan under way (command 825).
    AnalogueScanSetup m_analogueScan;
    /// The vector-point area, told of the events of its commands; none until it registers.
    IVectorPointEvents* m_vectorPointEvents = nullptr;
    std::function<void(double, double, double, double)> m_positionListener;
    std::function<bool(double, double, double, double, short)> m_teachPoint;
};
