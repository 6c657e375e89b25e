/*
 * Turns operator input into delayed head moves and keeps the display in step with the head.
 * Buttons, home key and sliders change m_angleA and m_angleB, show them and restart the move
 * timer, so a quick run of changes sends only its last target. The move starts the read timer,
 * whose ticks fetch angles and lamps again. Input handlers therefore stop the read timer first, or
 * a read-back could overwrite a target not yet sent. Next copies the angles into the tip being
 * qualified and, for rack set-up, into the profile.
 */
#include "probes/stylus_ph9_ctrl.h"

#include "machine/motion_service.h"
#include "model/command_ids.h"
#include "model/stylus_db.h"
#include "model/stylus_tp.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/typed_profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/slider_ctrl.h"
#include "platform/ui/win_constants.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr UINT kMoveDelayMs = 800;
constexpr UINT kReadBackMs = 4000;
constexpr UINT kDefaultGeometryPage = 701;

// The buttons mirror a numeric keypad, with 8 and 2 for angle A, 4 and 6 for angle B and 5 for
// home. Around the upright slider the maximum stands above and the minimum below, matching its
// direction.
const CDialogTemplateRegistration kHeadTemplate(StylusPH9Ctrl::IDD, [] {
    using namespace dlg;
    using P = StylusPH9Ctrl;
    const auto lamp = [](UINT id, const char* name) { return Row{Label(name), Static(id).Width(60)}; };
    return CDialogTemplate(
        P::IDD, "PH9 Controls",
        Column{Static(P::kPrompt).Size(420, 36),
               Row{Column{Static(P::kMaxA).Width(50), Slider(P::kSliderA, TBS_VERT).Size(40, 160),
                          Static(P::kMinA).Width(50)},
                   Column{Row{Label("A:"), Static(P::kTextA).Width(70), Label("B:"), Static(P::kTextB).Width(70)},
                          Grid(3, {Space(0), Push(P::kUp, "&8"), Space(0), Push(P::kLeft, "&4"), Push(P::kHome, "&5"),
                                   Push(P::kRight, "&6"), Space(0), Push(P::kDown, "&2"), Space(0)}),
                          lamp(P::kLampC, "C"), lamp(P::kLampE, "E"), lamp(P::kLampM, "M")},
                   Stretch()},
               Row{Static(P::kMinB).Width(50), Slider(P::kSliderB).Width(260), Static(P::kMaxB).Width(50)}},
        WS_CHILD);
});

std::string AngleText(double angle)
{
    return Format("%.*lf", 1, angle);
}

int SliderValue(double angle)
{
    // Cuts toward zero, so 7.5 gives 7 and -7.5 gives -7. The fraction survives in the angle
    // members, which feed the texts and the move.
    return static_cast<int>(std::trunc(angle));
}

} // namespace

BEGIN_MESSAGE_MAP(StylusPH9Ctrl, CPropertyPage)
    ON_BN_CLICKED(StylusPH9Ctrl::kUp, OnUp)
    ON_BN_CLICKED(StylusPH9Ctrl::kUpAlso, OnUp)
    ON_BN_CLICKED(StylusPH9Ctrl::kDown, OnDown)
    ON_BN_CLICKED(StylusPH9Ctrl::kDownAlso, OnDown)
    ON_BN_CLICKED(StylusPH9Ctrl::kRight, OnRight)
    ON_BN_CLICKED(StylusPH9Ctrl::kRightAlso, OnRight)
    ON_BN_CLICKED(StylusPH9Ctrl::kLeft, OnLeft)
    ON_BN_CLICKED(StylusPH9Ctrl::kLeftAlso, OnLeft)
    ON_BN_CLICKED(StylusPH9Ctrl::kHome, OnHomeKey)
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_TIMER()
END_MESSAGE_MAP()

