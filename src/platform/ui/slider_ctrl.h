// The slider (track bar). Moves by the operator reach the parent as WM_HSCROLL or
// WM_VSCROLL with the TB_ code and the slider as the scroll-bar window.
#pragma once
#include "platform/ui/wnd.h"

class CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)

public:
    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
    void SetRange(int minimum, int maximum, BOOL redraw = FALSE);
    void SetRangeMin(int minimum, BOOL redraw = FALSE);
    void SetRangeMax(int maximum, BOOL redraw = FALSE);
    void GetRange(int& minimum, int& maximum) const;
    [[nodiscard]] int GetRangeMin() const;
    [[nodiscard]] int GetRangeMax() const;
    /// Clamped to the range.
    void SetPos(int position);
    [[nodiscard]] int GetPos() const;
    void SetTicFreq(int frequency);
    int SetPageSize(int size);
    int SetLineSize(int size);
};
