// The part-program run engine: replays the stored program step by step on posted messages,
// re-measuring each measured feature (by hand, or along its motion path on a DCC machine),
// repeating program steps and handing constructions and coordinate systems to their areas,
// and ends each pass with the run's outputs once. Reaches the rest through IRunHost and the
// shared services.
#pragma once
#include "machine/run/path_sender.h"
#include "machine/run/run_host.h"
#include "machine/run/run_state.h"
#include "model/services/run_progress.h"
#include "model/step_replayers.h"
#include "platform/ob_list.h"
#include "platform/ui/command_area.h"
#include "platform/ui/posted_calls.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CDccTarget;
class CJostrel;
class IMainWindowService;
class IMeasuringSession;
class IMotionService;
class IOperatorDialogs;
class IProgramDocument;
class IStatusLine;
class CDriveToDlg;
class CInLineText;
class CUserPromptDlg;
class ent_tp;

/// The command a feature is measured again with (0: none) and its operator prompt.
struct FeatureCommand {
    unsigned command = 0;
    std::string prompt;
};
enum class StepId : std::int16_t;

/// Where a run stands between two messages.
enum class RunPhase {
    kIdle,               ///< no run
    kStepQueued,         ///< the next step is posted
    kMeasuring,          ///< waits for the hits of a feature
    kOperator,           ///< waits for a user prompt, an in-line comment or a skip question
    kTipChange,          ///< waits for a stylus change to report back
    kPaused,             ///< the pause holds the run
    kTarget,             ///< manual phase over: the operator drives to the first DCC point
    kAborted,            ///< stopped by a failure
    kEnded,              ///< the end of the run list was reached
};

/// The run's messages.
namespace RunMessage {
inline constexpr unsigned kPathDone = 0x401;
inline constexpr unsigned kNextStep = 0x403;
inline constexpr unsigned kTargetReached = 0x40C;
} // namespace RunMessage

/// Each area that carries out steps of a run registers one replayer, for the area the
/// step table (model/step_table.h) names as the owner of its steps; the engine asks it
/// for every step and entry of that area. In the shell's wiring, for example:
///
///     run.engine.Replayers().Register(StepArea::kCad, [&cad](ent_tp& e) { return cad.ReplayStep(e); });
///
/// A new step is a StepId with its row in the step table and a case in its area's
/// ReplayStep; the engine and the shell stay as they are.
class RunEngine : public ICommandArea, public IRunProgress {
public:
    /// The host and the services outlive the engine.
    RunEngine(IRunHost& host, IMeasuringSession& session, IMotionService& motion, IStatusLine& status,
              IProgramDocument& document, IMainWindowService& window, IOperatorDialogs& dialogs);
    ~RunEngine() override;
    RunEngine(const RunEngine&) = delete;
    RunEngine& operator=(const RunEngine&) = delete;

    // Commands: 10013 run, 10188 stop during a run, 798 pause/continue, 40186 AutoCycle.
    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    bool OnCommand(unsigned id) override;
    /// A run message (RunMessage); false for another message.
    bool OnRunMessage(unsigned message);

    /// Command 10013: starts a run of the current program; also the restart.
    void OnRunPartProgram();
    /// Message 0x403: one step. 0 when nothing was done (no step pending, unreadable entry).
    int OnAutoRunStep();
    /// Message 0x401: the current feature is measured again.
    void OnAutoRunPathDone();
    /// Message 0x40C: the operator reached the first DCC point; the run goes on in DCC.
    void OnRunTargetReached();
    /// Esc during a run: motion stopped, run state 0, AutoCycle off, automatic direction back.
    void OnStopAutoRun();
    /// A failure during a run ends it fully: motion aborted, run state 0, automatic
    /// direction restored, joystick mode, a status text. Nothing without a run.
    void AbortRun(const std::string& reason = std::string());
    /// Asks whether to abort the run (no compatible operands); false without a run.
    bool AskAbortRun();
    /// Command 798: pauses the run, or goes on with the next step (motors on, DCC).
    /// Nothing without a run.
    void OnPauseContinue();
    /// Command 40186: AutoCycle on or off, recorded as a program step.
    void OnToggleAutoCycle();
    /// Continue of the DCC error dialog after an unexpected trip: the feature's path goes
    /// on from the reported step.
    void ResumePathAt(int featureNumber, int step);
    /// The run goes on with the run-list entry numbered featureNumber (an undo during a
    /// manual run measures the undone feature again); false when the run list has none.
    bool ContinueAtFeature(int featureNumber);
    /// Event 5 of the controller.
    void OnPathCode(int code);
    /// PCS 1 was established during a run still in its manual phase on a DCC machine: the
    /// Target dialog guides the operator to the first DCC point, then the run goes on in DCC.
    void OnPcsOneEstablished();
    /// Event 2: the live position (machine inches, degrees) for the Target dialog.
    void OnPosition(double x, double y, double z, double r);
    [[nodiscard]] CDccTarget* GetTarget() const { return m_target.get(); }
    /// Command 40051 (F4): the Drive To dialog opens, or closes when open.
    void OnDriveTo();
    [[nodiscard]] CDriveToDlg* GetDriveTo() const { return m_driveTo.get(); }

