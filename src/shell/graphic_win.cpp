/*
 * Shows the image of an attached GraphicsManager and hands it the mouse, size and timer messages.
 * Manager and simulator are held as plain pointers that are never deleted here; without a manager
 * the window paints a flat colour and ignores the mouse. While a simulator is tracked, a timer
 * copies its outline and probe into the manager and redraws only on a change. Attach the manager
 * before calling TrackMachine, which otherwise remembers the simulator but starts no timer.
 */
#include "shell/graphic_win.h"

#include "devices/simulated_machine.h"
#include "graphics/graphics_manager.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/dib_format.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_map.h"

#include <algorithm>
#include <utility>

BEGIN_MESSAGE_MAP(CGraphicWin, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

/// The timer that follows the simulated machine; 1 is the area's auto-rotation.
constexpr UINT_PTR kMachineTimer = 2;

MouseFlags FlagsOf(UINT flags)
{
    return {(flags & MK_LBUTTON) != 0, (flags & MK_SHIFT) != 0, (flags & MK_CONTROL) != 0};
}

} // namespace

void CGraphicWin::SetGraphics(GraphicsManager* graphics)
{
    // The frame detaches the area before this window sees its own destruction.
    if (m_graphics && m_graphics != graphics)
        m_graphics->OnDestroy();
    m_graphics = graphics;
    if (!m_graphics)
        return;
    // Passing the manager already attached skips OnDestroy above but runs OnCreate and the sizing
    // again.
    m_graphics->OnCreate();
    // Before the window exists there is no size to give; OnSize delivers it later.
    if (m_hWnd) {
        CRect client;
        GetClientRect(&client);
        m_graphics->OnSize(client.Width(), client.Height());
    }
}

int CGraphicWin::GetViewCode() const
{
    // An attached manager has the last word on the view; the stored code answers only when there
    // is none.
    return m_graphics ? m_graphics->GetViewCode() : m_viewCode;
}

void CGraphicWin::SetViewCode(int code)
{
    m_viewCode = code;
    if (m_graphics)
        m_graphics->ApplyStandardView(code);
    else if (m_hWnd)
        Invalidate(TRUE);
}

void CGraphicWin::ResetGraphics()
{
    if (m_graphics) {
        m_graphics->ResetGraphics();
        m_graphics->RefreshAndFit();
    } else if (m_hWnd) {
        Invalidate(TRUE);
    }
}

void CGraphicWin::TrackMachine(const CSimulatedMachine* simulator)
{
    m_simulator = simulator;
    // Forces FollowMachine to send the outline again, even if a new simulator happens to have the
    // same revision and angle as the last one.
    m_hasScene = false;
    if (m_hWnd)
        KillTimer(kMachineTimer);
    if (!m_simulator || !m_graphics) {
        // An empty outline removes the part of the machine followed before.
        if (m_graphics)
            m_graphics->SetPartOutline({});
        return;
    }
    // The outline must be in the manager before the zoom, or there would be no part to fit.
    FollowMachine();
    m_graphics->ZoomToFit();
    if (m_hWnd)
        SetTimer(kMachineTimer, kMachinePollMs, nullptr);
}

void CGraphicWin::FollowMachine()
{
    if (!m_simulator || !m_graphics)
        return;
    bool changed = false;
    const double angle = m_simulator->GetRotaryAngle();
    // The outline is rebuilt only for a first scene, a new revision or a turned table; a moving
    // probe alone does not cause it.
    if (!m_hasScene || m_simulator->SceneRevision() != m_sceneRevision || angle != m_sceneAngle) {
        std::vector<std::vector<Vec3>> lines;
        for (const auto& polyline : m_simulator->SceneOutline()) {
            std::vector<Vec3>& line = lines.emplace_back();
            line.reserve(polyline.size());
            for (const SSimVector& p : polyline)
                line.push_back({p.x, p.y, p.z});
        }
        m_graphics->SetPartOutline(std::move(lines));
        m_sceneRevision = m_simulator->SceneRevision();
        m_sceneAngle = angle;
        m_hasScene = true;
        changed = true;
    }
    const SSimVector ball = m_simulator->GetPosition() + m_simulator->ProbeOffset();
    // SetProbe stands first because || stops at a true left side: with `changed` in front, a new
    // outline would keep the probe from being updated.
    changed = m_graphics->SetProbe({ball.x, ball.y, ball.z}, m_simulator->TipRadius()) || changed;
    if (changed)
        m_graphics->Redraw();
}

