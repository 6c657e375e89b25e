/*
 * Runs the modal dialog that switches the motors, starts homing, aborts motion and shows the
 * controller's state. The buttons only send requests; a timer reads the motors and the homing
 * state into two members, and the status text is built from these. Start Home goes by the same
 * members, so a press of Motors On counts there only after the next poll. The controller is
 * borrowed, may be null and must outlive the dialog.
 */
#include "machine/paths/home.h"

#include "machine/controller/jostrel.h"
#include "model/global_data.h"
#include "model/option_bits.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"

namespace {

constexpr unsigned kStatusFormat = 799;
constexpr unsigned kOn = 1564;
constexpr unsigned kOff = 1565;
constexpr unsigned kMotorsOffForHoming = 59211;
constexpr unsigned kSafePosition = 1552;

// A namespace-scope object registers the template under the dialog's id, so no other code has to
// call for it.
const CDialogTemplateRegistration kHomeTemplate(CHome::IDD, [] {
    using namespace dlg;
    using D = CHome;
    return CDialogTemplate(D::IDD, "Motor Controls", Column{
        Row{Push(D::kMotorsOn, "Motors &On").Width(110), Push(D::kMotorsOff, "Motors O&ff").Width(110)},
        Row{Push(D::kStartHome, "&Start Home").Width(110), Push(D::kAbort, "&Abort").Width(110)},
        Row{Push(D::kPauseContinue, "&Pause/Cont.").Width(110), Push(D::kConfigure, "&Configure").Width(110)},
        Static(D::kStatus).Height(40),
        Row{Stretch(), DefPush(IDOK, "OK")},
    });
});

} // namespace

BEGIN_MESSAGE_MAP(CHome, CDialogDefault)
    ON_WM_TIMER()
    ON_BN_CLICKED(CHome::kMotorsOn, OnMotorsOn)
    ON_BN_CLICKED(CHome::kMotorsOff, OnMotorsOff)
    ON_BN_CLICKED(CHome::kStartHome, OnStartHome)
    ON_BN_CLICKED(CHome::kAbort, OnAbort)
    ON_BN_CLICKED(CHome::kPauseContinue, OnPauseContinue)
    ON_BN_CLICKED(CHome::kConfigure, OnConfigure)
END_MESSAGE_MAP()

CHome::CHome(CJostrel* controller, CWnd* parent) : CDialogDefault(IDD, parent), m_controller(controller) {}

BOOL CHome::OnInitDialog()
{
    CDialogDefault::OnInitDialog();
    m_toolTips.AddTool(GetDlgItem(kMotorsOn), 1538u);
    m_toolTips.AddTool(GetDlgItem(kMotorsOff), 1539u);
    m_toolTips.AddTool(GetDlgItem(kStartHome), 5246u);
    m_toolTips.AddTool(GetDlgItem(kPauseContinue), 798u);
    m_toolTips.Activate(g_optionFlags.IsBitSet(optionbit::kToolTips));
    // Read before the first status text, so the text and an early press of Start Home go by the
    // real motor state.
    m_motorsOn = m_controller && m_controller->AreMotorsOn();
    // The homed state shows from the first poll on.
    m_homed = false;
    ShowStatus();
    SetTimer(kPollTimer, kPollMs);
    return TRUE;
}

std::string CHome::StatusText() const
{
    // The format needs two string arguments in this order: the motor word from the string table,
    // then the fixed homing text.
    return Format(LoadString(kStatusFormat).c_str(), LoadString(m_motorsOn ? kOn : kOff).c_str(),
                  m_homed ? "Homed" : "Not Homed");
}

void CHome::ShowStatus()
{
    if (GetSafeHwnd())
        SetDlgItemText(kStatus, StatusText());
}

void CHome::OnTimer(UINT_PTR id)
{
    if (id != kPollTimer)
        return;
    // Stopped while the controller is read and set again afterwards, so no tick can arrive during
    // a reading that takes longer than the interval.
    KillTimer(kPollTimer);
    if (m_controller) {
        m_motorsOn = m_controller->AreMotorsOn();
        m_homed = m_controller->IsHomed();
    }
    ShowStatus();
    SetTimer(kPollTimer, kPollMs);
}

void CHome::OnMotorsOn()
{
    if (m_controller)
        m_controller->MotorsOn();
}

void CHome::OnMotorsOff()
{
    if (m_controller)
        m_controller->MotorsOff();
}

void CHome::OnStartHome()
{
    if (!m_controller)
        return;
    if (!m_motorsOn) {
        AfxMessageBox(kMotorsOffForHoming, MB_ICONEXCLAMATION);
        return;
    }
    if (AfxMessageBox(kSafePosition, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDCANCEL)
        m_controller->StartHoming();
}

void CHome::OnAbort()
{
    if (m_controller)
        m_controller->AbortMotion();
    // Called after the stop, because it ends what was waiting on that motion. It runs without a
    // controller too, and an unset callback is skipped.
    if (m_aborted)
        m_aborted();
}

void CHome::OnConfigure()
{
    if (m_controller)
        m_controller->SendControlCode(0);
}
