/*
 * Runs the dialog that teaches a circular boundary by touches, builds a grid inside it and starts
 * the scan. OnCommand sends each button to its handler; OnTeach starts the touches, and
 * OnHitCaptured turns them into the boundary first and into exclude zones later. OnBuildPath then
 * takes the fields and builds the grid. Boundary, grid distance and modes are state shared with
 * the base class CScanSubClass, which also supplies the fits, the grid and the handlers not
 * defined here. Lengths are multiplied by the unit factor for display.
 */
#include "scanning/radial_contour_scan.h"

#include "model/feature_store.h"
#include "model/pmac_array.h"
#include "model/services/program_document.h"
#include "platform/number_text.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/win_constants.h"

namespace {

// String table ids. The built and zone prompts are shown through ShowPromptFormat with a value, so
// their texts need a place for it; the open and taught prompts are shown as they are.
constexpr unsigned kOpenPrompt = 150;
constexpr unsigned kTaughtPrompt = 141;
constexpr unsigned kBuiltPrompt = 142;
constexpr unsigned kZonePrompt = 151;
constexpr unsigned kCentrePrompt = 83;

// Registered as the file's static objects are constructed, so that the template is there when a
// dialog with this IDD is opened.
const CDialogTemplateRegistration kRadialContourScanTemplate(CRadialContourScan::IDD, [] {
    using namespace dlg;
    using D = CRadialContourScan;
    return CDialogTemplate(D::IDD, "Radial Contour Scan", Column{
        Row{Group("Boundary", Column{Row{Label("Centre X:").Width(70), Static(D::kCentreX).Width(100)},
                                     Row{Label("Centre Y:").Width(70), Static(D::kCentreY).Width(100)},
                                     Row{Label("Centre Z:").Width(70), Static(D::kCentreZ).Width(100)},
                                     Row{Label("Radius:").Width(70), Static(D::kRadius).Width(100)}}),
            // Each label on one line as wide as its text, the values lined up beside the widest.
            Grid(2, {Label("Grid Distance").Style(SS_LEFTNOWORDWRAP), Edit(D::kGridText).Width(80),
                      Label("Stand Off Distance").Style(SS_LEFTNOWORDWRAP), Static(D::kStandOffText).Width(80).Style(SS_LEFTNOWORDWRAP),
                      Label("Data Cloud Size").Style(SS_LEFTNOWORDWRAP), Static(D::kCloudSize).Width(80).Style(SS_LEFTNOWORDWRAP),
                      Label("Z Clipping Plane").Style(SS_LEFTNOWORDWRAP), Static(D::kClipText).Width(80).Style(SS_LEFTNOWORDWRAP),
                      Static(D::kEstimateLabel, "Estimated Complete Time").Style(SS_LEFTNOWORDWRAP), Static(D::kEstimateText).Width(140).Style(SS_LEFTNOWORDWRAP)})},
        Row{Group("Exclude Zone", Row{Push(D::kTeachCircle, "Teach Dia."), Push(D::kTeachBox, "Teach 4Pt."),
                                      Push(D::kRemove, "Remove")}),
            Push(D::kClipPlane, "Clipping Plane")},
        Check(D::kConstantClearance, "Use Constant 'Z' Clearance Plane"),
        Group("DCC Settings", Row{Push(D::kStandOffMenu, "Standoff Distance"), Push(D::kOverTravelMenu, "Over Travel Distance")}),
        // Grows with a prompt of more lines.
        Static(D::kPromptLine).Width(460),
        Row{Push(D::kTeach, "&Teach"), Push(D::kBuildPath, "&Build Path"), Push(D::kExecute, "&Execute"),
            Push(D::kPause, "&Pause"), Push(D::kRestart, "(&Re)Start"), Push(D::kComplete, "&Complete"),
            Stretch(), Push(IDCANCEL, "Cancel")},
    });
});

} // namespace

BOOL CRadialContourScan::OnInitDialog()
{
    CScanSubClass::OnInitDialog();
    // Without a taught boundary the centre of the last scan is shown. Its radius is not read back,
    // so the radius field stays empty unless a radius is already known.
    if (!m_taught)
        m_boundaryCentre = {GetProfileDouble("Scan", "Radial Last X", 0.0), GetProfileDouble("Scan", "Radial Last Y", 0.0),
                            GetProfileDouble("Scan", "Radial Last Z", 0.0)};
    m_clipSet = false;
    ShowClipPlane();
    UpdateCentreFields();
    ShowPrompt(kOpenPrompt);
    // Starts by reading the controls into the members, so the controls must show the members'
    // values by now; an unset box would switch m_constantClearance off.
    UpdateRunTools();
    return TRUE;
}

void CRadialContourScan::ShowMembers()
{
    if (!GetSafeHwnd())
        return;
    SetDlgItemText(kGridText, Format("%.*lf", 4, m_gridDistance * UnitFactor()));
    CheckDlgButton(kConstantClearance, m_constantClearance ? 1 : 0);
}

