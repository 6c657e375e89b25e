#include "controls/full_sel_list_ctrl.h"

#include "platform/ui/accelerator.h"
#include "platform/ui/image_list.h"
#include "platform/ui/message_map.h"
#include "controls/list_row_drawing.h"

IMPLEMENT_DYNAMIC(CFullSelListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CFullSelListCtrl, CListCtrl)
    ON_WM_KILLFOCUS()
    ON_WM_SETFOCUS()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(LVM_SETIMAGELIST, OnSetImageList)
    ON_MESSAGE(LVM_SETTEXTCOLOR, OnSetTextColor)
    ON_MESSAGE(LVM_SETTEXTBKCOLOR, OnSetTextBkColor)
    ON_MESSAGE(LVM_SETBKCOLOR, OnSetBkColor)
END_MESSAGE_MAP()

CFullSelListCtrl::CFullSelListCtrl()
    : m_textColor(GetSysColor(COLOR_WINDOWTEXT)), m_textBkColor(GetSysColor(COLOR_WINDOW)),
      m_bkColor(GetSysColor(COLOR_WINDOW))
{
}

CFullSelListCtrl::~CFullSelListCtrl() = default;

BOOL CFullSelListCtrl::EnableFullRowSelection(BOOL on)
{
    m_fullRowSelection = on;
    const BOOL changed = on ? ModifyStyle(0, LVS_OWNERDRAWFIXED) : ModifyStyle(LVS_OWNERDRAWFIXED, 0);
    if (changed && (GetStyle() & LVS_TYPEMASK) == LVS_REPORT)
        Invalidate();
    return changed;
}

void CFullSelListCtrl::SetItemCheck(int item, BOOL check)
{
    if (!SetItemState(item, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK))
        return;
    m_checkedItem = check ? item : -1;
}

void CFullSelListCtrl::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (item)
        DrawFullRow(*this, *item, CListColours{m_textColor, m_textBkColor, m_bkColor}, m_stateImageWidth);
}

void CFullSelListCtrl::RepaintSelection(CWnd* other)
{
    RepaintFullRowSelection(*this, other, m_fullRowSelection);
}

void CFullSelListCtrl::OnKillFocus(CWnd* newWnd)
{
    CListCtrl::OnKillFocus(newWnd);
    RepaintSelection(newWnd);
}

void CFullSelListCtrl::OnSetFocus(CWnd* oldWnd)
{
    // The list keeps the focus it is given, so its selection shows.
    CListCtrl::OnSetFocus(oldWnd);
    RepaintSelection(oldWnd);
}

void CFullSelListCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    if (m_checkBoxes) {
        UINT hit = 0;
        const int item = HitTest(point, &hit);
        bool onBox = item >= 0 && (hit & LVHT_ONITEMSTATEICON) && (hit & LVHT_ONITEM) != LVHT_ONITEM;
        if (item >= 0 && !onBox && (GetStyle() & LVS_OWNERDRAWFIXED) && (hit & LVHT_ONITEM) == LVHT_ONITEM) {
            CRect icon;
            GetItemRect(item, &icon, LVIR_ICON);
            onBox = point.x < icon.left;
        }
        if (onBox) {
            if (m_checkSelectedOnly && !GetItemState(item, LVIS_SELECTED))
                return;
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
    CListCtrl::OnLButtonDown(flags, point);
    if (m_checkBoxes && m_checkedItem >= 0 && !GetItemState(m_checkedItem, LVIS_SELECTED))
        SetItemCheck(m_checkedItem, FALSE);
}

LRESULT CFullSelListCtrl::OnSetImageList(WPARAM which, LPARAM list)
{
    if (static_cast<int>(which) == LVSIL_STATE) {
        int cx = 0, cy = 0;
        m_stateImageWidth = ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(list), &cx, &cy) ? cx : 0;
    }
    return Default();
}

LRESULT CFullSelListCtrl::OnSetTextColor(WPARAM, LPARAM color)
{
    m_textColor = static_cast<COLORREF>(color);
    return Default();
}

LRESULT CFullSelListCtrl::OnSetTextBkColor(WPARAM, LPARAM color)
{
    m_textBkColor = static_cast<COLORREF>(color);
    return Default();
}

LRESULT CFullSelListCtrl::OnSetBkColor(WPARAM, LPARAM color)
{
    m_bkColor = static_cast<COLORREF>(color);
    return Default();
}
