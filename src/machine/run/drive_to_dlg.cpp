/*
 * Lets the operator enter a target and either drives a DCC machine there or counts the distance
 * down on a manual one. Position events enter through UpdatePosition, which converts them to the
 * chosen coordinate system and display units and keeps the result in m_current. OnMove reads the
 * target fields, and for a DCC machine works out a point in the current PCS, has it turned into
 * machine coordinates and sends it to the controller. The reference, the system and m_manualDrive
 * decide how both methods read the numbers, so the button handlers reset them together.
 */
#include "machine/run/drive_to_dlg.h"

#include "machine/controller/jostrel.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/pcs_transform.h"
#include "model/pmac_pt.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/unit_scale.h"
#include "model/wcs_tp.h"
#include "platform/number_text.h"
#include "platform/profile.h"
#include "platform/soft_assert.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"

#include <cmath>

namespace {

constexpr unsigned kPcsPrompt = 245;
constexpr unsigned kMcsPrompt = 239;
constexpr unsigned kManualDrivePrompt = 262;
constexpr unsigned kManualPrompt = 259;
constexpr unsigned kCurrentCaption = 260;
constexpr unsigned kRelativeCaption = 261;

const CDialogTemplateRegistration kDriveToDlgTemplate(CDriveToDlg::IDD, [] {
    using namespace dlg;
    using D = CDriveToDlg;
    return CDialogTemplate(D::IDD, "Drive To...", Column{
        Static(D::kPrompt).Width(360).Height(40),
        Row{Column{Static(D::kCaption, "Current Position").Width(140),
                   Row{Label("X:").Width(24), Static(D::kCurrentX, "0").Width(110)},
                   Row{Label("Y:").Width(24), Static(D::kCurrentY, "0").Width(110)},
                   Row{Label("Z:").Width(24), Static(D::kCurrentZ, "0").Width(110)},
                   Row{Label("R:").Width(24), Static(D::kCurrentR, "0.0000").Width(110)}},
            Column{Label("Target").Width(140), Edit(D::kTargetX).Width(110), Edit(D::kTargetY).Width(110),
                   Edit(D::kTargetZ).Width(110), Edit(D::kTargetR).Width(110)}},
        Row{Group("Position Reference", Column{Radio(D::kAbsolute, "&Absolute").Group(), Radio(D::kRelative, "&Relative")}),
            Group("Coordinate System", Column{Radio(D::kMcs, "&MCS").Group(), Radio(D::kPcs, "Current &PCS")})},
        Row{Stretch(), DefPush(D::kMove, "&DCC Move"), Push(IDCANCEL, "Cancel")},
    });
});

double TextNumber(const std::string& text)
{
    return TextToDouble(text);
}

} // namespace

bool CDriveToDlg::Create(CWnd* parent)
{
    return CDialogDefault::Create(IDD, parent) != FALSE;
}

BOOL CDriveToDlg::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    // Any stored value other than 1 counts as absolute, and below any value other than 0 as the
    // current PCS, so both members are always 0 or 1.
    m_reference = GetProfileInt("SYSTEM SETTINGS", "TargetAbsRel", 0) == 1 ? 1 : 0;
    m_system = GetProfileInt("SYSTEM SETTINGS", "TargetMcsPcs", 1) == 0 ? 0 : 1;
    CheckRadioButton(kAbsolute, kRelative, m_reference ? kRelative : kAbsolute);
    CheckRadioButton(kMcs, kPcs, m_system ? kPcs : kMcs);
    if (GetToolTips().GetSafeHwnd()) {
        GetToolTips().AddTool(GetDlgItem(kMcs), 255u);
        GetToolTips().AddTool(GetDlgItem(kPcs), 256u);
        GetToolTips().AddTool(GetDlgItem(kAbsolute), 257u);
        GetToolTips().AddTool(GetDlgItem(kRelative), 258u);
    }
    // No position may have arrived yet, so the fields are first written from m_target as it
    // stands; the next position event then fills them properly.
    m_refillTargets = true;
    RefreshLabels();
    ShowCurrent();
    WriteTargets();
    return TRUE;
}