// A grid text that yields no value leaves m_gridDistance as it was. Code that must not go on with
// the old distance calls ControlsAreNumbers first.
void CRadialContourScan::TakeControls()
{
    if (!GetSafeHwnd())
        return;
    m_constantClearance = IsDlgButtonChecked(kConstantClearance) != 0;
    if (const std::optional<double> grid = TypedGrid(kGridText))
        m_gridDistance = *grid;
}

// Only clicks are handled here. Other notifications, such as those of the grid field, and clicks
// on unlisted buttons such as Cancel go to the base class.
BOOL CRadialContourScan::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) != BN_CLICKED)
        return CScanSubClass::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case kTeach: OnTeach(); return TRUE;
    case kBuildPath: OnBuildPath(); return TRUE;
    case kExecute: OnExecute(); return TRUE;
    case kTeachCircle: OnTeachCircleZone(); return TRUE;
    case kTeachBox: OnTeachBoxZone(); return TRUE;
    case kRemove: OnRemoveZone(); return TRUE;
    case kClipPlane: OnClippingPlane(); return TRUE;
    case kPause: OnPause(); return TRUE;
    case kRestart: OnRestart(); return TRUE;
    case kComplete: OnComplete(); return TRUE;
    case kConstantClearance: UpdateRunTools(); return TRUE;
    case kStandOffMenu: OnStandoffDistance(); return TRUE;
    case kOverTravelMenu: OnOverTravelDistance(); return TRUE;
    default: return CScanSubClass::OnCommand(wParam, lParam);
    }
}

void CRadialContourScan::OnTeach()
{
    // The fields of the old boundary are emptied so that its numbers do not stand there while a
    // new one is being touched. The members keep their values until the new touches are computed.
    if (GetSafeHwnd())
        for (UINT id : {kCentreX, kCentreY, kCentreZ, kRadius})
            SetDlgItemText(static_cast<int>(id), std::string());
    ShowMembers();
    StartTeach(kTeachRadial);
}

// What the touches mean depends on the state: without a taught boundary they define it, whatever
// zone mode is set; after that the circle or box mode makes them an exclude zone. When no boundary
// can be computed it returns 0 before EndTeach, so neither m_taught nor the prompt changes.
int CRadialContourScan::OnHitCaptured()
{
    if (!m_taught) {
        if (!ComputeCircleBoundary())
            return 0;
        UpdateCentreFields();
        // The teach's touches are no path of the scan.
        m_ctx.document.GetStore().RestartTaughtPath();
        m_taught = true;
        ShowPrompt(kTaughtPrompt);
    } else if (m_circleZoneMode) {
        if (!ComputeCircleBoundary())
            return 0;
        ShowPromptFormat(kZonePrompt, ExcludeCirclePoints(true));
    } else if (m_boxZoneMode) {
        if (!ComputeFourPointBoundary())
            return 0;
        ShowPromptFormat(kZonePrompt, ExcludeBoxPoints(true));
    }
    EndTeach();
    return 1;
}

bool CRadialContourScan::ControlsAreNumbers()
{
    return CheckNumberTexts(this, {kGridText});
}

void CRadialContourScan::OnBuildPath()
{
    // Checked before TakeControls, which would pass over a bad text in silence and build the grid
    // with the previous distance.
    if (!ControlsAreNumbers())
        return;
    TakeControls();
    const int n = BuildRadialGrid();
    // A count of 0 or less leaves the cloud size shown before; the prompt reports the count in
    // either case.
    if (n > 0)
        ShowCloudSize(n);
    ShowPromptFormat(kBuiltPrompt, n);
}

void CRadialContourScan::UpdateCentreFields()
{
    if (!GetSafeHwnd())
        return;
    const double unit = UnitFactor();
    SetDlgItemText(kCentreX, Format("%.*lf", 4, m_boundaryCentre.x * unit));
    SetDlgItemText(kCentreY, Format("%.*lf", 4, m_boundaryCentre.y * unit));
    SetDlgItemText(kCentreZ, Format("%.*lf", 4, m_boundaryCentre.z * unit));
    // Stays empty until a boundary is taught or a radius is known, instead of showing 0.0000 as if
    // it had been measured.
    SetDlgItemText(kRadius, m_taught || m_boundaryRadius > 0.0 ? Format("%.*lf", 4, m_boundaryRadius * unit) : std::string());
}

// Pause, (Re)Start and Complete are hidden while the constant clearance plane is chosen. The
// controls are taken first, so that a click on the check box counts at once; without a window it
// ends before touching the buttons.
void CRadialContourScan::UpdateRunTools()
{
    TakeControls();
    if (!GetSafeHwnd())
        return;
    const int show = m_constantClearance ? SW_HIDE : SW_SHOW;
    for (UINT id : {kPause, kRestart, kComplete})
        if (CWnd* button = GetDlgItem(static_cast<int>(id)))
            button->ShowWindow(show);
}
