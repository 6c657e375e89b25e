// The status strip at the bottom of the main frame: the large status line, the hit
// counter, the one-line summary of the current modes, the panel of the coordinate-system
// set-up still to do and the rotary-axis dial.
#pragma once
#include "platform/ui/gdi_objects.h"
#include "platform/ui/wnd.h"

#include <initializer_list>
#include <string>

class CMainFrame;
class CRAxis;

class CStatusWin : public CWnd {
    DECLARE_MESSAGE_MAP()

public:
    /// Builds the fonts and the dial object; the dial's window comes with the first paint.
    CStatusWin();
    /// Destroys the dial's window and the dial.
    ~CStatusWin() override;

    /// A non-empty text is shown and remembered; an empty one shows the last non-empty text
    /// again (empty before the first).
    void SetStatusText(const std::string& text);
    [[nodiscard]] const std::string& GetStatusText() const { return m_statusText; }
    /// The operator prompt, kept for callers and not painted.
    void SetPromptText(const std::string& text);
    void SetPromptTextId(unsigned id);
    void SetPromptTextIds(unsigned id1, unsigned id2);
    void FormatPromptText(unsigned formatId, int value);
    [[nodiscard]] const std::string& GetPromptText() const { return m_promptText; }
    /// The counter at the right; negative hides it. With a frame the counter is the frame's
    /// number of hits to go.
    void SetCounter(int counter);
    [[nodiscard]] int GetCounter() const;
    /// The table angle in degrees, for the dial.
    void SetRotaryAngle(double angle);
    /// "Current Status: ..." of the current coordinate system, units, display mode,
    /// tolerance mode, stylus and CAD selection; the probe-disabled text instead while the
    /// frame's probe is disabled.
    [[nodiscard]] std::string BuildStatusSummary() const;
    /// The frame whose probe state the summary shows (none: enabled).
    void SetFrame(CMainFrame* frame) { m_frame = frame; }
    [[nodiscard]] CRAxis* GetDial() const { return m_dial; }

    void OnPaint();
    /// The status text inside the room: in the large font, broken at word ends, or in a
    /// smaller one when it does not fit; cut short with an ellipsis as a last resort.
    void PaintStatusText(CDC& dc, const CRect& room);
    BOOL OnEraseBkgnd(CDC* dc);
    /// The summary as last painted: what the operator sees.
    [[nodiscard]] const std::string& GetShownSummary() const { return m_shownSummary; }
    LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);

private:
    void PaintSetupPanel(CDC& dc, int width);

    std::string m_promptText;
    std::string m_lastStatusText;
    std::string m_counterText;
    std::string m_shownSummary;
    int m_counter = -1;
    CRAxis* m_dial = nullptr;
    CFont m_captionFont;
    std::string m_statusText = "Status is Initializing";
    CFont m_panelFont;
    CFont m_statusFont;
    CFont m_counterFont;
    CFont m_summaryFont;
    CMainFrame* m_frame = nullptr;
};

/// Replaces %1 to %9 in the pattern by the texts in order; a missing text leaves nothing.
[[nodiscard]] std::string FormatPositional(const std::string& pattern, std::initializer_list<std::string> texts);
