// The graphic window of the main frame (child id 8): the 3-D view of the part program.
// The graphics area draws into it; until then it shows an empty view with the machine
// axes, so the frame's layout is complete.
#pragma once
#include "platform/ui/wnd.h"

class CGraphicWin : public CWnd {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT kId = 8;

    /// The view code of the plane shown: 1 top (XY), 2 front (ZX), 6 side (YZ), 7 isometric.
    [[nodiscard]] int GetViewCode() const { return m_viewCode; }
    void SetViewCode(int code);
    /// Forgets what was drawn (a new program).
    void ResetGraphics();

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);

private:
    int m_viewCode = 1;
};