// A DCC machine gets the prompt of its coordinate system. On a manual machine the caption changes
// once the count-down runs, because the left column then shows remaining distances instead of a
// position.
void CDriveToDlg::RefreshLabels()
{
    unsigned prompt = kManualPrompt;
    unsigned caption = kCurrentCaption;
    if (m_dccMachine)
        prompt = m_system ? kPcsPrompt : kMcsPrompt;
    else if (m_manualDrive) {
        prompt = kManualDrivePrompt;
        caption = kRelativeCaption;
    }
    if (GetSafeHwnd()) {
        SetDlgItemText(kPrompt, LoadString(prompt));
        SetDlgItemText(kCaption, LoadString(caption));
    }
}

void CDriveToDlg::ShowCurrent()
{
    if (!GetSafeHwnd())
        return;
    const UINT ids[3] = {kCurrentX, kCurrentY, kCurrentZ};
    for (int i = 0; i < 3; ++i)
        SetDlgItemText(static_cast<int>(ids[i]), Format("%.*lf", g_globalData.Display().Precision(), m_current[i]));
    SetDlgItemText(kCurrentR, Format("%.4lf", m_current[3]));
}

// Without a window the texts already in m_targetTexts are parsed, so a target can also be set
// through that member.
void CDriveToDlg::ReadTargets()
{
    const UINT ids[4] = {kTargetX, kTargetY, kTargetZ, kTargetR};
    for (int i = 0; i < 4; ++i) {
        if (GetSafeHwnd())
            m_targetTexts[i] = GetDlgItemText(static_cast<int>(ids[i]));
        m_target[i] = TextNumber(m_targetTexts[i]);
    }
}

// The text is rounded to the display precision and OnMove reads it back, so the rounded number is
// what counts: 12.34567 at three decimals goes on as 12.346.
void CDriveToDlg::WriteTargets()
{
    const UINT ids[4] = {kTargetX, kTargetY, kTargetZ, kTargetR};
    for (int i = 0; i < 4; ++i) {
        m_targetTexts[i] = Format("%.*lf", i == 3 ? 4 : g_globalData.Display().Precision(), m_target[i]);
        if (GetSafeHwnd())
            SetDlgItemText(static_cast<int>(ids[i]), m_targetTexts[i]);
    }
}

void CDriveToDlg::UpdatePosition(double x, double y, double z, double r)
{
    // Kept in raw machine units so that OnCoordinateSystem can work the position out again for the
    // other system without waiting for an event.
    m_machinePosition[0] = x;
    m_machinePosition[1] = y;
    m_machinePosition[2] = z;
    m_machinePosition[3] = r;
    double p[3] = {x, y, z};
    if (m_system == 1)
        MachineToPcs(p, p, Pcs().Current(), true);
    const double unit = UnitScale(&g_formatFlags);
    // During a count-down the target is subtracted: at 30 mm with a target of 50 mm the field
    // shows -20 and reaches 0 on arrival.
    for (int i = 0; i < 3; ++i)
        m_current[i] = p[i] * unit - (m_manualDrive ? m_target[i] : 0.0);
    m_current[3] = r - (m_manualDrive ? m_target[3] : 0.0);
    ShowCurrent();
    // Done once per request; refilling on every event would overwrite what the operator is typing.
    // A relative target starts at 0, an absolute one at the current position.
    if (m_refillTargets) {
        for (int i = 0; i < 4; ++i)
            m_target[i] = m_reference == 1 ? 0.0 : m_current[i];
        WriteTargets();
        m_refillTargets = false;
    }
}

