/*
 * Drives the lifetime of one modeless box. Start fills the lines and may arm a timer, whose ticks
 * advance an elapsed count and the bar until the count calls Close. Closing is split in two, since
 * Close can run inside the box's own OnTimer: the window goes at once, while the object is parked
 * in Retired. The text setters can be called at any time between Start and Close.
 */
#include "machine/probing/gen_msg_box.h"

#include "platform/sound.h"
#include "platform/string_table.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"

#include <memory>

CGenMsgBox* g_genMsgBox = nullptr;

namespace {

const CDialogTemplateRegistration kGenMsgBoxTemplate("GenMsgBox", [] {
    using namespace dlg;
    return CDialogTemplate{0, "", Column{
        // As many lines as the text has: single step's three grow the box.
        Static(CGenMsgBox::kLine1, "Message").Center().Width(324),
        Static(CGenMsgBox::kLine2, "Busy").Center().Width(322),
        Progress(CGenMsgBox::kProgress, PBS_SMOOTH).Width(328),
    }, WS_POPUP | WS_DISABLED | DS_CENTER | DS_MODALFRAME};
});

// A closed box may still be inside its own timer message when it closes; it is freed
// when the next one closes, or at exit.
std::unique_ptr<CGenMsgBox>& Retired()
{
    static std::unique_ptr<CGenMsgBox> retired;
    return retired;
}

} // namespace

BEGIN_MESSAGE_MAP(CGenMsgBox, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CGenMsgBox::CGenMsgBox() : CDialog("GenMsgBox") {}

CGenMsgBox::~CGenMsgBox()
{
    // Keeps the global from pointing at freed memory when an open box is deleted without Close.
    if (g_genMsgBox == this)
        g_genMsgBox = nullptr;
}

BOOL CGenMsgBox::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Runs DoDataExchange, which attaches m_progress; Start and OnTimer skip the bar while it has
    // no window.
    UpdateData(FALSE);
    return TRUE;
}

void CGenMsgBox::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kProgress, m_progress);
}

void CGenMsgBox::Start(UINT textId1, UINT textId2, BOOL beep, BOOL autoClose)
{
    SetDlgItemText(kLine1, textId1 ? LoadString(textId1) : std::string());
    SetDlgItemText(kLine2, textId2 ? LoadString(textId2) : std::string());
    if (m_progress.GetSafeHwnd())
        m_progress.SetRange32(0, static_cast<int>(kCloseAtMs));
    if (beep)
        SystemBeep(8000, 100);
    if (autoClose)
        SetTimer(kCloseTimer, kFirstTickMs);
}

void CGenMsgBox::SetTextById(UINT textId, const std::string& text)
{
    if (textId != 0)
        SetDlgItemText(kLine1, LoadString(textId));
    SetDlgItemText(kLine2, text);
}

void CGenMsgBox::SetText(const std::string& text1, const std::string& text2)
{
    if (!text1.empty())
        SetDlgItemText(kLine1, text1);
    SetDlgItemText(kLine2, text2);
}

void CGenMsgBox::Close()
{
    if (GetSafeHwnd())
        KillTimer(kCloseTimer);
    // A second Close on a retired box ends here, so it is not retired twice.
    if (g_genMsgBox != this)
        return;
    g_genMsgBox = nullptr;
    DestroyWindow();
    // Takes ownership, so the box must have been created with new. The box retired before this one
    // is deleted here, this one is not.
    Retired().reset(this);
}

void CGenMsgBox::OnTimer(UINT_PTR id)
{
    if (id != kCloseTimer) {
        CDialog::OnTimer(id);
        return;
    }
    // Counts ticks, not clock time: the first tick comes after 100 ms but adds 50 as well. The
    // 100th tick reaches 5000, about 100 + 99 * 50 = 5050 ms after Start.
    m_elapsed += kTickMs;
    if (m_elapsed >= kCloseAtMs) {
        Close();
        return;
    }
    // Setting the same timer id again replaces the longer first delay with the 50 ms step.
    SetTimer(kCloseTimer, kTickMs);
    if (m_progress.GetSafeHwnd())
        m_progress.SetPos(static_cast<int>(m_elapsed));
}
