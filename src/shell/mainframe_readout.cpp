// The main frame's status-line helpers and read-outs: the operator prompt in the status
// window, the on-screen DRO switch, the zero toggles of the large read-out bar and their
// refresh after a position report.
#include "shell/mainframe.h"

#include "model/flag_words.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/option_bits.h"
#include "model/pcs_transform.h"
#include "platform/string_table.h"
#include "shell/dro.h"
#include "shell/full_dro.h"
#include "shell/mainframe_parts.h"
#include "shell/status_win.h"

void CMainFrame::SetStatusText(const std::string& text)
{
    if (m_runPaused)
        return;
    m_statusText = text;
    // The ready text stands alone: no hits-to-go number beside it.
    if (text.empty())
        m_machine->m_hitsToGo = -1;
    if (m_statusWin)
        m_statusWin->SetStatusText(text.empty() ? LoadString(57345) : text);
}

void CMainFrame::SetStatusTextId(unsigned id)
{
    const std::string text = id ? LoadString(id) : std::string();
    m_statusText = text;
    if (text.empty())
        m_machine->m_hitsToGo = -1;
    if (m_statusWin)
        m_statusWin->SetStatusText(text.empty() ? LoadString(57345) : text);
}

ent_tp* CMainFrame::GetFeatureByNumber(std::int32_t number) const
{
    if (!m_store.m_program || !m_store.m_program->m_featureList || m_store.m_program->m_featureList->IsEmpty())
        return nullptr;
    return m_store.m_program->FindByNumber(number);
}

void CMainFrame::SyncDroWindow()
{
    if (g_droOn && !g_dro) {
        g_dro = new CDro(this);
        if (!g_dro->GetSafeHwnd()) {
            delete g_dro;
            g_dro = nullptr;
            return;
        }
        g_dro->ShowWindow(SW_SHOWNOACTIVATE);
        g_dro->UpdateReadout();
        if (m_hWnd)
            SetFocus();
    } else if (!g_droOn && g_dro) {
        CDro* dro = g_dro;
        g_dro = nullptr;
        g_droOn = false;
        dro->DestroyWindow();
        // The read-out may be the one asking (its close box): the object goes once its
        // message is done.
        if (m_parts && PostMessage(kRetireDroMessage)) {
            RetireDro(dro);
            return;
        }
        delete dro;
    }
}

void CMainFrame::OnToggleOnScreenDro()
{
    if (g_optionFlags.IsBitSet(optionbit::kLargeReadout))
        g_droOn = false;
    else
        g_droOn = !g_droOn;
    SyncDroWindow();
}

namespace {

// A zero of the large read-out bar: set to the current value when clear, cleared when set.
void ToggleBarZero(double& zero, double current)
{
    zero = zero != 0.0 ? 0.0 : current;
}

} // namespace

void CMainFrame::OnZeroDroX()
{
    if (m_fullDro && m_fullDro->GetSafeHwnd() && m_fullDro->IsWindowVisible()) {
        ToggleBarZero(m_fullDro->m_zero[0], m_fullDro->m_position[0]);
        m_fullDro->UpdateReadout(false);
    }
}

void CMainFrame::OnZeroDroY()
{
    if (m_fullDro && m_fullDro->GetSafeHwnd() && m_fullDro->IsWindowVisible()) {
        ToggleBarZero(m_fullDro->m_zero[1], m_fullDro->m_position[1]);
        m_fullDro->UpdateReadout(false);
    }
}

void CMainFrame::OnZeroDroZ()
{
    if (m_fullDro && m_fullDro->GetSafeHwnd() && m_fullDro->IsWindowVisible()) {
        ToggleBarZero(m_fullDro->m_zero[2], m_fullDro->m_position[2]);
        m_fullDro->UpdateReadout(false);
    }
}

void CMainFrame::OnZeroDroA()
{
    if (m_fullDro && m_fullDro->GetSafeHwnd()) {
        ToggleBarZero(m_fullDro->m_zeroA, m_fullDro->m_angle);
        m_fullDro->UpdateReadout(false);
    }
}

void CMainFrame::UpdateReadouts(double rotaryAngle)
{
    if (g_optionFlags.IsBitSet(optionbit::kLargeReadout) && m_fullDro && m_fullDro->GetSafeHwnd()) {
        if (g_currentPcs == 0 || m_fullDro->m_useMcs) {
            for (int i = 0; i < 3; ++i)
                m_fullDro->m_position[i] = g_machinePosition[i];
        } else {
            MachineToPcs(m_fullDro->m_position, g_machinePosition, g_currentPcs, true);
        }
        m_fullDro->m_angle = rotaryAngle;
        m_fullDro->UpdateReadout(false);
    }
    if (g_dro)
        g_dro->UpdateReadout();
    if (m_statusWin)
        m_statusWin->SetRotaryAngle(rotaryAngle);
}

void CMainFrame::RetireDro(CDro* dro)
{
    m_parts->retiredDro.reset(dro);
}

LRESULT CMainFrame::OnRetireDro(WPARAM, LPARAM)
{
    if (m_parts)
        m_parts->retiredDro.reset();
    return 0;
}
