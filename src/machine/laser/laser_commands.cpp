/*
 * Works the laser line scanner: it reads lines of points, places them at the machine position and
 * turns them into hits of the running measurement or into a PolyLine feature of their own. It also
 * zeroes the scanner over the surface and drives a raster between two taught corners. The raster
 * alternates between StepLaserScan, which sends a coded move and sets m_busy, and
 * OnCollectScanLine, which clears m_busy and starts the timer for the next step. The middle depth
 * of each line, m_midZ, sets the height of the following one.
 */
#include "machine/laser/laser_commands.h"

#include "controls/data_entry.h"
#include "devices/laser_scanner.h"
#include "machine/compute/compute_hooks.h"
#include "machine/compute/feature_computations.h"
#include "machine/controller/jostrel.h"
#include "machine/laser/laser_config.h"
#include "machine/machine_host.h"
#include "machine/machine_link.h"
#include "machine/measuring_session.h"
#include "model/capture_page.h"
#include "model/command_ids.h"
#include "model/ent_tp.h"
#include "model/feature_store.h"
#include "model/feature_subtypes.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/hit_copy.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/number_text.h"
#include "platform/profile.h"
#include "platform/soft_assert.h"
#include "platform/string_table.h"
#include "platform/typed_profile.h"
#include "platform/ui/message_box.h"
#include "model/services/main_window_service.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"

#include <cmath>

namespace {

constexpr const char* kProbeSettings = "PROBE SETTINGS";
constexpr int kLaserReferenceSphere = cmd::kDigitizeRefSphere;
constexpr unsigned kInitialising = 544;
constexpr unsigned kExposureTitle = 546;
constexpr unsigned kExposurePrompt = 552;
constexpr unsigned kDefaultConfigPath = 540;
constexpr double kLeastExposure = 0.000001;
constexpr double kMostExposure = 0.0166;
constexpr double kRasterTag = 5.0;
constexpr double kLaserLineReadyCode = -14.0;
constexpr double kZeroScannerCode = -15.0;
constexpr const char* kReadFailed =
    "The laser scanner did not deliver a line.\nCheck the scanner and its connection, then try again.";
constexpr const char* kNoSurface =
    "The laser scanner found no surface within 2 inches above or below where the search began.\n"
    "Move the scanner over the part and zero it again.";

int LineMode()
{
    return g_globalData.Laser().LineMode();
}

bool IsLaserTipActive()
{
    return g_stylusDb.GetCurrentTipType() == Stylus_tp::kLaser;
}

} // namespace

LaserCommands::LaserCommands(MachineLink& link) : m_link(link) {}

LaserCommands::~LaserCommands() = default;

// Replaces and destroys any earlier scanner. The new one is not set up here; that is left to
// InitialiseScanner. With null, reads fail and exposure changes are only stored.
void LaserCommands::SetScanner(std::unique_ptr<ILaserScanner> scanner)
{
    m_scanner = std::move(scanner);
}

// The return value says whether the command belongs here, not whether it is enabled; for a foreign
// id `enabled` is left as it was.
bool LaserCommands::OnUpdateCommand(unsigned id, bool& enabled) const
{
    switch (id) {
    case cmd::kCollectScanLine:
    case cmd::kSetExposure:
    case cmd::kZeroScanner:
    case cmd::kLaserRasterScan:
    case cmd::kLaserConfiguration:
        enabled = IsLaserTipActive();
        return true;
    default:
        return false;
    }
}

// True means the id was handled, even when the command itself failed: the result of collecting a
// line is dropped.
bool LaserCommands::OnCommand(unsigned id)
{
    switch (id) {
    case cmd::kCollectScanLine: (void)OnCollectScanLine(); return true;
    case cmd::kSetExposure: OnSetLaserExposure(); return true;
    case cmd::kZeroScanner: OnZeroScanner(); return true;
    case cmd::kLaserRasterScan: OnLaserRasterScan(); return true;
    case cmd::kLaserConfiguration: OnLaserConfiguration(); return true;
    default: return false;
    }
}

