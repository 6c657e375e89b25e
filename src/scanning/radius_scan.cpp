/*
 * Scans points along an arc that was taught by touches. OnTeach starts the touches,
 * OnTeachCaptured fits plane and circle and fills the frame, radius and sweep, and OnOK plans the
 * points, adds them to the taught path and either stores simulated hits or sends the probing
 * moves. While the machine probes, m_planned, m_pathBase and m_probing tie OnOK to
 * ResumeAfterError, EndProbing and OnScanCaptured. OnOK refuses to run before a successful teach.
 * Lengths are kept in internal units and multiplied by UnitFactor only for the fields.
 */
#include "scanning/radius_scan.h"

#include "geometry/fit/hit_list_fits.h"
#include "machine/measuring_session.h"
#include "machine/motion_service.h"
#include "machine/probing/taught_path.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/pmac_array.h"
#include "model/services/program_document.h"
#include "model/services/status_line.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/unit_scale.h"
#include "model/view_tp.h"
#include "platform/number_text.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/win_constants.h"
#include "scanning/scan_engine.h"
#include "scanning/touch_command.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr unsigned kNotTaught = 582;
constexpr unsigned kStandOffTooSmall = 581;
constexpr unsigned kNoDirectionPrompt = 335;
constexpr unsigned kTeachPrompt = 579;
constexpr unsigned kNoSolution = 1300;
constexpr unsigned kCountLabel = 1136;
constexpr unsigned kDistanceLabel = 573;
// In internal units: the typed stand-off is divided by the unit factor before it is compared.
constexpr double kSmallestStandOff = 0.005;
// Three is the least number of points that fixes a plane and a circle.
constexpr int kTeachTouches = 3;
constexpr double kDegrees = 57.29577951308233;
// A move of a scan point carries this tag: the run decodes no tags of a scan.
constexpr double kMoveTag = 0.001;

// The three tables share one index, the row of the direction list: row 0 is "+ X", code '6', text
// "[+X]". A change of order has to be made in all three, and it also changes what a stored "Radius
// Scan pdir" means.
constexpr const char* kDirectionLabels[6] = {"+ X", "- X", "+ Y", "- Y", "+ Z", "- Z"};
constexpr char kDirectionCodes[6] = {'6', '4', '9', '1', '8', '2'};
constexpr const char* kDirectionTexts[6] = {"[+X]", "[-X]", "[+Y]", "[-Y]", "[+Z]", "[-Z]"};

const CDialogTemplateRegistration kRadiusScanTemplate(CRadiusScan::IDD, [] {
    using namespace dlg;
    using D = CRadiusScan;
    return CDialogTemplate(D::IDD, "Polyline ~ Radial Scanning Parameters", Column{
        Row{Label("Probing Direction").Width(130), Combo(D::kDirection).Width(80)},
        Row{Label("Radius").Width(130), Static(D::kRadiusText).Width(100)},
        Row{Group("Points", Column{Radio(D::kByCount, "No. of Hits").Group(), Radio(D::kByDistance, "Dist. between Hits")}),
            Group("Direction", Column{Radio(D::kClockwise, "CW Rotation").Group(), Radio(D::kCounterClockwise, "CCW Rotation")})},
        Row{Static(D::kHitsLabel, "Number of Hits").Width(130), Edit(D::kHitsText).Width(80)},
        Row{Label("Start Sweep").Width(130), Edit(D::kStartText).Width(80)},
        Row{Label("Stop Sweep").Width(130), Edit(D::kStopText).Width(80)},
        Row{Label("Stand Off").Width(130), Edit(D::kStandOffText).Width(80)},
        Static(D::kPrompt).Width(380).Height(60),
        Row{Push(D::kTeach, "&Teach"), Push(D::kExecute, "&Execute"), Stretch(), DefPush(IDOK, "OK"),
            Push(IDCANCEL, "Cancel")},
    });
});

} // namespace

CRadiusScan::CRadiusScan(ScanContext& context) : CDialogDefault(IDD), m_ctx(context) {}

