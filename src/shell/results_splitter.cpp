/*
 * Divides the main frame's client width between the results list and the graphic window, and turns
 * mouse drags on the border into new list widths. During a drag the border only proposes a width
 * to the callback given to Create; it does not move itself. Whoever lays out the panes has to hand
 * the resulting width back through SetListWidth, because both the next mouse move and the width
 * stored at the end of the drag are taken from it.
 */
#include "shell/results_splitter.h"

#include "platform/profile.h"
#include "platform/ui/app.h"
#include "platform/ui/dc.h"
#include "platform/ui/message_map.h"

#include <algorithm>

namespace {
constexpr const char* kSection = "Settings";
constexpr const char* kEntry = "Results Width";
} // namespace

ResultsPaneLayout ComputeResultsPaneLayout(int clientWidth, int storedWidth, bool narrow, bool resultsOnly)
{
    ResultsPaneLayout layout;
    const int width = std::max(0, clientWidth);
    if (resultsOnly) {
        layout.listWidth = width;
        layout.graphicLeft = width;
        return layout;
    }
    if (narrow) {
        layout.listWidth = width / 10;
    } else {
        layout.borderWidth = std::min(kResultsBorderWidth, width);
        const int room = width - layout.borderWidth;
        const int wanted = storedWidth > 0 ? storedWidth : width * 2 / 5;
        // Too small an area for both minimums: the list keeps what it can, never less than 0.
        const int most = std::max(0, room - kMinResultsPane);
        // In a 120 pixel window the room is 115 and most is 35, so the lower bound drops from 80
        // to 35 and the list gets 35. Without the inner min the lower bound would exceed the upper
        // one, which std::clamp does not allow.
        layout.listWidth = std::clamp(wanted, std::min(kMinResultsPane, most), most);
    }
    layout.graphicLeft = layout.listWidth + layout.borderWidth;
    layout.graphicWidth = width - layout.graphicLeft;
    return layout;
}

int StoredResultsWidth()
{
    return std::max(0, GetProfileInt(kSection, kEntry, 0));
}

bool StoreResultsWidth(int width)
{
    return WriteProfileInt(kSection, kEntry, std::max(0, width));
}

BEGIN_MESSAGE_MAP(CResultsSplitter, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CResultsSplitter::Create(CWnd* parent, std::function<void(int)> onDrag)
{
    m_onDrag = std::move(onDrag);
    if (!CWnd::Create(nullptr, "Results Border", WS_CHILD | WS_VISIBLE, CRect(), parent, kId))
        return FALSE;
    SetWindowCursor(LoadStandardCursor(IDC_SIZEWE));
    return TRUE;
}

void CResultsSplitter::OnLButtonDown(UINT, CPoint point)
{
    m_dragging = true;
    m_grabX = point.x;
}

void CResultsSplitter::OnMouseMove(UINT flags, CPoint point)
{
    if (!m_dragging)
        return;
    if (!(flags & MK_LBUTTON)) {
        // The button came up outside the window's sight: the drag ended there.
        OnLButtonUp(flags, point);
        return;
    }
    // The point is the border's own; the list ends where the grabbed spot now is, less the grab.
    const int listWidth = m_listWidth + point.x - m_grabX;
    // The proposed width is not limited here and can even be negative. With a list of 400 grabbed
    // at 2, a move to 52 proposes 450.
    if (listWidth != m_listWidth && m_onDrag)
        m_onDrag(listWidth);
}

void CResultsSplitter::OnLButtonUp(UINT, CPoint)
{
    // A release with no drag under way stores nothing, so the width is written once for each drag.
    if (!m_dragging)
        return;
    m_dragging = false;
    (void)StoreResultsWidth(m_listWidth);
}

void CResultsSplitter::OnPaint()
{
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(r, RGB(212, 208, 200));
    dc.FillSolidRect(CRect(r.left, r.top, r.left + 1, r.bottom), RGB(255, 255, 255));
    dc.FillSolidRect(CRect(r.right - 1, r.top, r.right, r.bottom), RGB(128, 128, 128));
}
