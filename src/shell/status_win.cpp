#include "shell/status_win.h"

#include "machine/machine_link.h"
#include "model/flag_words.h"
#include "model/global_data.h"
#include "model/globals.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/dc.h"
#include "platform/ui/message_map.h"
#include "shell/mainframe.h"
#include "shell/r_axis.h"

#include <algorithm>

namespace {

constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr UINT kDialId = 0xFFFF;
constexpr const char* kSetupHeader = "AXIS  ORIGIN";
constexpr int kDialGap = 4; ///< pixels between the dial and the set-up panel's header

/// The x the set-up panel's columns are centred about.
int SetupPanelCentre(int width)
{
    return width - 200;
}

void CreateArial(CFont& font, int height, int escapement)
{
    const BOOL made = font.CreateFont(height, 0, escapement, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    (void)made; // a missing font only means the toolkit's default
}

} // namespace

BEGIN_MESSAGE_MAP(CStatusWin, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

std::string FormatPositional(const std::string& pattern, std::initializer_list<std::string> texts)
{
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const std::size_t index = static_cast<std::size_t>(pattern[++i] - '1');
            if (index < texts.size())
                out += *(texts.begin() + index);
            continue;
        }
        out += c;
    }
    return out;
}

CStatusWin::CStatusWin() : m_dial(new CRAxis)
{
    CreateArial(m_captionFont, 13, -900);
    CreateArial(m_panelFont, 18, 0);
    CreateArial(m_statusFont, 36, 0);
    CreateArial(m_counterFont, 72, 0);
    CreateArial(m_summaryFont, 18, 0);
}

CStatusWin::~CStatusWin()
{
    if (m_dial) {
        if (m_dial->GetSafeHwnd())
            m_dial->DestroyWindow();
        delete m_dial;
        m_dial = nullptr;
    }
}

void CStatusWin::SetStatusText(const std::string& text)
{
    if (!text.empty()) {
        m_statusText = text;
        m_lastStatusText = text;
    } else {
        m_statusText = m_lastStatusText;
    }
    if (m_hWnd)
        Invalidate(TRUE);
}

void CStatusWin::SetPromptText(const std::string& text)
{
    m_promptText = text;
    if (m_hWnd)
        Invalidate(TRUE);
}

void CStatusWin::SetPromptTextId(unsigned id)
{
    SetPromptText(id ? LoadString(id) : std::string());
}

void CStatusWin::SetPromptTextIds(unsigned id1, unsigned id2)
{
    SetPromptText(id2 ? LoadString(id1) + " " + LoadString(id2) : std::string());
}

void CStatusWin::FormatPromptText(unsigned formatId, int value)
{
    SetPromptText(formatId ? Format(LoadString(formatId).c_str(), value) : std::string());
}

void CStatusWin::SetCounter(int counter)
{
    m_counter = counter;
    if (m_frame)
        m_frame->m_machine->SetHitsToGo(counter);
}

int CStatusWin::GetCounter() const
{
    // The measuring code keeps the number in the frame.
    return m_frame ? m_frame->m_machine->HitsToGo() : m_counter;
}

void CStatusWin::SetRotaryAngle(double angle)
{
    if (m_dial)
        m_dial->SetAngle(angle);
}

std::string CStatusWin::BuildStatusSummary() const
{
    if (m_frame && m_frame->m_machine->ProbeDisabled())
        return LoadString(689);
    const std::uint32_t format = g_formatFlags.GetWord();
    std::string pcs;
    if (Pcs().Current() == 0) {
        pcs = LoadString(1225);
    } else {
        const view_tp& entry = Pcs().CurrentEntry();
        if (entry.m_type == 'P')
            pcs = entry.m_serial == -1 ? LoadString(59183) : Format(LoadString(1224).c_str(), entry.m_serial);
        else
            pcs = Format(LoadString(1598).c_str(), entry.m_serial);
    }
    std::string tolerance;
    if (!g_globalData.Display().TolerancingOn()) {
        tolerance = LoadString(754);
    } else {
        // Tested in this order: the last set bit wins.
        if (format & Bitflags::kBilateral)
            tolerance = LoadString(755);
        if (format & Bitflags::kMmc)
            tolerance = LoadString(1393);
        if (format & Bitflags::kLmc)
            tolerance = LoadString(1394);
        if (format & Bitflags::kRfs)
            tolerance = LoadString(1395);
    }
    const int tip = g_stylusDb.GetCurrentTipNumber();
    const std::string stylus = tip < 1 ? LoadString(1252) : Format(LoadString(1229).c_str(), tip);
    return FormatPositional(LoadString(753), {pcs, LoadString((format & Bitflags::kMetric) ? 1226 : 1239),
                                              LoadString((format & Bitflags::kPolar) ? 1227 : 1228), tolerance,
                                              stylus, (format & Bitflags::kOffline) ? LoadString(919) : std::string()});
}

