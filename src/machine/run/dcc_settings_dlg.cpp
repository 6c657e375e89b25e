/*
 * Lets the operator edit the speeds, probing distances, blending and joystick back-off used for
 * motion, and applies them on OK. RunDccSettings drives it: it loads the dialog from the global
 * motion settings, shows it, then writes the values back to those settings, the profile and the
 * taught path. The dialog holds its values in display units and the program keeps them unscaled,
 * so they are multiplied by one unit factor on the way in and divided by it on the way out. The
 * back-off applies to certain controller types only and is also sent to the controller.
 */
#include "machine/run/dcc_settings_dlg.h"

#include "machine/controller/jostrel.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/pmac_array.h"
#include "model/pmac_attrib.h"
#include "model/unit_scale.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"

#include <cmath>

namespace {

constexpr const char* kSection = "DCC Settings";
// Unscaled values; they are multiplied by the unit factor wherever they reach the dialog.
constexpr double kDefaultTraverse = 10.0;
constexpr double kDefaultProbing = 0.2;
constexpr double kDefaultOverTravel = 0.1;
constexpr double kDefaultStandOff = 0.2;
constexpr double kDefaultBackOff = 0.2;

// Registered during static initialisation, so the template exists before the dialog is first
// built. The back-off label has an id of its own because OnInitDialog hides it together with its
// field and button.
const CDialogTemplateRegistration kDccSettingsDlgTemplate(CDccSettingsDlg::IDD, [] {
    using namespace dlg;
    using D = CDccSettingsDlg;
    return CDialogTemplate(D::IDD, "DCC Settings", Column{
        Group("Speed Settings", Column{
            Row{Label("Traverse Speeds :").Width(150), Edit(D::kTraverseSpeed).Width(90)},
            Row{Label("Probing Speed :").Width(150), Edit(D::kProbingSpeed).Width(90)},
        }),
        Group("Probing Distances", Column{
            Row{Label("Over Travel Distance :").Width(150), Edit(D::kOverTravel).Width(90)},
            Row{Label("StandOff Distance :").Width(150), Edit(D::kStandOff).Width(90)},
            Row{Static(D::kBackOffLabel, "Joystick Back Off Dist. :").Width(150), Edit(D::kBackOff).Width(90),
                Push(D::kBackOffButton, "BackOff").Width(120)},
        }),
        Group("Motion Path Characteristics", Column{
            Check(D::kBlending, "Use Motion Blending :"),
        }),
        Row{Push(D::kResetDefaults, "Reset Defaults"), Stretch(), DefPush(IDOK, "OK"), Push(IDCANCEL, "Cancel")},
    });
});

} // namespace

// Decides three things that must agree: whether the row is shown, whether the value is saved, and
// whether it is sent. Type 0, used when there is no controller, has no back-off.
bool CDccSettingsDlg::HasBackOff(int type)
{
    return type == 10 || type == 11 || type == 12 || type == 17 || type == 35;
}

// Must run before the dialog is shown, because the back-off handlers divide by the factor stored
// here. The back-off comes from the profile, the other values from the global settings.
void CDccSettingsDlg::LoadFromGlobals(double unitFactor)
{
    m_unitFactor = unitFactor;
    m_backOff = GetProfileDouble(kSection, "Back Off", kDefaultBackOff) * unitFactor;
    const MotionSettings& motion = g_globalData.Motion();
    m_traverseSpeed = motion.TraverseSpeed() * unitFactor;
    m_probingSpeed = motion.ProbingSpeed() * unitFactor;
    m_overTravel = motion.OverTravel() * unitFactor;
    m_standOff = motion.StandOff() * unitFactor;
    m_blending = motion.Blending() ? 1 : 0;
}

// Each range check directly follows the transfer of its field, so that a failed check returns the
// focus to that field. The limits apply to display units.
void CDccSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kTraverseSpeed, m_traverseSpeed);
    DDV_MinMaxDouble(pDX, m_traverseSpeed, 0.0, 1.0e6);
    DDX_Text(pDX, kProbingSpeed, m_probingSpeed);
    DDV_MinMaxDouble(pDX, m_probingSpeed, 0.0, 1.0e6);
    DDX_Text(pDX, kOverTravel, m_overTravel);
    DDV_MinMaxDouble(pDX, m_overTravel, 0.0, 1.0e6);
    DDX_Text(pDX, kStandOff, m_standOff);
    DDV_MinMaxDouble(pDX, m_standOff, 0.0, 1.0e6);
    DDX_Text(pDX, kBackOff, m_backOff);
    DDV_MinMaxDouble(pDX, m_backOff, 0.0, 1.0e6);
    DDX_Check(pDX, kBlending, m_blending);
}