double CRadiusScan::UnitFactor() const
{
    return UnitScale(&g_formatFlags);
}

// Returns 0 when no row is selected, as the list then gives an index of -1. Callers take 0 as "no
// direction chosen".
char CRadiusScan::DirectionCode() const
{
    return m_directionIndex >= 0 && m_directionIndex < 6 ? kDirectionCodes[m_directionIndex] : 0;
}

BOOL CRadiusScan::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    m_taught = false;
    m_execute = false;
    for (int i = 0; i < 6; ++i)
        AddComboItem(kDirection, kDirectionLabels[i], static_cast<DWORD>(kDirectionCodes[i]));
    // Clamped to the six rows, so that a stored index outside them cannot reach past the tables.
    m_directionIndex = std::clamp(GetProfileInt("SYSTEM SETTINGS", "Radius Scan pdir", 0), 0, 5);
    // Any stored value but 1 counts as 0. The previous method starts equal to the current one;
    // otherwise the OnSettingsChanged below would take the first text for a change of method and
    // convert it.
    m_method = m_previousMethod = GetProfileInt("SYSTEM SETTINGS", "Radius Scan Method", 0) == 1 ? 1 : 0;
    m_rotation = GetProfileInt("SYSTEM SETTINGS", "Radius Scan Dir", 0) == 1 ? 1 : 0;
    m_standOff = GetProfileDouble("SYSTEM SETTINGS", "Radius Scan StandOff", g_globalData.Motion().StandOff());
    m_standOffText = Format("%.*lf", g_globalData.Display().Precision(), m_standOff * UnitFactor());
    m_hitDistance = GetProfileDouble("SYSTEM SETTINGS", "Radius Scan Dist", 0.04);
    m_hitCount = GetProfileInt("SYSTEM SETTINGS", "Radius Scan Pts", 10);
    m_hitsText = m_method == 1 ? Format("%.*lf", 4, m_hitDistance * UnitFactor()) : Format("%d", m_hitCount);
    m_startText.clear();
    m_stopText.clear();
    m_radiusText.clear();
    ShowMembers();
    // Reads the controls back, so ShowMembers has to fill them first.
    OnSettingsChanged();
    m_saveOnClose = true;
    return TRUE;
}

// Texts are taken as typed and not converted here. That lets ShowMembers put back an unfinished
// entry unchanged, and OnOK checks them before it uses the numbers. Without a window the members
// stay as they are.
void CRadiusScan::TakeControls()
{
    if (!GetSafeHwnd())
        return;
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kDirection)))
        m_directionIndex = combo->GetCurSel();
    m_method = IsDlgButtonChecked(kByDistance) ? 1 : 0;
    m_rotation = IsDlgButtonChecked(kCounterClockwise) ? 1 : 0;
    m_hitsText = GetDlgItemText(kHitsText);
    m_startText = GetDlgItemText(kStartText);
    m_stopText = GetDlgItemText(kStopText);
    m_standOffText = GetDlgItemText(kStandOffText);
}

void CRadiusScan::ShowMembers()
{
    if (!GetSafeHwnd())
        return;
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kDirection)))
        combo->SetCurSel(m_directionIndex);
    CheckRadioButton(kByCount, kByDistance, m_method == 1 ? kByDistance : kByCount);
    CheckRadioButton(kClockwise, kCounterClockwise, m_rotation == 1 ? kCounterClockwise : kClockwise);
    SetDlgItemText(kHitsText, m_hitsText);
    SetDlgItemText(kStartText, m_startText);
    SetDlgItemText(kStopText, m_stopText);
    SetDlgItemText(kStandOffText, m_standOffText);
    SetDlgItemText(kRadiusText, m_radiusText);
    SetDlgItemText(kHitsLabel, LoadString(m_method == 1 ? kDistanceLabel : kCountLabel));
    // OK and Execute are hidden until an arc is taught, and hidden again when a new teach starts.
    for (UINT id : {static_cast<UINT>(IDOK), kExecute})
        if (CWnd* button = GetDlgItem(static_cast<int>(id)))
            button->ShowWindow(m_taught ? SW_SHOW : SW_HIDE);
}

