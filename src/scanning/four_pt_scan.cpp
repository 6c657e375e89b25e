/*
 * Builds the four-corner scan dialog and turns its clicks and captured hits into a boundary,
 * exclusion zones and a probing grid. OnCommand routes each button to a handler here or in the
 * base class; OnTeach opens a teach, OnHitCaptured closes it once a shape can be computed, and
 * OnBuildPath makes the grid. ShowMembers carries members to the screen and TakeControls carries
 * the screen back to members. Several display methods start with TakeControls, so a member changed
 * in code must reach its control before they run.
 */
#include "scanning/four_pt_scan.h"

#include "platform/number_text.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/win_constants.h"

namespace {

constexpr unsigned kOpenPrompt = 120;
constexpr unsigned kTaughtPrompt = 141;
constexpr unsigned kBuiltPrompt = 142;
constexpr unsigned kZonePrompt = 151;

const CDialogTemplateRegistration kFourPtScanTemplate(C4PtScan::IDD, [] {
    using namespace dlg;
    using D = C4PtScan;
    return CDialogTemplate(D::IDD, "4 Point Boundary Scan", Column{
        Row{Group("Corner", Column{Row{Radio(D::kCorner1, "#1").Group(), Radio(D::kCorner2, "#2"),
                                       Radio(D::kCorner3, "#3"), Radio(D::kCorner4, "#4")},
                                   Row{Label("X:").Width(24).Style(SS_LEFTNOWORDWRAP), Static(D::kCornerX).Width(100).Style(SS_LEFTNOWORDWRAP)},
                                   Row{Label("Y:").Width(24).Style(SS_LEFTNOWORDWRAP), Static(D::kCornerY).Width(100).Style(SS_LEFTNOWORDWRAP)}}),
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

BOOL C4PtScan::OnInitDialog()
{
    // The controls must hold the members' values before UpdateRunTools, since it reads them back
    // first and an unfilled control would overwrite its member.
    CScanSubClass::OnInitDialog();
    m_clipSet = false;
    ShowClipPlane();
    ShowPrompt(kOpenPrompt);
    UpdateRunTools();
    return TRUE;
}

void C4PtScan::ShowMembers()
{
    if (!GetSafeHwnd())
        return;
    SetDlgItemText(kGridText, Format("%.*lf", 4, m_gridDistance * UnitFactor()));
    CheckDlgButton(kConstantClearance, m_constantClearance ? 1 : 0);
    // Comes last because it ends in ShowCorner, which calls TakeControls: the grid field and check
    // box must already show the new values, or their old contents would replace the members.
    ShowCornerChoice();
}

void C4PtScan::ShowCornerChoice()
{
    if (!GetSafeHwnd())
        return;
    static constexpr UINT kCorners[4] = {kCorner1, kCorner2, kCorner3, kCorner4};
    // All four buttons are written so that the earlier choice is cleared; TakeControls would
    // otherwise find two checked and take the higher one.
    for (int i = 0; i < 4; ++i)
        CheckDlgButton(kCorners[i], i == m_cornerChoice ? 1 : 0);
    ShowCorner();
}

void C4PtScan::TakeControls()
{
    if (!GetSafeHwnd())
        return;
    static constexpr UINT kCorners[4] = {kCorner1, kCorner2, kCorner3, kCorner4};
    for (int i = 0; i < 4; ++i)
        if (IsDlgButtonChecked(kCorners[i]))
            m_cornerChoice = i;
    m_constantClearance = IsDlgButtonChecked(kConstantClearance) != 0;
    // Text that gives no distance leaves the last one in place, so callers that need a valid entry
    // ask ControlsAreNumbers first.
    if (const std::optional<double> grid = TypedGrid(kGridText))
        m_gridDistance = *grid;
}

BOOL C4PtScan::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Other notifications, such as edits of the grid field, belong to the base class, as do clicks
    // on ids without a case here, Cancel among them.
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
    case kCorner1: case kCorner2: case kCorner3: case kCorner4: ShowCorner(); return TRUE;
    case kStandOffMenu: OnStandoffDistance(); return TRUE;
    case kOverTravelMenu: OnOverTravelDistance(); return TRUE;
    default: return CScanSubClass::OnCommand(wParam, lParam);
    }
}

void C4PtScan::OnTeach()
{
    StartTeach(116);
    // The corner slots start over: a corner of an earlier teach is no corner of this one.
    m_boundary = FourCornerArea{};
    ShowCorner();
}

// Returns 0 while the captured hits do not yet make a shape, which leaves the teach open, and 1
// after EndTeach. The first shape is the boundary; once m_taught is set, the zone mode decides
// which shape the hits make and which grid points are excluded.
int C4PtScan::OnHitCaptured()
{
    if (!m_taught) {
        if (!ComputeFourPointBoundary())
            return 0;
        // Corner #1 is shown; what the operator typed meanwhile stays in its field.
        TakeControls();
        // Set after TakeControls, which would put the checked radio back into the choice;
        // ShowCornerChoice then moves the radio before the corner is read again.
        m_cornerChoice = 0;
        m_taught = true;
        ShowCornerChoice();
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

bool C4PtScan::ControlsAreNumbers()
{
    // The grid distance is the template's only edit field; another one would need its id in this
    // list.
    return CheckNumberTexts(this, {kGridText});
}

void C4PtScan::OnBuildPath()
{
    // Tested before TakeControls, which passes over a bad entry without a word and would let the
    // grid be built with the former distance.
    if (!ControlsAreNumbers())
        return;
    TakeControls();
    const int n = BuildBoundaryGrid();
    // With no points the former cloud size stays on show, but the prompt still reports the result.
    if (n > 0)
        ShowCloudSize(n);
    ShowPromptFormat(kBuiltPrompt, n);
}

void C4PtScan::ShowCorner()
{
    // A click on a corner radio changes only the control, so the choice is read from the screen
    // before it is used as an index.
    TakeControls();
    if (!GetSafeHwnd() || m_cornerChoice < 0 || m_cornerChoice > 3)
        return;
    const Vec3& p = m_boundary.corners[static_cast<std::size_t>(m_cornerChoice)];
    SetDlgItemText(kCornerX, Format("%.*lf", 4, p.x * UnitFactor()));
    SetDlgItemText(kCornerY, Format("%.*lf", 4, p.y * UnitFactor()));
}

void C4PtScan::UpdateRunTools()
{
    // The check box already has its new state when its click arrives; the member gets it here.
    TakeControls();
    if (!GetSafeHwnd())
        return;
    const int show = m_constantClearance ? SW_HIDE : SW_SHOW;
    for (UINT id : {kPause, kRestart, kComplete})
        if (CWnd* button = GetDlgItem(static_cast<int>(id)))
            button->ShowWindow(show);
}