    [[nodiscard]] RunPhase GetPhase() const;
    /// Where the run stands between two steps; the program's other areas read it. Only the
    /// engine writes it: the others go through the named calls (pause, remeasure, reset).
    [[nodiscard]] const RunState& State() const { return m_state; }
    // The run as the areas see it.
    [[nodiscard]] bool IsRunning() override;
    void RequestAbort() override;
    void FinishRun() override;
    void ResetForNewProgram() override;
    void NameNextRun(const std::string& fileName, bool serialGiven) override;
    /// Restart and New of the restart options: the run's clock starts again.
    void StartRunClock();
    void EndRunNow(const std::string& reason) override;
    void ForgetFeature() override;
    ent_tp* ReplayAs(ent_tp* record) override;
    [[nodiscard]] bool IsMachineMoving() override;
    /// After every finished feature or step: measures again when asked, goes on with the
    /// single steps, waits while the Target dialog or a pause holds the run, else marks
    /// the step finished and, during a run, asks for the next one.
    void AdvanceAfterFeature() override;
    void RequestRemeasure() override { m_state.remeasureRequest = true; }
    void SetWaitingForOperator(bool waiting) override { m_state.waitingForOperator = waiting; }
    bool ContinueRunAt(std::int32_t number) override { return ContinueAtFeature(number); }
    /// Reports a step the run cannot carry out and asks Skip (true) or Abort.
    bool OfferSkip(const std::string& what) override;
    [[nodiscard]] RunContext& Context() override { return m_context; }
    /// Frees the copy of the program a run works on.
    void DeleteRunList();
    /// The measuring's completion of the current feature: its hits made into the feature,
    /// or the prompt for the hits still to take. The run queues it behind what is posted.
    void SetFeatureCompletion(std::function<void()> complete) { m_completeFeature = std::move(complete); }
    [[nodiscard]] PathSender& Paths() { return m_paths; }
    /// The areas' step replayers (see above).
    [[nodiscard]] StepReplayers& Replayers() { return m_replayers; }
    /// A scanned-points feature (a PolyLine) that the scanning area drives point by point
    /// when it has a replayer; surface tracing keeps its own command.
    [[nodiscard]] static bool IsScannedPoints(const ent_tp& entry);
    /// The loop step's target (feature number), -1 none.
    [[nodiscard]] int GetLoopTarget() const { return m_loopTarget; }
    void SetLoopTarget(int target) { m_loopTarget = target; }
    /// End-of-run outputs written in this session (once per pass).
    [[nodiscard]] int GetOutputsWritten() const { return m_outputsWritten; }
    [[nodiscard]] CUserPromptDlg* GetUserPrompt() const { return m_userPrompt.get(); }
    [[nodiscard]] CInLineText* GetInLineText() const { return m_inLineText.get(); }
    [[nodiscard]] const std::string& GetLastReport() const { return m_lastReport; }

private:
    friend class RunEngineTestAccess;

