// The status bar: panes by indicator id; pane 0 is the message pane.
#pragma once
#include "platform/ui/control_bar.h"

#include <string>
#include <vector>

inline constexpr UINT SBPS_NORMAL = 0x0;
inline constexpr UINT SBPS_NOBORDERS = 0x0100;
inline constexpr UINT SBPS_POPOUT = 0x0200;
inline constexpr UINT SBPS_DISABLED = 0x04000000;
inline constexpr UINT SBPS_STRETCH = 0x08000000;

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)

public:
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);
    /// One pane per id; ID_SEPARATOR makes an empty pane. Keyboard indicators show their text.
    BOOL SetIndicators(const UINT* ids, int count);
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    BOOL SetPaneText(int index, const std::string& text, BOOL update = TRUE);
    [[nodiscard]] std::string GetPaneText(int index) const;
    [[nodiscard]] int CommandToIndex(UINT id) const;
    [[nodiscard]] UINT GetItemID(int index) const;
    [[nodiscard]] int GetCount() const { return static_cast<int>(m_panes.size()); }

    void OnUpdateCmdUI(CCmdTarget* target, BOOL disableIfNoHandler) override;

private:
    struct Pane {
        UINT id = 0;
        UINT style = 0;
        int width = 0;
        std::string text;
    };
    void Show(int index);
    std::vector<Pane> m_panes;
};
