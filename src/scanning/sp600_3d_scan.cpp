/*
 * Captures the end and start of a 3-D scan by touch and hands them to the controller, or with a
 * laser tip just keeps them as raster corners. OnStartSetup opens the capture of the end, and
 * OnCaptured stores it, opens the capture of the start and then stores that. The session's current
 * command says which capture is awaited, while the two flags drive only the boxes and the laser's
 * closing text. OnOK converts the positions, sends them with tip and speed, and gives the start
 * code last.
 */
#include "scanning/sp600_3d_scan.h"

#include "machine/measuring_session.h"
#include "machine/probing/probing_globals.h"
#include "machine/motion_service.h"
#include "model/command_ids.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "model/services/status_line.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "model/unit_scale.h"
#include "model/wcs_tp.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/edit.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "scanning/analogue_scan_codes.h"
#include "scanning/touch_command.h"

namespace {

constexpr double kMmPerInch = 25.4;
constexpr unsigned kOpeningPrompt = 1008, kCaptureStartText = 526, kCaptureEndText = 527;

// The laser touches nothing: its positions are the raster's corners, each taken with IP.
bool LaserActive()
{
    return g_stylusDb.GetCurrentTipType() == Stylus_tp::kLaser;
}

// For the laser the loaded text is extended with which corner to stand over; any id other than
// kCaptureEndText is worded as the start corner.
std::string CapturePrompt(unsigned text)
{
    if (!LaserActive())
        return LoadString(text);
    return Format("%s: stand the scanner over the raster's %s corner and press <IP>.", LoadString(text).c_str(),
                  text == kCaptureEndText ? "end" : "start");
}

const CDialogTemplateRegistration kSp6003dScanTemplate(CSP600_3DScanning::IDD, [] {
    using namespace dlg;
    using D = CSP600_3DScanning;
    return CDialogTemplate(D::IDD, "Setup SP600 3D Scanning Parameters", Column{
        // Room for three lines: the opening prompt and the laser's prompts take two or more.
        Static(D::kPrompt).Size(360, 54),
        Row{Push(D::kStartSetup, "Start Setup"), Stretch()},
        Check(D::kStopCaptured, "Capture Stop Position"),
        Check(D::kStartCaptured, "Capture Start Position"),
        Row{Label("Scan Speed").Width(100), Edit(D::kSpeed).Width(100)},
        OkCancel(),
    });
});

} // namespace

// Undoes the hit corrections in the reverse of the order they were made: table turn first, tip
// offset second. With the rotary axis at (12, 14), the table at 180 and a tip reading 0.5 low,
// (11, 14, 1.5) turns to (13, 14, 1.5) and then drops to (13, 14, 1.0).
Vec3 ControllerScanPosition(Vec3 captured, int tip, double tableAngle)
{
    double p[3];
    captured.ToArray(p);
    if (Pcs().Rotary().IsActive())
        Pcs().Rotary().RotatePoint(p[0], p[1], p[2], -tableAngle, p[0], p[1], p[2]);
    // The last argument picks the direction: true moves a reading to the master tip, false, as
    // here, takes it back to tip `tip`.
    g_stylusDb.ApplyTipOffset(p, p, tip, false, false);
    return Vec3::FromArray(p);
}

IMPLEMENT_DYNAMIC(CSP600_3DScanning, CAnalogueScanSetup)

BEGIN_MESSAGE_MAP(CSP600_3DScanning, CAnalogueScanSetup)
    ON_BN_CLICKED(CSP600_3DScanning::kStartSetup, OnStartSetup)
    ON_BN_CLICKED(CSP600_3DScanning::kStopCaptured, OnCaptureBox)
    ON_BN_CLICKED(CSP600_3DScanning::kStartCaptured, OnCaptureBox)
END_MESSAGE_MAP()

BOOL CSP600_3DScanning::OnInitDialog()
{
    CAnalogueScanSetup::OnInitDialog();
    SetDlgItemText(kSpeed, SpeedText());
    SetDlgItemText(kPrompt, LoadString(kOpeningPrompt));
    // Only the flags are cleared. m_start and m_end keep their values, and OnOK uses them even if
    // nothing is captured this time.
    m_stopCaptured = m_startCaptured = false;
    // The boxes only show what was captured; enabled, so that a tick reads as done and not as
    // greyed, and a click puts the box back (OnCaptureBox).
    ShowCaptures();
    return TRUE;
}

void CSP600_3DScanning::ShowCaptures()
{
    if (!GetSafeHwnd())
        return;
    CheckDlgButton(kStopCaptured, m_stopCaptured ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kStartCaptured, m_startCaptured ? BST_CHECKED : BST_UNCHECKED);
}

void CSP600_3DScanning::OnStartSetup()
{
    // Pressing the button again restarts the whole sequence from the end position, even halfway
    // through a capture.
    m_stopCaptured = m_startCaptured = false;
    ShowCaptures();
    BeginTouchCommand(m_ctx, kCaptureEnd, 1);
    m_ctx.status.SetStatusText(LoadString(kCaptureEndText));
    if (GetSafeHwnd())
        SetDlgItemText(kPrompt, CapturePrompt(kCaptureEndText));
}

