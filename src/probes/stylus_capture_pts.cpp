/*
 * Runs the measurement that qualifies the tip in m_qualifyTip. OnSetActive picks the measuring
 * command and the prompt by the tip's probe type and registers the page in g_capturePage; the
 * ICapturePage methods then update the hit count or finish the qualification. Leaving, cancelling
 * or destroying the page takes the registration back. Going back or cancelling also aborts the
 * session, so no hits are left over, and a finished qualification returns to the sheet's first
 * page.
 */
#include "probes/stylus_capture_pts.h"

#include "model/command_ids.h"
#include "model/global_data.h"
#include "model/settings_globals.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "model/unit_scale.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dc.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_map.h"
#include "platform/ui/property_sheet.h"
#include "machine/measuring_session.h"
#include "probes/probes_host.h"
#include "probes/probes_profile.h"
#include "probes/qualification.h"
#include "probes/stylus_select.h"
#include "probes/tip_activation.h"
#include "probes/stylus_texts.h"
#include "model/services/operator_dialogs.h"
#include "model/services/status_line.h"

namespace {

// Both buttons in the third row start hidden because they depend on the tip and the machine:
// OnSetActive shows the scan button for a laser tip and the calibration button on a DCC machine.
const CDialogTemplateRegistration kStylusCapturePtsTemplate(StylusCapturePts::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(
        StylusCapturePts::IDD, "Qualification of Touch Probes",
        Column{Static(StylusCapturePts::kPrompt).Size(400, 48),
               Row{Label("Reference Sphere:"), Static(StylusCapturePts::kSphereSize).Width(100), Stretch()},
               Row{Push(StylusCapturePts::kSphereImage, "Reference\nSphere").Size(120, 100), Stretch()},
               Row{Push(StylusCapturePts::kCaptureScan, "Capture Scan").Hidden(),
                   Push(StylusCapturePts::kAutoCalibrate, "&Auto Calibrate").Hidden(), Stretch()},
               Space(20)},
        WS_CHILD);
});

constexpr unsigned kBallPrompt = 185;
constexpr unsigned kCylinderPrompt = 224;
constexpr unsigned kLaserPrompt = 545;
constexpr unsigned kAlongNormal = 811;
constexpr int kAlongNormalCommand = cmd::kCaptureAlongNormal;

} // namespace

BEGIN_MESSAGE_MAP(StylusCapturePts, CPropertyPage)
    ON_WM_PAINT()
    ON_BN_CLICKED(StylusCapturePts::kSphereImage, OnSphereImage)
    ON_BN_CLICKED(StylusCapturePts::kCaptureScan, OnCaptureScan)
    ON_BN_CLICKED(StylusCapturePts::kAutoCalibrate, OnAutoCalibrate)
    ON_COMMAND(StylusCapturePts::kSetDefaultPoints, OnSetDefaultPoints)
    ON_COMMAND(StylusCapturePts::kSetRefSphere, OnSetRefSphere)
END_MESSAGE_MAP()

StylusCapturePts::~StylusCapturePts()
{
    Release();
}

void StylusCapturePts::Release()
{
    // Clears only the page's own registration, so it can run more than once, as on leaving and
    // again in the destructor, without dropping another page that has registered since.
    if (g_capturePage == this)
        g_capturePage = nullptr;
}

BOOL StylusCapturePts::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_bigFont.CreateFont(144, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    return TRUE;
}

void StylusCapturePts::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, static_cast<int>(kPrompt), m_promptText);
    DDX_Text(pDX, static_cast<int>(kSphereSize), m_sizeText);
}

