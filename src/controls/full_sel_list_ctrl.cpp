/*
 * Adds a single check mark to the full-row list. A left click is sorted by hit test: a click on a
 * box switches its state image and ends there, while any other click goes on to the base list and
 * may cost the checked row its mark.
 */
#include "controls/full_sel_list_ctrl.h"

#include "platform/ui/accelerator.h"
#include "platform/ui/message_map.h"

IMPLEMENT_DYNAMIC(CFullSelListCtrl, CFullRowListCtrl)

BEGIN_MESSAGE_MAP(CFullSelListCtrl, CFullRowListCtrl)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CFullSelListCtrl::CFullSelListCtrl() = default;

CFullSelListCtrl::~CFullSelListCtrl() = default;

void CFullSelListCtrl::SetItemCheck(int item, BOOL check)
{
    if (!SetItemState(item, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK))
        return;
    m_checkedItem = check ? item : -1;
}

void CFullSelListCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    if (m_checkBoxes) {
        UINT hit = 0;
        const int item = HitTest(point, &hit);
        bool onBox = item >= 0 && (hit & LVHT_ONITEMSTATEICON) && (hit & LVHT_ONITEM) != LVHT_ONITEM;
        // LVHT_ONITEM combines the icon, label and state icon bits, so a full match does not say
        // which part was hit; the position left of the icon decides.
        if (item >= 0 && !onBox && (GetStyle() & LVS_OWNERDRAWFIXED) && (hit & LVHT_ONITEM) == LVHT_ONITEM) {
            CRect icon;
            GetItemRect(item, &icon, LVIR_ICON);
            onBox = point.x < icon.left;
        }
        // A row without a box (state image 0) is clicked as any other row.
        if (onBox && (GetItemState(item, LVIS_STATEIMAGEMASK) >> 12) == 0)
            onBox = false;
        if (onBox) {
            if (m_checkSelectedOnly && !GetItemState(item, LVIS_SELECTED))
                return;
            // Unchecking resets m_checkedItem to -1, so it must happen before the new item is
            // recorded.
            if (m_checkedItem >= 0 && m_checkedItem != item)
                SetItemCheck(m_checkedItem, FALSE);
            const UINT image = GetItemState(item, LVIS_STATEIMAGEMASK) >> 12;
            if (image == 1)
                SetItemCheck(item, TRUE);
            else if (image == 2)
                SetItemCheck(item, FALSE);
            return; // the selection stays as it is
        }
    }
    if (m_checkSelectedOnly && (flags & MK_CONTROL))
        return;
    CFullRowListCtrl::OnLButtonDown(flags, point);
    // Tested after the base call, which may have changed the selection.
    if (m_checkBoxes && m_checkedItem >= 0 && !GetItemState(m_checkedItem, LVIS_SELECTED))
        SetItemCheck(m_checkedItem, FALSE);
}
