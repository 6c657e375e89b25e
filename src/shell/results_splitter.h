// The border between the results list and the graphic window: the operator drags it to
// widen or narrow the list, and the width is kept in the profile for the next start.
#pragma once
#include "platform/ui/wnd.h"

#include <functional>

/// Where the main frame's results list, border and graphic window go across the client area.
struct ResultsPaneLayout {
    int listWidth = 0;    ///< the results list, from the left edge
    int borderWidth = 0;  ///< the draggable border right of the list (0: none)
    int graphicLeft = 0;  ///< the graphic window, to the right edge
    int graphicWidth = 0;
};

/// Narrowest the list or the graphic window is dragged to, pixels.
inline constexpr int kMinResultsPane = 80;
/// The draggable border's width, pixels.
inline constexpr int kResultsBorderWidth = 5;

/// The layout for a client area clientWidth wide. resultsOnly: the list takes it all;
/// narrow (the narrow-results option): a tenth, without a border; else the stored width
/// (0 or less: two fifths of the area), kept between kMinResultsPane and the width that
/// leaves the graphic window kMinResultsPane.
[[nodiscard]] ResultsPaneLayout ComputeResultsPaneLayout(int clientWidth, int storedWidth, bool narrow,
                                                         bool resultsOnly);

/// The list width the profile keeps ("Settings", "Results Width"); 0 when none is stored.
[[nodiscard]] int StoredResultsWidth();
bool StoreResultsWidth(int width);

class CResultsSplitter : public CWnd {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT kId = 59700;
    /// onDrag gets the list width the border's new place gives while it is dragged.
    BOOL Create(CWnd* parent, std::function<void(int listWidth)> onDrag);

    /// Where the border starts in the parent's client area (the list's width).
    void SetListWidth(int listWidth) { m_listWidth = listWidth; }
    [[nodiscard]] bool IsDragging() const { return m_dragging; }

    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnPaint();

private:
    std::function<void(int)> m_onDrag;
    int m_listWidth = 0;
    int m_grabX = 0; ///< where in the border the button went down
    bool m_dragging = false;
};
