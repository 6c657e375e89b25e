#include "shell/graphic_win.h"

#include "platform/ui/dc.h"
#include "platform/ui/message_map.h"

BEGIN_MESSAGE_MAP(CGraphicWin, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CGraphicWin::SetViewCode(int code)
{
    m_viewCode = code;
    if (m_hWnd)
        Invalidate(TRUE);
}

void CGraphicWin::ResetGraphics()
{
    if (m_hWnd)
        Invalidate(TRUE);
}

BOOL CGraphicWin::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CGraphicWin::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, RGB(0, 0, 64));
    // The machine axes in the corner, in the plane of the view.
    const char* labels[2] = {"X", "Y"};
    if (m_viewCode == 2) {
        labels[0] = "X";
        labels[1] = "Z";
    } else if (m_viewCode == 6) {
        labels[0] = "Y";
        labels[1] = "Z";
    }
    const CPoint origin{client.left + 30, client.bottom - 30};
    CPen red(PS_SOLID, 2, RGB(255, 64, 64));
    CPen green(PS_SOLID, 2, RGB(64, 255, 64));
    CPen* old = dc.SelectObject(&red);
    dc.MoveTo(origin.x, origin.y);
    dc.LineTo(origin.x + 40, origin.y);
    dc.SelectObject(&green);
    dc.MoveTo(origin.x, origin.y);
    dc.LineTo(origin.x, origin.y - 40);
    dc.SelectObject(old);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    dc.TextOut(origin.x + 44, origin.y - 8, labels[0]);
    dc.TextOut(origin.x - 4, origin.y - 60, labels[1]);
}
