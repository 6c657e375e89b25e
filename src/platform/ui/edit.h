// The edit control, single- or multi-line. Multi-line texts use "\r\n" between lines.
#pragma once
#include "platform/ui/wnd.h"

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)

public:
    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
    /// Selects characters start..end-1; end -1 selects to the end, start -1 removes the selection.
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void GetSel(int& start, int& end) const;
    void ReplaceSel(const std::string& text, BOOL canUndo = FALSE);
    /// The most characters the operator can type; 0 for no limit.
    void LimitText(int maxChars = 0);
    void SetLimitText(UINT maxChars) { LimitText(static_cast<int>(maxChars)); }
    [[nodiscard]] UINT GetLimitText() const;
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    [[nodiscard]] int GetLineCount() const;
};
