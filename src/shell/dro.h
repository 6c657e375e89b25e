// The on-screen digital read-out: a small floating window with the probe position as X, Y,
// Z, or radius and angle in polar display, with its own decimals, per-axis zero points and
// a menu on the right mouse button. At most one exists, `g_dro`, while `g_droOn` is set.
#pragma once
#include "controls/dialog_default.h"

#include <string>

class CMainFrame;

class CDro : public CDialogDefault {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT kTemplate = 610;

    /// Creates the window at once (modeless); `g_dro` is cleared when that fails. Reads the
    /// decimals ("SYSTEM SETTINGS"/"DRO", default 3).
    explicit CDro(CWnd* parent);
    ~CDro() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// The right mouse button opens the read-out menu (888).
    BOOL PreTranslateMessage(MSG* pMsg) override;
    /// Escape or the close box: the placement is kept, then the frame switches the DRO off.
    void OnCancel() override;

    /// Recomputes and shows every text.
    void UpdateReadout();
    /// Commands 40215 to 40218: 2 to 5 decimals, kept in the profile.
    void OnSetDecimals(UINT id);
    /// Commands 40234 and 40235: machine coordinates on or off.
    void OnToggleMcs(UINT id);
    void OnUpdateToggleMcs(CCmdUI* ui);
    /// Buttons 5219, 5220, 5658: zero toggles; nothing in polar display.
    void OnZeroX();
    void OnZeroY();
    void OnZeroZ();

    double m_zero[3] = {};      ///< per-axis zero point in the read-out's coordinates; 0 none
    int m_decimals = 3;
    bool m_useMcs = false;
    std::string m_modeText;     ///< control 2142
    std::string m_values[3];    ///< controls 2139, 2140, 2141
    std::string m_labels[3];    ///< controls 2136, 2137, 2138

private:
    void ToggleZero(int axis);
    CWnd* m_parent;
};

/// The open on-screen DRO, or null.
extern CDro* g_dro;
