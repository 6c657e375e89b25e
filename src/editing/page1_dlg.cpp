/*
 * Keeps one page of file slots, each with a path, a description and a serial flag, and shows a
 * window of kShown of them on a property page. The constructor loads the page's profile section
 * into arrays, the setters update array and profile together, and the destructor writes everything
 * back. Slot numbers passed in are relative to m_windowOffset, and Index turns them into array
 * indexes. ShowSlots redraws the rows from the arrays and does nothing on screen until the window
 * exists.
 */
#include "editing/page1_dlg.h"

#include "model/global_data.h"
#include "model/option_bits.h"
#include "platform/profile.h"
#include "platform/soft_assert.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/tool_tip_ctrl.h"

#include <algorithm>

namespace {

constexpr unsigned kDefaultTitle = 143;
constexpr unsigned kRecord = 1421;
constexpr unsigned kSlotTip = 2040;

// The template is registered when this static object is constructed, so it must be constructed
// before a page dialog is created.
const CDialogTemplateRegistration kPage1DlgTemplate(Page1Dlg::IDD, [] {
    using namespace dlg;
    // Row k uses the control ids kFirstLabel + k and kFirstText + k, so both id ranges must stay
    // consecutive; ShowSlots addresses the controls the same way.
    auto row = [](int k) {
        return Row{Static(Page1Dlg::kFirstLabel + static_cast<UINT>(k)).Width(90),
                   Static(Page1Dlg::kFirstText + static_cast<UINT>(k)).Style(SS_SUNKEN | SS_NOPREFIX).Width(380)};
    };
    return CDialogTemplate(Page1Dlg::IDD, "Page1", Column{row(0), row(1), row(2), row(3), row(4), Stretch()},
                           WS_CHILD);
});

} // namespace

IMPLEMENT_DYNAMIC(Page1Dlg, CPropertyPage)

Page1Dlg::Page1Dlg(int pageIndex) : CPropertyPage(IDD), m_pageIndex(pageIndex)
{
    KX_ASSERT(pageIndex >= 0 && pageIndex < 10, m_pageIndex = 0);
    CProfileReadScope scope;
    const std::string section = Section();
    // Pages count from 0 in code and from 1 in texts and profile names.
    const std::string standard = Format(LoadString(kDefaultTitle).c_str(), m_pageIndex + 1);
    m_title = GetProfileString(section, "PageTitle", standard);
    // A stored title of just "Page" counts as no title and gets the numbered standard one.
    if (m_title == "Page" || m_title.empty())
        m_title = standard;
    for (int i = 0; i < kSlots; ++i) {
        const auto n = static_cast<std::size_t>(i);
        m_files[n] = GetProfileString(section, Format("File %d", i + 1));
        m_descriptions[n] = GetProfileString(section, Format("Desc %d", i + 1));
        m_serialFlags[n] = GetProfileInt(section, Format("SN Bool %d", i + 1), 0);
    }
    // The flag makes the property sheet take the tab text from pszTitle instead of the template
    // caption.
    m_psp.dwFlags |= PSP_USETITLE;
    m_psp.pszTitle = m_title;
}

Page1Dlg::~Page1Dlg()
{
    // Writes all slots from memory, including unchanged ones, so the arrays must be current by
    // this point.
    WriteSection();
}

std::string Page1Dlg::Section() const
{
    // Part of the stored format: with another text, the settings already saved would no longer be
    // found.
    return Format("FastStart Page %d", m_pageIndex + 1);
}

// With an offset of 3, slot 1 becomes index 4, stored under "File 5". A result outside the arrays
// gives -1, which callers must test before use.
int Page1Dlg::Index(int slot) const
{
    const int index = m_windowOffset + slot;
    return index >= 0 && index < kSlots ? index : -1;
}

void Page1Dlg::WriteSection() const
{
    CProfileWriteBatch batch;
    const std::string section = Section();
    WriteProfileString(section, "PageTitle", m_title);
    for (int i = 0; i < kSlots; ++i) {
        const auto n = static_cast<std::size_t>(i);
        WriteProfileString(section, Format("File %d", i + 1), m_files[n]);
        WriteProfileString(section, Format("Desc %d", i + 1), m_descriptions[n]);
        WriteProfileInt(section, Format("SN Bool %d", i + 1), m_serialFlags[n]);
    }
}

BOOL Page1Dlg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The tool tip window must exist before tools can be added to it.
    m_toolTips.Create(this, 0);
    m_toolTips.Activate(g_optionFlags.IsBitSet(optionbit::kToolTips));
    for (int k = 0; k < kShown; ++k)
        m_toolTips.AddTool(GetDlgItem(kFirstLabel + static_cast<UINT>(k)), LoadString(kSlotTip));
    // The controls exist now, so this is the first call that fills the rows.
    ShowSlots(m_windowOffset);
    return TRUE;
}

BOOL Page1Dlg::PreTranslateMessage(MSG* pMsg)
{
    // Messages may arrive before OnInitDialog has made the tool tip window; afterwards it needs
    // them relayed to follow the mouse.
    if (m_toolTips.m_hWnd)
        m_toolTips.RelayEvent(pMsg);
    return CPropertyPage::PreTranslateMessage(pMsg);
}

