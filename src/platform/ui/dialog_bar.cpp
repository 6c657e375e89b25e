/*
 * Looks up a template, wraps a painted panel as a control bar and fills the panel with the
 * template's controls, whose update handlers then run against the target that the update pass
 * hands in.
 */
#include "platform/ui/dialog_bar.h"

#include "platform/ui/dialog_template.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/wnd_internal.h"

#include <QToolBar>

using namespace kxui;

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

BOOL CDialogBar::Create(CWnd* parent, UINT templateId, UINT style, UINT id)
{
    return Create(parent, SharedDialogTemplates(), templateId, style, id);
}

BOOL CDialogBar::Create(CWnd* parent, CDialogTemplateSet& templates, UINT templateId, UINT style, UINT id)
{
    // The lookup comes first, so an unknown id returns before any widget is made.
    const CDialogTemplate* dialogTemplate = templates.Find(templateId);
    if (!dialogTemplate)
        return FALSE;
    EnsureApplication();
    QWidget* panel = CreatePaintedWidget(nullptr);
    QWidget* widget = panel;
    if (dynamic_cast<CFrameWnd*>(parent)) {
        // In a frame the panel sits in a bar area like a tool bar.
        auto* holder = new QToolBar;
        holder->setMovable(false);
        holder->setFloatable(false);
        holder->addWidget(panel);
        widget = holder;
    }
    if (!CreateControlBar(this, widget, WndKind::Window, parent, style | WS_CHILD, id))
        return FALSE;
    // The controls go into the panel, not into the tool bar that may surround it, so the container
    // is set before BuildDialogControls asks for it.
    Peer(m_hWnd)->container = panel;
    AddEventSource(m_hWnd, panel);
    BuildDialogControls(m_hWnd, dialogTemplate->body);
    panel->adjustSize();
    return TRUE;
}

void CDialogBar::OnUpdateCmdUI(CCmdTarget* target, BOOL disableIfNoHandler)
{
    UpdateDialogControls(target, disableIfNoHandler);
}