// The one hits field serves for both a count and a distance. When the method changes, the text
// still belongs to the old method: it is saved to that method's member, then the other member is
// shown. With a unit factor of 25.4, a distance of "2.54" is kept as 0.1 and the field shows the
// count, say "10"; switching back shows "2.5400".
void CRadiusScan::OnSettingsChanged()
{
    TakeControls();
    std::string prompt;
    m_directionChosen = DirectionCode() != 0;
    if (m_directionChosen) {
        m_ctx.session.Measuring().SetApproach(DirectionCode());
        prompt = Format(LoadString(kTeachPrompt).c_str(), kDirectionTexts[m_directionIndex]);
    } else {
        prompt = LoadString(kNoDirectionPrompt);
    }
    const double unit = UnitFactor();
    if (m_method == 0) {
        if (m_method != m_previousMethod) {
            // Text that is no number keeps the value it replaced.
            double typed = 0.0;
            if (ParseWholeNumber(m_hitsText, typed) && typed / unit > 0.0)
                m_hitDistance = typed / unit;
            m_hitsText = Format("%d", m_hitCount);
        }
    } else if (m_method != m_previousMethod) {
        // The cast cuts decimals off, so "12.7" is kept as a count of 12.
        if (double typed = 0.0; ParseWholeNumber(m_hitsText, typed))
            m_hitCount = static_cast<int>(typed);
        m_hitsText = Format("%.*lf", 4, m_hitDistance * unit);
    }
    // Set only after both comparisons above; set earlier, a change of method would not be noticed
    // and a distance would be read as a count.
    m_previousMethod = m_method;
    ShowMembers();
    if (GetSafeHwnd())
        SetDlgItemText(kPrompt, prompt);
}

BOOL CRadiusScan::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // The list reports with its own notification code, so it is handled before the filter for
    // clicks. The rotation buttons have no case of their own: TakeControls reads them when it next
    // runs.
    if (id == kDirection && HIWORD(wParam) == CBN_SELCHANGE) {
        OnSettingsChanged();
        return TRUE;
    }
    if (HIWORD(wParam) != BN_CLICKED)
        return CDialogDefault::OnCommand(wParam, lParam);
    switch (id) {
    case kTeach: OnTeach(); return TRUE;
    case kExecute: OnExecute(); return TRUE;
    case kByCount:
    case kByDistance: OnSettingsChanged(); return TRUE;
    default: return CDialogDefault::OnCommand(wParam, lParam);
    }
}

void CRadiusScan::OnTeach()
{
    TakeControls();
    if (DirectionCode() == 0) {
        m_directionChosen = false;
        return;
    }
    // Set before the touches start, because OnTeachCaptured reads the approach back to orient the
    // normal and to choose the arc's axes.
    m_ctx.session.Measuring().SetApproach(DirectionCode());
    m_startText.clear();
    m_stopText.clear();
    m_radiusText.clear();
    // Clears the previous arc, so that OnOK refuses until the new touches are captured.
    m_taught = false;
    m_ctx.document.GetStore().TaughtPath(); // the teach's touches are recorded
    BeginTouchCommand(m_ctx, kTeachCommand, kTeachTouches);
    m_ctx.status.SetStatusTextId(kTeachCommand);
    ShowMembers();
}

