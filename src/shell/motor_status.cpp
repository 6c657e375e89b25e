/*
 * Lays out the motor bar and keeps its controls in step with the controller. InitButtons shows or
 * hides the brake and single-step boxes by interface type and ends in Refresh, which reads motors,
 * mode and homing afresh and updates the boxes and the mode label. Both return at once while the
 * window, the frame or its controller is missing, so SetFrame has to come first.
 */
#include "shell/motor_status.h"

#include "machine/commands/machine_commands.h"
#include "machine/controller/jostrel.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog_template.h"
#include "shell/mainframe.h"

#include "machine/machine_link.h"

namespace {

const CDialogTemplateRegistration kMotorStatusTemplate(CMotorStatus::kTemplate, [] {
    using namespace dlg;
    using B = CMotorStatus;
    return CDialogTemplate(B::kTemplate, "", Row{
        Check(B::kMotors, "Motors"),
        Static(B::kMode, "Motors Off").Width(80),
        Push(B::kHome, "Home"),
        Push(B::kDccSettings, "DCC Settings"),
        Check(B::kSingleStep, "Single Step"),
        Check(B::kBrakeX, "X Brake"),
        Check(B::kBrakeX + 1, "Y Brake"),
        Check(B::kBrakeX + 2, "Z Brake"),
        Stretch(),
    }, WS_CHILD);
});

const char* ModeText(CMotorStatus::Mode mode)
{
    switch (mode) {
    case CMotorStatus::Mode::Dcc: return "DCC";
    case CMotorStatus::Mode::Joystick: return "Joystick";
    case CMotorStatus::Mode::MotorsOff: break;
    }
    return "Motors Off";
}

void Show(CWnd* item, bool shown)
{
    if (item)
        item->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

} // namespace

bool CMotorStatus::HasBrakes(int interfaceType)
{
    return (interfaceType >= 10 && interfaceType <= 12) || interfaceType == 17;
}

void CMotorStatus::InitButtons()
{
    if (!m_hWnd || !m_frame || !m_frame->m_jostrel)
        return;
    const bool brakes = HasBrakes(m_frame->m_jostrel->GetInterfaceType());
    Show(GetDlgItem(kSingleStep), brakes && m_frame->m_machine->Motion().IsDccMachine());
    for (UINT id = kBrakeX; id <= kBrakeX + 2; ++id)
        Show(GetDlgItem(static_cast<int>(id)), brakes);
    Refresh();
}

void CMotorStatus::Refresh()
{
    if (!m_hWnd || !m_frame || !m_frame->m_jostrel)
        return;
    CJostrel& controller = *m_frame->m_jostrel;
    const bool motorsOn = controller.AreMotorsOn();
    if (IsDlgButtonChecked(kMotors) != (motorsOn ? 1u : 0u))
        CheckDlgButton(kMotors, motorsOn ? 1 : 0);
    // The controller's mode counts only with the motors on: a nonzero mode then shows DCC and zero
    // shows Joystick. With them off the label is "Motors Off" whatever the mode.
    Mode mode = Mode::MotorsOff;
    if (motorsOn)
        mode = controller.GetMode() != 0 ? Mode::Dcc : Mode::Joystick;
    // The label's text is compared as well as m_mode, so a label that has drifted from the stored
    // mode is written again.
    if (mode != m_mode || GetDlgItemText(kMode) != ModeText(mode)) {
        m_mode = mode;
        SetDlgItemText(kMode, ModeText(mode));
    }
    const MachineCommands& commands = m_frame->m_machineCommands;
    // Refresh does not show or hide the brake boxes; after a change of interface type InitButtons
    // must run again.
    if (HasBrakes(controller.GetInterfaceType())) {
        Show(GetDlgItem(kSingleStep), m_frame->m_machine->Motion().IsDccMachine());
        CheckDlgButton(kSingleStep, commands.m_singleStepMode ? 1 : 0);
        CheckDlgButton(kBrakeX, commands.m_brakeX ? 1 : 0);
        CheckDlgButton(kBrakeX + 1, commands.m_brakeY ? 1 : 0);
        CheckDlgButton(kBrakeX + 2, commands.m_brakeZ ? 1 : 0);
    }
    Show(GetDlgItem(kHome), !controller.IsHomed());
}