// Takes a touch only when both its command and the session's current command name the same
// capture, so one that arrives after the session has moved on changes no position.
void CSP600_3DScanning::OnCaptured(int command, const double point[3])
{
    if (command == kCaptureEnd && m_ctx.session.Command() == kCaptureEnd) {
        m_end = Vec3::FromArray(point);
        m_stopCaptured = true;
        // Then the start position.
        BeginTouchCommand(m_ctx, kCaptureStart, 1);
        m_ctx.status.SetStatusText(LoadString(kCaptureStartText));
        if (GetSafeHwnd())
            SetDlgItemText(kPrompt, CapturePrompt(kCaptureStartText));
    } else if (command == kCaptureStart && m_ctx.session.Command() == kCaptureStart) {
        m_start = Vec3::FromArray(point);
        m_startCaptured = true;
        // No more touches are awaited, but the session's command stays kCaptureStart until OK or
        // Cancel deals with it, so another touch under it would replace m_start.
        m_ctx.session.SetHitsToGo(0);
        // The status line asked for the start point: it now says what follows, as the prompt does.
        const std::string next = LaserActive() ? "Both corners are taken: press <OK> to keep them for Laser Raster Scan."
                                               : "Both positions are taken: press <OK> to scan from the start to the end.";
        m_ctx.status.SetStatusText(next);
        if (GetSafeHwnd())
            SetDlgItemText(kPrompt, next);
    }
    ShowCaptures();
}

// Every check that can refuse (speed, tip number, machine ready) comes before the first store or
// send, so a refusal leaves the dialog open with nothing changed.
void CSP600_3DScanning::OnOK()
{
    if (LaserActive()) {
        // No analogue scan for a laser: the corners stay for the raster, and the machine
        // waits for no points.
        EndCapture();
        // Set after EndCapture, which empties the status line when it ends a capture.
        m_ctx.status.SetStatusText(m_startCaptured || m_stopCaptured
                                       ? "Raster corners taken: Measure > Laser Raster Scan sweeps between them."
                                       : "");
        EndDialog(IDOK);
        return;
    }
    short speedCode = 0;
    double speedInches = 0.0;
    if (const auto refused = CheckSpeedField(GetDlgItemText(kSpeed), Metric(), speedCode, speedInches)) {
        AfxMessageBox(refused->message, MB_ICONEXCLAMATION);
        FocusRefusedField(*this, kSpeed, true);
        return;
    }
    const int tip = g_stylusDb.GetCurrentTipNumber();
    // The tip travels as an offset added to kTipBase, so a number outside 0 to kMaxTip has no
    // code.
    if (tip < 0 || tip > scancode::kMaxTip) {
        AfxMessageBox(Format("Tip %d cannot be given to the scanning probe.", tip), MB_ICONEXCLAMATION);
        return;
    }
    // Nothing goes out unless the machine is homed and its motors are on.
    if (!m_ctx.motion.CheckReady())
        return;
    SaveSpeed(speedInches);
    // These are the controller's copies, corrected for tip and table and turned into millimetres:
    // with the master tip and no rotary system, (1, 2, 3) in becomes (25.4, 50.8, 76.2).
    double start[3], end[3];
    (ControllerScanPosition(m_start, tip, g_reportedRotaryAngle) * kMmPerInch).ToArray(start);
    (ControllerScanPosition(m_end, tip, g_reportedRotaryAngle) * kMmPerInch).ToArray(end);
    // Both positions go through the same call; only the tag tells the controller which is the
    // start and which the end.
    m_ctx.motion.SendScanPosition(start, kStartTag);
    m_ctx.motion.SendScanPosition(end, kEndTag);
    m_ctx.motion.SendScanCode(static_cast<short>(scancode::kTipBase + tip));
    m_ctx.motion.SendScanCode(speedCode);
    AnalogueScanSetup setup;
    setup.threeD = true;
    // The scan record takes the positions as captured, in inches and hit coordinates, not the
    // converted ones just sent.
    m_start.ToArray(setup.start);
    m_end.ToArray(setup.end);
    setup.speedCode = speedCode;
    m_ctx.motion.BeginAnalogueScan(setup);
    BeginScanCommand();
    m_ctx.session.SetHitsToGo(0);
    m_ctx.status.SetStatusText("Scanning: the scan closes at its end position (<F5> closes it sooner).");
    // Last of all, since it sets the scan going: positions, tip, speed and the scan record must
    // already be in place.
    m_ctx.motion.SendScanCode(static_cast<short>(scancode::kStartThreeD));
    EndDialog(IDOK);
}

void CSP600_3DScanning::EndCapture()
{
    // Aborts only a capture of this dialog; any other command in the session is left running.
    const int command = m_ctx.session.Command();
    if (command == kCaptureStart || command == kCaptureEnd)
        EndTouchCommand(m_ctx);
}

void CSP600_3DScanning::OnCancel()
{
    EndCapture();
    CAnalogueScanSetup::OnCancel();
}
