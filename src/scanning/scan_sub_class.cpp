/*
 * Turns probe hits into a scan path and hands that path to the scan engine. StartTeach opens a
 * measuring session, and once enough hits are in, or F5 is pressed, the derived dialog's
 * OnHitCaptured takes over. The Compute methods convert the hits into a boundary or an exclusion
 * zone, the Build methods fill m_path and m_offset from it, and the Exclude methods work on that
 * path. OnExecute then packs path and settings for the engine, which reports back through the host
 * callbacks at the end. m_taught and the two zone modes decide which of these steps may run and
 * what new hits mean.
 */
#include "scanning/scan_sub_class.h"

#include "geometry/fit/hit_list_fits.h"
#include "machine/measuring_session.h"
#include "machine/motion_service.h"
#include "model/command_ids.h"
#include "model/feature_store.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/pmac_array.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/status_line.h"
#include "model/stylus_db.h"
#include "model/unit_scale.h"
#include "platform/number_text.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/ui/message_box.h"
#include "platform/ui/win_constants.h"
#include "scanning/restart_continue.h"

#include <ctime>

namespace {

constexpr unsigned kNotTaught = 582;
constexpr unsigned kNoMotion = 144;
constexpr unsigned kZoneRemoves = 142;
constexpr unsigned kLinearIpPrompt = 104;
constexpr unsigned kGridIpPrompt = 110;
constexpr unsigned kClipPrompt = 106;
constexpr unsigned kCircleZonePrompt = 107;
constexpr unsigned kCornersPrompt = 118;
constexpr unsigned kRadialTeachPrompt = 83;
constexpr unsigned kCapture4 = 116;
constexpr unsigned kStandOffMessage = 229;
constexpr unsigned kOverTravelMessage = 232;
constexpr unsigned kEnterNewValue = 624;
constexpr int kLinearCommand = cmd::kTwoPointLinearScan;
// Matches the initial value of m_clipZ in the class. Whether clipping applies is decided by
// m_clipSet, not by comparing with this number.
constexpr double kClipCleared = -100000.0;

// Read from the current PCS on every call, so a path built after a change of coordinate system
// uses the new one.
ScanFrame CurrentFrame()
{
    return ScanFrame::FromPcs(Pcs().Current());
}

// The positions are machine coordinates; callers convert them with ScanFrame::ToPcs before using
// them as boundary points.
std::vector<Vec3> HitPoints(const IMeasuringSession& session)
{
    std::vector<Vec3> points;
    for (const hit_tp& hit : session.Hits())
        points.push_back(Vec3::FromArray(hit.m_position));
    return points;
}

} // namespace

// m_engine is declared last in the class, so the other members are already constructed when it
// receives this object as its host.
CScanSubClass::CScanSubClass(UINT templateId, ScanContext& context, int dialogCommand)
    : CDialogDefault(templateId), m_ctx(context), m_dialogCommand(dialogCommand),
      m_engine(context.motion, context.session, context.status, context.host, *this)
{
}

BOOL CScanSubClass::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    m_gridDistance = GetProfileDouble("Scan", "Grid Dist", 0.1);
    // Lengths are held in inches and scaled only for display: with a unit factor of 25.4, a
    // stand-off of 0.1 shows as 2.5400.
    m_standOffText = Format("%.*lf", 4, g_globalData.Motion().StandOff() * UnitFactor());
    if (GetSafeHwnd()) {
        SetDlgItemText(kStandOffText, m_standOffText);
        SetDlgItemText(kEstimateText, std::string());
    }
    // Comes after the profile read, so that the derived dialog's controls show the loaded grid
    // distance.
    ShowMembers();
    return TRUE;
}

BOOL CScanSubClass::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN) {
        if (pMsg->wParam == VK_F2) {
            m_ctx.session.AbortDccPoint();
            return TRUE;
        }
        // The linear dialog is left out because its teach ends by hit count in OnTeachTouch; there
        // F5 falls through to the base class.
        if (pMsg->wParam == VK_F5 && m_dialogCommand != kLinearCommand) {
            OnHitCaptured();
            return TRUE;
        }
    }
    return CDialogDefault::PreTranslateMessage(pMsg);
}

// OnClosed runs after DoModal whatever the result, so a cancelled dialog saves its grid distance
// too.
int CScanSubClass::RunModal()
{
    const int result = DoModal();
    OnClosed();
    return result;
}

