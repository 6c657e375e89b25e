#include "shell/motor_status.h"

#include "machine/controller/jostrel.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog_template.h"
#include "shell/mainframe.h"

namespace {

// Buttons: motors on/off 5765, home 5591, single step 903, the X, Y, Z brakes 854 to 856.
const CDialogTemplateRegistration kTemplate(CMotorStatus::kTemplate, [] {
    using namespace dlg;
    return CDialogTemplate(CMotorStatus::kTemplate, "", Row{
        Check(5765, "Motors"),
        Push(5591, "Home"),
        Static(5766, "Joystick").Width(70),
        Check(903, "Single Step"),
        Check(854, "X Brake"),
        Check(855, "Y Brake"),
        Check(856, "Z Brake"),
        Stretch(),
    }, WS_CHILD);
});

} // namespace

void CMotorStatus::InitButtons()
{
    Refresh();
}

void CMotorStatus::Refresh()
{
    if (!m_hWnd || !m_frame || !m_frame->m_jostrel)
        return;
    CJostrel& controller = *m_frame->m_jostrel;
    CheckDlgButton(5765, controller.AreMotorsOn() ? 1 : 0);
    SetDlgItemText(5766, controller.GetMode() == 1 ? "DCC" : "Joystick");
    if (CWnd* home = GetDlgItem(5591))
        home->EnableWindow(!controller.IsHomed());
}