void CRadiusScan::SetupScanPcs(Vec3 point, Vec3 normal)
{
    // The scan's frame: one axis along the plane normal, the others square to it, each
    // turned to point along the positive side of its nearest current-PCS axis.
    const ScanFrame current = ScanFrame::FromPcs(Pcs().Current());
    Vec3 d = Unit(normal);
    const Vec3 inPcs{Dot(current.axes[0], d), Dot(current.axes[1], d), Dot(current.axes[2], d)};
    // Finds the axis of the current PCS nearest to the normal. The comparison is strict, so on a
    // tie the lower index stays: (0.7, 0.7, 0) gives 0.
    int k = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(inPcs[static_cast<std::size_t>(i)]) > std::fabs(inPcs[static_cast<std::size_t>(k)]))
            k = i;
    if (inPcs[static_cast<std::size_t>(k)] < 0.0)
        d = -d;
    // A helper axis that cannot be parallel to d, because d lies nearest to axis k and another one
    // is taken; a parallel one would make the cross product zero. With d along Z, w starts as X, v
    // becomes X x Z = -Y and w comes out as X again; v is then turned to +Y, which gives the frame
    // X, Y, Z.
    Vec3 w = k == 2 ? current.axes[0] : current.axes[2];
    Vec3 v = Unit(Cross(w, d));
    w = Unit(Cross(d, v));
    auto positive = [](Vec3& a, std::size_t c) {
        if (a[c] < 0.0)
            a = -a;
    };
    ScanFrame frame;
    switch (k) {
    case 0: positive(d, 0); positive(v, 1); positive(w, 2); frame.axes[0] = d; frame.axes[1] = v; frame.axes[2] = w; break;
    case 1: positive(d, 1); positive(v, 0); positive(w, 2); frame.axes[0] = v; frame.axes[1] = d; frame.axes[2] = w; break;
    default: positive(d, 2); positive(v, 1); positive(w, 0); frame.axes[0] = w; frame.axes[1] = v; frame.axes[2] = d; break;
    }
    // A first origin on the surface plane. OnTeachCaptured replaces it by the circle's centre once
    // that is fitted.
    frame.origin = point;
    m_frame = frame;

    // The frame exists twice, in m_frame for the arithmetic here and in the document's kScanPcs
    // slot for SelectPcs. A change to one has to be made to the other.
    view_tp& slot = m_ctx.document.WorkingFrame(kScanPcs);
    slot.m_firstNumber = slot.m_serial = kScanPcs;
    frame.origin.ToArray(slot.m_origin);
    for (int i = 0; i < 3; ++i) {
        frame.axes[i].ToArray(slot.m_axes[i]);
        slot.m_axisFlags[i] = slot.m_originFlags[i] = 1;
    }
    slot.m_primaryAxis = slot.m_thirdAxis = k;
}