void StylusPH9Ctrl::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, static_cast<int>(kTextA), m_textA);
    DDX_Text(pDX, static_cast<int>(kTextB), m_textB);
    DDX_Text(pDX, static_cast<int>(kPrompt), m_prompt);
    // The order follows the control ids 5580 to 5583, where the maximum of B comes before its
    // minimum: index 2 puts maxB into 5582. These are local copies, so a transfer from the
    // controls leaves m_limits alone.
    std::string limits[4] = {AngleText(m_limits.minA), AngleText(m_limits.maxA), AngleText(m_limits.maxB),
                             AngleText(m_limits.minB)};
    for (int i = 0; i < 4; ++i)
        DDX_Text(pDX, static_cast<int>(kMinA) + i, limits[i]);
    const UINT lampIds[3] = {kLampC, kLampE, kLampM};
    // E is the error lamp, hence red; OnWizardNext refuses to go on while it is lit.
    const char* lit[3] = {"green", "red", "green"};
    for (int i = 0; i < 3; ++i) {
        std::string lamp = m_lamps[i] ? lit[i] : "off";
        DDX_Text(pDX, static_cast<int>(lampIds[i]), lamp);
    }
}

void StylusPH9Ctrl::ReadHead()
{
    // Passing copies keeps the last known angles when the call fails, even if it has already
    // written one of them.
    double a = m_angleA;
    double b = m_angleB;
    if (m_ctx.motion.GetHeadAngles(a, b)) {
        m_angleA = a;
        m_angleB = b;
    }
    m_limits = ReadHeadLimits();
}

void StylusPH9Ctrl::ShowAngles()
{
    m_textA = AngleText(m_angleA);
    m_textB = AngleText(m_angleB);
    if (GetSafeHwnd()) {
        SetDlgItemText(kTextA, m_textA);
        SetDlgItemText(kTextB, m_textB);
    }
}

void StylusPH9Ctrl::SetSliders()
{
    if (!GetSafeHwnd())
        return;
    // Slider A stands upright with larger angles higher: this layer's upright slider has
    // its minimum at the bottom, so its position is the angle itself.
    if (auto* a = static_cast<CSliderCtrl*>(GetDlgItem(kSliderA)))
        a->SetPos(SliderValue(m_angleA));
    if (auto* b = static_cast<CSliderCtrl*>(GetDlgItem(kSliderB)))
        b->SetPos(SliderValue(m_angleB));
}

BOOL StylusPH9Ctrl::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    ReadHead();
    ShowAngles();
    m_prompt = m_rackSetup ? "Set your staging angles A / B for entry into the SCR200 stylus rack here."
                           : "Position the PH9/10/50 angles A and B\nusing the buttons, keypad or sliders.";
    UpdateData(FALSE);
    return TRUE;
}

BOOL StylusPH9Ctrl::OnSetActive()
{
    if (m_command == cmd::kHeadRackScr200 || m_command == cmd::kHeadRackMcr20)
        SetButtons(PSWIZB_NEXT);
    else if (m_command == cmd::kStylusManager)
        SetButtons(PSWIZB_BACK | PSWIZB_NEXT);
    else
        SetButtons(PSWIZB_FINISH);
    ReadHead();
    ShowAngles();
    if (GetSafeHwnd()) {
        if (auto* a = static_cast<CSliderCtrl*>(GetDlgItem(kSliderA))) {
            // Ranges are set before SetSliders places the positions, because a trackbar confines a
            // position to the range it has at that moment.
            a->SetRange(SliderValue(m_limits.minA), SliderValue(m_limits.maxA));
            a->SetTicFreq(SliderValue(m_limits.stepA));
        }
        if (auto* b = static_cast<CSliderCtrl*>(GetDlgItem(kSliderB))) {
            b->SetRange(SliderValue(m_limits.minB), SliderValue(m_limits.maxB));
            b->SetTicFreq(SliderValue(m_limits.stepB));
        }
    }
    SetSliders();
    (void)m_ctx.motion.GetHeadLamps(m_lamps);
    if (GetSafeHwnd()) {
        UpdateData(FALSE);
        SetTimer(kReadTimer, kReadBackMs);
    }
    return CPropertyPage::OnSetActive();
}

BOOL StylusPH9Ctrl::OnKillActive()
{
    // Both timers end here, so a hidden page neither moves the head nor polls it. A move still
    // waiting is dropped.
    if (GetSafeHwnd()) {
        KillTimer(kMoveTimer);
        KillTimer(kReadTimer);
    }
    return CPropertyPage::OnKillActive();
}

void StylusPH9Ctrl::AfterChange()
{
    // Shared by the keypad steps and the home key. The slider handlers do without it, since it
    // would reposition the slider under the operator's hand.
    ShowAngles();
    SetSliders();
    if (GetSafeHwnd())
        SetTimer(kMoveTimer, kMoveDelayMs);
}

