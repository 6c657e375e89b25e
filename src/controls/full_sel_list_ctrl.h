// The owner-drawn list control with whole-row selection, its own colours, optional single
// check boxes from a state image list (image 1 unchecked, 2 checked, at most one checked),
// and texts shortened with "..." to fit their columns.
#pragma once
#include "platform/ui/list_ctrl.h"

class CFullSelListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CFullSelListCtrl)
    DECLARE_MESSAGE_MAP()

public:
    CFullSelListCtrl();
    ~CFullSelListCtrl() override;

    /// Sets the flag and adds (removes) the owner-drawn style, repainting a report list;
    /// returns whether the style changed.
    BOOL EnableFullRowSelection(BOOL on);
    [[nodiscard]] BOOL IsFullRowSelection() const { return m_fullRowSelection; }
    /// With check boxes: only the selected item's box reacts, and Ctrl+click does nothing.
    void SetCheckSelectedOnly(BOOL on) { m_checkSelectedOnly = on; }
    [[nodiscard]] BOOL GetCheckSelectedOnly() const { return m_checkSelectedOnly; }
    void SetCheckBoxes(BOOL on) { m_checkBoxes = on; }
    [[nodiscard]] BOOL GetCheckBoxes() const { return m_checkBoxes; }
    /// The checked item's index, -1 for none.
    [[nodiscard]] int GetCheckedItem() const { return m_checkedItem; }
    /// State image 2 and recorded as the checked item, or image 1 and no checked item.
    void SetItemCheck(int item, BOOL check);

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    void OnKillFocus(CWnd* newWnd);
    void OnSetFocus(CWnd* oldWnd);
    void OnLButtonDown(UINT flags, CPoint point);
    LRESULT OnSetImageList(WPARAM which, LPARAM list);
    LRESULT OnSetTextColor(WPARAM, LPARAM color);
    LRESULT OnSetTextBkColor(WPARAM, LPARAM color);
    LRESULT OnSetBkColor(WPARAM, LPARAM color);

protected:
    /// The focused and selected rows change their look with the focus.
    void RepaintSelection(CWnd* other);

    BOOL m_fullRowSelection = TRUE;
    BOOL m_checkSelectedOnly = FALSE;
    BOOL m_checkBoxes = FALSE;
    int m_checkedItem = -1;
    COLORREF m_textColor;
    COLORREF m_textBkColor;
    COLORREF m_bkColor;
    int m_stateImageWidth = 0;
};