BOOL CDccSettingsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const bool backOff = HasBackOff(m_interfaceType);
    // The whole row or none of it: a label without its field reads as a value missing.
    for (UINT id : {kBackOffLabel, kBackOff, kBackOffButton})
        if (CWnd* item = GetDlgItem(static_cast<int>(id)))
            item->ShowWindow(backOff ? SW_SHOW : SW_HIDE);
    UpdateBackOffButton();
    return TRUE;
}

// The button shows the value a click would bring, not the current one. With the fine value active,
// a stored 0.2 and a factor of 25.4 it reads "5.080 - Backoff".
void CDccSettingsDlg::UpdateBackOffButton()
{
    if (!GetSafeHwnd())
        return;
    // Compared unscaled and with a tolerance, since scaling to display units and back need not
    // give the identical double.
    const bool fine = std::fabs(m_backOff / m_unitFactor - kFineBackOff) < 1e-9;
    const double next = fine ? GetProfileDouble(kSection, "Nor Back Off", kDefaultBackOff) : kFineBackOff;
    SetDlgItemText(kBackOffButton, Format("%.*lf - Backoff", 3, next * m_unitFactor));
}

BOOL CDccSettingsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Buttons report their focus changes too; only a click acts.
    if (HIWORD(wParam) != BN_CLICKED)
        return CDialog::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case kBackOffButton: OnBackOff(); return TRUE;
    case kResetDefaults: OnResetDefaults(); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
    }
}

// Switches between the fine back-off and the normal one. Leaving a normal value stores it under
// "Nor Back Off" at the click, so the next click can bring it back.
void CDccSettingsDlg::OnBackOff()
{
    // Takes over what has been typed first, so that an edited value is the one remembered.
    if (GetSafeHwnd())
        UpdateData(TRUE);
    const double backOff = m_backOff / m_unitFactor;
    if (std::fabs(backOff - kFineBackOff) >= 1e-9) {
        (void)WriteProfileDouble(kSection, "Nor Back Off", backOff, 8);
        m_backOff = kFineBackOff * m_unitFactor;
    } else {
        m_backOff = GetProfileDouble(kSection, "Nor Back Off", kDefaultBackOff) * m_unitFactor;
    }
    if (GetSafeHwnd()) {
        SetDlgItemText(kBackOff, Format("%lf", m_backOff));
        UpdateBackOffButton();
    }
}

// Leaves the back-off alone. With a factor of 25.4 the traverse speed becomes 254 and the
// stand-off 5.08.
void CDccSettingsDlg::OnResetDefaults()
{
    m_standOff = kDefaultStandOff * m_unitFactor;
    m_overTravel = kDefaultOverTravel * m_unitFactor;
    m_traverseSpeed = kDefaultTraverse * m_unitFactor;
    m_probingSpeed = kDefaultProbing * m_unitFactor;
    m_blending = 0;
    if (GetSafeHwnd())
        UpdateData(FALSE);
}

bool RunDccSettings(CWnd* parent, CJostrel* controller, FeatureStore& store)
{
    CDccSettingsDlg dialog(parent);
    dialog.m_interfaceType = controller ? controller->GetInterfaceType() : 0;
    const double unit = UnitScale(&g_formatFlags);
    dialog.LoadFromGlobals(unit);
    if (dialog.DoModal() != IDOK)
        return false;
    // Reached only on OK; a cancelled dialog leaves the global settings as they were.
    MotionSettings& motion = g_globalData.Motion();
    motion.SetStandOff(dialog.m_standOff / unit);
    motion.SetOverTravel(dialog.m_overTravel / unit);
    motion.SetTraverseSpeed(dialog.m_traverseSpeed / unit);
    motion.SetProbingSpeed(dialog.m_probingSpeed / unit);
    motion.SetBlending(dialog.m_blending != 0);
    const double backOff = dialog.m_backOff / unit;
    {
        // The braces end the batch before the controller is called.
        CProfileWriteBatch batch;
        motion.WriteDccToProfile();
        if (CDccSettingsDlg::HasBackOff(dialog.m_interfaceType))
            (void)WriteProfileDouble(kSection, "Back Off", backOff, 8);
    }
    // The minus sign marks the value as a back-off: 0.2 is sent as -0.2, while a positive value
    // would set the traverse speed.
    if (CDccSettingsDlg::HasBackOff(dialog.m_interfaceType) && controller)
        controller->SetTraverseSpeed(-backOff); // the controller takes the back-off this way
    // Filled after the setters, so the taught path receives the new settings.
    auto* attributes = new CPmacAttrib;
    motion.FillAttributes(*attributes);
    store.TaughtPath().Add(attributes);
    return true;
}