LRESULT CStatusWin::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    // The summary reads the mode switches, the stylus and the coordinate system, which many
    // commands change: the idle pass after each of them repaints it when it no longer holds.
    if (GetSafeHwnd() && IsWindowVisible() && BuildStatusSummary() != m_shownSummary)
        Invalidate(FALSE);
    return 0;
}

BOOL CStatusWin::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CStatusWin::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    const int h = client.Height();
    dc.FillSolidRect(client, kFace);
    dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc.SetTextColor(RGB(0, 0, 0));

    CFont* oldFont = dc.SelectObject(&m_summaryFont);
    const std::string summary = BuildStatusSummary();
    m_shownSummary = summary;
    const int summaryTop = h - 10 - dc.GetTextExtent(summary).cy;
    dc.TextOut(10, summaryTop, summary);

    dc.SelectObject(&m_counterFont);
    const int counter = GetCounter();
    m_counterText = counter < 0 ? std::string() : Format("%d", counter);
    const CSize counterSize = dc.GetTextExtent(m_counterText);
    dc.TextOut(w - 75 - counterSize.cx / 2, h - counterSize.cy, m_counterText);
    // The dial ends left of the set-up panel's header: at w - 250 it covered the header's
    // first letter.
    dc.SelectObject(&m_panelFont);
    const int headerLeft = SetupPanelCentre(w) - dc.GetTextExtent(kSetupHeader).cx / 2;
    dc.SelectObject(oldFont);

    if (!m_dial)
        m_dial = new CRAxis;
    const int dialRight = std::min(w - 250, headerLeft - kDialGap);
    const CRect dialRect(dialRight - (h - 10), 5, dialRight, h - 5);
    // The prompt stays left of the dial and above the summary line.
    PaintStatusText(dc, CRect(10, 10, std::max(11, static_cast<int>(dialRect.left) - 10), std::max(11, summaryTop - 2)));
    if (m_dial->GetSafeHwnd())
        m_dial->MoveWindow(dialRect, TRUE);
    else
        m_dial->Create("RAxis", WS_CHILD | WS_VISIBLE, dialRect, this, kDialId);

    PaintSetupPanel(dc, w);
    dc.SetTextColor(oldColour);
}

void CStatusWin::PaintStatusText(CDC& dc, const CRect& room)
{
    // A long prompt (a file path, a message) is broken at word ends; when even that leaves it
    // taller than the room, the smaller fonts are tried, and the last of them cuts it short
    // with an ellipsis rather than under the dial.
    CFont* old = nullptr;
    for (CFont* font : {&m_statusFont, &m_summaryFont}) {
        CFont* previous = dc.SelectObject(font);
        if (!old)
            old = previous;
        CRect needed = room;
        dc.DrawText(m_statusText, &needed, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
        if (needed.Height() <= room.Height() && needed.Width() <= room.Width()) {
            CRect box = room;
            dc.DrawText(m_statusText, &box, DT_WORDBREAK | DT_NOPREFIX);
            dc.SelectObject(old);
            return;
        }
    }
    CRect box = room;
    dc.DrawText(m_statusText, &box, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    dc.SelectObject(old);
}

void CStatusWin::PaintSetupPanel(CDC& dc, int width)
{
    const view_tp& entry = Pcs().CurrentEntry();
    bool complete = true;
    for (int i = 0; i < 3; ++i)
        complete = complete && entry.m_axisFlags[i] != 0 && entry.m_originFlags[i] != 0;
    if (complete)
        return;
    const int x0 = SetupPanelCentre(width);
    CFont* oldFont = dc.SelectObject(&m_panelFont);
    auto topCentre = [&dc](int x, int y, const std::string& text) {
        dc.TextOut(x - dc.GetTextExtent(text).cx / 2, y, text);
    };
    topCentre(x0, 5, kSetupHeader);
    const std::string rowText = Pcs().Current() == 0 ? LoadString(1225) : Format(LoadString(1224).c_str(), entry.m_serial);
    const int rowHeight = dc.GetTextExtent(rowText).cy;
    static const char* const kAxes[3] = {"X", "Y", "Z"};
    int y = 5;
    for (int i = 0; i < 3; ++i) {
        y = 5 + (i + 1) * rowHeight;
        topCentre(x0 - 25, y, entry.m_axisFlags[i] ? LoadString(1249) : kAxes[i]);
        topCentre(x0 + 25, y, entry.m_originFlags[i] ? LoadString(1249) : kAxes[i]);
    }
    dc.SelectObject(&m_captionFont);
    const COLORREF oldColour = dc.SetTextColor(RGB(128, 128, 128));
    const std::string caption = "PCS SETUP";
    const CSize size = dc.GetTextExtent(caption);
    // Bottom-right aligned in the caption's own frame: it reads down the screen with the tops
    // of its letters to the right, so it ends at y + 12 and stands right of x0 + 62.
    dc.TextOut(x0 + 62 + size.cy, y + 12 - size.cx, caption);
    dc.SetTextColor(oldColour);
    dc.SelectObject(oldFont);
}