BOOL CGraphicWin::OnEraseBkgnd(CDC*)
{
    // Claims the background as erased, which avoids flicker, since OnPaint draws over it.
    return TRUE;
}

void CGraphicWin::OnSize(UINT, int width, int height)
{
    if (m_graphics)
        m_graphics->OnSize(width, height);
}

void CGraphicWin::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (!m_graphics) {
        dc.FillSolidRect(client, RGB(0, 0, 64));
        return;
    }
    // Other areas change the program without telling the view: catch up before painting.
    m_graphics->RefreshIfProgramChanged();
    const std::vector<std::uint32_t> image = m_graphics->GetImage();
    BITMAPINFOHEADER info;
    info.biWidth = m_graphics->ImageWidth();
    // A negative height marks the rows as running from top to bottom. An image 600 high gives -600
    // here, and the call below negates it back to 600.
    info.biHeight = -m_graphics->ImageHeight();
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    dc.StretchDIBits(0, 0, info.biWidth, -info.biHeight, 0, 0, info.biWidth, -info.biHeight, image.data(), &info,
                     DIB_RGB_COLORS);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 160));
    for (const GraphicLabel& label : m_graphics->GetLabels())
        dc.TextOut(label.x, label.y, label.text);
    int x0, y0, x1, y1;
    if (m_graphics->GetBand(x0, y0, x1, y1)) {
        // Dotted white, seen on the dark background and on the model alike.
        CPen pen(PS_DOT, 1, RGB(255, 255, 255));
        CPen* oldPen = dc.SelectObject(&pen);
        dc.SelectStockObject(NULL_BRUSH);
        // The band may be dragged in any direction, so the corners are sorted first. Rectangle
        // leaves out its right and bottom edge, hence the plus one: a drag from (50, 80) to (20,
        // 30) passes 20, 30, 51, 81.
        dc.Rectangle(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1);
        // The pen is a local object and must be out of the device context before it is destroyed.
        dc.SelectObject(oldPen);
    }
}

void CGraphicWin::OnLButtonDown(UINT flags, CPoint point)
{
    if (m_graphics)
        m_graphics->OnLButtonDown(FlagsOf(flags), point.x, point.y);
}

void CGraphicWin::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_graphics)
        m_graphics->OnLButtonUp(FlagsOf(flags), point.x, point.y);
}

void CGraphicWin::OnMouseMove(UINT flags, CPoint point)
{
    if (m_graphics)
        m_graphics->OnMouseMove(FlagsOf(flags), point.x, point.y);
}

void CGraphicWin::OnMButtonDown(UINT, CPoint)
{
    if (m_graphics)
        m_graphics->OnMButtonDown();
}

void CGraphicWin::OnRButtonDown(UINT, CPoint point)
{
    if (!m_graphics)
        return;
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    m_graphics->FillContextMenu(menu);
    // The mouse message gives client coordinates, while the menu is placed in screen coordinates.
    ClientToScreen(&point);
    // TPM_RETURNCMD makes the call return the chosen command instead of sending it to the window;
    // 0 means nothing was chosen.
    const UINT chosen = menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, this);
    if (chosen != 0)
        m_graphics->ExecuteCommand(chosen);
}

void CGraphicWin::OnTimer(UINT_PTR id)
{
    if (id == 1 && m_graphics)
        m_graphics->OnTimer();
    else if (id == kMachineTimer)
        FollowMachine();
}

void CGraphicWin::OnDestroy()
{
    // The timer stops and both pointers are cleared, so a message arriving later finds nothing to
    // follow or draw.
    KillTimer(kMachineTimer);
    m_simulator = nullptr;
    if (m_graphics)
        m_graphics->OnDestroy();
    m_graphics = nullptr;
    CWnd::OnDestroy();
}
