/*
 * Keeps the on-screen DRO window and the large read-out bar in step with the machine position, and
 * handles their zero and on/off commands. Position reports, PCS changes and showing the bar all go
 * through ShowPosition, which fills the bar and asks the window to redraw. The window itself is
 * shared through g_dro, while g_droOn says whether it should exist; callers change the flag and
 * then call SyncDroWindow, which creates or destroys the window to match. A closed window object
 * may be held back in m_retiredDro until its last message is over.
 */
#include "shell/readouts.h"

#include "model/command_ids.h"
#include "model/flag_words.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "model/pcs_transform.h"
#include "model/services/operator_dialogs.h"
#include "shell/dro.h"
#include "shell/full_dro.h"
#include "shell/status_win.h"
#include "platform/typed_profile.h"
#include "platform/ui/message_box.h"

namespace {

// A zero of the large read-out bar: set to the current value when clear, cleared when set.
void ToggleBarZero(double& zero, double current)
{
    // The value 0.0 itself stands for "clear", so a toggle at exactly 0.0 leaves the zero clear.
    // At 2.5 the first toggle stores 2.5 and the second stores 0.0.
    zero = zero != 0.0 ? 0.0 : current;
}

} // namespace

Readouts::Readouts(std::unique_ptr<IReadoutsHost> host, IOperatorDialogs& dialogs)
    : m_host(std::move(host)), m_dialogs(dialogs)
{
}

Readouts::~Readouts() = default;

bool Readouts::OnUpdateCommand(unsigned id, bool& enabled) const
{
    // The same ids as in OnCommand; an id added to one switch needs adding to the other. For a
    // foreign id, enabled is left untouched.
    switch (id) {
    case cmd::kOnScreenDro:
    case cmd::kZeroDroX:
    case cmd::kZeroDroY:
    case cmd::kZeroDroZ:
    case cmd::kZeroDroA:
        enabled = true;
        return true;
    default:
        return false;
    }
}

bool Readouts::OnCommand(unsigned id)
{
    // True means the id belongs here, even when the handler found no bar to work on.
    switch (id) {
    case cmd::kOnScreenDro: ToggleOnScreenDro(); return true;
    case cmd::kZeroDroX: OnZeroDroX(); return true;
    case cmd::kZeroDroY: OnZeroDroY(); return true;
    case cmd::kZeroDroZ: OnZeroDroZ(); return true;
    case cmd::kZeroDroA: OnZeroDroA(); return true;
    default: return false;
    }
}

void Readouts::SyncDroWindow()
{
    if (g_droOn && !g_dro) {
        CWnd* main = m_dialogs.GetMainWindow();
        g_dro = new CDro(main);
        // Without a window handle the object is of no use and is dropped. g_droOn stays set, so a
        // later call with the flag still on tries again.
        if (!g_dro->GetSafeHwnd()) {
            delete g_dro;
            g_dro = nullptr;
            return;
        }
        g_dro->ShowWindow(SW_SHOWNOACTIVATE);
        g_dro->UpdateReadout();
        // Focus goes back to the main window, so that keys keep reaching it after the read-out
        // appears.
        if (main && main->m_hWnd)
            main->SetFocus();
    } else if (!g_droOn && g_dro) {
        // g_dro is cleared before the window is destroyed, so code that runs during DestroyWindow
        // finds no read-out, and a nested SyncDroWindow has nothing to do.
        CDro* dro = g_dro;
        g_dro = nullptr;
        g_droOn = false;
        dro->DestroyWindow();
        // The read-out may be the one asking (its close box): the object goes once its
        // message is done.
        if (m_host->PostRetireDro()) {
            // Ownership passes to m_retiredDro until FreeRetiredDro runs. Without a posted message
            // nobody would call it, hence the delete below.
            m_retiredDro.reset(dro);
            return;
        }
        delete dro;
    }
}

