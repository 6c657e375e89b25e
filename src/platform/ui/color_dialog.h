// The colour chooser.
#pragma once
#include "platform/ui/win_types.h"

class CWnd;

inline constexpr DWORD CC_RGBINIT = 0x1;
inline constexpr DWORD CC_FULLOPEN = 0x2;

class CColorDialog {
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
    /// IDOK with the chosen colour, or IDCANCEL.
    int DoModal();
    [[nodiscard]] COLORREF GetColor() const { return m_color; }

    COLORREF m_color;
    DWORD m_flags;
    CWnd* m_pParentWnd;
};