bool LaserCommands::InitialiseScanner()
{
    if (!m_scanner)
        return false;
    m_link.ShowGenMsgBox(kInitialising, 0, false, true);
    const std::string path = GetProfileString(kProbeSettings, "RPS cfg Dir", LoadString(kDefaultConfigPath));
    const int horizontal = GetProfileInt(kProbeSettings, "RPS H Orient", 2);
    const int vertical = GetProfileInt(kProbeSettings, "RPS V Orient", 3);
    const bool ready = m_scanner->Init(path) == 0;
    // Closed before the result is looked at, so the message also goes away when Init fails.
    m_link.CloseGenMsgBox();
    if (!ready) {
        DebugTrace("init failed on LDI RPS\n");
        return false;
    }
    // The exposure and the sensor settings are sent only after Init has succeeded, and an exposure
    // chosen earlier without a scanner reaches it here.
    SendExposure(g_globalData.Laser().Exposure());
    m_scanner->Set(kLaserAllSensors, laserparam::kHorizontal, horizontal);
    m_scanner->Set(kLaserAllSensors, laserparam::kVertical, vertical);
    m_scanner->Set(kLaserAllSensors, laserparam::kStartUp35, 2);
    m_scanner->Set(kLaserAllSensors, laserparam::kStartUp3, 3);
    m_scanner->Set(kLaserAllSensors, laserparam::kLineMode, 2);
    return true;
}

void LaserCommands::SendExposure(double seconds)
{
    if (!m_scanner)
        return;
    // The cast drops any fraction: 0.0000015 s is sent as 1 microsecond.
    const int microseconds = static_cast<int>(seconds * 1000000.0);
    m_scanner->Set(kLaserAllSensors, laserparam::kExposureA, microseconds);
    m_scanner->Set(kLaserAllSensors, laserparam::kExposureB, microseconds);
}

// `points` must have room for kLaserLinePoints entries, as the callers here provide. The count is
// zeroed first, so it is 0 when there is no scanner.
bool LaserCommands::ReadLine(short sensor, SLaserPoint* points, int& count)
{
    count = 0;
    return m_scanner && m_scanner->Read(sensor, count, points) == 0;
}

void LaserCommands::ShowReadFailure()
{
    AfxMessageBox(kReadFailed, MB_ICONEXCLAMATION);
}

