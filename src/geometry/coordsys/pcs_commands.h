// The PCS menu: the datum commands (Orient, Align, Offset Align, Pivot Align, Origin),
// Rotate, Translate, ICS->PCS, Quick PCS, the CAD-pick systems, the PCS Manager with its
// recall, the FCS Manager and the rotary work coordinate system. Each command writes a
// new entry of the coordinate-system table (Pcs().Build) and records a program step; the public entry points without
// prompts are what a run or a library insertion replays.
#pragma once
#include "model/step_replayers.h"
#include "model/vec3.h"
#include "platform/ui/command_area.h"

#include <cstdint>
#include <string>

class FeatureStore;
class IMainWindowService;
class IMeasuredCommand;
class IOperatorDialogs;
class IPcsHost;
class IProgramDocument;
class IRunProgress;
class IStatusLine;
class ent_tp;
class view_tp;
struct AlignmentPlan;

class PcsCommands : public ICommandArea {
public:
    /// The host and the services outlive the commands.
    PcsCommands(IPcsHost& host, IStatusLine& status, IProgramDocument& document, IMainWindowService& window,
                IOperatorDialogs& dialogs, IMeasuredCommand& measured, IRunProgress& run);

    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    bool OnCommand(unsigned id) override;

    // ---- Datum commands (pcs_datums.cpp) ----
    /// Command 10041, replay of sub-id 110.
    void OnPcsOrient();
    /// 10042 Align, 40212 Offset Align, 10046 Pivot Align; replay of sub-ids 120, 104,
    /// 103 (the choice byte and offset then come from the replayed step). Always true.
    bool OnPcsAlign(unsigned id);
    /// Command 10043 with mask 0 (asks per component), replay of sub-ids 131-137 with
    /// mask = sub-id - 130 (bits 1 X, 2 Y, 4 Z).
    void EstablishOrigin(int mask);

    // ---- Typed and picked systems (pcs_moves.cpp) ----
    /// 10044 Rotate and 10045 Translate with their dialogs.
    void OnPcsRotateTranslate(unsigned id);
    /// Replay of sub-ids 102 (10044, v holds radians in the axis component) and 101, 105
    /// (10045, v inches along the current axes).
    void RotateTranslatePcs(const double v[3], unsigned id);
    /// 10049 and the replay of sub-id 138: the current system, unchanged, made complete.
    void OnIcsToPcs();
    /// 505-513: the Quick PCS macro's steps.
    void OnQuickPcs(unsigned id);
    /// A feature measured in a Quick PCS step (505, 508, 509, 511) was stored: the
    /// macro's next step is posted. Other commands do nothing.
    void OnMacroFeatureStored(int command);
    /// 972: a PCS from three CAD picks (origin P1, X toward P2, Y toward P3); 978: the
    /// current system with its origin moved to P1. Points machine coordinates, window
    /// positions x, y; the graphic window calls this once its picks are complete, the run
    /// after re-picking. False (nothing made) for collinear or coincident picks.
    bool CreatePcsFromCadPick(unsigned id, const double points[3][3], const double windowPos[3][2]);
    /// The table's start state (new program; at a run's start the entries stay).
    static void ResetCoordinateSystems(bool keepEntries);

    // ---- Recall and fixtures (pcs_recall_commands.cpp) ----
    /// 10047: the Coordinate System Recall dialog.
    void OnPcsManager();
    /// Makes the entry with the serial current (0, or a serial no entry carries: the
    /// machine; 404 the radius scan's system) and records step 1213. False without a step.
    bool RecallPcs(int serial);
    /// Replay of sub-id 140: the entry number current again, step 1213 recorded; -1
    /// reloads the rotary system from the profile instead.
    bool RecallPcsEntry(int entry);
    /// The rotary system on (reloaded from the profile, step 189) or off (step 190).
    void ApplyWcsState(bool on);
    /// The fixture slot as a new complete PCS, step 1597. False (nothing changes) when no
    /// slot carries the number or it is marked "--- Not Assigned ---".
    bool RecallFcs(int fcsNumber);
    /// Writes the PCS with the serial into the fixture slot and records the attach step
    /// (value fcs x 1000 + serial). False, with a message, when either is missing or the
    /// value does not fit the step's 16-bit word.
    bool UpdateFcsEntry(int pcsSerial, int fcsNumber, const std::string& text);
    /// 197: the Fixture Coordinate System Manager.
    void OnFcsManager();
    /// 40278: the PCS Layers dialog; OK shows the chosen layer alone in the graphic window.
    void OnPcsLayers();
    /// 232: Joystick PCS Vectoring; OK sends the chosen PCS's axes (the identity for 0)
    /// to the controller.
    void OnJoystickPcsVectoring();
    /// 40054: the rotary work coordinate system from a complete PCS.
    void OnEstablishWcs();
    /// Replay of sub-id 452: the rotary system from the PCS with the serial about the
    /// axis. False, with "The PCS (%d) you were looking for does not exist!", when no
    /// entry carries the serial.
    bool EstablishWcs(int pcsSerial, int axis);

