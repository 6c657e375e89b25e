/*
 * Places a new bar's widget in its parent and runs the bar's idle-time update while it is visible.
 * CreateControlBar sorts a frame's status bar and tool bars into the main window's own places and
 * puts other parents' bars at an end of their box layout, then makes the handle and registers the
 * bar with the frame. On destruction the bar takes itself off its dock site.
 */
#include "platform/ui/control_bar.h"

#include "platform/ui/frame_wnd.h"
#include "platform/ui/message_map.h"
#include "platform/ui/wnd_internal.h"

#include <QBoxLayout>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>

using namespace kxui;

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CControlBar::~CControlBar()
{
    if (m_pDockSite)
        m_pDockSite->RemoveControlBar(this);
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM disableIfNoHandler, LPARAM)
{
    if (!IsWindowVisible())
        return 0;
    CCmdTarget* target = m_pDockSite ? static_cast<CCmdTarget*>(m_pDockSite) : GetParent();
    if (target)
        OnUpdateCmdUI(target, static_cast<BOOL>(disableIfNoHandler));
    return 0;
}

BOOL kxui::CreateControlBar(CControlBar* bar, QWidget* widget, WndKind kind, CWnd* parent, DWORD style, UINT id)
{
    if (!bar || !widget || !parent || !Peer(parent->m_hWnd)) {
        // The widget belongs to this function from the call on, so a refused bar deletes it; a
        // null one is harmless to delete.
        delete widget;
        return FALSE;
    }
    bar->SetBarStyle(style);
    auto* frame = dynamic_cast<CFrameWnd*>(parent);
    auto* main = frame ? WidgetAs<QMainWindow>(frame) : nullptr;
    if (main) {
        widget->setParent(main);
        if (auto* status = qobject_cast<QStatusBar*>(widget))
            main->setStatusBar(status);
        else if (auto* toolBar = qobject_cast<QToolBar*>(widget))
            main->addToolBar((style & CBRS_ALIGN_BOTTOM) ? Qt::BottomToolBarArea
                             : (style & CBRS_ALIGN_RIGHT) ? Qt::RightToolBarArea
                             : (style & CBRS_ALIGN_LEFT) ? Qt::LeftToolBarArea : Qt::TopToolBarArea,
                             toolBar);
    } else {
        QWidget* container = ContainerOf(parent->m_hWnd);
        widget->setParent(container);
        if (auto* box = qobject_cast<QBoxLayout*>(container->layout())) {
            // A bar not meant for the bottom goes in at index 0, ahead of any earlier ones.
            if (style & CBRS_ALIGN_BOTTOM)
                box->addWidget(widget);
            else
                box->insertWidget(0, widget);
        }
    }
    CreateHandle(bar, widget, kind, parent->m_hWnd, id, (style & ~WS_POPUP) | WS_CHILD, {});
    if (frame)
        frame->AddControlBar(bar);
    // Changing the parent hides a widget, so visibility is set afterwards, from the style.
    widget->setVisible((style & WS_VISIBLE) != 0);
    return TRUE;
}
