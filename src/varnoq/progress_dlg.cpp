/*
 * Shows a progress window whose members hold the state and whose controls mirror it. The
 * constructor creates the window, and OnInitDialog makes the bar and resets it; a caller then sets
 * m_low and m_high, calls ResetRange, and calls Step once per item. ResetRange and Step also work
 * without a window and then only update the members.
 */
#include "varnoq/progress_dlg.h"

#include "platform/text.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "varnoq/varnoq_dialog_templates.h"
#include "varnoq/varnoq_strings.h"

#include <algorithm>
#include <climits>

namespace {

const CDialogTemplateRegistration kProgressDlgTemplate(VarnoqDialogTemplates(), CProgressDlg::IDD, [] {
    using namespace dlg;
    using D = CProgressDlg;
    return CDialogTemplate(D::IDD, "", Column{
        Static(D::kMessage).Width(380),
        Row{Static(D::kLow), Stretch(), Static(D::kHigh)},
        Progress(D::kBar).Width(380).Height(18),
        Static(D::kItem).Width(380),
    }, WS_POPUP | WS_CAPTION);
});

// 40000 becomes 32767; a plain cast would wrap it to -25536.
short To16Bits(int v)
{
    return static_cast<short>(std::clamp(v, SHRT_MIN, SHRT_MAX));
}

} // namespace

IMPLEMENT_DYNAMIC(CProgressDlg, CBitmapDlg)

CProgressDlg::CProgressDlg(CWnd* parent) : CBitmapDlg(IDD, parent)
{
    if (Create(IDD, parent))
        ShowWindow(SW_SHOW);
}

CProgressDlg::~CProgressDlg()
{
    // m_hWnd is null when the window could not be created or is already gone.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CProgressDlg::OnInitDialog()
{
    // The bar driven is made over the template's control, which keeps its place.
    CRect rect;
    if (CWnd* placeholder = GetDlgItem(kBar)) {
        placeholder->GetWindowRect(&rect);
        ScreenToClient(&rect);
        placeholder->ShowWindow(SW_HIDE);
    }
    // Made before ResetRange, which skips a bar that has no window.
    m_bar.Create(WS_CHILD | WS_VISIBLE | PBS_SMOOTH, rect, this, kBar);
    ResetRange();
    UpdateData(FALSE);
    CenterWindow();
    return CBitmapDlg::OnInitDialog();
}

void CProgressDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kLow, m_low);
    DDX_Text(pDX, kHigh, m_high);
    DDX_Text(pDX, kMessage, m_message);
    DDX_Text(pDX, kItem, m_item);
}

void CProgressDlg::ResetRange()
{
    if (m_bar.m_hWnd) {
        m_bar.SetRange(To16Bits(m_low), To16Bits(m_high));
        m_bar.SetStep(1);
        m_bar.SetPos(m_low);
    }
    m_position = m_low;
    if (m_hWnd)
        UpdateData(FALSE);
}

void CProgressDlg::Step(const std::string& itemText)
{
    ++m_position;
    if (m_bar.m_hWnd)
        m_bar.SetPos(m_position);
    m_item = itemText;
    // The count uses the full int values, so it stays exact where the bar's range is cut to 16
    // bits.
    m_message = Format(VarnoqString(170).c_str(), m_position, m_high);
    if (m_hWnd)
        UpdateData(FALSE);
}
