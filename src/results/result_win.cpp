/*
 * Keeps the result lines in m_lines and mirrors them into the list box while its window exists.
 * Each change goes to m_lines first and then to the window, unless m_windowStale says the window
 * is behind. Adding a line with redrawing off sets that flag, and from then on reads are answered
 * from m_lines and the window is left alone. SetRedraw(TRUE) ends this by calling FillWindow,
 * which copies text, item data, selection and top line across in one pass.
 */
#include "results/result_win.h"

#include "platform/profile.h"
#include "platform/soft_assert.h"
#include "platform/ui/message_map.h"
#include "results/result_list_host.h"

#include <algorithm>
#include <utility>

IMPLEMENT_DYNAMIC(CResultWin, CListBox)

CResultWin::CResultWin() : m_builder(*this)
{
}

CResultWin::~CResultWin() = default;

BOOL CResultWin::Create(CWnd* parent, const CRect& rect)
{
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_MULTIPLESEL
                        | LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT;
    if (!CListBox::Create(style, rect, parent, kControlId))
        return FALSE;
    // Lines may have been added before the window existed, so they are copied in now.
    FillWindow();
    return TRUE;
}

void CResultWin::FillWindow()
{
    // The flag is cleared even when there is no window, since then nothing can lag behind.
    m_windowStale = false;
    if (!GetSafeHwnd())
        return;
    std::vector<std::string> texts;
    std::vector<DWORD_PTR> data;
    texts.reserve(m_lines.size());
    data.reserve(m_lines.size());
    for (const Line& line : m_lines) {
        texts.push_back(line.text);
        data.push_back(static_cast<DWORD_PTR>(line.itemData));
    }
    CListBox::SetContent(std::move(texts), std::move(data));
    // The new content arrives without a selection, so it is set again from the flags kept with the
    // lines.
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].selected)
            CListBox::SetSel(static_cast<int>(i), TRUE);
    CListBox::SetTopIndex(m_topIndex);
}

void CResultWin::CreateFonts()
{
    // Sizes are in tenths of a point, so the default of 120 is a 12 point font.
    const int size = GetProfileInt("SYSTEM SETTINGS", "Dspl font size", 120);
    m_displayFont.CreatePointFont(size, "Courier New");
    if (GetSafeHwnd())
        SetFont(&m_displayFont, TRUE);
    const struct {
        CFont* font;
        int size;   // tenths of a point
        int weight;
        BYTE italic;
    } printFonts[] = {{&m_boldPrintFont, 90, 700, 1}, {&m_smallPrintFont, 60, 400, 1}, {&m_printFont, 90, 400, 0}};
    for (const auto& p : printFonts) {
        // CreatePointFont takes no weight or italic, so the font is made once to obtain its
        // LOGFONT, changed there and made again. The first handle has to be deleted before the
        // CFont can take the second.
        LOGFONT lf;
        bool made = p.font->CreatePointFont(p.size, "Arial") && p.font->GetLogFont(&lf);
        if (made) {
            lf.lfWeight = p.weight;
            lf.lfItalic = p.italic;
            p.font->DeleteObject();
            made = p.font->CreateFontIndirect(&lf);
        }
        // A print font that cannot be made is traced; the list goes on without it.
        if (!made)
            DebugTrace("Results list: a print font could not be created\n");
    }
    m_framePen.CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    m_gridPen.CreatePen(PS_SOLID, 2, RGB(192, 192, 192));
    m_accentPen.CreatePen(PS_SOLID, 0, RGB(192, 0, 0));
    m_barBrush.CreateSolidBrush(RGB(240, 240, 240));
    m_graphBrush.CreateSolidBrush(RGB(192, 192, 192));
}

void CResultWin::SetHost(std::unique_ptr<IResultListHost> host, IProgramDocument* document, IMainWindowService* window,
                         IMotionService* motion, IRunProgress* run)
{
    m_host = std::move(host);
    m_document = document;
    m_window = window;
    m_motion = motion;
    m_run = run;
}