    /// Replays a stored PCS step by its sub-id without prompts (the run engine and the
    /// library insertion call this). False for a sub-id that is not a coordinate-system
    /// step, or when the step could not be repeated (a missing fixture or PCS).
    bool ReplayProgramStep(const ent_tp& step);
    /// The same replay for a library insertion, which refuses the whole entry at once: a
    /// refusal shows no message. Returns why the step could not be made again (the text of
    /// the message it would have shown); empty when it was.
    std::string ReplayInsertedStep(const ent_tp& step);
    /// The area's step replayer for a run: the step through ReplayProgramStep, kFailed when
    /// it could not be repeated. The systems picked on the CAD model (144, 145) are made
    /// again from the stored picks on the loaded model.
    StepReplay ReplayStep(const ent_tp& step);

    /// Why Orient, Align, Offset Align, Pivot Align or Origin is greyed now, for the status
    /// line; empty when the command can run or the id is another.
    [[nodiscard]] std::string WhyDisabled(unsigned id) const;

    /// Enabling rules, also for tests.
    [[nodiscard]] bool CanOrient() const;
    [[nodiscard]] bool CanAlign() const;
    [[nodiscard]] bool CanPivotAlign() const;
    [[nodiscard]] bool CanSetOrigin() const;

private:
    [[nodiscard]] bool Prompting() const;
    [[nodiscard]] const ent_tp* StoredStep() const;
    [[nodiscard]] char StoredChoice() const;
    [[nodiscard]] bool EditAllowed() const;
    [[nodiscard]] bool HasFeatures() const;
    /// The feature a datum command takes (-1) and the one before it (-2): the last
    /// selected ones when the operator selected any, those a replayed step names, else the
    /// program's last ones. Null when there is none.
    [[nodiscard]] ent_tp* DatumFeature(int nth) const;
    /// Names the features a datum step took in the step, so that a run takes the same ones.
    void RecordDatumFeatures(ent_tp& step, const ent_tp* first, const ent_tp* second);
    /// Frame steps 1-4: the command id, the repeat check, the last feature, the reserved
    /// entry. Null when refused (the entry is then not reserved).
    ent_tp* BeginDatum(unsigned commandId, unsigned macroKeep1, unsigned macroKeep2, unsigned macroKeep3, int& entry);
    /// Refused: message, reserved entry released.
    void Release(unsigned messageId);
    /// A command refuses: the message (none for 0 or an empty text), or its text kept
    /// for ReplayInsertedStep.
    void Refuse(unsigned messageId);
    void Refuse(const std::string& message);
    /// Redraw, recovery copy, the macro's next step, current command 0.
    void FinishDatum(unsigned macro, unsigned fromMacro, unsigned postMacro);
    /// A new entry: reserves it, copies the current one; the reserved number.
    int ReserveCopy();
    /// Gives the entry the next serial and makes it current, active and newest.
    void MakeEstablished(int entry);
    ent_tp* AddShownStep(int code, double value, const std::string& text = std::string());
    /// The axis chooser with the four string-table texts; a run takes the stored choice.
    bool AskAxis(char& choice, unsigned captionX, unsigned captionY, unsigned captionZ, unsigned prompt);
    bool AskBasePlane(char& choice);
    void SetCircleDatumShift(const ent_tp& feature, bool x, bool y, bool z);
    bool AskPivotAxis(char& choice);
    // Align, Offset Align and Pivot Align (OnPcsAlign) in their stages; each stage that gives
    // up says why in the plan.
    /// Reserved entry released, current command 0; always true (OnPcsAlign's answer).
    bool RefuseAlignment(unsigned message);
    /// The points, the plane and the offset, asking the operator where the feature leaves a choice.
    bool PlanAlignment(AlignmentPlan& plan, const view_tp& current);
    /// Pivot Align: the axis turned about, and the feature's point with that coordinate dropped.
    bool AimPivot(AlignmentPlan& plan, const view_tp& current);
    bool ChooseAlignmentPlane(AlignmentPlan& plan, const view_tp& current);
    bool TakeAlignmentOffset(AlignmentPlan& plan);
    bool MakeAlignment(int entry, ent_tp& last, AlignmentPlan& plan);
    bool RecordAlignmentStep(const ent_tp& last, const AlignmentPlan& plan, int normal);
    /// Steps 144 and 145: the stored picks found again on the CAD model, and the system
    /// made from them; false, with a message, when a pick cannot be found.
    bool ReplayCadPick(const ent_tp& step);

    IPcsHost& m_host;
    IStatusLine& m_status;
    IProgramDocument& m_document;
    IMainWindowService& m_window;
    IOperatorDialogs& m_dialogs;
    IMeasuredCommand& m_measured;
    IRunProgress& m_run;
    FeatureStore& m_store; ///< the document's
    const ent_tp* m_replayStep = nullptr; ///< the step being replayed outside a run
    bool m_quietRefusals = false;         ///< ReplayInsertedStep is running
    bool m_refused = false;               ///< the command made nothing
    std::string m_refusal;                ///< the first message a quiet replay held back
};