void StylusPH9Ctrl::Step(double& angle, double step, double limit)
{
    if (GetSafeHwnd()) {
        KillTimer(kReadTimer);
        KillTimer(kMoveTimer);
    }
    // The sign of the step tells which bound limit is. With 7.5 from 100 and a limit of 105, 107.5
    // becomes 105; with -7.5 from 3 and a limit of 0, -4.5 becomes 0.
    angle = step > 0.0 ? std::min(angle + step, limit) : std::max(angle + step, limit);
    AfterChange();
}

void StylusPH9Ctrl::OnHomeKey()
{
    if (GetSafeHwnd()) {
        KillTimer(kReadTimer);
        KillTimer(kMoveTimer);
    }
    HomeAngles(m_command, m_limits, m_angleA, m_angleB);
    AfterChange();
}

void StylusPH9Ctrl::OnVScroll(UINT, UINT, CWnd* bar)
{
    if (!bar || bar->GetDlgCtrlID() != static_cast<int>(kSliderA))
        return;
    KillTimer(kReadTimer);
    KillTimer(kMoveTimer);
    const int position = static_cast<CSliderCtrl*>(bar)->GetPos();
    // The slider stays where it was dragged, while the text shows the snapped angle, which is also
    // the one the move will use.
    m_angleA = SnapAngle(position, m_limits.stepA);
    ShowAngles();
    SetTimer(kMoveTimer, kMoveDelayMs);
}

void StylusPH9Ctrl::OnHScroll(UINT, UINT, CWnd* bar)
{
    if (!bar || bar->GetDlgCtrlID() != static_cast<int>(kSliderB))
        return;
    KillTimer(kReadTimer);
    KillTimer(kMoveTimer);
    m_angleB = SnapAngle(static_cast<CSliderCtrl*>(bar)->GetPos(), m_limits.stepB);
    ShowAngles();
    SetTimer(kMoveTimer, kMoveDelayMs);
}

void StylusPH9Ctrl::OnTimer(UINT_PTR id)
{
    if (id == kMoveTimer) {
        // Timers repeat until killed, so this makes the move happen once per change. The first
        // read-back follows 4 s later, which gives the head that long to turn before its reported
        // angles replace the target.
        KillTimer(kMoveTimer);
        m_ctx.motion.MoveHeadTo(m_angleA, m_angleB);
        SetTimer(kReadTimer, kReadBackMs);
    } else if (id == kReadTimer) {
        // Stopped before the reading and started after it, so the 4 s count from the end of a slow
        // answer.
        KillTimer(kReadTimer);
        (void)m_ctx.motion.GetHeadLamps(m_lamps);
        ReadHead();
        ShowAngles();
        SetSliders();
        UpdateData(FALSE);
        SetTimer(kReadTimer, kReadBackMs);
    } else {
        CPropertyPage::OnTimer(id);
    }
}

LRESULT StylusPH9Ctrl::OnWizardNext()
{
    // m_lamps starts with all three lit, so Next stays refused until a lamp reading has cleared E.
    if (m_lamps[1]) {
        AfxMessageBox("A Error condition exists with the probe controller.\nPlease correct the condition before you "
                      "can proceed.",
                      MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    if (Stylus_tp* tip = m_ctx.db.m_qualifyTip) {
        tip->m_headIndexed = 1;
        tip->m_angleA = m_angleA;
        tip->m_angleB = m_angleB;
    }
    if (m_command == cmd::kHeadRackScr200 || m_command == cmd::kHeadRackMcr20) {
        const char* section = m_command == cmd::kHeadRackScr200 ? "SCR200" : "MCR20";
        (void)WriteProfileDouble(section, "PH9 Home A", m_angleA, 8);
        (void)WriteProfileDouble(section, "PH9 Home B", m_angleB, 8);
        return kDefaultGeometryPage;
    }
    return probe_page::kCapture;
}

LRESULT StylusPH9Ctrl::OnWizardBack()
{
    // Mirrors the way in: with either rack online the rack bay page comes before this one. A
    // missing entry reads as 0 and counts as offline.
    if (GetProfileInt("SCR200", "Rack 0 OnLine", 0) || GetProfileInt("MCR20", "Rack 0 OnLine", 0))
        return probe_page::kRackBay;
    return probe_page::kQualify;
}
