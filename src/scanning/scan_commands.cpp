/*
 * Routes the scan commands to their dialogs, hands touches and the IP button to the scan that
 * waits for them, and drives recorded scans again in a run. OnUpdateCommand holds the enabling
 * rule, and both OnCommand and WhyDisabled ask it first. The dialogs are modal, so touches come in
 * while OnCommand has not yet returned; m_active and m_threeDOpen tell the touch handlers which
 * dialog is open. In a run, ReplayStep either sends an analogue scan to the controller again as
 * codes or leaves the entry to the point-by-point replay in m_replay.
 */
#include "scanning/scan_commands.h"

#include "machine/greyed_reasons.h"
#include "machine/measuring_session.h"
#include "machine/motion_service.h"
#include "machine/probing/probing_globals.h"
#include "model/attribute_ids.h"
#include "model/command_ids.h"
#include "model/data_array.h"
#include "model/ent_tp.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/measure_globals.h"
#include "model/option_bits.h"
#include "model/pmac_array.h"
#include "model/pmac_pt.h"
#include "model/services/main_window_service.h"
#include "model/services/operator_dialogs.h"
#include "model/services/program_document.h"
#include "model/services/run_progress.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "scanning/radius_scan.h"
#include "scanning/select_scan.h"
#include "scanning/analogue_scan_codes.h"
#include "scanning/sp600_2d_scan.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/win_constants.h"

#include <string>

namespace {

// The first id is what gets posted. The other two are values the stored method may hold, and
// SelectedScanCommand translates them before posting.
constexpr unsigned kDigitizedSurfacePoints = 149;
constexpr unsigned kManualFreeSurface = 590;
constexpr unsigned kScanningProbe2DMethod = 823;

} // namespace

// The dialogs are built from m_ctx, not from the parameter, so m_ctx must stay declared before
// them in the class: members are initialised in declaration order.
ScanCommands::ScanCommands(ScanContext context)
    : m_ctx(context), m_linear(m_ctx), m_boundary(m_ctx), m_radial(m_ctx), m_radius(std::make_unique<CRadiusScan>(m_ctx)),
      m_threeD(m_ctx), m_replay(m_ctx.motion, m_ctx.session, m_ctx.status)
{
}

// Defined here because the header only forward-declares CRadiusScan, and unique_ptr needs the
// complete type to delete it.
ScanCommands::~ScanCommands() = default;

bool ScanCommands::MayCreate() const
{
    return !m_ctx.run.Context().IsRunning() && !g_optionFlags.IsBitSet(optionbit::kEditLock);
}

// The result says whether the id belongs to this area. For a foreign id, enabled is left as the
// caller set it.
bool ScanCommands::OnUpdateCommand(unsigned id, bool& enabled) const
{
    switch (id) {
    case cmd::kTwoPointLinearScan: case cmd::kFourPointBoundaryScan: case cmd::kRadialContourScan:
    case cmd::kAutoRadiusScan:
        enabled = MayCreate() && m_ctx.motion.IsDccMachine();
        return true;
    case cmd::kSelectScanMethod:
        enabled = !m_ctx.run.Context().IsRunning();
        return true;
    // No DCC condition here: on a manual machine SelectedScanCommand falls back to a command of
    // its own. With the SP600 tip current the command is refused.
    case cmd::kPerformSelectedScan:
        enabled = MayCreate() && g_stylusDb.GetCurrentTipType() != Stylus_tp::kSp600;
        return true;
    case cmd::kSp600TwoDScan:
    case cmd::kSp600ThreeDScan:
        enabled = MayCreate() && m_ctx.motion.IsDccMachine();
        return true;
    default:
        return false;
    }
}

// The first cause that applies wins: the run, then the edit lock, then the cause peculiar to the
// command. With the first two ruled out, Perform Selected Scan can only be greyed by the analogue
// tip.
std::string ScanCommands::WhyDisabled(unsigned id) const
{
    bool enabled = false;
    if (!OnUpdateCommand(id, enabled) || enabled)
        return {};
    if (m_ctx.run.Context().IsRunning())
        return greyed::kRunning;
    if (id != cmd::kSelectScanMethod && g_optionFlags.IsBitSet(optionbit::kEditLock))
        return greyed::kEditLock;
    if (id == cmd::kPerformSelectedScan)
        return "The analogue probe scans from Measure > Scans > Setup 2D Scan or Setup 3D Scan.";
    return m_ctx.motion.IsDccMachine() ? std::string() : greyed::kManualMachine;
}

