// The tool bar: picture buttons that send commands, cut from one bitmap strip.
#pragma once
#include "platform/ui/control_bar.h"

#include <vector>

inline constexpr UINT TBBS_BUTTON = 0x0;
inline constexpr UINT TBBS_SEPARATOR = 0x1;
inline constexpr UINT TBBS_CHECKBOX = 0x2;
inline constexpr UINT TBBS_CHECKED = 0x0100;
inline constexpr UINT TBBS_DISABLED = 0x0400;

/// Registers a tool-bar resource: its button ids (ID_SEPARATOR for gaps) and the bitmap
/// strip with one image per button.
class CToolBarRegistration {
public:
    CToolBarRegistration(UINT id, std::vector<UINT> buttons, UINT bitmapId, int imageWidth = 16);
};

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)

public:
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, const CRect& borders = {}, UINT id = AFX_IDW_TOOLBAR);
    /// Buttons and images of a registered tool-bar resource.
    BOOL LoadToolBar(UINT id);
    /// The image strip (one image per button that is not a separator).
    BOOL LoadBitmap(UINT bitmapId);
    /// The image strip loaded last; 0 before any.
    [[nodiscard]] UINT GetBitmapId() const { return m_bitmapId; }
    BOOL SetButtons(const UINT* ids, int count);
    [[nodiscard]] int GetCount() const { return static_cast<int>(m_buttons.size()); }
    [[nodiscard]] UINT GetItemID(int index) const;
    [[nodiscard]] int CommandToIndex(UINT id) const;
    [[nodiscard]] UINT GetButtonStyle(int index) const;
    void SetButtonStyle(int index, UINT style);

    void OnUpdateCmdUI(CCmdTarget* target, BOOL disableIfNoHandler) override;

private:
    struct Button {
        UINT id = 0;
        UINT style = 0;
        int image = -1;
    };
    void Rebuild();
    std::vector<Button> m_buttons;
    UINT m_bitmapId = 0;
    int m_imageWidth = 16;
};