void Readouts::ToggleOnScreenDro()
{
    // With the large read-out chosen, this command can close the on-screen window but not open it.
    if (g_optionFlags.IsBitSet(optionbit::kLargeReadout))
        g_droOn = false;
    else
        g_droOn = !g_droOn;
    SyncDroWindow();
}

bool Readouts::CloseOnScreenReadout()
{
    // The result tells the caller whether there was a read-out to close.
    if (!g_droOn)
        return false;
    g_droOn = false;
    SyncDroWindow();
    return true;
}

bool Readouts::IsLargeReadoutVisible() const
{
    const CFullDro* bar = m_host->GetFullDro();
    return bar && bar->GetSafeHwnd() && bar->IsWindowVisible();
}

void Readouts::ShowLargeReadout(bool show)
{
    m_host->ShowFullDro(show);
    // The bar shows where the probe stands at once, not only after the next position report.
    if (show)
        ShowPosition(nullptr);
}

void Readouts::ZeroAxis(int axis)
{
    // A hidden bar keeps its zeros. The axis is 0 to 2 and indexes the arrays unchecked.
    CFullDro* bar = m_host->GetFullDro();
    if (bar && bar->GetSafeHwnd() && bar->IsWindowVisible()) {
        ToggleBarZero(bar->m_zero[axis], bar->m_position[axis]);
        bar->UpdateReadout(false);
    }
}

void Readouts::OnZeroDroX()
{
    ZeroAxis(0);
}

void Readouts::OnZeroDroY()
{
    ZeroAxis(1);
}

void Readouts::OnZeroDroZ()
{
    ZeroAxis(2);
}

void Readouts::OnZeroDroA()
{
    CFullDro* bar = m_host->GetFullDro();
    if (bar && bar->GetSafeHwnd()) {
        ToggleBarZero(bar->m_zeroA, bar->m_angle);
        bar->UpdateReadout(false);
    }
}

void Readouts::UpdateReadouts(double rotaryAngle)
{
    ShowPosition(&rotaryAngle);
    if (CStatusWin* status = m_host->GetStatusWin())
        status->SetRotaryAngle(rotaryAngle);
}

void Readouts::CurrentPcsChanged()
{
    ShowPosition(nullptr);
}

void Readouts::ShowPosition(const double* rotaryAngle)
{
    CFullDro* bar = m_host->GetFullDro();
    if (g_optionFlags.IsBitSet(optionbit::kLargeReadout) && bar && bar->GetSafeHwnd()) {
        // PCS 0 is the machine system, so there is nothing to transform.
        if (Pcs().Current() == 0 || bar->m_useMcs) {
            for (int i = 0; i < 3; ++i)
                bar->m_position[i] = g_machinePosition[i];
        } else {
            MachineToPcs(bar->m_position, g_machinePosition, Pcs().Current(), true);
        }
        if (rotaryAngle)
            bar->m_angle = *rotaryAngle;
        bar->UpdateReadout(false);
    }
    // Outside the test above: the on-screen window is refreshed whether or not the large read-out
    // is chosen.
    if (g_dro)
        g_dro->UpdateReadout();
}

void Readouts::FreeRetiredDro()
{
    m_retiredDro.reset();
}

void Readouts::OnToggleFullDroMcs()
{
    CFullDro* fullDro = m_host->GetFullDro();
    if (fullDro && fullDro->m_hWnd) {
        fullDro->m_useMcs = !fullDro->m_useMcs;
        // When the write fails the operator is told, but the new choice still holds for this
        // session.
        if (!WriteProfileBool("SYSTEM SETTINGS", "Full DRO in MCS", fullDro->m_useMcs))
            AfxMessageBox(ProfileWriteErrorText(), MB_ICONEXCLAMATION);
    }
    // The window flips a flag of its own; the profile entry keeps the bar's choice.
    if (g_dro && g_dro->m_hWnd)
        g_dro->m_useMcs = !g_dro->m_useMcs;
}