// Reads the profile again and refreshes the array, so a value written elsewhere is picked up; the
// row on screen is not redrawn.
std::string Page1Dlg::GetSlotFile(int slot)
{
    const int i = Index(slot);
    if (i < 0)
        return {};
    m_files[static_cast<std::size_t>(i)] = GetProfileString(Section(), Format("File %d", i + 1));
    return m_files[static_cast<std::size_t>(i)];
}

std::string Page1Dlg::GetSlotDescription(int slot)
{
    const int i = Index(slot);
    if (i < 0)
        return {};
    m_descriptions[static_cast<std::size_t>(i)] = GetProfileString(Section(), Format("Desc %d", i + 1));
    return m_descriptions[static_cast<std::size_t>(i)];
}

// A slot out of range gives 0, the same as a flag that was never stored.
int Page1Dlg::GetSlotSerialFlag(int slot)
{
    const int i = Index(slot);
    if (i < 0)
        return 0;
    m_serialFlags[static_cast<std::size_t>(i)] = GetProfileInt(Section(), Format("SN Bool %d", i + 1), 0);
    return m_serialFlags[static_cast<std::size_t>(i)];
}

// Array and profile change together, because the destructor later writes the array back. A slot
// out of range changes nothing.
void Page1Dlg::SetSlotFile(int slot, const std::string& path)
{
    const int i = Index(slot);
    KX_ASSERT(i >= 0, return);
    m_files[static_cast<std::size_t>(i)] = path;
    WriteProfileString(Section(), Format("File %d", i + 1), path);
    ShowSlots();
}

void Page1Dlg::SetSlotDescription(int slot, const std::string& text)
{
    const int i = Index(slot);
    KX_ASSERT(i >= 0, return);
    m_descriptions[static_cast<std::size_t>(i)] = text;
    WriteProfileString(Section(), Format("Desc %d", i + 1), text);
    ShowSlots();
}

void Page1Dlg::SetSlotSerialFlag(int slot, int flag)
{
    const int i = Index(slot);
    KX_ASSERT(i >= 0, return);
    m_serialFlags[static_cast<std::size_t>(i)] = flag;
    WriteProfileInt(Section(), Format("SN Bool %d", i + 1), flag);
    ShowSlots();
}

void Page1Dlg::ClearSlot(int slot)
{
    const int i = Index(slot);
    KX_ASSERT(i >= 0, return);
    const auto n = static_cast<std::size_t>(i);
    // The arrays have to be emptied as well, or the destructor would write the old values back.
    m_files[n].clear();
    m_descriptions[n].clear();
    m_serialFlags[n] = 0;
    // All three at once: a cleared button must not come back after a crash.
    CProfileWriteBatch batch;
    WriteProfileString(Section(), Format("File %d", i + 1), "");
    WriteProfileString(Section(), Format("Desc %d", i + 1), "");
    WriteProfileInt(Section(), Format("SN Bool %d", i + 1), 0);
    batch.Commit();
    ShowSlots();
}

// The ampersand makes the digit the row's Alt key. The first number is the row counted from 1, the
// last the slot index from 0: row 1 at offset 3 starts with 2 and ends with 4.
std::string Page1Dlg::LabelText(int row) const
{
    return Format("&%d ", row + 1) + LoadString(kRecord) + Format("%d", m_windowOffset + row);
}

// Takes the text from the arrays without reading the profile.
std::string Page1Dlg::SlotText(int row) const
{
    const int i = m_windowOffset + row;
    if (i < 0 || i >= kSlots)
        return {};
    return m_showFiles ? m_files[static_cast<std::size_t>(i)] : m_descriptions[static_cast<std::size_t>(i)];
}

// m_allEnabled lifts only the need for a file; a row beyond the last slot stays disabled.
bool Page1Dlg::IsLabelEnabled(int row) const
{
    const int i = m_windowOffset + row;
    return i >= 0 && i < kSlots && (m_allEnabled || !m_files[static_cast<std::size_t>(i)].empty());
}

void Page1Dlg::ShowSlots(int offset)
{
    // A negative offset keeps the current window. A large one is cut to kSlots - kShown, so the
    // last window is still full.
    if (offset >= 0)
        m_windowOffset = std::min(offset, kSlots - kShown);
    // Without a window only the offset is kept, and OnInitDialog draws the rows later.
    if (!GetSafeHwnd())
        return;
    for (int k = 0; k < kShown; ++k) {
        CWnd* label = GetDlgItem(kFirstLabel + static_cast<UINT>(k));
        if (label) {
            label->SetWindowText(LabelText(k));
            label->EnableWindow(IsLabelEnabled(k) ? TRUE : FALSE);
        }
        SetDlgItemText(kFirstText + static_cast<UINT>(k), SlotText(k));
    }
}

void Page1Dlg::ShowFileNames()
{
    // Changes only which array SlotText reads; enabling still depends on the file.
    m_showFiles = true;
    ShowSlots();
}

void Page1Dlg::ShowDescriptions()
{
    m_showFiles = false;
    ShowSlots();
}

void Page1Dlg::EnableAllSlots(bool on)
{
    m_allEnabled = on;
    ShowSlots();
}

void Page1Dlg::SetTitle(const std::string& title)
{
    // An empty title restores the numbered standard one, and that text is what gets stored.
    m_title = title.empty() ? Format(LoadString(kDefaultTitle).c_str(), m_pageIndex + 1) : title;
    m_psp.pszTitle = m_title;
    WriteProfileString(Section(), "PageTitle", m_title);
}
