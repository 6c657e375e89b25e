#include "machine/paths/auto_ip_control.h"

#include "model/global_data.h"
#include "model/option_bits.h"
#include "platform/string_table.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"
#include "platform/ui/window_activation.h"

namespace {

constexpr unsigned kActive = 450;
constexpr unsigned kSuspended = 451;

const CDialogTemplateRegistration kAutoIpControlTemplate(CAutoIpControl::IDD, [] {
    using namespace dlg;
    using D = CAutoIpControl;
    return CDialogTemplate(D::IDD, "IP Generation Control", Column{
        Static(D::kStatus).Width(220),
        Row{Push(D::kSuspend, "&Suspend Auto IP's"), Push(D::kCapture, "&Capture Auto IP's")},
    }, CDialogTemplate::kDialogStyle & ~DS_MODALFRAME);
});

} // namespace

BEGIN_MESSAGE_MAP(CAutoIpControl, CDialog)
    ON_BN_CLICKED(CAutoIpControl::kCapture, OnToggle)
    ON_BN_CLICKED(CAutoIpControl::kSuspend, OnToggle)
END_MESSAGE_MAP()

bool CAutoIpControl::Open()
{
    if (!Create(IDD, m_frame))
        return false;
    // A click on Capture or Suspend leaves the keys with the main window: the window
    // manager would otherwise activate this window with the click, after the handler gave
    // the focus back, and the next key would go here.
    SetWindowNoActivate(*this, true);
    ShowWindow(SW_SHOWNOACTIVATE);
    if (m_frame && m_frame->GetSafeHwnd())
        m_frame->SetFocus();
    return true;
}

BOOL CAutoIpControl::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Set, then switched once: the window opens with capture suspended.
    m_capture = true;
    OnToggle();
    return TRUE;
}

void CAutoIpControl::OnToggle()
{
    m_capture = !m_capture;
    g_globalData.Options().SetIpCapture(m_capture);
    ShowState();
    if (m_frame && m_frame->GetSafeHwnd())
        m_frame->SetFocus();
}

void CAutoIpControl::OnCancel()
{
    m_capture = false;
    g_globalData.Options().SetIpCapture(false);
    DestroyWindow();
    if (m_frame && m_frame->GetSafeHwnd())
        m_frame->SetFocus();
}

void CAutoIpControl::ShowState()
{
    if (GetSafeHwnd())
        SetDlgItemText(kStatus, LoadString(m_capture ? kActive : kSuspended));
}