void CScanSubClass::OnClosed()
{
    (void)WriteProfileDouble("Scan", "Grid Dist", m_gridDistance, 8);
    m_path.clear();
    // A scan left running stops sending points; the hits taken stay in the session.
    if (m_engine.IsRunning() && !m_engine.IsPaused())
        m_engine.Pause();
}

// Multiply an internal length by this to display it; divide a typed length by it to store it, as
// TypedGrid does.
double CScanSubClass::UnitFactor() const
{
    return UnitScale(&g_formatFlags);
}

// Tip radius and stand-off are added so that the surface of the tip, not its centre, keeps the
// distance: radius 0.05 and stand-off 0.1 give a Z offset of 0.15.
Vec3 CScanSubClass::StandOffOffset() const
{
    return {0.0, 0.0, g_stylusDb.GetCurrentTipRadius() + g_globalData.Motion().StandOff()};
}

void CScanSubClass::ShowCloudSize(int count)
{
    if (GetSafeHwnd())
        SetDlgItemText(kCloudSize, Format("%d", count));
}

void CScanSubClass::EndTeach()
{
    m_ctx.session.Abort();
    // -1 marks that no teach is counting hits; the clipping plane code uses the same value.
    m_ctx.session.SetHitsToGo(-1);
    m_ctx.status.SetStatusText(std::string());
}

// Clears m_taught and both zone modes first, because the Compute methods would otherwise store the
// new hits as a zone instead of the main boundary. The path goes too, since it was built from the
// old boundary.
void CScanSubClass::StartTeach(int teachCommand)
{
    m_taught = m_boxZoneMode = m_circleZoneMode = false;
    m_path.clear();
    m_ctx.session.Abort();
    if (teachCommand == kTeachRadial) {
        m_ctx.session.Begin(kTeachRadial);
        // Zero required hits makes the teach open-ended: OnTeachTouch ignores this command, and F5
        // ends it.
        m_ctx.session.SetRequiredHits(0);
        ShowPrompt(kRadialTeachPrompt);
    } else {
        m_ctx.session.Begin(kTeachCorners);
        m_ctx.session.SetRequiredHits(4);
        ShowPrompt(kCornersPrompt);
    }
    m_ctx.session.SetHitsToGo(m_ctx.session.RequiredHits());
    m_ctx.status.SetStatusTextId(teachCommand == kTeachRadial ? 77u : kCapture4);
}

// Needs exactly two hits and leaves m_ends untouched otherwise. Like the other Compute methods it
// does not set m_taught, which the Build methods require.
bool CScanSubClass::ComputeLineEnds()
{
    const std::vector<Vec3> hits = HitPoints(m_ctx.session);
    if (hits.size() != 2) {
        AfxMessageBox("You must have 2 points captured", MB_ICONEXCLAMATION);
        return false;
    }
    const ScanFrame frame = CurrentFrame();
    m_ends = {frame.ToPcs(hits[0]), frame.ToPcs(hits[1])};
    return true;
}

bool CScanSubClass::ComputeFourPointBoundary()
{
    const std::vector<Vec3> hits = HitPoints(m_ctx.session);
    std::vector<Vec3> pcs;
    const ScanFrame frame = CurrentFrame();
    for (const Vec3& h : hits)
        pcs.push_back(frame.ToPcs(h));
    const std::optional<FourCornerArea> area = OrderFourCorners(pcs);
    if (!area) {
        AfxMessageBox("You must have 4 points captured", MB_ICONEXCLAMATION);
        return false;
    }
    // A box zone has corners of its own: the boundary, its level and bearings stay.
    if (m_boxZoneMode && m_taught) {
        m_boxZone = *area;
        return true;
    }
    // The level is kept twice: as PCS Z, and as the machine Z of the centroid. In a tilted PCS one
    // level has a different machine Z at each XY, so the second value holds for that point;
    // OnExecute passes it on as the clearance height.
    m_boundary = *area;
    m_scanLevel = area->level;
    m_levelMachineZ = frame.ToMachine(area->centroid).z;
    return true;
}