void CDriveToDlg::OnMove()
{
    // A target misread ("10,5" as 10) would send the machine somewhere else.
    if (GetSafeHwnd() && !CheckNumberTexts(this, {kTargetX, kTargetY, kTargetZ, kTargetR}))
        return;
    ReadTargets();
    if (!m_dccMachine) {
        // The offset becomes an absolute target here, because the count-down subtracts a fixed
        // point: standing at 30 with 20 entered gives 50.
        if (m_reference == 1)
            for (int i = 0; i < 4; ++i)
                m_target[i] += m_current[i];
        m_manualDrive = true;
        RefreshLabels();
        return;
    }
    if (!m_controller)
        return;
    const double unit = UnitScale(&g_formatFlags);
    double target[3];
    double angle = m_target[3];
    // From display units back to inches: 254 mm / 25.4 = 10 in. The angle is in degrees in both
    // and needs no scaling.
    for (int i = 0; i < 3; ++i)
        target[i] = m_target[i] / unit;
    if (m_reference == 1) {
        // Relative to where the probe stands, in the coordinates the position is shown in.
        double current[3];
        for (int i = 0; i < 3; ++i)
            current[i] = m_current[i] / unit + target[i];
        // The sum is in the system on display. A machine sum still has to be converted, since the
        // point built below takes PCS coordinates; a PCS sum is used as it is.
        if (m_system == 0)
            MachineToPcs(target, current, Pcs().Current(), true);
        else
            for (int i = 0; i < 3; ++i)
                target[i] = current[i];
        angle += m_current[3];
    } else if (m_system == 0) {
        MachineToPcs(target, target, Pcs().Current(), true);
    }
    DebugTrace(Format("Drive to: %lf %lf %lf\n", target[0], target[1], target[2]));
    // Read before ModeDCC changes it; the value decides at the end whether the machine goes back
    // to the joystick.
    const short mode = m_controller->GetMode();
    m_controller->ModeDCC();
    // A temporary stand-off point carries the target together with PCS, tip and rotary state, so
    // that GetMachinePosition can work out the machine coordinates and table angle from them.
    CPmacPt point(CPmacPt::typeStandOff);
    for (int i = 0; i < 3; ++i)
        point.m_position[i] = target[i];
    point.m_pcs = Pcs().Current();
    point.m_probe = g_stylusDb.GetCurrentTipNumber();
    point.m_rotaryAngle = angle;
    point.m_rotary = Pcs().Rotary().m_active ? 1 : 0;
    double x = 0.0, y = 0.0, z = 0.0, machineAngle = 0.0;
    point.GetMachinePosition(nullptr, x, y, z, machineAngle);
    m_controller->SetTraverseSpeed(g_globalData.Motion().TraverseSpeed());
    // The question comes up only with an active rotary table that has to turn by more than 0.0045
    // degrees. Yes leaves out the linear move; the rotation is sent in either case.
    bool linear = true;
    if (Pcs().Rotary().m_active && std::fabs(machineAngle - m_current[3]) > 0.0045)
        linear = AfxShowMessage(this, "Adjust Angle only?!", "DCC Note", MB_YESNO | MB_ICONQUESTION) != IDYES;
    if (linear)
        m_controller->MoveTo(x, y, z, 0.0);
    m_controller->RotateTo(machineAngle);
    if (mode != 1)
        m_controller->ModeJOY();
    (void)WriteProfileInt("SYSTEM SETTINGS", "TargetAbsRel", m_reference);
    (void)WriteProfileInt("SYSTEM SETTINGS", "TargetMcsPcs", m_system);
}

void CDriveToDlg::OnAbsolute()
{
    m_manualDrive = false;
    m_reference = 0;
    for (int i = 0; i < 4; ++i)
        m_target[i] = m_current[i];
    RefreshLabels();
    WriteTargets();
}

// Zero offsets mean that an axis the operator leaves alone stays where it is.
void CDriveToDlg::OnRelative()
{
    m_manualDrive = false;
    m_reference = 1;
    for (double& t : m_target)
        t = 0.0;
    RefreshLabels();
    WriteTargets();
}

void CDriveToDlg::OnCoordinateSystem()
{
    m_manualDrive = false;
    if (GetSafeHwnd())
        m_system = IsDlgButtonChecked(kPcs) ? 1 : 0;
    // Must be set before the UpdatePosition call below, which then replaces the target numbers of
    // the system just left.
    m_refillTargets = true;
    RefreshLabels();
    // The position in the chosen system at once: a move typed before the next position
    // event must not start from the other system's numbers.
    UpdatePosition(m_machinePosition[0], m_machinePosition[1], m_machinePosition[2], m_machinePosition[3]);
}

BOOL CDriveToDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Buttons report their focus changes too; only a click acts.
    if (HIWORD(wParam) != BN_CLICKED)
        return CDialogDefault::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case kMove: OnMove(); return TRUE;
    case kAbsolute: OnAbsolute(); return TRUE;
    case kRelative: OnRelative(); return TRUE;
    case kMcs:
    case kPcs: OnCoordinateSystem(); return TRUE;
    default: return CDialogDefault::OnCommand(wParam, lParam);
    }
}

// The window is not destroyed here; the owner does that through m_onClose. Clearing m_manualDrive
// ends the count-down, so a later event gives a plain position again.
void CDriveToDlg::OnCancel()
{
    m_manualDrive = false;
    if (m_onClose)
        m_onClose();
}