// True means the id was dealt with here, even if it was refused; false is returned for ids of
// other areas.
bool ScanCommands::OnCommand(unsigned id)
{
    bool enabled = false;
    if (!OnUpdateCommand(id, enabled))
        return false;
    if (!enabled)
        return true; // a key or a posted command while the rule says no: nothing happens
    switch (id) {
    case cmd::kTwoPointLinearScan: RunScanDialog(m_linear); break;
    case cmd::kFourPointBoundaryScan: RunScanDialog(m_boundary); break;
    case cmd::kRadialContourScan: RunScanDialog(m_radial); break;
    case cmd::kAutoRadiusScan: OnAutoRadiusScan(); break;
    case cmd::kSelectScanMethod: OnSelectScanningMethod(); break;
    // Posted instead of called, so the chosen scan arrives as a command with its own enabling
    // rule. A 0 posts nothing.
    case cmd::kPerformSelectedScan:
        if (const unsigned command = SelectedScanCommand())
            m_ctx.window.PostCommand(command);
        break;
    case cmd::kSp600TwoDScan: OnSp600TwoDScan(); break;
    case cmd::kSp600ThreeDScan: OnSp600ThreeDScan(); break;
    default: break;
    }
    return true;
}

unsigned ScanCommands::SelectedScanCommand() const
{
    if (!m_ctx.motion.IsDccMachine())
        return kDigitizedSurfacePoints;
    const auto stored = static_cast<unsigned>(CSelectScan::StoredCommand());
    // A stored 590 gives 149, and 823 gives the 2-D set-up command 824. Other values go out as
    // stored, so StoredCommand has to supply a usable one when the profile holds none.
    switch (stored) {
    case kManualFreeSurface: return kDigitizedSurfacePoints;
    case kScanningProbe2DMethod: return cmd::kSp600TwoDScan;
    case 828: return 0; // the 3-D set-up has no command of its own
    default: return stored;
    }
}

// m_active is set just for the time the dialog is open; afterwards touches and IP signals find no
// dialog to go to.
void ScanCommands::RunScanDialog(CScanSubClass& dialog)
{
    m_active = &dialog;
    dialog.RunModal();
    m_active = nullptr;
}

void ScanCommands::OnSelectScanningMethod()
{
    // The machine's abilities must be set before DoModal, since the dialog picks and greys its
    // methods from them as it opens.
    CSelectScan select(m_ctx.dialogs.GetMainWindow());
    select.m_dccMachine = m_ctx.motion.IsDccMachine();
    select.m_scanningProbe = m_ctx.motion.HasScanningProbe();
    select.DoModal();
}

// m_active stays null here: the radius scan's touches are told apart by its two command numbers.
void ScanCommands::OnAutoRadiusScan()
{
    m_ctx.session.SetCommand(CRadiusScan::kTeachCommand);
    m_radius->DoModal();
}

void ScanCommands::OnSp600TwoDScan()
{
    CSP600_2DScan setup(m_ctx);
    if (setup.DoModal() != IDOK)
        return;
    // The set-up codes went out on OK; the start code follows once the dialog has closed.
    setup.SendStartCode();
}

void ScanCommands::OnSp600ThreeDScan()
{
    m_threeDOpen = true;
    (void)m_threeD.DoModal();
    m_threeDOpen = false;
}

StepReplay ScanCommands::ReplayStep(ent_tp& entry)
{
    // Done before the run check, so that a replay left from an earlier step cannot take the
    // touches of this one.
    m_replay.Stop();
    if (!m_ctx.run.Context().IsRunning())
        return StepReplay::kNotBuilt;
    const bool dcc = m_ctx.run.Context().dccPhase && m_ctx.motion.IsDccMachine();
    const bool analogue = entry.m_constructionCode == static_cast<int>(cmd::kSp600ScanComplete) ||
                          (entry.m_attributes && entry.m_attributes->HasId(attr::kAnalogScanParameter));
    if (analogue) {
        // The analogue probe's own scan: sent again, or skipped; nothing else brings its points.
        const StepReplay replay = dcc ? ReplayAnalogueScan(entry) : StepReplay::kNotBuilt;
        // kWaiting and kFailed go straight back to the run; the operator is asked only about a
        // scan that could not be built.
        if (replay != StepReplay::kNotBuilt)
            return replay;
        const std::string why = dcc ? "its set-up is not kept in the program" : "the run does not drive the machine (DCC)";
        return AfxMessageBox(Format("Feature %d is a scan of the analogue probe that cannot be run again: %s.\n\n"
                                    "Yes skips it and goes on with the run; No ends the run.",
                                    entry.m_featureNumber, why.c_str()),
                             MB_YESNO | MB_ICONEXCLAMATION) == IDYES
                   ? StepReplay::kDone
                   : StepReplay::kFailed;
    }
    if (!dcc)
        return StepReplay::kNotBuilt;
    return m_replay.Start(entry);
}

