/*
 * Keeps a list of panes and mirrors each one into a QLabel of a QStatusBar. The list is the
 * master: the setters change m_panes and then call Show, which finds the label by its object name
 * ("pane0", "pane1") and copies text, frame and width into it. Command updates take the same way,
 * since CStatusCmdUI calls back into those setters. Create has to come before SetIndicators, which
 * fails without the widget.
 */
#include "platform/ui/status_bar.h"

#include "platform/string_table.h"
#include "platform/ui/wnd_internal.h"

#include <QLabel>
#include <QStatusBar>

using namespace kxui;

namespace {

// Enables a pane (text shown) or disables it (text hidden), and sets its text.
class CStatusCmdUI : public CCmdUI {
public:
    CStatusCmdUI(CStatusBar* bar, int index) : m_bar(bar), m_index(index) {}
    void Enable(BOOL on) override
    {
        m_bEnableChanged = TRUE;
        UINT id = 0, style = 0;
        int width = 0;
        // The pane is read and written back whole, so its id, width and other style bits survive.
        // Disabling the message pane turns 0x08000100 into 0x0C000100; its text stays in the pane
        // and returns when the bit is cleared.
        m_bar->GetPaneInfo(m_index, id, style, width);
        m_bar->SetPaneInfo(m_index, id, on ? (style & ~SBPS_DISABLED) : (style | SBPS_DISABLED), width);
    }
    void SetCheck(int) override {}
    void SetText(const std::string& text) override { m_bar->SetPaneText(m_index, text); }

private:
    CStatusBar* m_bar;
    int m_index;
};

} // namespace

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id)
{
    EnsureApplication();
    auto* bar = new QStatusBar;
    bar->setSizeGripEnabled(false);
    return CreateControlBar(this, bar, WndKind::StatusBar, parent, style, id);
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count)
{
    auto* bar = WidgetAs<QStatusBar>(this);
    if (!bar || count < 0 || (count > 0 && !ids))
        return FALSE;
    // The old labels are deleted at once, not later: the new ones reuse the same object names, and
    // Show would otherwise find a stale label.
    for (QLabel* label : bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        delete label;
    m_panes.clear();
    for (int i = 0; i < count; ++i) {
        Pane pane;
        pane.id = ids[i];
        pane.style = i == 0 ? SBPS_STRETCH | SBPS_NOBORDERS : SBPS_NORMAL;
        if (pane.id != ID_SEPARATOR)
            pane.text = LoadString(pane.id);
        // Width 0 means no fixed width, for the stretching pane. The others get their text's width
        // plus 8, at least 40: a text of 50 pixels gives 58, one of 20 gives 40. This is measured
        // once, so a longer text set later does not widen the pane.
        pane.width = i == 0 ? 0 : std::max(40, QFontMetrics(bar->font()).horizontalAdvance(ToQt(pane.text)) + 8);
        m_panes.push_back(pane);
        auto* label = new QLabel(bar);
        label->setObjectName(QStringLiteral("pane%1").arg(i));
        if (i == 0) {
            // The message pane takes what room is left and cuts a long text at its edge,
            // as a status line does, instead of widening the frame to fit it.
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            bar->addWidget(label, 1);
        }
        else
            bar->addPermanentWidget(label);
        // Comes last because Show needs both the entry in m_panes and the named label.
        Show(i);
    }
    return TRUE;
}

void CStatusBar::Show(int index)
{
    auto* bar = WidgetAs<QStatusBar>(this);
    if (!bar || index < 0 || index >= GetCount())
        return;
    auto* label = bar->findChild<QLabel*>(QStringLiteral("pane%1").arg(index));
    if (!label)
        return;
    const Pane& pane = m_panes[static_cast<size_t>(index)];
    // A disabled pane shows an empty label while its text stays in m_panes, so GetPaneText still
    // returns it.
    label->setText((pane.style & SBPS_DISABLED) ? QString() : ToQt(pane.text));
    // SBPS_POPOUT wins when SBPS_NOBORDERS is set as well; with neither, the pane looks sunken.
    label->setFrameStyle((pane.style & SBPS_POPOUT) ? (QFrame::Panel | QFrame::Raised)
                         : (pane.style & SBPS_NOBORDERS) ? QFrame::NoFrame : (QFrame::Panel | QFrame::Sunken));
    // A width of 0 leaves the label's present width limits as they are.
    if (pane.width > 0)
        label->setFixedWidth(pane.width);
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width)
{
    if (index < 0 || index >= GetCount())
        return;
    Pane& pane = m_panes[static_cast<size_t>(index)];
    pane.id = id;
    pane.style = style;
    pane.width = width;
    Show(index);
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const
{
    // Cleared first, so a bad index gives zeros instead of leaving the caller's values.
    id = style = 0;
    width = 0;
    if (index < 0 || index >= GetCount())
        return;
    const Pane& pane = m_panes[static_cast<size_t>(index)];
    id = pane.id;
    style = pane.style;
    width = pane.width;
}

// The update flag is ignored: the label changes at once.
BOOL CStatusBar::SetPaneText(int index, const std::string& text, BOOL)
{
    if (index < 0 || index >= GetCount())
        return FALSE;
    m_panes[static_cast<size_t>(index)].text = text;
    Show(index);
    return TRUE;
}

std::string CStatusBar::GetPaneText(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].text : std::string();
}

int CStatusBar::CommandToIndex(UINT id) const
{
    // The first match wins when several panes share an id, as separators may.
    for (int i = 0; i < GetCount(); ++i)
        if (m_panes[static_cast<size_t>(i)].id == id)
            return i;
    return -1;
}

UINT CStatusBar::GetItemID(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].id : 0;
}

// Each pane gets a fresh state object bound to its index. Separators are skipped, as they have no
// command of their own. The caller's flag is not used; DoUpdate gets FALSE for every pane.
void CStatusBar::OnUpdateCmdUI(CCmdTarget* target, BOOL)
{
    for (int i = 0; i < GetCount(); ++i) {
        const UINT id = m_panes[static_cast<size_t>(i)].id;
        if (id == ID_SEPARATOR)
            continue;
        CStatusCmdUI state(this, i);
        state.m_nID = id;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nIndexMax = static_cast<UINT>(GetCount());
        state.m_pOther = this;
        state.DoUpdate(target, FALSE);
    }
}