// Turns the touches into the arc: plane, normal, scan frame, circle, then sweep angles and
// rotation. Too few touches, a failed fit or a radius of practically zero shows a message, aborts
// the session and returns false with m_taught still off.
bool CRadiusScan::OnTeachCaptured()
{
    const auto hits = m_ctx.session.Hits();
    double normal[3] = {0, 0, 1};
    double point[3] = {0, 0, 0};
    double sumSquares = 0.0;
    double approach[3];
    StylusDb::GetApproachVector(approach, m_ctx.session.Measuring().Approach());
    const short entryPcs = Pcs().Current();
    if (hits.size() < 3 || FitHitPlane(hits, normal, point, sumSquares, 'E', 0) == 0) {
        AfxMessageBox(kNoSolution, MB_ICONEXCLAMATION);
        m_ctx.session.Abort();
        return false;
    }
    // The normal out of the material, against the probing direction; the plane moved
    // from the ball centres onto the surface.
    Vec3 n = Unit(Vec3::FromArray(normal));
    // The fit may return the normal either way round. With an approach of (0, 0, -1), a normal of
    // (0, 0, -1) has a dot product of 1 and is turned to (0, 0, 1).
    if (Dot(n, Vec3::FromArray(approach)) > 0.0)
        n = -n;
    const double tip = g_stylusDb.GetCurrentTipRadius();
    const Vec3 surfacePoint = Vec3::FromArray(point) - n * tip;
    SetupScanPcs(surfacePoint, n);

    // The scan frame is selected for the circle fit alone. The entry PCS is back before the result
    // is looked at, so the failure return below leaves with it selected as well.
    m_ctx.document.SelectPcs(kScanPcs);
    double radius = 0.0;
    double centre[3] = {0, 0, 0};
    PlaneCode plane = PlaneCode::XY;
    const int fitted = FitCircle(hits, radius, centre, plane);
    m_ctx.document.SelectPcs(entryPcs);
    if (fitted == 1)
        m_ctx.session.Measuring().TakeFittedPlane(plane);
    if (fitted != 1 || radius <= 2e-7) {
        AfxMessageBox(kNoSolution, MB_ICONEXCLAMATION);
        m_ctx.session.Abort();
        return false;
    }
    // The origin moves to the circle's centre in both copies of the frame, so that angles taken
    // from frame coordinates are angles about that centre.
    m_frame.origin = Vec3::FromArray(centre);
    m_frame.origin.ToArray(m_ctx.document.WorkingFrame(kScanPcs).m_origin);
    m_normal = n;
    m_surfaceLevel = 0.0;
    const ArcAxes axes = ArcAxesOf(m_ctx.session.Measuring().Approach());
    const auto cos = static_cast<std::size_t>(axes.cosine);
    const auto sin = static_cast<std::size_t>(axes.sine);
    // The fitted centre lies at the height of the ball centres; one tip radius against the normal
    // leads to the surface. With a tip radius of 0.1 and the normal along the frame's positive
    // fixed axis, the level is -0.1.
    m_surfaceLevel = m_frame.ToPcs(m_frame.origin - n * tip)[static_cast<std::size_t>(axes.fixed)];
    const Vec3 first = m_frame.ToPcs(Vec3::FromArray(hits.front().m_position));
    const Vec3 last = m_frame.ToPcs(Vec3::FromArray(hits.back().m_position));
    // atan2 gives angles from -180 to 180 degrees, so an arc across 180 may have a stop smaller
    // than its start; the rotation tells which way round it runs.
    m_startSweep = std::atan2(first[sin], first[cos]) * kDegrees;
    m_stopSweep = std::atan2(last[sin], last[cos]) * kDegrees;
    // The arc goes the way the touches went: counter-clockwise when the middle touch comes
    // before the last going counter-clockwise from the first.
    const Vec3 middle = m_frame.ToPcs(Vec3::FromArray(hits[hits.size() / 2].m_position));
    const double middleSweep = std::atan2(middle[sin], middle[cos]) * kDegrees;
    // The counter-clockwise turn between two angles, from 0 up to but not including 360. From 170
    // to -170 the difference is -340, and adding 360 gives 20; the second fmod brings sums of 360
    // and more back into range.
    auto turn = [](double from, double to) { return std::fmod(std::fmod(to - from, 360.0) + 360.0, 360.0); };
    // Touches at 170, -170 and -150 give turns of 20 and 40, so the middle one comes first and the
    // arc is counter-clockwise. Touches at 90, 45 and 0 give 315 and 270, so it is clockwise.
    m_rotation = turn(m_startSweep, middleSweep) < turn(m_startSweep, m_stopSweep) ? 1 : 0;
    m_radius = radius;
    m_radiusText = Format("%.*lf", g_globalData.Display().Precision(), radius * UnitFactor());
    // OnOK reads the angles back from these texts, so the scan uses them rounded to two decimals:
    // 12.3456 becomes 12.35. The radius is taken from m_radius and keeps its full precision.
    m_startText = Format("%.2lf", m_startSweep);
    m_stopText = Format("%.2lf", m_stopSweep);
    m_taught = true;
    EndTouchCommand(m_ctx); // the arc is taken from the touches
    // What the teach's touches added to the recorded path is no path of the scan.
    m_ctx.document.GetStore().RestartTaughtPath();
    ShowMembers();
    return true;
}

// Takes the same path as OK with m_execute set. Each refusal in OnOK clears the flag again, so
// that a later plain OK does not start the machine.
void CRadiusScan::OnExecute()
{
    m_execute = true;
    m_ctx.motion.SetMotionMode(1);
    OnOK();
}

