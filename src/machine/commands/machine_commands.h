// The machine commands: motors, homing, single step, brakes, the controller's configuration
// and about box, automatic direction, and re-qualification of the active ball tip. They
// work on the machine link's state and reach the rest of the program through its host.
#pragma once
#include "model/step_replayers.h"
#include "platform/ui/command_area.h"

#include <string>

class MachineLink;
class IMachineHost;
class IMeasuringSession;
class IMotionService;
class IStatusLine;
struct RunContext;
class ent_tp;

/// Re-qualification of the active ball tip starts: the session measures it (the run
/// feature's hits during a run, the controller told their count; else the profile's
/// least), the operator is prompted. Nothing for another tip.
void BeginReQualification(IMeasuringSession& session, IMotionService& motion, IStatusLine& status,
                          const RunContext& run);

class MachineCommands : public ICommandArea {
public:
    /// The link must outlive the commands.
    explicit MachineCommands(MachineLink& link);
    MachineCommands(const MachineCommands&) = delete;
    MachineCommands& operator=(const MachineCommands&) = delete;

    /// The ids are these commands'; each can run whenever it is offered (the menu's rules
    /// in the frame's map decide that).
    [[nodiscard]] bool OnUpdateCommand(unsigned id, bool& enabled) const override;
    bool OnCommand(unsigned id) override;
    /// Why a command of a machine that drives its axes is greyed now (the frame's rule for
    /// them): empty when it is not, or is not one of them.
    [[nodiscard]] std::string WhyDisabled(unsigned id) const;

    void OnMotorsOnOff();
    /// Asks before homing; with the motors off, message 59211 and nothing else.
    void OnStartHoming();
    /// Command 903: one step at a time on or off.
    void OnSingleStep();
    /// 854, 855, 856 toggle the X, Y, Z brake; 909 engages and 910 releases all. True.
    bool OnBrakes(unsigned commandId);
    void OnInterfaceConfiguration();
    void OnAboutInterfaceController();
    /// Command 40230 toggles automatic direction (option bit 17) when it is available
    /// (bit 29); returns the new state.
    bool OnAutoDirection();
    /// Automatic direction can be switched on this controller.
    [[nodiscard]] bool CanToggleAutoDirection() const;
    /// Command 40192: re-qualification of the active ball tip on the reference sphere.
    void OnReQualify();
    /// Command 278: the re-qualification's hits are in.
    void OnFinishReQualify();
    /// A run's re-qualification step (sub-id 200): the active tip is re-qualified as when
    /// it was taught, and the finished re-qualification goes on with the run (kWaiting).
    /// kFailed, with a message, when the active tip is not a ball; kNotBuilt for any other entry.
    StepReplay ReplayStep(const ent_tp& entry);

    /// The string-table text that describes a controller that cannot describe itself.
    [[nodiscard]] static unsigned InterfaceTextId(short interfaceType);

    bool m_brakeX = false;          ///< the X, Y and Z brakes are engaged
    bool m_brakeY = false;
    bool m_brakeZ = false;
    bool m_singleStepMode = false;  ///< the controller moves one step at a time

private:
    MachineLink& m_link;
    IMachineHost& m_host;
};