    void RunEnd();
    /// The run's stage; only these move it on.
    void BeginRunStage() { m_context.m_stage = RunStage::kRunning; }
    /// Ending a run also has the 3-D view built again: it leaves out the scans' hits while
    /// a run goes on, and nothing else tells it the run is over.
    void EndRunStage();
    void StopRunState();
    void ParkAutoDirection();
    void RestoreAutoDirection();
    void SetSpeeds();
    void CloseTarget();
    void ExecuteFeature(ent_tp& entry);
    /// A vector point: its area takes the stored normal and nominal, then the touch's
    /// command; false when the area failed and the run ended.
    bool PrepareVectorPoint(ent_tp& entry, FeatureCommand& run);
    /// A recorded scan driven by the scanning area; false when it has no path to drive.
    bool ReplayedAsScan(ent_tp& entry);
    /// A construction, fitted feature or recall through its area; the operator may skip
    /// one no area replays.
    void ReplayByArea(ent_tp& entry);
    /// The touches of a probed feature: the point count, the prompt, the DCC path checks
    /// and the measure command.
    void MeasureAgain(ent_tp& entry, const FeatureCommand& run, int required);
    /// The feature's path sent when nothing sent it ahead; false when the step stops here
    /// (refused, or the operator was asked to skip it).
    bool SendFeaturePathNow(ent_tp& entry);
    /// Where a path code sent the motorised head (degrees).
    struct HeadAngles {
        double a = 0.0;
        double b = 0.0;
    };
    /// Path code "manual head change": the operator changes to the tip the sender named.
    void AskManualHeadChange();
    /// Path codes "last point" and "head to tip": the motorised head turns to the active
    /// tip's angles; at the last point the tip is activated again. The angles when it turns.
    std::optional<HeadAngles> TurnHeadToActiveTip(bool lastPoint);
    /// A tip number as path code: the rack picks the tip up during a run, else it is
    /// activated and the head turns to it. The angles when the head turns.
    std::optional<HeadAngles> ChangeToTip(int tip, CJostrel* controller);
    /// A tip made active by a path code, not by a step of the run: the feature being
    /// measured goes on with it.
    void ActivateTipForPath(int tip);
    /// The held path goes on once the head stands at its angles; a head that does not get
    /// there stops the run, naming the feature.
    void ContinuePathWhenHeadAt(const HeadAngles& angles, int tip);
    /// The run leaves the feature it waits on for hits: true to go on. Without one hit the
    /// operator is asked to skip it (true) or to abort the run (false).
    bool LeaveFeatureWithoutHits();
    /// Takes back the motion queued in the controller (it stops where it stands): the
    /// run leaves, goes back to or skips the feature it belongs to, or pauses. Paths
    /// are sent again from the next entry the run reaches.
    void WithdrawQueuedMotion();
    /// Continue after a drive error that named no feature of the run list.
    void RestartAfterUntaggedError(CJostrel* controller);
    /// The feature being run as the operator's messages name it, "Feature 4 (Circle)".
    [[nodiscard]] std::string RunFeatureName() const;
    void ExecuteEntry(ent_tp& entry);
    void ExecuteProgramStep(ent_tp& entry);
    /// A step the engine owns (StepArea::kRun).
    void ReplayRunStep(ent_tp& entry);
    /// A report step: records itself and prints with its filters; false for another step.
    bool ReplayReportStep(StepId id, const std::string& text);
    /// A step whose row switches a setting (output and tolerance formats, tolerancing,
    /// automatic cycle): puts it in force and records itself; false for another step.
    bool ReplaySwitchStep(StepId id, const std::string& text);
    /// A step that hands the run to the operator, loops back or rebuilds the results, and so
    /// goes on by itself; false for another step.
    bool ReplayFlowStep(ent_tp& entry, StepId id, const std::string& text);
    /// A step that changes a setting of the run or records a line; the caller advances;
    /// false for a step of another area.
    bool ReplaySettingStep(ent_tp& entry, StepId id, const std::string& text);
    /// The loop step: the next run from its target feature, when the operator wants one.
    void ReplayLoopStep(int value, const std::string& text);
    /// A step through its area's replayer; with kNone, or an area without one, the
    /// operator is asked whether to skip the step.
    void ReplayAreaStep(ent_tp& entry, StepArea area);
    /// A coordinate-system step through its area, then the run's own part: the switch to
    /// DCC of ICS->PCS and fixture recalls, the Target dialog after PCS 1, the look-ahead.
    void ReplayPcsStep(ent_tp& entry);
    void LookAhead(ent_tp& entry);
    void CopyDeletedEntry(const ent_tp& entry);
    void ReplayStoredFeature(const ent_tp& entry);
    void ShowUserPrompt(const ent_tp& entry);
    void ShowInLineText();
    void CloseOperatorWindows();
    /// The number beside the prompt goes.
    void ShowNoHitsToGo();
    bool CheckDccPhaseAtStart();
    /// The serial number of the show mode, AutoCycle, or the operator's report-header
    /// prompt; false when the operator cancelled.
    bool ConfirmRunHeader();
    /// The list the run replays: the first run of a program (runList null) takes the
    /// program's features (with the motion taught after its last feature); a repeated run
    /// keeps runList. The previous program is freed and leaves its file. Null when there
    /// is nothing to run.
    CObList* TakeRunList(CObList* runList);
    void Record(int stepId, double value, const std::string& text);
    void SkipToLoopTarget();
    /// The completion runs from the event loop: it is asked for from within a completion
    /// that ends in AdvanceAfterFeature.
    void PostFeatureCompletion();

    IRunHost& m_host;
    IMeasuringSession& m_session;
    IMotionService& m_motion;
    IStatusLine& m_status;
    IProgramDocument& m_document;
    IMainWindowService& m_window;
    IOperatorDialogs& m_dialogs;
    std::function<void()> m_completeFeature;
    CPostedCalls m_postedCalls;
    RunState m_state;
    RunContext m_context;
    PathSender m_paths;
    StepReplayers m_replayers;
    POSITION m_runPosition = nullptr;
    bool m_runEndDone = false;
    bool m_autoDirectionParked = false;
    bool m_aborted = false;
    bool m_skipQuestionOpen = false;
    bool m_tipChangeWait = false;
    /// A path code is making a tip active: the activation does not end the feature.
    bool m_pathTipActivation = false;
    /// The probed feature whose touches the run waits for; a run that goes on from it
    /// without one hit asks the operator first.
    const ent_tp* m_awaitingHits = nullptr;
    /// Held by a path waiting for the head; dropped when the run stops, so a late arrival
    /// moves nothing.
    std::shared_ptr<int> m_headWait;
    int m_loopTarget = -1;
    int m_outputsWritten = 0;
    std::string m_lastReport;
    std::unique_ptr<CUserPromptDlg> m_userPrompt;
    std::unique_ptr<CInLineText> m_inLineText;
    std::unique_ptr<CDccTarget> m_target;
    std::unique_ptr<CDriveToDlg> m_driveTo;
    std::unique_ptr<CDriveToDlg> m_closedDriveTo;
    /// The last position event (machine inches, degrees), for a Drive To opened after it.
    double m_lastPosition[4] = {};
    bool m_hasPosition = false;
};
