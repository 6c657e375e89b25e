/*
 * Shows how far a long operation has come. The constructor creates the window, which runs
 * OnInitDialog with the default limits; the caller then sets m_lower and m_upper, calls ResetRange
 * and calls Step once per item. Step counts from m_position, so new limits need ResetRange before
 * the next Step.
 */
#include "controls/progress.h"

#include "platform/string_table.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_map.h"
#include "controls/int_format.h"

#include <algorithm>
#include <climits>

CProgress* g_progress = nullptr;

namespace {

constexpr UINT kProcessing = 36; // "Processing %d of %d"

const CDialogTemplateRegistration kProgressTemplate(CProgress::IDD, [] {
    using namespace dlg;
    return CDialogTemplate(CProgress::IDD, "", Column{
        Static(CProgress::kCount).Center(),
        Row{Static(CProgress::kLower).Center(), Stretch(), Static(CProgress::kUpper).Center()},
        Progress(CProgress::kBar).Width(320).Height(18),
        Static(CProgress::kItem).Center(),
    }, WS_POPUP | WS_CAPTION);
});

// Clamps and does not cut: 40000 becomes 32767, where a plain cast would give a negative limit.
short To16Bits(int v)
{
    return static_cast<short>(std::clamp(v, SHRT_MIN, SHRT_MAX));
}

} // namespace

IMPLEMENT_DYNAMIC(CProgress, CDialogDefault)

BEGIN_MESSAGE_MAP(CProgress, CDialogDefault)
END_MESSAGE_MAP()

CProgress::CProgress(CWnd* parent) : CDialogDefault(IDD, parent)
{
    if (!Create(IDD, parent))
        g_progress = nullptr;
}

CProgress::~CProgress()
{
    // Clears the pointer only if it is this window's, so a later window keeps its own.
    if (g_progress == this)
        g_progress = nullptr;
}

BOOL CProgress::OnInitDialog()
{
    // The template's control keeps its place in the layout; the bar driven is made over it.
    CRect rect;
    if (CWnd* placeholder = GetDlgItem(kBar)) {
        placeholder->GetWindowRect(&rect);
        ScreenToClient(&rect);
        placeholder->ShowWindow(SW_HIDE);
    }
    m_bar.Create(WS_CHILD | WS_VISIBLE | PBS_SMOOTH, rect, this, kBar);
    m_bar.SetRange(To16Bits(m_lower), To16Bits(m_upper));
    m_bar.SetStep(1);
    m_position = m_lower;
    UpdateData(FALSE);
    CenterWindow();
    return CDialogDefault::OnInitDialog();
}

void CProgress::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, kBar, m_bar);
    DDX_Text(pDX, kLower, m_lower);
    DDX_Text(pDX, kUpper, m_upper);
    DDX_Text(pDX, kCount, m_countText);
    DDX_Text(pDX, kItem, m_itemText);
}

// The limit texts are not refreshed here; they follow with the UpdateData of the next Step.
void CProgress::ResetRange()
{
    m_bar.SetRange(To16Bits(m_lower), To16Bits(m_upper));
    m_bar.SetStep(1);
    m_position = m_lower;
}

void CProgress::Step(const std::string& itemText)
{
    // The count names the item just reached, counted from the lower limit.
    const int itemNumber = m_position - m_lower + 1;
    m_bar.SetStep(1);
    // The item number was taken before this line. With limits 1 and 5 the fifth step reads "5 of
    // 5" and moves the position from 5 to 6.
    ++m_position;
    m_bar.SetPos(m_position);
    m_itemText = itemText;
    m_countText = FormatWithInts(LoadString(kProcessing), {itemNumber, m_upper});
    UpdateData(FALSE);
}
