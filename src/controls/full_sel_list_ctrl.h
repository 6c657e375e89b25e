// The owner-drawn list control with whole-row selection, its own colours, optional single
// check boxes from a state image list (image 1 unchecked, 2 checked, at most one checked),
// and texts shortened with "..." to fit their columns.
#pragma once
#include "controls/full_row_list_ctrl.h"

class CFullSelListCtrl : public CFullRowListCtrl {
    DECLARE_DYNAMIC(CFullSelListCtrl)
    DECLARE_MESSAGE_MAP()

public:
    CFullSelListCtrl();
    ~CFullSelListCtrl() override;

    /// With check boxes: only the selected item's box reacts, and Ctrl+click does nothing.
    void SetCheckSelectedOnly(BOOL on) { m_checkSelectedOnly = on; }
    [[nodiscard]] BOOL GetCheckSelectedOnly() const { return m_checkSelectedOnly; }
    void SetCheckBoxes(BOOL on) { m_checkBoxes = on; }
    [[nodiscard]] BOOL GetCheckBoxes() const { return m_checkBoxes; }
    /// The checked item's index, -1 for none.
    [[nodiscard]] int GetCheckedItem() const { return m_checkedItem; }
    /// State image 2 and recorded as the checked item, or image 1 and no checked item.
    void SetItemCheck(int item, BOOL check);

    void OnLButtonDown(UINT flags, CPoint point);

protected:
    BOOL m_checkSelectedOnly = FALSE;
    BOOL m_checkBoxes = FALSE;
    int m_checkedItem = -1;
};