int CResultWin::AddLine(const std::string& text, std::uint8_t suppress, int itemData)
{
    // The caller gets the suppress value back in place of an index, so the result is a line index
    // only when suppress was 0.
    if (suppress != 0)
        return suppress;
    m_lines.push_back({text, itemData, false});
    const int index = GetCount() - 1;
    // With redrawing off (a rebuild) the window is filled once when it comes back on:
    // adding and scrolling line by line lays the whole list out again for every line.
    if (!m_redraw && GetSafeHwnd())
        m_windowStale = true;
    if (GetSafeHwnd() && !m_windowStale) {
        const int shown = CListBox::AddString(text);
        CListBox::SetItemData(shown, static_cast<DWORD_PTR>(itemData));
    }
    if (index > 10)
        SetTopIndex(index - 10);
    return index;
}

void CResultWin::RemoveAllLines()
{
    m_lines.clear();
    m_topIndex = 0;
    // A stale window keeps its old content for now; FillWindow replaces it when redrawing returns.
    if (GetSafeHwnd() && !m_windowStale)
        CListBox::ResetContent();
}

std::string CResultWin::GetText(int index) const
{
    return index >= 0 && index < GetCount() ? m_lines[static_cast<size_t>(index)].text : std::string();
}

int CResultWin::GetItemData(int index) const
{
    return index >= 0 && index < GetCount() ? m_lines[static_cast<size_t>(index)].itemData : 0;
}

int CResultWin::GetTopIndex() const
{
    // The user can scroll the window without m_topIndex being told, so an up-to-date window is
    // asked directly.
    return GetSafeHwnd() && !m_windowStale ? CListBox::GetTopIndex() : m_topIndex;
}

int CResultWin::SetTopIndex(int index)
{
    // For an empty list the upper limit is max(0, -1) = 0, which keeps the clamp range valid and
    // gives 0.
    m_topIndex = std::clamp(index, 0, std::max(0, GetCount() - 1));
    if (GetSafeHwnd() && !m_windowStale)
        CListBox::SetTopIndex(m_topIndex);
    return 0;
}

void CResultWin::SetRedraw(BOOL redraw)
{
    m_redraw = redraw != FALSE;
    if (!GetSafeHwnd())
        return;
    // The window is filled before its own redrawing is switched on, so the fill is not painted
    // line by line.
    if (m_redraw && m_windowStale)
        FillWindow();
    CListBox::SetRedraw(redraw);
}

int CResultWin::SetSel(int index, BOOL select)
{
    // The index -1 is let through because it stands for the whole list; other indexes outside the
    // lines return LB_ERR and change nothing.
    if (index < -1 || index >= GetCount())
        return LB_ERR;
    for (int i = 0; i < GetCount(); ++i)
        if (index == -1 || i == index)
            m_lines[static_cast<size_t>(i)].selected = select != FALSE;
    if (GetSafeHwnd() && !m_windowStale)
        CListBox::SetSel(index, select);
    return 0;
}

std::vector<int> CResultWin::GetSelItems() const
{
    if (GetSafeHwnd() && !m_windowStale)
        return CListBox::GetSelItems();
    std::vector<int> items;
    for (int i = 0; i < GetCount(); ++i)
        if (m_lines[static_cast<size_t>(i)].selected)
            items.push_back(i);
    return items;
}

void CResultWin::AddOotFeature(int number)
{
    if (number > 0 && !IsOotFeature(number))
        m_ootFeatures.push_back(number);
}

bool CResultWin::IsOotFeature(int number) const
{
    return std::find(m_ootFeatures.begin(), m_ootFeatures.end(), number) != m_ootFeatures.end();
}

bool CResultWin::IsSelectedForPrint(std::uint32_t id) const
{
    return std::find(m_printSelected.begin(), m_printSelected.end(), id) != m_printSelected.end();
}