// Returns true only when a line was turned into hits. A failed read, or fewer than two valid
// points from both sensors, returns false and leaves the session alone.
bool LaserCommands::OnCollectScanLine()
{
    // Taken once before reading, so whichever sensor's line is used is placed from the same
    // machine position.
    const Vec3 position{g_machinePosition[0], g_machinePosition[1], g_machinePosition[2]};
    const int mode = LineMode();
    SLaserPoint a[kLaserLinePoints] = {};
    SLaserPoint b[kLaserLinePoints] = {};
    int countA = 0, countB = 0;
    bool read = false;
    if (m_scanner) {
        m_scanner->Set(0, laserparam::kLineMode, mode);
        m_scanner->Set(0, laserparam::kLineMode, mode);
        read = ReadLine(0, a, countA);
        // Sensor 1 is read only after sensor 0 has delivered; if either fails, neither line is
        // used.
        if (read) {
            m_scanner->Set(1, laserparam::kLineMode, mode);
            read = ReadLine(1, b, countB);
        }
    }
    // A raster waits for its line whether or not one came.
    if (m_rasterActive) {
        // StepLaserScan only re-arms its timer while m_busy is set, so this has to happen before
        // the early returns below or one bad line would stall the raster.
        m_busy = false;
        (void)m_link.Host().StartTimer(kRasterTimer, kRasterTickMs);
    }
    if (!read)
        return false;
    const int validA = CountValidLaserPoints(a, countA);
    const int validB = CountValidLaserPoints(b, countB);
    if (validA <= 1 && validB <= 1)
        return false;
    // Only the line with more valid points is used, and a tie goes to sensor 1: with 200 from
    // each, b is placed.
    const SPlacedLaserLine line =
        validB >= validA ? PlaceLaserLine(b, countB, position) : PlaceLaserLine(a, countA, position);
    const std::vector<bool> kept = FilterLaserLine(line.points);
    IMeasuringSession& session = m_link.Session();
    // With no measurement under way the line is a PolyLine of its own: hits still in the
    // session are what an ended measurement left, never points of this line.
    if (session.Command() == 0 && !session.Hits().empty())
        m_link.ClearHits();
    const auto tip = static_cast<std::int16_t>(g_stylusDb.GetCurrentTipNumber());
    for (std::size_t k = 0; k < line.points.size(); ++k) {
        if (kept[k]) {
            double p[3];
            line.points[k].ToArray(p);
            m_link.AddHit(tip, '5', p, false);
        }
        // The required count grows for each placed point, kept or filtered out: a line of 300
        // points with 280 kept adds 300 here and offers 280 hits.
        session.SetRequiredHits(session.RequiredHits() + 1);
        m_link.SetHitsToGo(session.RequiredHits());
    }
    const int command = session.Command();
    // Lines on the reference sphere add up in the session: nothing is completed or cleared here.
    if (command == kLaserReferenceSphere) {
        m_link.SetHitsToGo(session.RequiredHits() - session.HitCount());
        if (g_capturePage)
            g_capturePage->SetHitCount(session.HitCount());
        return true;
    }
    // Depths from -0.1 to 0.3 give 0.1, which the raster adds to the machine's Z for its next
    // line.
    m_midZ = (line.minDepth + line.maxDepth) / 2;
    if (command == 0) {
        (void)StoreLine();
        // Cleared only after StoreLine has taken the hits into its record.
        m_link.ClearHits();
        return true;
    }
    m_link.SetHitsToGo(session.HitCount());
    // Within a measurement, one line is enough to complete the feature.
    m_link.OnCompleteFeature();
    return true;
}

// Builds a scanned PolyLine from the session's hits and the current part system and tip. The
// record goes to the store and is also returned; nothing here deletes it.
ent_tp* LaserCommands::StoreLine()
{
    FeatureStore& store = m_link.Document().GetStore();
    auto* record = new ent_tp;
    record->m_kind = Kind::Line;
    record->m_subtype = subtype::kScannedPolyline;
    record->m_creationCode = 'S';
    record->m_planeCode = '4';
    record->m_directionCode = '4';
    record->m_axisCode = '5';
    record->m_featureNumber = store.TakeNextFeatureNumber();
    g_globalData.Format().SetFromHits(true);
    record->m_formatFlags = g_formatFlags;
    record->m_pcsNumber = Pcs().Current();
    record->m_probeNumber = static_cast<std::int16_t>(g_stylusDb.GetCurrentTipNumber());
    TakeHits(record, &m_link.Session());
    // Counted from the record's own list after the hits were taken, with 0 when there is no list.
    record->m_hitCount = static_cast<std::int16_t>(record->m_hitList ? record->m_hitList->GetCount() : 0);
    store.AssignFeatureId(*record, m_link.Run().Context());
    store.AddFeature(record);
    // The hooks are optional and hear of the feature only once it is in the store.
    if (CComputeHooks* hooks = m_link.Host().GetComputations().Hooks()) {
        hooks->FeatureStored(record);
        hooks->Refresh();
    }
    return record;
}

void LaserCommands::OnSetLaserExposure()
{
    CDataEntry entry(m_link.Dialogs().GetMainWindow());
    entry.Setup(kLeastExposure, g_globalData.Laser().Exposure(), kMostExposure, 5, static_cast<int>(kExposurePrompt),
                static_cast<int>(kExposureTitle), false);
    // Cancelling leaves both the stored exposure and the scanner as they were.
    if (entry.DoModal() != IDOK)
        return;
    g_globalData.Laser().SetExposure(entry.m_value);
    SendExposure(g_globalData.Laser().Exposure());
}