// Checks everything before it changes the path or moves the machine: arc taught, fields numeric,
// stand-off large enough, plan accepted. A refusal leaves the dialog open. OK alone adds simulated
// hits and a feature if the session has no hits; Execute on a DCC machine probes the points. In
// each case the points are added to the taught path.
void CRadiusScan::OnOK()
{
    if (!m_taught) {
        AfxMessageBox(kNotTaught, MB_ICONEXCLAMATION);
        m_execute = false;
        return;
    }
    TakeControls();
    if (!CheckNumberTexts(this, {kHitsText, kStartText, kStopText, kStandOffText})) {
        m_execute = false;
        return;
    }
    const double unit = UnitFactor();
    m_startSweep = TextToDouble(m_startText);
    m_stopSweep = TextToDouble(m_stopText);
    m_standOff = TextToDouble(m_standOffText) / unit;
    // Written as a negated comparison so that NaN is refused too. With a unit factor of 25.4, a
    // typed 0.1 becomes 0.0039 and is too small.
    if (!(m_standOff >= kSmallestStandOff)) {
        AfxMessageBox(kStandOffTooSmall, MB_ICONEXCLAMATION);
        FocusRefusedField(*this, kStandOffText, false);
        m_execute = false;
        return;
    }
    RadiusScanRequest request;
    request.byDistance = m_method == 1;
    // Count and distance are both filled from the one hits text; byDistance says which of them has
    // meaning.
    request.count = static_cast<int>(TextToDouble(m_hitsText));
    request.distance = TextToDouble(m_hitsText) / unit;
    request.radius = m_radius;
    request.startDeg = m_startSweep;
    request.stopDeg = m_stopSweep;
    request.ccw = m_rotation == 1;
    const RadiusScanPlan plan = PlanRadiusScan(request);
    // A refusal is the id of its message, and 0 means the plan can be used. The focus goes to the
    // start angle when the angles are too close, otherwise to the hits field.
    if (plan.refusal != 0) {
        AfxMessageBox(plan.refusal, MB_ICONEXCLAMATION);
        FocusRefusedField(*this, plan.refusal == kRadiusScanAnglesTooClose ? kStartText : kHitsText, false);
        m_execute = false;
        return;
    }
    if (m_method == 1)
        m_hitDistance = request.distance;
    else
        m_hitCount = request.count;

    const bool simulated = m_ctx.session.Hits().empty();
    const bool probe = m_ctx.motion.IsDccMachine() && m_execute;
    FeatureStore& store = m_ctx.document.GetStore();
    m_planned.clear();
    // The index of the first record this scan adds, taken before the loop appends any.
    // TrimRecordedPath counts from it, so records already in the path are left alone.
    m_pathBase = static_cast<std::size_t>(store.TaughtPath().GetSize());
    if (probe) {
        BeginTouchCommand(m_ctx, kScanCommand, plan.points);
        m_ctx.motion.SetPointCount(plan.points);
        m_ctx.status.SetStatusTextId(kScanCommand);
    }
    const ArcAxes axes = ArcAxesOf(m_ctx.session.Measuring().Approach());
    // The distance from the surface point to the stand-off point: a tip radius of 0.1 and a
    // stand-off of 0.05 give 0.15.
    const double reach = g_stylusDb.GetCurrentTipRadius() + m_standOff;
    const int tip = g_stylusDb.GetCurrentTipNumber();
    const ScanFrame current = ScanFrame::FromPcs(Pcs().Current());
    Vec3 centre;
    // The frame's origin is the circle's centre, so only the coordinate across the arc's plane
    // needs setting.
    centre[static_cast<std::size_t>(axes.fixed)] = m_surfaceLevel;
    for (int i = 0; i < plan.points; ++i) {
        const Vec3 p = m_frame.ToMachine(ArcPoint(plan, i, m_radius, centre, axes));
        const Vec3 q = p + m_normal * reach;
        double pm[3], qm[3];
        p.ToArray(pm);
        q.ToArray(qm);
        g_stylusDb.ApplyTipOffset(pm, pm, tip, false, true);
        g_stylusDb.ApplyTipOffset(qm, qm, tip, false, true);
        // The path records points in the current PCS, while m_planned keeps them before this
        // conversion, as the motion calls receive them.
        const Vec3 pPcs = current.ToPcs(Vec3::FromArray(pm));
        const Vec3 qPcs = current.ToPcs(Vec3::FromArray(qm));
        double a[3], b[3];
        qPcs.ToArray(a);
        pPcs.ToArray(b);
        CPmacArray& taught = store.TaughtPath();
        // Three records a point, in the order stand-off, touch, stand-off. TrimRecordedPath relies
        // on exactly three, so a record added here has to be counted there.
        AppendTaughtPoint(taught, 2, a, 0.0);
        AppendTaughtPoint(taught, 1, b, 0.0);
        AppendTaughtPoint(taught, 2, a, 0.0);
        if (simulated && !m_execute) {
            hit_tp hit;
            p.ToArray(hit.m_position);
            hit.m_tag = static_cast<std::int16_t>(tip);
            hit.m_approachCode = m_ctx.session.Measuring().Approach();
            m_ctx.session.AddHit(hit);
        } else if (probe) {
            m_planned.push_back({Vec3::FromArray(pm), Vec3::FromArray(qm)});
        }
    }
    if (probe) {
        // Set before the moves are sent, since ResumeAfterError and EndProbing do nothing without
        // it.
        m_probing = true;
        SendPoints(0);
    }
    if (simulated && !m_execute)
        m_ctx.session.StoreScanFeature(kScanCommand, false, 0.0);
    // Reads the controls once more, so it has to come before EndDialog.
    SaveSettings();
    // Closing the window does not end the probing: the object must live on, because the points in
    // m_planned are needed until the scan is captured or ended.
    if (GetSafeHwnd())
        EndDialog(IDOK);
}

