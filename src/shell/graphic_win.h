// The graphic window of the main frame (child id 8): the 3-D view of the part program.
// The graphics area renders off-screen; this window paints its image with the feature
// labels and passes the mouse, the timer and the context menu to the area.
#pragma once
#include "platform/ui/wnd.h"

class GraphicsManager;

class CGraphicWin : public CWnd {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT kId = 8;

    /// Attaches the graphics area (null detaches it); the area sets up its context.
    void SetGraphics(GraphicsManager* graphics);
    [[nodiscard]] GraphicsManager* GetGraphics() const { return m_graphics; }

    /// The view code of the plane shown: 1 top (XY), 2 front (ZX), 6 side (YZ), 7 isometric.
    [[nodiscard]] int GetViewCode() const;
    void SetViewCode(int code);
    /// Forgets what was drawn (a new program).
    void ResetGraphics();

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int width, int height);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnMButtonDown(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    void OnDestroy();

private:
    GraphicsManager* m_graphics = nullptr;
    int m_viewCode = 1;
};
