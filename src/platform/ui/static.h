// The static-text control (labels, information lines, pictures).
#pragma once
#include "platform/ui/wnd.h"

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)

public:
    BOOL Create(const std::string& text, DWORD style, const CRect& rect, CWnd* parent, UINT id = IDC_STATIC);
    /// Shows a bitmap instead of text; returns the previous one. The bitmap must outlive its use.
    HBITMAP SetBitmap(HBITMAP bitmap);
    [[nodiscard]] HBITMAP GetBitmap() const;
};