// Each point is approached at its stand-off, probed and left the same way, so that the travel to
// the next point starts and ends clear of the surface. Points passed over are left out.
void CRadiusScan::SendPoints(std::size_t first)
{
    for (std::size_t i = first; i < m_planned.size(); ++i) {
        if (m_planned[i].passedOver)
            continue;
        double p[3], q[3];
        m_planned[i].touch.ToArray(p);
        m_planned[i].standOff.ToArray(q);
        m_ctx.motion.MoveBlendedTagged(q, kMoveTag);
        m_ctx.motion.ProbeAt(p, kMoveTag);
        m_ctx.motion.MoveBlendedTagged(q, kMoveTag);
    }
}

bool CRadiusScan::ResumeAfterError(bool pointMissed)
{
    if (!m_probing || m_ctx.session.Command() != kScanCommand)
        return false;
    // The point under way: the first one neither touched nor passed over.
    std::size_t next = 0;
    // Hits carry no point number, so the place is found by counting. With five points, point 1
    // passed over and two hits, points 0 and 2 are counted as touched and the loop stops at point
    // 3.
    for (std::size_t touched = 0; next < m_planned.size(); ++next) {
        if (m_planned[next].passedOver)
            continue;
        if (touched == static_cast<std::size_t>(m_ctx.session.HitCount()))
            break;
        ++touched;
    }
    if (next >= m_planned.size()) {
        OnScanCaptured();
        return true;
    }
    // Back to its stand-off first: after a missed point the probe stands beyond it.
    double q[3];
    m_planned[next].standOff.ToArray(q);
    m_ctx.motion.SetMotionMode(1);
    m_ctx.motion.MoveBlendedTagged(q, kMoveTag);
    // A missed point is given up: it is marked, one hit less is required, and the run goes on
    // behind it. Continuing the example, the required hits drop from 4 to 3, two are there, so one
    // is to go, and that is point 4. Without a miss the same point is probed again.
    if (pointMissed) {
        m_planned[next].passedOver = true;
        m_ctx.session.SetRequiredHits(m_ctx.session.RequiredHits() - 1);
        ++next;
    }
    const int toGo = m_ctx.session.RequiredHits() - m_ctx.session.HitCount();
    if (toGo <= 0) {
        OnScanCaptured();
        return true;
    }
    // Both counters are set to the remaining hits before the moves go out, as they still stood for
    // the earlier run.
    m_ctx.motion.SetPointCount(toGo);
    m_ctx.session.SetHitsToGo(toGo);
    SendPoints(next);
    return true;
}