BOOL StylusCapturePts::OnSetActive()
{
    CPropertyPage::OnSetActive();
    SetButtons(PSWIZB_BACK);
    m_refSphereSize = ReferenceSphereDiameter();
    const int decimals = g_globalData.Display().Precision();
    // A precision of zero or less falls back to four decimals. The size is scaled for display
    // only: with a unit scale of 25.4, a sphere of 1.0 shows as 25.4000.
    m_sizeText = Format("%.*lf", decimals > 0 ? decimals : 4, m_refSphereSize * UnitScale());
    const Stylus_tp* tip = m_ctx.db.m_qualifyTip;
    // Without a tip the type is -1 and the switch below starts no measurement.
    const int type = tip ? tip->m_probeType : -1;
    m_laserTip = type == Stylus_tp::kLaser;
    m_hitsShown = m_laserTip ? 0 : GetProfileInt("PROBE SYSTEM", "No Points", 5);
    // Registered before StartMeasure is called, and after m_hitsShown has its first value, so a
    // hit count sent while the measurement starts reaches this page and is not overwritten.
    g_capturePage = this;
    if (CWnd* scan = GetDlgItem(static_cast<int>(kCaptureScan)))
        scan->ShowWindow(m_laserTip ? SW_SHOW : SW_HIDE);
    if (CWnd* autoCalibrate = GetDlgItem(static_cast<int>(kAutoCalibrate)))
        autoCalibrate->ShowWindow(m_ctx.motion.IsDccMachine() ? SW_SHOW : SW_HIDE);
    switch (type) {
    case Stylus_tp::kBall:
        m_ctx.session.StartMeasure(cmd::kQualifyBall);
        m_promptText = LoadString(kBallPrompt);
        break;
    case probe_type::kCylinder:
        m_ctx.session.StartMeasure(10021);
        m_promptText = LoadString(kCylinderPrompt);
        break;
    case probe_type::kVideo:
        m_ctx.session.StartMeasure(cmd::kQualifyVideoCrossHair);
        m_promptText = LoadString(kCylinderPrompt);
        break;
    case Stylus_tp::kLaser:
        m_ctx.session.StartMeasure(cmd::kDigitizeRefSphere);
        m_promptText = LoadString(kLaserPrompt);
        break;
    default:
        break;
    }
    // Has to follow the switch, which sets the prompt; the repaint then draws the large hit count.
    UpdateData(FALSE);
    Invalidate();
    if (CWnd* focus = GetDlgItem(static_cast<int>(kSphereImage)))
        focus->SetFocus();
    return TRUE;
}

BOOL StylusCapturePts::OnKillActive()
{
    CPropertyPage::OnKillActive();
    Release();
    return TRUE;
}

void StylusCapturePts::OnCancel()
{
    // The hits of a qualification given up never reach the next feature.
    m_ctx.session.Abort();
    m_ctx.session.Publish();
    m_ctx.status.SetStatusText(std::string());
    StylusDb& db = m_ctx.db;
    // A tip with number -1 that is not in the list has not been stored, so it is freed here. A
    // listed tip belongs to the database and must survive; only the pointer to it is dropped.
    if (db.m_qualifyTip && db.m_qualifyTip->m_tipNumber == -1 && !db.Find(db.m_qualifyTip))
        delete db.m_qualifyTip;
    db.m_qualifyTip = nullptr;
    Release();
}

LRESULT StylusCapturePts::OnWizardBack()
{
    // Drops the hits as OnCancel does but keeps m_qualifyTip, so the earlier page can go on with
    // the same tip.
    m_ctx.session.Abort();
    m_ctx.session.Publish();
    m_ctx.status.SetStatusText(std::string());
    const Stylus_tp* tip = m_ctx.db.m_qualifyTip;
    // A tip that already has a number is being qualified again and returns to that page. For a new
    // tip the first page that both applies and is in the sheet wins, in the order head, rack bay,
    // laser, with the qualify page as the last resort.
    if (tip && tip->m_tipNumber != -1)
        return probe_page::kReQualify;
    if (IsHeadMotorised() && SheetHasPage(probe_page::kHead))
        return probe_page::kHead;
    if (IsRackOnline(false) && SheetHasPage(probe_page::kRackBay))
        return probe_page::kRackBay;
    if (m_laserTip && SheetHasPage(probe_page::kLaser))
        return probe_page::kLaser;
    return probe_page::kQualify;
}

BOOL StylusCapturePts::PreTranslateMessage(MSG* pMsg)
{
    // The page's own keys, taken only while the page's window has the focus.
    IProbesHost& host = m_ctx.host;
    if (pMsg->message == WM_KEYDOWN) {
        // Returning TRUE ends the handling of the key, so Space does not also press the focused
        // button. Insert is swallowed even when the tip is not a laser.
        switch (pMsg->wParam) {
        case VK_F2: m_ctx.session.AbortDccPoint(); return TRUE;
        case VK_F5: host.EndMeasurement(); return TRUE;
        case VK_INSERT:
            if (m_laserTip)
                host.CollectScanLine();
            return TRUE;
        case VK_SPACE: host.ToggleProbeEnable(); return TRUE;
        default: break;
        }
    }
    // Offered only before the first hit, so neither the number of points nor the sphere changes
    // halfway through a measurement.
    if (pMsg->message == WM_RBUTTONDOWN && m_ctx.session.HitCount() == 0) {
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, kSetDefaultPoints, "Set Default Number of Points");
        menu.AppendMenu(MF_STRING, kSetRefSphere, "Set Reference Sphere");
        menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pMsg->pt.x, pMsg->pt.y, this);
    }
    return CPropertyPage::PreTranslateMessage(pMsg);
}

