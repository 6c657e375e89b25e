/*
 * Two modal set-ups turn the operator's entries into a point spacing in inches and hand it to the
 * link's BeginTracing. Distances are shown in the display unit and are divided by UnitScale before
 * they are stored or used. Selvane holds its entries in members, fills them from the profile and
 * writes them back when its window is destroyed. Cindral has no such members: it reads its fields
 * on OK and writes the profile only then.
 */
#include "machine/measure/manual_scan_setups.h"

#include "machine/machine_host.h"
#include "machine/machine_link.h"
#include "machine/measuring_session.h"
#include "model/command_ids.h"
#include "model/global_data.h"
#include "model/settings_globals.h"
#include "model/unit_scale.h"
#include "platform/number_text.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "model/services/operator_dialogs.h"

#include <algorithm>

namespace {

constexpr int kSelvaneCommand = cmd::kSelvane;
constexpr const char* kHint =
    "Toggle Probe activation using the <Space> bar.\n\nTerminate capture using the <F5> function key\nor the <Space> bar..";

// Registered during static initialization under the same IDD the constructor passes to CDialog, so
// the layout is there before a dialog can be opened.
const CDialogTemplateRegistration kSelvaneTemplate(CSelvane::IDD, [] {
    using namespace dlg;
    using D = CSelvane;
    return CDialogTemplate(D::IDD, "Selvane Setup", Column{
        Check(D::kOotOnly, "Report OOT Only"),
        Check(D::kContinuous, "Continous Scan"),
        Row{Label("Target Distance Between Points:"), Edit(D::kDistance).Width(90)},
        Label(kHint),
        Row{Stretch(), DefPush(IDOK, "OK"), Push(IDCANCEL, "Cancel")},
    });
});

const CDialogTemplateRegistration kCindralTemplate(CCindral::IDD, [] {
    using namespace dlg;
    using D = CCindral;
    return CDialogTemplate(D::IDD, "Cindral", Column{
        Row{Label("Target Distance Between Points:").Width(200), Edit(D::kDistance).Width(90)},
        Row{Label("Maximum Data Points per Line:").Width(200), Edit(D::kCount).Width(90)},
        Label("Data Points Range 3 - 32767"),
        Label(kHint),
        Row{Stretch(), DefPush(IDOK, "OK"), Push(IDCANCEL, "Cancel")},
    });
});

// With a precision of 4, 0.25 inch becomes "0.2500", or "6.3500" when the display is metric.
std::string Shown(double inches)
{
    return Format("%.*lf", g_globalData.Display().Precision(), inches * UnitScale());
}

} // namespace

// ---- Selvane ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSelvane, CDialog)
    ON_WM_DESTROY()
    ON_BN_CLICKED(CSelvane::kContinuous, OnContinuousClicked)
END_MESSAGE_MAP()

CSelvane::CSelvane(MachineLink& link, CWnd* parent) : CDialog(IDD, parent), m_link(link) {}

BOOL CSelvane::OnInitDialog()
{
    // The members are loaded before the base call, because its data exchange sets the check boxes
    // from them.
    m_distance = GetProfileDouble("Selvane", "Dist", 0.01) * UnitScale();
    m_ootOnly = GetProfileInt("Selvane", "OOT", 1) ? 1 : 0;
    m_continuous = GetProfileInt("Selvane", "Cont", 0) ? 1 : 0;
    CDialog::OnInitDialog();
    // DoDataExchange handles the distance only when saving, so its text is set here, with the
    // display's precision.
    SetDlgItemText(kDistance, Format("%.*lf", g_globalData.Display().Precision(), m_distance));
    if (CWnd* distance = GetDlgItem(kDistance))
        distance->EnableWindow(m_continuous ? FALSE : TRUE);
    return TRUE;
}

void CSelvane::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, kOotOnly, m_ootOnly);
    DDX_Check(pDX, kContinuous, m_continuous);
    if (pDX->m_bSaveAndValidate) {
        DDX_Text(pDX, kDistance, m_distance);
        DDV_MinMaxDouble(pDX, m_distance, 0.0, 1.0e6);
    }
}

// Updates the member at once, without waiting for OK. OnDestroy therefore stores a toggled box
// even after Cancel, while a typed distance and the OOT box reach their members only through
// UpdateData in OnOK.
void CSelvane::OnContinuousClicked()
{
    m_continuous = IsDlgButtonChecked(kContinuous) ? 1 : 0;
    if (CWnd* distance = GetDlgItem(kDistance))
        distance->EnableWindow(m_continuous ? FALSE : TRUE);
}

void CSelvane::OnOK()
{
    // A distance that is no number or lies outside 0 to 1.0e6 stops here, with the dialog open and
    // the session untouched.
    if (!UpdateData(TRUE))
        return;
    m_link.ClearHits();
    m_link.Session().SetRequiredHits(0);
    m_link.SetHitsToGo(0);
    m_link.Session().SetCommand(kSelvaneCommand);
    // A continuous scan ignores the typed distance. Otherwise 0.5 mm becomes 0.5 / 25.4, about
    // 0.0197 inch.
    m_link.BeginTracing(m_continuous ? kContinuousSpacing : m_distance / UnitScale());
    if (CWnd* main = m_link.Dialogs().GetMainWindow(); main && main->GetSafeHwnd())
        main->Invalidate(TRUE);
    EndDialog(IDOK);
}

// The inner block ends the write batch before the base handler runs.
void CSelvane::OnDestroy()
{
    {
        CProfileWriteBatch batch;
        WriteProfileString("Selvane", "Dist", Format("%.8lf", m_distance / UnitScale()));
        WriteProfileInt("Selvane", "OOT", m_ootOnly);
        WriteProfileInt("Selvane", "Cont", m_continuous);
    }
    CDialog::OnDestroy();
}

// ---- Cindral ------------------------------------------------------------------------------

CCindral::CCindral(MachineLink& link, CWnd* parent) : CDialog(IDD, parent), m_link(link) {}

BOOL CCindral::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(kDistance, Shown(GetProfileDouble("Cindral", "Radial", 0.25)));
    SetDlgItemText(kCount, Format("%d", GetProfileInt("Cindral", "Count", 50)));
    return TRUE;
}

void CCindral::OnOK()
{
    // Text that is no number would silently become 0.01 inch or 3 points.
    double distance = 0.0;
    double count = 0.0;
    if (!ParseWholeNumber(GetDlgItemText(kDistance), distance) || !ParseWholeNumber(GetDlgItemText(kCount), count)) {
        AfxMessageBox("Please enter a number.", MB_ICONEXCLAMATION);
        return;
    }
    // The minimum applies after the conversion to inches: 0.1 mm is about 0.0039 inch and is
    // raised to 0.01.
    const double spacing = std::max(distance / UnitScale(), kLeastSpacing);
    const int limit = std::max(TextToInt(GetDlgItemText(kCount)), kLeastCount);
    {
        CProfileWriteBatch batch;
        // The limited values are stored, so the next opening shows what was really used: a count
        // of 1 comes back as 3.
        WriteProfileString("Cindral", "Radial", Format("%.8lf", spacing));
        WriteProfileInt("Cindral", "Count", limit);
    }
    m_link.BeginTracing(spacing, limit);
    EndDialog(IDOK);
}
