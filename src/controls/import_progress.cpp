/*
 * Shows a modeless window that lives beside the caller's own loop. Create puts it up and blocks
 * the other windows; the loop then calls Step, which moves the bar and pumps messages. OnCancel
 * only sets a flag, which Step returns, so the caller has to end the work itself.
 */
#include "controls/import_progress.h"

#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"

#include <algorithm>

namespace {

const CDialogTemplateRegistration kImportProgressTemplate("ImportProgress", [] {
    using namespace dlg;
    return CDialogTemplate{0, "", Column{
        Static(CImportProgress::kLine1).Center().Width(324),
        Static(CImportProgress::kLine2).Center().Width(324),
        Progress(CImportProgress::kBar, PBS_SMOOTH).Width(328),
        Row{Stretch(), Push(IDCANCEL, "Cancel"), Stretch()},
    }, WS_POPUP | WS_CAPTION | DS_CENTER | DS_MODALFRAME};
});

} // namespace

BEGIN_MESSAGE_MAP(CImportProgress, CDialog)
END_MESSAGE_MAP()

CImportProgress::CImportProgress() : CDialog("ImportProgress") {}

BOOL CImportProgress::Create(CWnd* parent, const std::string& line1, const std::string& line2)
{
    if (!CDialog::Create("ImportProgress", parent))
        return FALSE;
    SetWindowText(line1);
    SetDlgItemText(kLine1, line1);
    SetDlgItemText(kLine2, line2);
    BlockOtherWindows();
    ShowWindow(SW_SHOW);
    UpdateWindow();
    return TRUE;
}

BOOL CImportProgress::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Runs DoDataExchange, which ties m_bar to its window; the range can be set only after that.
    UpdateData(FALSE);
    if (m_bar.GetSafeHwnd())
        m_bar.SetRange32(0, 100);
    return TRUE;
}

void CImportProgress::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kBar, m_bar);
}

bool CImportProgress::Step(int percent)
{
    m_percent = std::clamp(percent, 0, 100);
    if (m_bar.GetSafeHwnd())
        m_bar.SetPos(m_percent);
    // Pumped before the flag is read, so a Cancel handled here already counts for this step.
    AfxPumpMessages();
    return !m_cancelled;
}

void CImportProgress::OnCancel()
{
    // The base handler is not called, so cancelling does not close the window here.
    m_cancelled = true;
    SetDlgItemText(kLine2, "Cancelling...");
    if (CWnd* button = GetDlgItem(IDCANCEL))
        button->EnableWindow(FALSE);
}
