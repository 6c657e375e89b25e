/*
 * Shows the distance from the live position to a target and calls the owner back when the target
 * is reached or the operator confirms. SetTarget and UpdatePosition store their results in
 * members, and Refresh copies those to the controls once a window exists. Both ways of finishing,
 * a position within tolerance and OnContinue, end in the same m_notify callback; closing the
 * window is left to the owner.
 */
#include "machine/run/dcc_target.h"

#include "model/global_data.h"
#include "model/settings_globals.h"
#include "model/unit_scale.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/dialog_template.h"

#include <cmath>

namespace {

const CDialogTemplateRegistration kDccTargetTemplate(CDccTarget::IDD, [] {
    using namespace dlg;
    using D = CDccTarget;
    return CDialogTemplate(D::IDD, "Target", Column{
        Static(D::kPrompt).Width(320).Height(48),
        Row{Label("X:").Width(30), Static(D::kX, "0.000").Width(120)},
        Row{Label("Y:").Width(30), Static(D::kY, "0.000").Width(120)},
        Row{Label("Z:").Width(30), Static(D::kZ, "0.000").Width(120)},
        Row{Static(D::kRLabel, "R:").Width(30), Static(D::kR, "0.000").Width(120)},
        Row{Stretch(), Push(D::kContinue, "&Continue"), DefPush(IDOK, "OK")},
    });
});

} // namespace

bool CDccTarget::Create(CWnd* parent)
{
    return CDialogDefault::Create(IDD, parent) != FALSE;
}

void CDccTarget::SetTarget(double x, double y, double z, double r, unsigned promptId, bool showAngle)
{
    m_target[0] = x;
    m_target[1] = y;
    m_target[2] = z;
    m_target[3] = r;
    // Id 0 stands for no prompt and clears the text of an earlier target.
    m_prompt = promptId ? LoadString(promptId) : std::string();
    m_showAngle = showAngle;
    Refresh();
}

// Only X, Y and Z count; the rotary angle can still be off when the target is taken as reached.
bool CDccTarget::IsWithinTolerance(double x, double y, double z) const
{
    const double dx = x - m_target[0], dy = y - m_target[1], dz = z - m_target[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= m_tolerance;
}

void CDccTarget::UpdatePosition(double x, double y, double z, double r)
{
    const double unit = UnitScale(&g_formatFlags);
    const double position[3] = {x, y, z};
    // Position minus target, so the sign tells the side: at X 12.5 in with the target at 12 in, a
    // metric display with three decimals shows 12.700.
    for (int i = 0; i < 3; ++i)
        m_texts[i] = Format("%.*lf", g_globalData.Display().Precision(), (position[i] - m_target[i]) * unit);
    m_texts[3] = Format("%1.4lf\xB0", r - m_target[3]);
    // Nothing remembers that the target was reached, so each further event within tolerance calls
    // m_notify again and the owner must expect repeats.
    if (IsWithinTolerance(x, y, z)) {
        if (m_notify)
            m_notify();
        return;
    }
    Refresh();
}

BOOL CDccTarget::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    Refresh();
    return TRUE;
}

void CDccTarget::Refresh()
{
    // Before the window exists the values just wait in the members; OnInitDialog calls Refresh to
    // show them.
    if (!GetSafeHwnd())
        return;
    SetDlgItemText(kPrompt, m_prompt);
    const UINT ids[4] = {kX, kY, kZ, kR};
    for (int i = 0; i < 4; ++i)
        SetDlgItemText(static_cast<int>(ids[i]), m_texts[i]);
    for (UINT id : {kR, kRLabel})
        if (CWnd* item = GetDlgItem(static_cast<int>(id)))
            item->EnableWindow(m_showAngle);
}

BOOL CDccTarget::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Buttons report their focus changes too; only a click acts.
    if (HIWORD(wParam) != BN_CLICKED)
        return CDialogDefault::OnCommand(wParam, lParam);
    if (LOWORD(wParam) == kContinue) {
        OnContinue();
        return TRUE;
    }
    return CDialogDefault::OnCommand(wParam, lParam);
}

void CDccTarget::OnContinue()
{
    if (m_notify)
        m_notify();
}
