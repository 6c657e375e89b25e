/*
 * Teaches a line by two touches, builds a path of points between them and shows the result.
 * OnTeach clears the old ends and path and opens the teach command; OnHitCaptured works out the
 * ends and closes it; OnBuildPath then makes the path from direction and grid. The members are the
 * working state, and TakeControls refreshes them from the window before they are used. Without a
 * window they serve as they are.
 */
#include "scanning/two_pt_scan.h"

#include "machine/measuring_session.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/command_ids.h"
#include "model/measure_globals.h"
#include "model/services/main_window_service.h"
#include "model/services/program_document.h"
#include "model/services/status_line.h"
#include "platform/number_text.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/profile.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/win_constants.h"

namespace {

constexpr unsigned kOpenPrompt = 103;
constexpr unsigned kTeachPrompt = 72;
constexpr unsigned kTaughtPrompt = 141;
constexpr unsigned kBuiltPrompt = 142;
constexpr unsigned kCapture2 = 13;
// The label id GetSelectedDirection gives when no direction is chosen; SelectedDirection turns it
// into kNone.
constexpr UINT kNoDirection = 1257;

const CDialogTemplateRegistration kTwoPtScanTemplate(C2PtScan::IDD, [] {
    using namespace dlg;
    using D = C2PtScan;
    return CDialogTemplate(D::IDD, "2 Point Linear Scan", Column{
        Row{Group("End Point", Column{Row{Radio(D::kPoint1, "#1").Group(), Radio(D::kPoint2, "#2")},
                                      Row{Label("X:").Width(24), Static(D::kPointX).Width(100)},
                                      Row{Label("Y:").Width(24), Static(D::kPointY).Width(100)},
                                      Row{Label("Z:").Width(24), Static(D::kPointZ).Width(100)}}),
            // Each label on one line as wide as its text, the values lined up beside the widest.
            Grid(2, {Label("Probing Direction").Style(SS_LEFTNOWORDWRAP), Combo(D::kDirection).Width(80),
                      Label("Grid Distance").Style(SS_LEFTNOWORDWRAP), Edit(D::kGridText).Width(80),
                      Label("Stand Off Distance").Style(SS_LEFTNOWORDWRAP), Static(D::kStandOffText).Width(80).Style(SS_LEFTNOWORDWRAP),
                      Label("Data Cloud Size").Style(SS_LEFTNOWORDWRAP), Static(D::kCloudSize).Width(80).Style(SS_LEFTNOWORDWRAP),
                      Static(D::kEstimateLabel, "Estimated Complete Time").Style(SS_LEFTNOWORDWRAP), Static(D::kEstimateText).Width(140).Style(SS_LEFTNOWORDWRAP)})},
        Group("DCC Settings", Row{Push(D::kStandOffMenu, "Standoff Distance"), Push(D::kOverTravelMenu, "Over Travel Distance")}),
        Static(D::kPromptLine).Width(420).Height(48),
        Row{Push(D::kTeach, "&Teach"), Push(D::kBuildPath, "&Build Path"), Push(D::kExecute, "&Execute"),
            Push(D::kPause, "&Pause"), Push(D::kRestart, "(&Re)Start"), Push(D::kComplete, "&Complete"),
            Stretch(), Push(IDCANCEL, "Cancel")},
    });
});

} // namespace

BOOL C2PtScan::OnInitDialog()
{
    CScanSubClass::OnInitDialog();
    static constexpr const char* kLabels[4] = {"+ X", "- X", "+ Y", "- Y"};
    // Approach characters in the order of kLabels, attached to the combo entries as item data.
    static constexpr char kCodes[4] = {'6', '4', '9', '1'};
    for (int i = 0; i < 4; ++i)
        AddComboItem(kDirection, kLabels[i], static_cast<DWORD>(kCodes[i]));
    // The combo is filled before this index is selected in ShowMembers. A stored index outside 0
    // to 3 falls back to 0, + X.
    m_directionIndex = GetProfileInt("Scan", "2 Pt Scan Dir", 0);
    if (m_directionIndex < 0 || m_directionIndex > 3)
        m_directionIndex = 0;
    ShowMembers();
    ShowPrompt(kOpenPrompt);
    return TRUE;
}

void C2PtScan::ShowMembers()
{
    if (!GetSafeHwnd())
        return;
    SetDlgItemText(kGridText, Format("%.*lf", 4, m_gridDistance * UnitFactor()));
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kDirection)))
        combo->SetCurSel(m_directionIndex);
    CheckRadioButton(kPoint1, kPoint2, m_pointChoice == 0 ? kPoint1 : kPoint2);
    // Has to come last: ShowEndPoint calls TakeControls, which reads grid, direction and radio
    // back into the members, so controls not yet set would overwrite them with old contents.
    ShowEndPoint();
}

void C2PtScan::TakeControls()
{
    if (!GetSafeHwnd())
        return;
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kDirection)))
        m_directionIndex = combo->GetCurSel();
    m_pointChoice = GetCheckedRadioButton(kPoint1, kPoint2) == static_cast<int>(kPoint2) ? 1 : 0;
    // When TypedGrid yields no value the previous grid distance stays.
    if (const std::optional<double> grid = TypedGrid(kGridText))
        m_gridDistance = *grid;
}

