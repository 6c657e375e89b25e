// What the probes area asks of the program around it: the main window's measuring state,
// the run, the controller, the head and the laser, the part program. The shell
// implements it over the main frame; tests script one.
#pragma once
#include <string>
#include <vector>

class CWnd;
class MainObject;
class Stylus_tp;

/// One probing move: to the approach point, then probing towards the target until a touch.
struct ProbeMove {
    double approach[3];
    double target[3];
};

class IProbesHost {
public:
    virtual ~IProbesHost() = default;

    /// The main window, parent of the manager's sheet and dialogs; may be null.
    [[nodiscard]] virtual CWnd* GetMainWindow() = 0;

    // The main window's measuring state.
    [[nodiscard]] virtual int GetCurrentCommand() = 0;
    virtual void SetCurrentCommand(int command) = 0;
    /// Starts a measure or qualification command (sets the command and the required hits).
    virtual void StartMeasure(unsigned command) = 0;
    [[nodiscard]] virtual int GetHitCount() = 0;
    virtual void SetHitCount(int hits) = 0;
    virtual void SetRequiredHits(int hits) = 0;
    /// The pending-hit display; -1 none.
    virtual void SetPendingHits(int hits) = 0;
    /// The main line of the status window; empty shows the ready text.
    virtual void SetStatusText(const std::string& text) = 0;
    /// The status window's large line; empty restores the previous one.
    virtual void SetBigStatusText(const std::string& text) = 0;
    /// The machine moves under program control ("DCC Settings"/"DCC").
    [[nodiscard]] virtual bool IsDccMode() = 0;
    /// The program has a complete part coordinate system for automatic motion.
    [[nodiscard]] virtual bool IsDccAligned() = 0;
    /// Largest minus smallest distance of the current hits from the centre, in space
    /// (code '9') or in the plane '2', '4', '6' of the current coordinate system; inches.
    [[nodiscard]] virtual double RadialFormError(const double centre[3], char planeCode) = 0;
    /// The value entry dialog (minimum, initial, maximum, decimals, message and prompt
    /// string ids); true with the value on OK.
    [[nodiscard]] virtual bool AskValue(double minimum, double initial, double maximum, int decimals, unsigned messageId,
                                        unsigned promptId, double& value) = 0;
    /// Form error above the limit: true when the operator measures again.
    [[nodiscard]] virtual bool AskFormLimitExceeded(double formError) = 0;
    /// The last accepted form error, display units.
    virtual void SetLastFormError(double formError) = 0;
    virtual void SaveRecoveryCopy() = 0;
    virtual void CloseGenMsgBox() = 0;
    virtual void RedrawMainWindow() = 0;
    /// Asks the program to continue after a finished feature or step.
    virtual void AdvanceAfterFeature() = 0;
    /// The F2, F5, Space and Insert keys of the capture page.
    virtual void AbortDccPoint() = 0;
    virtual void EndMeasurement() = 0;
    virtual void ToggleProbeEnable() = 0;
    virtual void CollectScanLine() = 0;

    // The part program.
    [[nodiscard]] virtual MainObject* GetProgram() = 0;
    /// The frame's feature counter (0 for a new program).
    [[nodiscard]] virtual int GetFeatureCounter() = 0;
    /// Records a stylus change to the tip as a step of the program and shows its lines;
    /// false when it could not be added.
    [[nodiscard]] virtual bool AddStylusChangeStep(const Stylus_tp& tip) = 0;

    // The machine.
    /// The motorised head's angles, degrees; false without a head control.
    [[nodiscard]] virtual bool GetHeadAngles(double& angleA, double& angleB) = 0;
    virtual void MoveHeadTo(double angleA, double angleB) = 0;
    /// 1 program (DCC) motion, 0 joystick.
    [[nodiscard]] virtual int GetMotionMode() = 0;
    virtual void SetMotionMode(int mode) = 0;
    /// While set, probe hits are ignored.
    virtual void SetPromptOpen(bool open) = 0;
    /// Waits without blocking the controller's events.
    virtual void Wait(int milliseconds) = 0;
    /// Picks a tip up from a rack bay; false when no rack can do it.
    virtual bool PickUpTip(int bay) = 0;
    /// A head event at the last reported position, as the select page sends before activating.
    virtual void FeedHeadEvent() = 0;
    /// Sends the probing moves under program control (machine inches); false when the
    /// machine cannot move by itself. The hits come back through the controller's events.
    virtual bool RunProbingMoves(const std::vector<ProbeMove>& moves) = 0;
    /// The laser library's parameter call.
    virtual void LaserSet(int parameter, int sensor, int value) = 0;
};
