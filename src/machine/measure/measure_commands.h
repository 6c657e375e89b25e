// The measure commands: the measure, probe and scan command ids with their update rules,
// the start of each measurement, the point, slot and scan features made from the hits,
// and taking back hits. They work on the machine link's state and reach the rest of the
// program through its host.
#pragma once
#include "platform/ui/command_area.h"

#include <cstdint>

class MachineLink;
class IMachineHost;
class ent_tp;
struct RunContext;

class MeasureCommands : public ICommandArea {
public:
    /// The link must outlive the commands; they register with it for its completion.
    explicit MeasureCommands(MachineLink& link);
    ~MeasureCommands() override;
    MeasureCommands(const MeasureCommands&) = delete;
    MeasureCommands& operator=(const MeasureCommands&) = delete;

    /// Whether the command is one of these and, if so, whether it is enabled now. The scan
    /// set-ups that need the scanning area stay greyed until it is built.
    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override { return GetMeasureCommandState(id, enabled); }
    /// Routes the command to its handler; false for ids that share only the update rule.
    bool OnCommand(unsigned id) override { return OnMeasureCommand(id); }
    [[nodiscard]] bool GetMeasureCommandState(unsigned commandId, bool& enabled) const;
    bool OnMeasureCommand(unsigned commandId);

    /// Starts the measurement of a feature (points to cones, digitized points,
    /// qualification and the program's direct steps): current command, required hits,
    /// the operator's choices, then completion. The same multi-hit key again during a
    /// measurement asks for one more hit. Always true (handled).
    bool OnMeasureFeature(unsigned commandId);
    /// The class that takes every qualification command.
    static constexpr char kAnyQualification = 0;
    /// The command belongs to the qualification class ('B', 'C', 'T', 'V', 'G'; kAnyQualification).
    [[nodiscard]] static bool CanStartCommand(unsigned commandId, char commandClass);
    /// The probing commands are enabled unless the edit lock is on, a run is active, or an
    /// SP600 tip is active (the point key 5 excepted).
    [[nodiscard]] bool CanRunProbeCommand(unsigned commandId) const;
    /// "Number of Hits" from the minimum up to 32767; OK sets the required hits (true),
    /// Cancel ends the command and clears the hits (false).
    bool PromptNumberOfHits(std::int16_t minimum);
    /// The last hit into a point feature: 'M' measured, 'E' vector point.
    /// Returns the stored feature, or null.
    ent_tp* CompletePointFeature(char mode);
    /// The hits of command 149 into a digitized point cloud with its bounding box.
    void CompleteDigitizedPoints();
    /// During a run the new feature keeps the stored program feature's settings.
    static void CopyRunFeatureSettings(const RunContext& run, ent_tp* record);
    /// The point-type keys 1 to 9 (40009, 40011 to 40018) and 280: a point with a preset
    /// direction. False when the id is not one of them or the operator declined.
    bool OnMeasurePointType(unsigned commandId);
    /// Space: a point at the current position (laser tip, cross-hair qualification) or
    /// the probe switched off and on.
    void OnToggleProbeEnable();
    /// A point at the current position; 1 when taken, 0 when the probe was toggled.
    int TakePointAtPosition();
    void OnToggleBeep();
    /// File > Recover > Ref Sphere: after the operator's OK, five hits of the master tip on
    /// the reference sphere (completed by the probe-hit event).
    void OnRecoverRefSphere();
    /// The requalification tolerance zones of "PROBE SYSTEM", typed in display units.
    void OnReQualPositionZone();
    void OnReQualDiameterZone();
    /// The requalification commands are enabled while no run is active.
    [[nodiscard]] bool CanReQualify() const;
    /// F2: takes back the last hit of the feature and the motion points taught for it.
    void OnAbortDccPoint();
    /// Shift+F2: takes back the last intermediate point of the taught path, driving back
    /// to it on a DCC machine.
    void OnAbortDccIntermediatePoint();
    /// Four-point intersect (342), slot / web (436) and oval slot (441): the start, and the
    /// completion when the hits are in. Outside a run each completion starts its command
    /// again for the next feature of the kind.
    void OnFourPointIntersect();
    void CompleteFourPointIntersect();
    void OnSlotWeb();
    void CompleteSlotWeb();
    void OnOvalSlot();
    void CompleteOvalSlot();
    /// The hits of any scan into one scanned-points feature (PolyLine); with clip, hits
    /// below zLimit are dropped.
    ent_tp* CreateScanFeature(int command, bool clip = false, double zLimit = 0.0);
    /// Scan commands that need no scan set-up dialog.
    void OnContourAutoScan();
    void OnPerformSurfaceTracing();
    /// 193: the Selvane gauge set-up; OK waits for Space with the probe disabled.
    void OnSelvane();
    /// 710: the Cindral set-up; OK starts surface tracing (711).
    void OnCindral();

    /// The circle CAD pick remembered when a circle command starts.
    int m_circleCadPick = 0;

private:
    MachineLink& m_link;
    IMachineHost& m_host;
};
