// The up-down (spin) control with its buddy edit: a step sends UDN_DELTAPOS to the parent,
// then, with UDS_SETBUDDYINT, writes the new position into the buddy.
#pragma once
#include "platform/ui/wnd.h"

/// What UDN_DELTAPOS carries; a non-zero answer refuses the step.
struct NMUPDOWN {
    NMHDR hdr;
    int iPos = 0;
    int iDelta = 0;
};

class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)

public:
    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    void SetRange32(int lower, int upper);
    void GetRange32(int& lower, int& upper) const;
    /// Clamped to the range (a reversed range counts from upper to lower); returns the old.
    int SetPos(int position);
    [[nodiscard]] int GetPos() const;
    CWnd* SetBuddy(CWnd* buddy);
    [[nodiscard]] CWnd* GetBuddy() const;
    /// One step as the arrows make it (+1 up, -1 down), for the keyboard and for tests.
    void Step(int delta);
};
