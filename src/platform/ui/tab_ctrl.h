// The tab control: a row of tabs with texts and 32-bit item data. The operator's choice of
// a tab sends TCN_SELCHANGING, then TCN_SELCHANGE, to the parent; the program's SetCurSel
// sends nothing.
#pragma once
#include "platform/ui/wnd.h"

#include <string>

class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)

public:
    /// Inserts a tab before index (at the end when past it); its index, or -1.
    int InsertItem(int index, const std::string& text);
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    [[nodiscard]] int GetItemCount() const;
    [[nodiscard]] std::string GetItemText(int index) const;
    BOOL SetItemText(int index, const std::string& text);
    /// -1 when there is no tab.
    [[nodiscard]] int GetCurSel() const;
    /// The previous selection, or -1.
    int SetCurSel(int index);
    /// The tab at a point of the control's client area, -1 for none.
    [[nodiscard]] int HitTest(CPoint point) const;
    /// The tab's rectangle in client coordinates; FALSE for no tab.
    BOOL GetItemRect(int index, CRect* rect) const;
    /// Chooses a tab as the operator's click does (the notifications included).
    void ClickTab(int index);
};