// Also has a side effect: with a window and a direction chosen, it hands the approach character to
// the session. Without a window it only maps the index.
LinearDirection C2PtScan::SelectedDirection()
{
    if (!GetSafeHwnd()) {
        // Same order as the combo's labels, so an index means the same direction with or without a
        // window.
        static constexpr LinearDirection kByIndex[4] = {LinearDirection::kPlusX, LinearDirection::kMinusX,
                                                        LinearDirection::kPlusY, LinearDirection::kMinusY};
        return m_directionIndex >= 0 && m_directionIndex < 4 ? kByIndex[m_directionIndex] : LinearDirection::kNone;
    }
    char approach = 0;
    const UINT label = GetSelectedDirection(kDirection, approach);
    if (label != kNoDirection)
        m_ctx.session.Measuring().SetApproach(approach);
    // The cast relies on the LinearDirection values being equal to the label ids of the
    // directions.
    return label == kNoDirection ? LinearDirection::kNone : static_cast<LinearDirection>(label);
}

BOOL C2PtScan::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Other notifications, such as a new combo selection, go to the base; the direction is picked
    // up by the next TakeControls.
    if (HIWORD(wParam) != BN_CLICKED)
        return CScanSubClass::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case kTeach: OnTeach(); return TRUE;
    case kBuildPath: OnBuildPath(); return TRUE;
    case kExecute: OnExecute(); return TRUE;
    case kPause: OnPause(); return TRUE;
    case kRestart: OnRestart(); return TRUE;
    case kComplete: OnComplete(); return TRUE;
    case kPoint1:
    case kPoint2: ShowEndPoint(); return TRUE;
    case kStandOffMenu: OnStandoffDistance(); return TRUE;
    case kOverTravelMenu: OnOverTravelDistance(); return TRUE;
    default: return CScanSubClass::OnCommand(wParam, lParam);
    }
}

void C2PtScan::OnTeach()
{
    TakeControls();
    // Leaves before anything is cleared, so a missing direction does not cost an earlier teach or
    // path.
    if (SelectedDirection() == LinearDirection::kNone)
        return;
    m_taught = m_circleZoneMode = m_boxZoneMode = false;
    // Ends and path go together: a path kept from the previous line would not fit the ends about
    // to be taught.
    m_ends = {};
    m_path.clear();
    m_ctx.session.Begin(kTeachCorners);
    m_ctx.session.SetRequiredHits(2);
    m_ctx.session.SetHitsToGo(2);
    m_ctx.status.SetStatusTextId(kCapture2);
    ShowPrompt(kTeachPrompt);
}

// Returns 0 and leaves the teach open while ComputeLineEnds gives no line, and 1 once the ends are
// held. If they were already taught, it just ends the teach.
int C2PtScan::OnHitCaptured()
{
    if (!m_taught) {
        if (!ComputeLineEnds())
            return 0;
        // Set before ShowMembers, which checks the radio from it and so shows the coordinates of
        // end #1.
        m_pointChoice = 0;
        m_taught = true;
        ShowMembers();
        ShowPrompt(kTaughtPrompt);
    }
    EndTeach();
    return 1;
}

bool C2PtScan::ControlsAreNumbers()
{
    return CheckNumberTexts(this, {kGridText});
}

void C2PtScan::OnBuildPath()
{
    // Checked ahead of TakeControls, which would otherwise pass over an unusable grid text and
    // build with the old distance.
    if (!ControlsAreNumbers())
        return;
    TakeControls();
    const int n = BuildLinearPath(SelectedDirection());
    if (n > 0)
        ShowCloudSize(n);
    // Shown for a count of zero too, whereas the cloud size changes only when points were built.
    ShowPromptFormat(kBuiltPrompt, n);
}

void C2PtScan::ShowEndPoint()
{
    TakeControls();
    if (!GetSafeHwnd() || m_pointChoice < 0 || m_pointChoice > 1)
        return;
    // Radio #1 is index 0 and #2 index 1. The ends are held unscaled; with a factor of 25.4 an x
    // of 1.5 shows as 38.1000.
    const Vec3& p = m_ends[static_cast<std::size_t>(m_pointChoice)];
    const double unit = UnitFactor();
    SetDlgItemText(kPointX, Format("%.*lf", 4, p.x * unit));
    SetDlgItemText(kPointY, Format("%.*lf", 4, p.y * unit));
    SetDlgItemText(kPointZ, Format("%.*lf", 4, p.z * unit));
}

void C2PtScan::OnClosed()
{
    TakeControls();
    // The direction is stored on closing, not when chosen. An empty selection gives -1, which
    // OnInitDialog turns into 0 next time.
    WriteProfileInt("Scan", "2 Pt Scan Dir", m_directionIndex);
    m_ctx.window.PostCommand(cmd::kStopAutoRun);
    CScanSubClass::OnClosed();
}
