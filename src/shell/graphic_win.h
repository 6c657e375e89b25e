// The graphic window of the main frame (child id 8): the 3-D view of the part program.
// The graphics area renders off-screen; this window paints its image with the feature
// labels and passes the mouse, the timer and the context menu to the area.
#pragma once
#include "platform/ui/wnd.h"

class CSimulatedMachine;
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
    /// Shows the simulated machine's part and probe in the view and follows them while
    /// the window lives (null: none), framing the part at once.
    void TrackMachine(const CSimulatedMachine* simulator);
    /// Takes the part's outline and the probe from the simulator; redraws when either
    /// changed on screen. The window's timer calls it kMachinePollMs apart.
    void FollowMachine();
    static constexpr UINT kMachinePollMs = 100;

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
    const CSimulatedMachine* m_simulator = nullptr;
    /// What the drawn outline was taken from; stale when the simulator's differ.
    unsigned m_sceneRevision = 0;
    double m_sceneAngle = 0.0;
    bool m_hasScene = false;
};
