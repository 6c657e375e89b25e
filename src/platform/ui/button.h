// Push buttons, check boxes (two- and three-state), radio buttons and group boxes.
#pragma once
#include "platform/ui/wnd.h"

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)

public:
    BOOL Create(const std::string& text, DWORD style, const CRect& rect, CWnd* parent, UINT id);
    /// BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
    [[nodiscard]] int GetCheck() const;
    void SetCheck(int check);
    /// The pushed look (BST_PUSHED in GetState); a button stays as it is otherwise.
    void SetState(BOOL pushed);
    [[nodiscard]] UINT GetState() const;
    [[nodiscard]] UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE);
    /// A picture in place of the text (BS_BITMAP buttons); returns the previous one. The
    /// bitmap must outlive its use.
    HBITMAP SetBitmap(HBITMAP bitmap);
    [[nodiscard]] HBITMAP GetBitmap() const;
};