// Ends a running scan early. Hits already taken are stored as a feature; without any the session
// is aborted and no feature is added. Returns false when no probing was under way.
bool CRadiusScan::EndProbing()
{
    if (!m_probing)
        return false;
    if (m_ctx.session.HitCount() > 0) {
        OnScanCaptured();
        return true;
    }
    m_probing = false;
    m_ctx.session.Abort();
    m_ctx.session.SetHitsToGo(-1);
    m_ctx.motion.EndProgramMotion();
    m_ctx.status.SetStatusText("The scan ended before its first point: no feature was added.");
    return true;
}

void CRadiusScan::TrimRecordedPath()
{
    CPmacArray* path = m_ctx.document.GetStore().FindTaughtPath();
    if (!path)
        return;
    // Three records (stand-off, touch, stand-off) a planned point; a point passed over or
    // never reached leaves its three.
    constexpr int kRecordsPerPoint = 3;
    std::size_t touched = 0;
    // Hits arrive in planned order, so the first HitCount points that were not passed over are the
    // touched ones.
    std::vector<bool> keep(m_planned.size(), false);
    for (std::size_t i = 0; i < m_planned.size(); ++i)
        if (!m_planned[i].passedOver && touched < static_cast<std::size_t>(m_ctx.session.HitCount())) {
            keep[i] = true;
            ++touched;
        }
    // Goes from the last point to the first, so that removing three records does not move those
    // still to be looked at. With a base of 10, point 2 has records 16 to 18.
    for (std::size_t i = m_planned.size(); i-- > 0;) {
        const int first = static_cast<int>(m_pathBase + i * kRecordsPerPoint);
        if (keep[i] || first + kRecordsPerPoint > path->GetSize())
            continue;
        // RemoveAt takes out only the pointers, so the records are deleted first.
        for (int k = 0; k < kRecordsPerPoint; ++k)
            delete path->GetAt(first + k);
        path->RemoveAt(first, kRecordsPerPoint);
    }
}

void CRadiusScan::OnScanCaptured()
{
    // Trimmed while m_planned and the hit count still belong to this scan, before the feature is
    // stored and the command reset.
    if (m_probing)
        TrimRecordedPath();
    m_probing = false;
    const ent_tp* scan = m_ctx.session.StoreScanFeature(kScanCommand, false, 0.0);
    m_ctx.session.SetCommand(0);
    m_ctx.session.SetHitsToGo(-1);
    ShowScanEnded(m_ctx.status, scan);
    m_ctx.motion.EndProgramMotion();
}

void CRadiusScan::OnCancel()
{
    // Cleared before the base class closes the dialog, so that a SaveSettings after it writes
    // nothing.
    m_saveOnClose = false;
    CDialogDefault::OnCancel();
}

// Writes only after OnInitDialog has set m_saveOnClose and until Cancel clears it. Method,
// direction and rotation come fresh from the controls, while stand-off, distance and count are the
// members OnOK converted, in internal units. Only the quantity of the chosen method is written;
// the other key keeps its earlier value.
void CRadiusScan::SaveSettings()
{
    if (!m_saveOnClose)
        return;
    TakeControls();
    WriteProfileInt("SYSTEM SETTINGS", "Radius Scan Method", m_method);
    (void)WriteProfileDouble("SYSTEM SETTINGS", "Radius Scan StandOff", m_standOff, 8);
    WriteProfileInt("SYSTEM SETTINGS", "Radius Scan pdir", m_directionIndex);
    if (m_method == 1)
        (void)WriteProfileDouble("SYSTEM SETTINGS", "Radius Scan Dist", m_hitDistance, 8);
    else
        WriteProfileInt("SYSTEM SETTINGS", "Radius Scan Pts", m_hitCount);
    WriteProfileInt("SYSTEM SETTINGS", "Radius Scan Dir", m_rotation);
}
