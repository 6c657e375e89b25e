/*
 * Paints whole rows with colours and a state image width that the list records for itself. The
 * message map routes the setter messages here; each handler stores the value and then calls
 * Default(), so the underlying control still receives it. DrawItem passes the stored values to
 * DrawFullRow, and a focus change repaints the selection once the base class has handled it.
 */
#include "controls/full_row_list_ctrl.h"

#include "controls/list_row_drawing.h"
#include "platform/ui/image_list.h"
#include "platform/ui/message_map.h"

IMPLEMENT_DYNAMIC(CFullRowListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CFullRowListCtrl, CListCtrl)
    ON_WM_KILLFOCUS()
    ON_WM_SETFOCUS()
    ON_MESSAGE(LVM_SETIMAGELIST, OnSetImageList)
    ON_MESSAGE(LVM_SETTEXTCOLOR, OnSetTextColor)
    ON_MESSAGE(LVM_SETTEXTBKCOLOR, OnSetTextBkColor)
    ON_MESSAGE(LVM_SETBKCOLOR, OnSetBkColor)
END_MESSAGE_MAP()

CFullRowListCtrl::CFullRowListCtrl()
    : m_textColor(GetSysColor(COLOR_WINDOWTEXT)), m_textBkColor(GetSysColor(COLOR_WINDOW)),
      m_bkColor(GetSysColor(COLOR_WINDOW))
{
}

CFullRowListCtrl::~CFullRowListCtrl() = default;

BOOL CFullRowListCtrl::EnableFullRowSelection(BOOL on)
{
    m_fullRowSelection = on;
    const BOOL changed = on ? ModifyStyle(0, LVS_OWNERDRAWFIXED) : ModifyStyle(LVS_OWNERDRAWFIXED, 0);
    // The view type is a masked value, not a flag: LVS_LIST contains the bit of LVS_REPORT, so
    // only the comparison tells them apart. Setting the same state twice changes no style and
    // repaints nothing.
    if (changed && (GetStyle() & LVS_TYPEMASK) == LVS_REPORT)
        Invalidate();
    return changed;
}

void CFullRowListCtrl::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (item)
        DrawFullRow(*this, *item, CListColours{m_textColor, m_textBkColor, m_bkColor}, m_stateImageWidth);
}

void CFullRowListCtrl::RepaintSelection(CWnd* other)
{
    RepaintFullRowSelection(*this, other, m_fullRowSelection);
}

void CFullRowListCtrl::OnKillFocus(CWnd* newWnd)
{
    CListCtrl::OnKillFocus(newWnd);
    RepaintSelection(newWnd);
}

void CFullRowListCtrl::OnSetFocus(CWnd* oldWnd)
{
    // The list keeps the focus it is given, so its selection shows.
    CListCtrl::OnSetFocus(oldWnd);
    RepaintSelection(oldWnd);
}

LRESULT CFullRowListCtrl::OnSetImageList(WPARAM which, LPARAM list)
{
    // Other image lists leave the width alone. If the size cannot be read, the width becomes 0.
    if (static_cast<int>(which) == LVSIL_STATE) {
        int cx = 0, cy = 0;
        m_stateImageWidth = ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(list), &cx, &cy) ? cx : 0;
    }
    return Default();
}

LRESULT CFullRowListCtrl::OnSetTextColor(WPARAM, LPARAM color)
{
    m_textColor = static_cast<COLORREF>(color);
    return Default();
}

LRESULT CFullRowListCtrl::OnSetTextBkColor(WPARAM, LPARAM color)
{
    m_textBkColor = static_cast<COLORREF>(color);
    return Default();
}

LRESULT CFullRowListCtrl::OnSetBkColor(WPARAM, LPARAM color)
{
    m_bkColor = static_cast<COLORREF>(color);
    return Default();
}