// Fits a circle through the hits and stores it as the exclusion zone in circle zone mode, or else
// as the main boundary. Fewer than three hits and a failed fit end in the same message, with
// boundary and zone unchanged.
bool CScanSubClass::ComputeCircleBoundary()
{
    const auto hits = m_ctx.session.Hits();
    double radius = 0.0;
    double centre[3] = {0.0, 0.0, 0.0};
    PlaneCode plane = PlaneCode::XY;
    if (hits.size() < 3 || FitCircle(hits, radius, centre, plane) != 1) {
        AfxMessageBox("You must have at least 3 points captured", MB_ICONEXCLAMATION);
        return false;
    }
    m_ctx.session.Measuring().TakeFittedPlane(plane);
    const ScanFrame frame = CurrentFrame();
    Vec3 pcs = frame.ToPcs(Vec3::FromArray(centre));
    if (m_circleZoneMode && m_taught) {
        // The zone centre is put at PCS Z 0 before conversion, so the height of the zone hits has
        // no effect on it.
        pcs.z = 0.0;
        m_zoneCentre = frame.ToMachine(pcs);
        m_zoneRadius = radius;
        EndTeach();
        return true;
    }
    // The boundary level is the mean PCS Z of the hits and replaces the Z of the fitted centre:
    // hits at 0.10, 0.12 and 0.14 give 0.12. The size check above rules out a division by zero.
    double level = 0.0;
    for (const hit_tp& h : hits)
        level += frame.ToPcs(Vec3::FromArray(h.m_position)).z;
    pcs.z = level / static_cast<double>(hits.size());
    m_scanLevel = pcs.z;
    m_boundaryCentre = frame.ToMachine(pcs);
    m_levelMachineZ = m_boundaryCentre.z;
    m_boundaryRadius = radius;
    return true;
}

// Returns the number of path points, or -1 after a message when nothing is taught. The direction
// is remembered because OnExecute passes it to the engine, and the offset follows it instead of
// pointing straight up.
int CScanSubClass::BuildLinearPath(LinearDirection direction)
{
    if (!m_taught) {
        AfxMessageBox(kNotTaught, MB_ICONEXCLAMATION);
        return -1;
    }
    m_linearDirection = direction;
    // The leading :: is needed: inside the class the member of the same name hides the free
    // function.
    m_path = ::BuildLinearPath(m_ends[0], m_ends[1], m_gridDistance, CurrentFrame());
    m_offset = LinearScanOffset(direction, g_stylusDb.GetCurrentTipRadius() + g_globalData.Motion().StandOff());
    return static_cast<int>(m_path.size());
}

int CScanSubClass::BuildBoundaryGrid()
{
    if (!m_taught) {
        AfxMessageBox(kNotTaught, MB_ICONEXCLAMATION);
        return -1;
    }
    // The corners are PCS values, so the builder needs the frame to produce machine points.
    m_path = ::BuildBoundaryGrid(m_boundary, m_gridDistance, CurrentFrame());
    m_offset = StandOffOffset();
    return static_cast<int>(m_path.size());
}

int CScanSubClass::BuildRadialGrid()
{
    if (!m_taught) {
        AfxMessageBox(kNotTaught, MB_ICONEXCLAMATION);
        return -1;
    }
    // No frame is passed here, as the centre was already converted to machine coordinates when it
    // was taught.
    m_path = ::BuildRadialGrid(m_boundaryCentre, m_boundaryRadius, m_gridDistance);
    m_offset = StandOffOffset();
    return static_cast<int>(m_path.size());
}

// Returns -1 after a message when there is no boundary or no zone mode is on; otherwise the result
// of the free function, which gets the frame because the box is stored in PCS.
int CScanSubClass::ExcludeBoxPoints(bool countOnly)
{
    if (!m_taught || (!m_boxZoneMode && !m_circleZoneMode)) {
        AfxMessageBox(kNotTaught, MB_ICONEXCLAMATION);
        return -1;
    }
    return ::ExcludeBoxPoints(m_path, m_boxZone, CurrentFrame(), countOnly);
}

int CScanSubClass::ExcludeCirclePoints(bool countOnly)
{
    if (!m_taught || (!m_boxZoneMode && !m_circleZoneMode)) {
        AfxMessageBox(kNotTaught, MB_ICONEXCLAMATION);
        return -1;
    }
    return ::ExcludeCirclePoints(m_path, m_zoneCentre, m_zoneRadius, countOnly);
}