void StylusCapturePts::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CFont* old = dc.SelectObject(&m_bigFont);
    dc.SetBkMode(TRANSPARENT);
    // A box 300 by 160 whose middle lies 115 from the right edge. For a client area of 600 by 400
    // it runs from (335, 155) to (635, 315), and the number is centred on x = 485 with its foot at
    // 315.
    CRect box(client.right - 115 - 150, client.bottom - 85 - 160, client.right - 115 + 150, client.bottom - 85);
    dc.DrawText(Format("%d", m_hitsShown), &box, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
    // The old font goes back in before the device context is destroyed, since m_bigFont outlives
    // it and must not stay selected there.
    dc.SelectObject(old);
}

void StylusCapturePts::OnSphereImage()
{
    // Restarts the measurement for a ball or a cylinder tip; with no tip, or one of another type,
    // the button does nothing.
    const Stylus_tp* tip = m_ctx.db.m_qualifyTip;
    if (!tip)
        return;
    if (tip->m_probeType == Stylus_tp::kBall)
        m_ctx.session.StartMeasure(cmd::kQualifyBallLast);
    else if (tip->m_probeType == probe_type::kCylinder)
        m_ctx.session.StartMeasure(cmd::kQualifyCylinderLast);
}

void StylusCapturePts::OnCaptureScan()
{
    m_ctx.host.CollectScanLine();
}

// Sets the session up for a single hit along the normal: required hits, hits to go and the painted
// count must all say 1. AutoCalibrate then takes a hit with its direction and puts up the number
// of hits armed next.
void StylusCapturePts::OnAutoCalibrate()
{
    IProbesHost& host = m_ctx.host;
    m_promptText = LoadString(kAlongNormal);
    m_ctx.session.SetCommand(kAlongNormalCommand);
    m_ctx.status.SetStatusText(m_promptText);
    m_ctx.session.SetRequiredHits(1);
    m_ctx.session.SetHitsToGo(1);
    host.SetBigStatusText(std::string());
    SetDlgItemText(static_cast<int>(kPrompt), m_promptText);
    SetHitCount(1);
}

void StylusCapturePts::OnSetDefaultPoints()
{
    double value = m_hitsShown;
    if (!m_ctx.dialogs.AskValue(4, m_hitsShown, 32767, 0, 688, 624, value))
        return;
    // Fractions are cut off, so 7.9 gives 7 points.
    m_hitsShown = static_cast<int>(value);
    m_ctx.session.SetRequiredHits(m_hitsShown);
    (void)WriteProfileInt("SYSTEM SETTINGS", "Min. Qualify Hits", m_hitsShown);
    m_ctx.session.StartMeasure(cmd::kQualifyBall);
    Invalidate();
}

void StylusCapturePts::OnSetRefSphere()
{
    double value = m_refSphereSize * UnitScale();
    if (!m_ctx.dialogs.AskValue(0, value, 100, 5, 210, 624, value))
        return;
    m_refSphereSize = value;
    (void)WriteProbesProfileDouble("PROBE SYSTEM", "Ref Sphere", value / UnitScale(), 5);
    m_sizeText = Format("%.*lf", 5, value);
    SetDlgItemText(static_cast<int>(kSphereSize), m_sizeText);
}

void StylusCapturePts::SetHitCount(int hits)
{
    // The count is kept even without a window, and the next paint shows it.
    m_hitsShown = hits;
    if (m_hWnd)
        Invalidate();
}

void StylusCapturePts::CompleteQualification(int command)
{
    QualificationOutcome outcome;
    // The leading :: calls the free function; without it the name would find this method. When it
    // returns false the page stays open and nothing is shown as qualified.
    if (!::CompleteQualification(m_ctx, command, true, &outcome))
        return;
    // The result is handed to page 0 only when that is the select page and the tip number is not
    // negative; the return to page 0 happens either way.
    if (CPropertySheet* sheet = GetSheet())
        if (auto* select = dynamic_cast<StylusSelect*>(sheet->GetPage(0)); select && outcome.tipNumber >= 0)
            select->ShowQualified(outcome);
    ShowSelectPage();
}

void StylusCapturePts::ShowSelectPage()
{
    if (CPropertySheet* sheet = GetSheet())
        sheet->SetActivePage(0);
}

void StylusCapturePts::AutoCalibrate(const double hit[3], const double direction[3])
{
    const int armed = ::AutoCalibrate(m_ctx, hit, direction);
    // Zero or a negative result leaves the painted count as it was.
    if (armed > 0)
        SetHitCount(armed);
}
