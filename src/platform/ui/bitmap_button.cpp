/*
 * Draws a push button from up to four bitmaps. LoadBitmaps fills the faces, PreSubclassWindow
 * makes the control owner-drawn, and DrawItem then picks a face from the item state, with the up
 * picture as fallback.
 */
#include "platform/ui/bitmap_button.h"

#include "platform/ui/dc.h"
#include "platform/ui/wnd_internal.h"

IMPLEMENT_DYNAMIC(CBitmapButton, CButton)

BOOL CBitmapButton::LoadBitmaps(UINT up, UINT down, UINT focus, UINT disabled)
{
    // The old faces go first, so one left out of this call does not keep its earlier picture. If
    // the up picture fails, no face remains and DrawItem fills the button with a plain colour.
    m_bitmap.DeleteObject();
    m_bitmapSel.DeleteObject();
    m_bitmapFocus.DeleteObject();
    m_bitmapDisabled.DeleteObject();
    if (!m_bitmap.LoadBitmap(up))
        return FALSE;
    if (down)
        m_bitmapSel.LoadBitmap(down);
    if (focus)
        m_bitmapFocus.LoadBitmap(focus);
    if (disabled)
        m_bitmapDisabled.LoadBitmap(disabled);
    Invalidate();
    return TRUE;
}

void CBitmapButton::SizeToContent()
{
    const CSize size = m_bitmap.GetBitmapDimension();
    if (size.cx <= 0 || !m_hWnd)
        return;
    CRect rect;
    GetWindowRect(&rect);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&rect);
    // A child window is placed in its parent's client coordinates, hence the conversion from
    // screen coordinates above.
    MoveWindow(rect.left, rect.top, size.cx, size.cy, TRUE);
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item || !item->hDC)
        return;
    CBitmap* face = &m_bitmap;
    // Pressed comes before focused, and focused before disabled. A pressed, focused button without
    // a down picture shows its focus face.
    if ((item->itemState & ODS_SELECTED) && m_bitmapSel.m_hObject)
        face = &m_bitmapSel;
    else if ((item->itemState & ODS_FOCUS) && m_bitmapFocus.m_hObject)
        face = &m_bitmapFocus;
    else if ((item->itemState & ODS_DISABLED) && m_bitmapDisabled.m_hObject)
        face = &m_bitmapDisabled;
    CDC* dc = CDC::FromHandle(item->hDC);
    if (face->m_hObject)
        dc->DrawBitmap(face->m_hObject, item->rcItem.left, item->rcItem.top);
    else
        dc->FillSolidRect(item->rcItem, GetSysColor(COLOR_BTNFACE));
}

void CBitmapButton::PreSubclassWindow()
{
    if ((GetStyle() & BS_TYPEMASK) != BS_OWNERDRAW)
        ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}