void CScanSubClass::OnRemoveZone()
{
    int n = 0;
    if (m_circleZoneMode)
        n = ExcludeCirclePoints(false);
    else if (m_boxZoneMode)
        n = ExcludeBoxPoints(false);
    // With no zone mode on, n stays 0, and a refused call gives -1; both leave the cloud size and
    // the prompt as they were.
    if (n > 0) {
        ShowCloudSize(n);
        ShowPromptFormat(kZoneRemoves, n);
    }
}

// Requires a taught boundary, since ComputeCircleBoundary stores a zone only when m_taught and the
// circle mode are both set. The two zone modes exclude each other.
void CScanSubClass::OnTeachCircleZone()
{
    if (!m_taught)
        return;
    m_circleZoneMode = true;
    m_boxZoneMode = false;
    m_ctx.session.Begin(kTeachCircleZone);
    m_ctx.session.SetRequiredHits(0);
    m_ctx.session.SetHitsToGo(0);
    m_ctx.status.SetStatusTextId(kTeachCircleZone);
    ShowPrompt(kCircleZonePrompt);
}

void CScanSubClass::OnTeachBoxZone()
{
    if (!m_taught)
        return;
    m_boxZoneMode = true;
    m_circleZoneMode = false;
    // Emptied first, so that an abandoned teach does not leave the corners of an earlier zone
    // behind.
    m_boxZone = FourCornerArea{};
    m_ctx.session.Begin(kTeachCorners);
    m_ctx.session.SetRequiredHits(4);
    m_ctx.session.SetHitsToGo(4);
    m_ctx.status.SetStatusTextId(kCapture4);
    ShowPrompt(kCornersPrompt);
}

void CScanSubClass::OnTeachTouch(int command)
{
    if (command != kTeachCorners)
        return; // the open-length teaches end with F5
    const int required = m_ctx.session.RequiredHits();
    // With four required hits, the third touch reports one to go and the fourth calls
    // OnHitCaptured.
    if (m_ctx.session.HitCount() >= required) {
        OnHitCaptured();
        return;
    }
    m_ctx.session.SetHitsToGo(required - m_ctx.session.HitCount());
    m_ctx.status.SetStatusTextId(m_dialogCommand == kLinearCommand ? 13u : kCapture4);
}

void CScanSubClass::OnStandoffDistance()
{
    const double current = g_globalData.Motion().StandOff();
    double value = current;
    if (!m_ctx.dialogs.AskValue(0.005, current, 10.0, 4, kStandOffMessage, kEnterNewValue, value))
        return;
    g_globalData.Motion().SetStandOff(value);
    m_standOffText = Format("%.*lf", 4, value * UnitFactor());
    if (GetSafeHwnd())
        SetDlgItemText(kStandOffText, m_standOffText);
    m_offset = StandOffOffset();
}

void CScanSubClass::OnOverTravelDistance()
{
    const double current = g_globalData.Motion().OverTravel();
    double value = current;
    if (m_ctx.dialogs.AskValue(0.005, current, 10.0, 4, kOverTravelMessage, kEnterNewValue, value))
        g_globalData.Motion().SetOverTravel(value);
}

std::optional<double> CScanSubClass::TypedGrid(UINT edit) const
{
    double typed = 0.0;
    if (!GetSafeHwnd() || !ParseWholeNumber(GetDlgItemText(static_cast<int>(edit)), typed))
        return std::nullopt;
    const double grid = typed / UnitFactor();
    // Written as a negated comparison so that NaN is rejected along with zero and negative values.
    // A typed 2.54 with a factor of 25.4 passes as 0.1.
    if (!(grid > 0.0))
        return std::nullopt;
    return grid;
}

// Checks the edits before TakeControls copies them, then hands path and settings to the engine. An
// empty path is tested before m_taught, so right after StartTeach the operator gets the prompt,
// not the message box.
void CScanSubClass::OnExecute()
{
    if (!ControlsAreNumbers())
        return;
    TakeControls();
    m_ctx.document.GetStore().RestartTaughtPath();
    if (m_path.empty()) {
        ShowPrompt(kNoMotion);
        return;
    }
    if (!m_taught) {
        AfxMessageBox(kNotTaught, MB_ICONEXCLAMATION);
        return;
    }
    ScanRunSettings settings;
    settings.grid = m_gridDistance;
    settings.overTravel = g_globalData.Motion().OverTravel();
    settings.probeSpeed = g_globalData.Motion().ProbingSpeed();
    settings.offset = m_offset;
    settings.tipRadius = g_stylusDb.GetCurrentTipRadius();
    const bool linear = m_dialogCommand == kLinearCommand;
    settings.linear = linear ? m_linearDirection : LinearDirection::kNone;
    // The linear engine probes sideways: without a direction it has none to probe in.
    if (linear && settings.linear == LinearDirection::kNone)
        settings.linear = LinearDirection::kPlusX;
    // Constant clearance and clipping are switched off for linear scans; clearanceZ and clipZ are
    // filled in regardless, with these flags saying whether they apply.
    settings.constantClearance = !linear && m_constantClearance;
    settings.clearanceZ = m_levelMachineZ;
    settings.clip = !linear && m_clipSet;
    settings.clipZ = m_clipZ;
    m_engine.SetPath(m_path, settings);
    m_engine.Prepare();
    ShowPrompt(linear ? kLinearIpPrompt : kGridIpPrompt);
}

