// The stylus-change rack's move sequences: to the staging point, picking a tip up from a
// bay, parking the tip on the probe, and recording a tip fitted by hand into a bay. They are
// queued in the controller; the rack state changes when the controller reports the coded
// points (the run's path-code handler). Machine coordinates in inches.
#pragma once
#include "machine/rack/rack_settings.h"

#include <functional>
#include <string>

class CJostrel;
class IRunProgress;

class CScr200Moves {
public:
    /// The controller is asked for at every call (null: every operation fails at once); the
    /// run outlives the moves (null: no run).
    CScr200Moves(std::function<CJostrel*()> controller, IRunProgress* run)
        : m_controller(std::move(controller)), m_run(run)
    {
    }

    /// Reads the rack frame of the configured rack into coordinate-system entry 401;
    /// returns "Is Available".
    bool LoadRackOrientation();
    /// The rack frame the moves use from now on (entry 401): one just read, or one the
    /// setup has measured.
    static void UseRackFrame(const RackFrame& frame);
    /// Fills the bay point tables from the profile, in inches with `machineUnits`, else in
    /// display units.
    void LoadBayPoints(bool machineUnits);
    /// The rack staging point; with a motorised head the move carries the code (-1 head
    /// home, -2 head to the active tip, 0 nothing).
    bool MoveToStaging(int code);
    /// Sends the pick-up sequence for the bay (parking the loaded tip first); false when
    /// nothing was sent.
    bool PickUpTip(int bay);
    /// Sends the park sequence for the bay; false when nothing was sent. newTip: a tip fitted
    /// by hand, which the bay holds once the rack reports it released there.
    bool ParkTip(int bay, bool newTip = false);
    /// Records a tip that the operator fits by hand into the bay, parking it there or
    /// keeping it on the probe; false when cancelled or refused. A parked tip's bay is
    /// marked occupied by RackTipParked, when its move ended.
    bool StoreNewTipInBay(int bay, bool keepOnProbe, bool parkFirst, bool plainPrompt);
    /// The rack reported the probe empty (path code kRackTipUnloaded): the bay of a new
    /// tip parked by that move is marked occupied.
    static void RackTipParked();
    /// Sets or clears the bay's occupancy and writes the word; a bay outside 1 to 6 changes
    /// and writes nothing.
    static void SetBayOccupied(int bay, bool occupied);
    /// Motors prompt and program motion; false when the operator cancels.
    bool EnsureMotorsOn();

    /// Aborts the running part program (an empty bay during a run); set by the frame.
    std::function<void()> m_abortRun;
    /// The running program has established its part alignment.
    std::function<bool()> m_isProgramAligned;
    /// What the operator answers to the new-tip prompt when Stage is offered (a motorised
    /// head): stage sends the probe to the staging point once the tip is on it.
    enum class NewTipAnswer { kOk, kStage, kCancel };
    /// The new-tip prompt with OK, Stage and Cancel; set by the frame. Unset, the plain
    /// question is asked.
    std::function<NewTipAnswer(const std::string& text)> m_askNewTipWithStage;

    /// Coordinate-system entry of the rack frame.
    static constexpr short kRackPcs = 401;

    BayPoints m_bays[6]{};
    Vec3 m_staging;

private:
    /// Loads the frame; a rack that was never set up is refused with a message.
    bool PrepareFrame();
    void SetRackSpeed(CJostrel& control);
    void SendBayMove(CJostrel& control, const Vec3& rackPoint, bool blend, int code);

    [[nodiscard]] bool Running() const;

    std::function<CJostrel*()> m_controller;
    IRunProgress* m_run;
};