// Returns the middle depth of the line in view. 0.0 also stands for a failed read or an empty
// view, so a caller cannot tell those from a surface at depth zero. On a DCC machine an empty view
// starts a move to the next search height and returns at once; the result belongs to a later call.
double LaserCommands::ZeroScannerWindow(bool move)
{
    const Vec3 position{g_machinePosition[0], g_machinePosition[1], g_machinePosition[2]};
    SLaserPoint points[kLaserLinePoints] = {};
    int count = 0;
    if (!ReadLine(static_cast<short>(g_globalData.Laser().Sensor()), points, count)) {
        ShowReadFailure();
        return 0.0;
    }
    const SPlacedLaserLine line = PlaceLaserLine(points, count, position);
    CJostrel* controller = m_link.Motion().GetController();
    const bool dcc = m_link.Motion().IsDccMachine() && controller;
    if (line.points.size() <= 1) {
        // Nothing in view: look above and below, the path code bringing the next look.
        if (!dcc)
            return 0.0;
        double height = 0.0;
        // False means the search heights are used up, which ends the search with a message.
        if (!m_zeroing.NextSearchHeight(position.z, height)) {
            AfxMessageBox(kNoSurface, MB_ICONEXCLAMATION);
            return 0.0;
        }
        controller->ModeDCC();
        controller->MoveToWithCode(position.x, position.y, height, 0.0, kZeroScannerCode);
        return 0.0;
    }
    const double mid = (line.minDepth + line.maxDepth) / 2;
    // At Z 5.0 with depths from -0.2 to 0.6 the middle is 0.2, so the machine goes to Z 5.2.
    if (move && dcc) {
        // Read before ModeDCC changes it, so that a machine found in mode 0 gets its joystick back
        // after the move.
        const short mode = controller->GetMode();
        controller->ModeDCC();
        controller->MoveTo(position.x, position.y, position.z + mid, 0.0);
        if (mode == 0)
            controller->ModeJOY();
        m_zeroing.Found();
    }
    return mid;
}

double LaserCommands::RasterStep()
{
    double step = 0.0;
    const std::string text = GetProfileString(kProbeSettings, "Raster Step", std::string());
    // Written as a negated comparison so that NaN is refused along with zero and negative steps;
    // these and text that does not parse give the default step.
    if (!ParseWholeNumber(text, step) || !(step > 0.0))
        return kDefaultRasterStep;
    return step;
}

void LaserCommands::MoveToFirstCorner()
{
    CJostrel* controller = m_link.Motion().GetController();
    if (!controller)
        return;
    const double* c = m_link.RefPoint1();
    controller->SetTraverseSpeed(g_globalData.Motion().TraverseSpeed());
    controller->ModeDCC();
    controller->MoveTo(c[0], c[1], c[2], kRasterTag);
    controller->SetTraverseSpeed(g_globalData.Motion().ProbingSpeed());
    // Goes to the same corner a second time, now with the line-ready code and at probing speed,
    // which stays in force for the lines that follow.
    controller->MoveToWithCode(c[0], c[1], c[2], kRasterTag, kLaserLineReadyCode);
    m_busy = true;
}