void CScanSubClass::OnIpButton()
{
    // Removes the estimate of an earlier run; the engine supplies a new one through ShowEstimate.
    if (GetSafeHwnd())
        SetDlgItemText(kEstimateText, std::string());
    m_engine.OnIpButton();
}

void CScanSubClass::OnScanTouch()
{
    m_engine.OnTouch();
}

void CScanSubClass::OnPause()
{
    m_engine.Pause();
}

void CScanSubClass::OnRestart()
{
    CRestartContinue choice(this);
    if (choice.DoModal() == IDCANCEL || choice.m_choice == CRestartContinue::kNone)
        return;
    // A restart goes through OnExecute again, so edited controls are taken and the path is set
    // anew; Continue keeps the settings the engine already has.
    if (choice.m_choice == CRestartContinue::kRestart) {
        m_engine.Restart();
        OnExecute();
        return;
    }
    m_engine.Continue();
}

void CScanSubClass::OnComplete()
{
    m_engine.Complete();
}

// Works as a toggle: the first press arms the teach, a second press before any touch cancels it.
// Either way the previous plane stops applying at once, because m_clipSet is cleared up front.
void CScanSubClass::OnClippingPlane()
{
    m_clipSet = false;
    if (m_ctx.session.Command() == kTeachClipPlane) {
        m_ctx.session.SetCommand(0);
        m_ctx.session.SetHitsToGo(-1);
        m_ctx.status.SetStatusText(std::string());
        m_clipZ = kClipCleared;
    } else {
        m_ctx.session.SetHitsToGo(-1);
        m_ctx.status.SetStatusTextId(kTeachClipPlane);
        m_ctx.session.SetCommand(kTeachClipPlane);
        ShowPrompt(kClipPrompt);
    }
    ShowClipPlane();
}

void CScanSubClass::OnClipPoint(const double machine[3])
{
    // Only the machine Z of the touch matters. Resetting the command to 0 below makes the next
    // press of OnClippingPlane arm a new teach instead of cancelling.
    m_clipZ = ClipZFromTouch(machine[2]);
    m_clipSet = true;
    m_ctx.session.SetCommand(0);
    m_ctx.session.SetHitsToGo(-1);
    m_ctx.status.SetStatusText(std::string());
    ShowClipPlane();
}

void CScanSubClass::ShowClipPlane()
{
    if (GetSafeHwnd())
        SetDlgItemText(kClipText, m_clipSet ? Format("%.*lf", 4, m_clipZ * UnitFactor()) : std::string("Not Set"));
}

void CScanSubClass::RecordStandOff(Vec3 machine)
{
    const double point[3] = {machine.x, machine.y, machine.z};
    m_ctx.motion.FeedPointEvent(point);
}

void CScanSubClass::ShowEstimate(double completionSeconds)
{
    if (!GetSafeHwnd())
        return;
    // The host's clock counts seconds from the program's start: shown as the time of day
    // it will be then.
    const std::time_t at = std::time(nullptr) + static_cast<std::time_t>(completionSeconds - m_ctx.host.Now());
    char text[64];
    std::strftime(text, sizeof text, "%x %X", std::localtime(&at));
    SetDlgItemText(kEstimateText, text);
}

// Ending the dialog makes DoModal return, after which RunModal calls OnClosed. The result is
// IDCANCEL even for a finished scan, so it does not tell completion from cancelling.
void CScanSubClass::ScanEnded()
{
    if (GetSafeHwnd())
        EndDialog(IDCANCEL);
}
