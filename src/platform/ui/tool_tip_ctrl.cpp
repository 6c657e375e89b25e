/*
 * Shows tool tips by catching the toolkit's requests on the registered controls. AddTool stores a
 * text under the control's handle and installs Impl as event filter on its widget; when a tip
 * request arrives, the filter looks the text up and hands it to QToolTip. Create must come first,
 * because it makes the Impl that AddTool needs. The text last shown is shared by all tip controls.
 */
#include "platform/ui/tool_tip_ctrl.h"

#include "platform/string_table.h"
#include "platform/ui/wnd_internal.h"

#include <QHelpEvent>
#include <QToolTip>

#include <map>

using namespace kxui;

namespace {
// The tip this layer shows now; the toolkit's tip fades out after it is told to hide.
std::string g_shownTip;
} // namespace

std::string kxui::ShownToolTipText()
{
    // Qt may hide the tip by itself without clearing g_shownTip, hence the question to QToolTip
    // first.
    return QToolTip::isVisible() ? g_shownTip : std::string();
}

// Watches the tools' widgets for the toolkit's tool-tip requests.
struct CToolTipCtrl::Impl : QObject {
    explicit Impl(CToolTipCtrl* owner) : self(owner) {}

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::ToolTip)
            return false;
        const HWND tool = HandleOf(o);
        auto it = texts.find(tool);
        // A widget without an entry keeps its normal handling of the event.
        if (it == texts.end())
            return false;
        auto* help = static_cast<QHelpEvent*>(e);
        if (self->m_active && !it->second.empty()) {
            g_shownTip = it->second;
            QToolTip::showText(help->globalPos(), ToQt(it->second), qobject_cast<QWidget*>(o));
        } else {
            // A known tool with an empty text, or an inactive control, takes down any tip still
            // showing.
            g_shownTip.clear();
            QToolTip::hideText();
        }
        return true; // the toolkit's own tip text is never used
    }

    CToolTipCtrl* self;
    std::map<HWND, std::string> texts;
};

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

CToolTipCtrl::CToolTipCtrl() : m_impl(nullptr) {}

CToolTipCtrl::~CToolTipCtrl()
{
    // Qt drops a destroyed filter object from the widgets it watched, so the tools need no
    // clean-up here.
    delete m_impl;
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    if (!parent || !Peer(parent->m_hWnd))
        return FALSE;
    EnsureApplication();
    auto* widget = new QWidget(ContainerOf(parent->m_hWnd));
    // The widget stays hidden: it backs the handle, while QToolTip draws the tips.
    widget->hide();
    CreateHandle(this, widget, WndKind::ToolTip, parent->m_hWnd, 0, style | WS_CHILD, {});
    // A second Create starts with an empty Impl, so tools added before must be added again.
    delete m_impl;
    m_impl = new Impl(this);
    m_active = TRUE;
    return TRUE;
}

void CToolTipCtrl::Activate(BOOL active)
{
    m_active = active;
    // Hides a tip at once. The texts and filters stay, so activating again needs no new AddTool.
    if (!active) {
        g_shownTip.clear();
        QToolTip::hideText();
    }
}

BOOL CToolTipCtrl::AddTool(CWnd* tool, const std::string& text)
{
    if (!m_impl || !tool || !Peer(tool->m_hWnd))
        return FALSE;
    // Adding a tool again replaces its text; Qt keeps a single installation of the same filter.
    m_impl->texts[tool->m_hWnd] = text;
    if (QWidget* w = WidgetOf(tool))
        w->installEventFilter(m_impl);
    return TRUE;
}

BOOL CToolTipCtrl::AddTool(CWnd* tool, UINT textId)
{
    return AddTool(tool, LoadString(textId));
}

void CToolTipCtrl::DelTool(CWnd* tool)
{
    if (!m_impl || !tool)
        return;
    m_impl->texts.erase(tool->m_hWnd);
    if (QWidget* w = WidgetOf(tool))
        w->removeEventFilter(m_impl);
}

void CToolTipCtrl::UpdateTipText(const std::string& text, CWnd* tool)
{
    // Unknown tools are skipped, since indexing the map would add an entry whose widget has no
    // filter. A tip already on screen keeps its old text until the next request.
    if (m_impl && tool && m_impl->texts.count(tool->m_hWnd))
        m_impl->texts[tool->m_hWnd] = text;
}

std::string CToolTipCtrl::GetText(CWnd* tool) const
{
    if (!m_impl || !tool)
        return {};
    auto it = m_impl->texts.find(tool->m_hWnd);
    return it == m_impl->texts.end() ? std::string() : it->second;
}

int CToolTipCtrl::GetToolCount() const
{
    // Counts handles, so a tool added twice counts once and one with an empty text still counts.
    return m_impl ? static_cast<int>(m_impl->texts.size()) : 0;
}

void CToolTipCtrl::RelayEvent(MSG*)
{
}
