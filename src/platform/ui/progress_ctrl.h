// The progress bar.
#pragma once
#include "platform/ui/wnd.h"

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)

public:
    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
    /// 16-bit limits, as the framework's; SetRange32 for wider ones.
    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    void SetRange32(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    /// Clamped to the range; returns the previous position.
    int SetPos(int position);
    [[nodiscard]] int GetPos() const;
    int OffsetPos(int delta);
    /// Returns the previous step.
    int SetStep(int step);
    /// Advances by the step; past the upper limit the bar starts again at the lower one.
    /// Returns the previous position.
    int StepIt();
};