StepReplay ScanCommands::ReplayAnalogueScan(ent_tp& entry)
{
    const CDataArray* bag = entry.m_attributes;
    AnalogueScanSetup setup;
    // The start position is needed for both kinds of scan. A recorded end position then marks the
    // 3-D kind, and without one the 2-D set-up is looked for.
    if (!bag || !bag->GetTriple(attr::kAnalogueScanStart, attr::kAnalogueScanStart, setup.start) || entry.m_hitCount <= 0)
        return StepReplay::kNotBuilt;
    if (!bag->GetTriple(attr::kAnalogueScanEnd, attr::kAnalogueScanEnd, setup.end))
        return ReplayAnalogueTwoDScan(entry, setup);
    setup.threeD = true;
    setup.speedCode = static_cast<short>(bag->GetScalar(attr::kAnalogueScanSpeed));
    // The controller's end of the scan closes it, as when it was taught.
    const int tip = entry.m_probeNumber >= 0 ? entry.m_probeNumber : g_stylusDb.GetCurrentTipNumber();
    // Checked before the first move or code, so a machine not made ready has received nothing.
    if (!m_ctx.motion.CheckReady())
        return StepReplay::kFailed;
    DriveTaughtApproach(entry);
    constexpr double kMmPerInch = 25.4;
    // Kept as captured: the run's tip and the table where it stands now find the same place.
    double start[3], end[3];
    (ControllerScanPosition(Vec3::FromArray(setup.start), tip, g_reportedRotaryAngle) * kMmPerInch).ToArray(start);
    (ControllerScanPosition(Vec3::FromArray(setup.end), tip, g_reportedRotaryAngle) * kMmPerInch).ToArray(end);
    // The start code goes last, once the positions, the tip and speed codes and the session are in
    // place. Tip 3 with speed code 1020 sends 2003, 1020, 40.
    m_ctx.motion.SendScanPosition(start, CSP600_3DScanning::kStartTag);
    m_ctx.motion.SendScanPosition(end, CSP600_3DScanning::kEndTag);
    m_ctx.motion.SendScanCode(static_cast<short>(scancode::kTipBase + tip));
    if (setup.speedCode > 0)
        m_ctx.motion.SendScanCode(setup.speedCode);
    m_ctx.motion.BeginAnalogueScan(setup);
    m_ctx.session.Begin(cmd::kSp600ScanComplete);
    m_ctx.session.SetRequiredHits(0);
    m_ctx.motion.SendScanCode(static_cast<short>(scancode::kStartThreeD));
    return StepReplay::kWaiting;
}

void ScanCommands::DriveTaughtApproach(const ent_tp& entry)
{
    m_ctx.status.SetStatusText(
        Format("Scanning feature %d: the scan closes at its end position.", entry.m_featureNumber));
    // The IP points taught before the scan lead from the feature before it to its start,
    // clear of the part; the controller's scan itself goes straight to its start.
    const CPmacArray* path = entry.m_motionPath;
    // Only the interim points at the head of the path are driven; the first point of another type
    // ends the approach. A null path drives nothing.
    for (int i = 0; path && i < path->GetSize(); ++i) {
        const auto* point = dynamic_cast<const CPmacPt*>(path->GetAt(i));
        if (!point)
            continue;
        if (point->GetType() != CPmacPt::typeInterim)
            break;
        double target[3], angle = 0.0;
        point->GetMachinePosition(nullptr, target[0], target[1], target[2], angle);
        m_ctx.motion.MoveTo(target, 0.0);
    }
}