void LaserCommands::OnLaserRasterScan()
{
    if (!m_link.Motion().GetController() || m_rasterActive)
        return;
    const Vec3 first{m_link.RefPoint1()[0], m_link.RefPoint1()[1], m_link.RefPoint1()[2]};
    const Vec3 second{m_link.RefPoint2()[0], m_link.RefPoint2()[1], m_link.RefPoint2()[2]};
    Vec3 along = second - first;
    // Height is left out of the direction, so corners that differ only in Z count as the same
    // point. The length check also keeps Unit from being given a zero vector.
    along.z = 0.0;
    if (Norm(along) < 1e-9) {
        AfxMessageBox("Teach the two corners of the raster first: they may not be the same point.",
                      MB_ICONEXCLAMATION);
        return;
    }
    // Corners at (0, 0) and (3, 4) with a step of 0.5 give a step vector of (0.3, 0.4).
    m_stepVector = Unit(along) * RasterStep();
    m_midZ = 0.0;
    // Saved before it is switched off; StepLaserScan puts it back when the raster finishes or the
    // controller is gone.
    m_savedBlending = g_globalData.Motion().Blending();
    g_globalData.Motion().SetBlending(false);
    m_rasterPoint = first;
    m_rasterActive = true;
    MoveToFirstCorner();
    (void)m_link.Host().StartTimer(kRasterTimer, kRasterTickMs);
}

bool LaserCommands::OnTimer(std::uintptr_t id)
{
    if (id != kRasterTimer)
        return false;
    StepLaserScan();
    return true;
}

// Takes one step of the raster per tick. The timer is stopped first and started again only on the
// paths that need another tick; after a coded move to the next line, OnCollectScanLine starts it.
void LaserCommands::StepLaserScan()
{
    m_link.Host().StopTimer(kRasterTimer);
    if (!m_rasterActive)
        return;
    if (m_busy) {
        (void)m_link.Host().StartTimer(kRasterTimer, kRasterTickMs);
        return;
    }
    CJostrel* controller = m_link.Motion().GetController();
    if (!controller) {
        m_rasterActive = false;
        g_globalData.Motion().SetBlending(m_savedBlending);
        return;
    }
    // Y is checked before stepping, so the last line can lie past the second corner: from Y 0 to 1
    // with 0.4 per step, lines are taken at 0.4, 0.8 and 1.2, and 1.2 ends the pass.
    if (m_rasterPoint.y <= m_link.RefPoint2()[1]) {
        m_rasterPoint = m_rasterPoint + m_stepVector;
        // The scanner follows the surface: the next line is taken where the last one's
        // middle lay.
        controller->MoveToWithCode(m_rasterPoint.x, m_rasterPoint.y, g_machinePosition[2] + m_midZ, kRasterTag,
                                   kLaserLineReadyCode);
        m_busy = true;
        return;
    }
    const int passes = m_link.RefPointState();
    m_link.Window().RedrawMainWindow();
    // A magnitude above 1 means another pass is due, and the sign gives the side it is shifted to:
    // -3 shifts by -kPassOffset.
    if (std::abs(passes) > 1) {
        m_link.ShiftRasterPass(passes < 0 ? -kPassOffset : kPassOffset);
        // Read again after the shift, so the new pass starts from the corner as it now stands.
        const double* first = m_link.RefPoint1();
        m_rasterPoint = Vec3{first[0], first[1], first[2]};
        MoveToFirstCorner();
        (void)m_link.Host().StartTimer(kRasterTimer, kRasterTickMs);
        return;
    }
    // The last pass is done: the operator gets the joystick back, and clearing m_rasterActive lets
    // a new raster start.
    controller->ModeJOY();
    g_globalData.Motion().SetBlending(m_savedBlending);
    m_rasterActive = false;
}

// -1 means the read failed, after a message to the operator; 0 means a line came but held no valid
// point.
int LaserCommands::CountValidPoints()
{
    SLaserPoint points[kLaserLinePoints] = {};
    int count = 0;
    if (!ReadLine(static_cast<short>(g_globalData.Laser().Sensor()), points, count)) {
        ShowReadFailure();
        return -1;
    }
    return CountValidLaserPoints(points, count);
}

void LaserCommands::OnLaserConfiguration()
{
    // The dialog works through this object, which must stay alive until DoModal returns.
    CLDUConfig dialog(*this, m_link.Dialogs().GetMainWindow());
    (void)dialog.DoModal();
}