StepReplay ScanCommands::ReplayAnalogueTwoDScan(const ent_tp& entry, AnalogueScanSetup& setup)
{
    double values[3], codes[3];
    if (!entry.m_attributes->GetTriple(attr::kAnalogueTwoDSetup, attr::kAnalogueTwoDSetup, values) ||
        !entry.m_attributes->GetTriple(attr::kAnalogueTwoDCodes, attr::kAnalogueTwoDCodes, codes))
        return StepReplay::kNotBuilt;
    setup.twoD = true;
    setup.approach = static_cast<int>(values[0]);
    setup.diameterMm = values[1];
    setup.speedCode = static_cast<short>(values[2]);
    setup.pitchCode = static_cast<short>(codes[0]);
    setup.stepCode = static_cast<short>(codes[1]);
    setup.countCode = static_cast<short>(codes[2]);
    // The approach is added to the start code below, so only 0 to 3 may pass; approach 2 sends 12.
    if (setup.approach < 0 || setup.approach > 3)
        return StepReplay::kNotBuilt;
    if (!m_ctx.motion.CheckReady())
        return StepReplay::kFailed;
    const int tip = entry.m_probeNumber >= 0 ? entry.m_probeNumber : g_stylusDb.GetCurrentTipNumber();
    // Back where it started, then the set-up as OK sent it, and the start.
    DriveTaughtApproach(entry);
    // MoveTo takes the start as recorded, in inches, whereas the 3-D replay converts its scan
    // positions to millimetres.
    m_ctx.motion.MoveTo(setup.start, 0.0);
    m_ctx.motion.SendProbeDiameter(setup.diameterMm);
    for (short code : {setup.speedCode, setup.pitchCode, setup.stepCode, setup.countCode,
                       static_cast<short>(scancode::kTipBase + tip)})
        m_ctx.motion.SendScanCode(code);
    m_ctx.motion.BeginAnalogueScan(setup);
    m_ctx.session.Begin(cmd::kSp600ScanComplete);
    m_ctx.session.SetRequiredHits(0);
    m_ctx.motion.SendScanCode(static_cast<short>(scancode::kStartTwoD + setup.approach));
    return StepReplay::kWaiting;
}

void ScanCommands::OnScanTouch(int command, const double point[3])
{
    switch (command) {
    case CScanSubClass::kTeachCorners:
        if (m_active)
            m_active->OnTeachTouch(command);
        break;
    case ScanEngine::kScanning:
        // A replay in a run goes before an open dialog, as both scan under the same command
        // number.
        if (m_replay.IsRunning() && m_ctx.run.Context().IsRunning())
            m_replay.OnTouch();
        else if (m_active)
            m_active->OnScanTouch();
        break;
    case CRadiusScan::kTeachCommand:
        m_radius->OnTeachCaptured();
        break;
    case CRadiusScan::kScanCommand:
        m_radius->OnScanCaptured();
        break;
    case CSP600_3DScanning::kCaptureStart:
    case CSP600_3DScanning::kCaptureEnd:
        if (m_threeDOpen)
            m_threeD.OnCaptured(command, point);
        break;
    default:
        break; // the open-length teaches end with F5
    }
}

// Waiting for the IP button does not count as driving, because the session's command is then
// another one.
bool ScanCommands::IsScanDriving() const
{
    if (m_replay.IsRunning() && m_ctx.run.Context().IsRunning())
        return true;
    if (m_radius->IsProbing() && m_ctx.session.Command() == CRadiusScan::kScanCommand)
        return true;
    return m_active && m_active->Engine().IsRunning() && m_ctx.session.Command() == ScanEngine::kScanning;
}

bool ScanCommands::EndScanAfterStop()
{
    // During a run the radius scan is left alone: EndProbing is not even called.
    return !m_ctx.run.Context().IsRunning() && m_radius->EndProbing();
}

// Error 1 is passed on as a missed point, and other codes as an interruption. The scans are tried
// in the same order as in IsScanDriving.
void ScanCommands::ResumeAfterDccError(int errorCode)
{
    constexpr int kMissedPoint = 1;
    const bool missed = errorCode == kMissedPoint;
    if (m_replay.IsRunning() && m_ctx.run.Context().IsRunning())
        (void)m_replay.ResumeAfterError(missed);
    else if (m_radius->IsProbing())
        (void)m_radius->ResumeAfterError(missed);
    else if (m_active)
        (void)m_active->Engine().ResumeAfterError(missed);
}

bool ScanCommands::OnScanSignal(int command, const double point[3])
{
    if (!m_active)
        return false;
    if (command == ScanEngine::kWaitForIp) {
        m_active->OnIpButton();
        return true;
    }
    // The linear scan takes no clip point here, so the signal is reported as not handled.
    if (command == CScanSubClass::kTeachClipPlane && m_active != &m_linear) {
        m_active->OnClipPoint(point);
        return true;
    }
    return false;
}
