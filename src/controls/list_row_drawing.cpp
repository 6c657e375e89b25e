/*
 * Draws a report-list row by hand and invalidates rows whose highlight depends on the focus.
 * DrawFullRow reads the item's text, image and state, fills the background, then draws icons,
 * first column, further columns and focus frame in that order, so that the fill cannot cover them.
 * ShortenToFit trims the column texts, measured through the row's own DC. RepaintFullRowSelection
 * makes the list draw the affected rows again.
 */
#include "controls/list_row_drawing.h"

#include "platform/ui/dc.h"
#include "platform/ui/image_list.h"
#include "platform/ui/list_ctrl.h"

#include <cstring>

std::string ShortenToFit(const std::string& text, int width, int allowance,
                         const std::function<int(const std::string&)>& extent)
{
    std::string rest = text.substr(0, kListTextLength - 1);
    if (rest.empty() || extent(rest) + allowance <= width)
        return rest;
    static const std::string dots = "...";
    const int dotsWidth = extent(dots);
    // With 7-pixel characters, width 50 and allowance 4, "Cylinder" needs 60, so characters go
    // until 21 + 4 + 21 = 46 fits, giving "Cyl...".
    while (rest.size() > 1 && extent(rest) + allowance + dotsWidth > width)
        rest.pop_back();
    // If only one or two wide characters came off a 259-character text, adding the dots would pass
    // the limit, so the rest is cut to 256.
    if (rest.size() + dots.size() > static_cast<size_t>(kListTextLength - 1))
        rest.resize(kListTextLength - 1 - dots.size());
    return rest + dots;
}

void DrawFullRow(CListCtrl& list, const DRAWITEMSTRUCT& item, const CListColours& colours, int stateImageWidth)
{
    CDC* dc = CDC::FromHandle(item.hDC);
    if (!dc)
        return;
    const int row = static_cast<int>(item.itemID);
    char text[kListTextLength] = {};
    LVITEM info;
    info.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE;
    info.iItem = row;
    info.pszText = text;
    info.cchTextMax = kListTextLength;
    // All state bits are requested because the selection, cut, focus, overlay and state-image bits
    // are each tested below.
    info.stateMask = 0xFFFF;
    if (!list.GetItem(&info))
        return;
    const CWnd* focus = CWnd::GetFocus();
    const bool hasFocus = focus && focus->m_hWnd == list.m_hWnd;
    // Without the focus a selection shows only under LVS_SHOWSELALWAYS; a drop target is
    // highlighted regardless.
    const bool selected = ((info.state & LVIS_SELECTED) && (hasFocus || (list.GetStyle() & LVS_SHOWSELALWAYS)))
                          || (info.state & LVIS_DROPHILITED);
    CRect bounds, label, icon;
    list.GetItemRect(row, &bounds, LVIR_BOUNDS);
    list.GetItemRect(row, &label, LVIR_LABEL);
    list.GetItemRect(row, &icon, LVIR_ICON);
    // The highlight starts at the label, not at the icon.
    CRect rowRect = bounds;
    rowRect.left = label.left;

    COLORREF oldText = 0, oldBackground = 0;
    const bool changed = selected;
    if (selected) {
        oldText = dc->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        oldBackground = dc->SetBkColor(GetSysColor(COLOR_HIGHLIGHT));
        dc->FillSolidRect(rowRect, GetSysColor(COLOR_HIGHLIGHT));
        dc->SetBkColor(GetSysColor(COLOR_HIGHLIGHT));
    } else {
        // In MFC FillSolidRect leaves its fill colour as the DC's background colour, hence the
        // save and restore around it.
        const COLORREF keepBk = dc->GetBkColor();
        dc->FillSolidRect(rowRect, colours.textBackground);
        dc->SetBkColor(keepBk);
    }

    // Bits 12 to 15 hold a one-based image number, 0 meaning none: a value of 2 draws image 1.
    if (const UINT stateImage = (info.state & LVIS_STATEIMAGEMASK) >> 12) {
        if (CImageList* states = list.GetImageList(LVSIL_STATE))
            states->Draw(dc, static_cast<int>(stateImage) - 1, CPoint(bounds.left, bounds.top), ILD_TRANSPARENT);
    }
    if (CImageList* small = list.GetImageList(LVSIL_SMALL); small && bounds.Width() >= 2) {
        // The overlay bits have the same position in the item state and in the ILD_ style, so they
        // pass over unshifted.
        UINT style = ILD_NORMAL | (info.state & LVIS_OVERLAYMASK);
        COLORREF blend = CLR_NONE;
        // Cut is tested before selected, so a row that is both fades towards the list background,
        // not the highlight.
        if (info.state & LVIS_CUT) {
            style |= ILD_BLEND50;
            blend = colours.background;
        } else if (selected) {
            style |= ILD_BLEND50;
            blend = GetSysColor(COLOR_HIGHLIGHT);
        }
        ImageList_DrawEx(small->GetSafeHandle(), info.iImage, dc, icon.left, icon.top, 16, 16, colours.background,
                         blend, style);
    }

    auto extent = [dc](const std::string& s) { return dc->GetTextExtent(s).cx; };
    CRect first = label;
    first.right -= stateImageWidth;
    // DT_NOCLIP turns clipping off, so this shortening is what holds the text to its column. The
    // allowance of 4 covers the 2-pixel inset on both sides, as 12 covers the two 6-pixel insets
    // further down.
    const std::string firstText = ShortenToFit(text, first.Width(), 4, extent);
    CRect textRect = first;
    textRect.DeflateRect(2, 0);
    dc->DrawText(firstText, &textRect, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP | DT_VCENTER);

    LVCOLUMN column;
    column.mask = LVCF_FMT | LVCF_WIDTH;
    CRect cell = label;
    // Cells are laid end to end from the label's right edge: a label ending at 100 and a width of
    // 80 give 100 to 180. The loop ends when GetColumn fails.
    for (int c = 1; list.GetColumn(c, &column); ++c) {
        cell.left = cell.right;
        cell.right += column.cx;
        const std::string sub = list.GetItemText(row, c);
        if (sub.empty())
            continue;
        const std::string shown = ShortenToFit(sub, cell.Width(), 12, extent);
        UINT align = DT_LEFT;
        // A shortened text stays left-aligned; the column's own alignment applies to a text shown
        // whole.
        if (shown == sub) {
            const int justify = column.fmt & LVCFMT_JUSTIFYMASK;
            align = justify == LVCFMT_RIGHT ? DT_RIGHT : justify == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
        }
        CRect subRect = cell;
        subRect.DeflateRect(6, 0);
        dc->DrawText(shown, &subRect, align | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP | DT_VCENTER);
    }

    if ((info.state & LVIS_FOCUSED) && hasFocus)
        dc->DrawFocusRect(rowRect);
    if (changed) {
        dc->SetTextColor(oldText);
        dc->SetBkColor(oldBackground);
    }
}

void RepaintFullRowSelection(CListCtrl& list, CWnd* other, bool fullRowSelection)
{
    if ((other && list.IsChild(other)) || !fullRowSelection || (list.GetStyle() & LVS_TYPEMASK) != LVS_REPORT)
        return;
    CRect rect;
    const int focused = list.GetNextItem(-1, LVNI_FOCUSED);
    if (focused >= 0 && list.GetItemRect(focused, &rect, LVIR_BOUNDS))
        list.InvalidateRect(&rect, FALSE);
    // With LVS_SHOWSELALWAYS the selection looks the same with or without the focus, so the
    // focused row's frame is all that changes.
    if (!(list.GetStyle() & LVS_SHOWSELALWAYS)) {
        for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED))
            if (list.GetItemRect(i, &rect, LVIR_BOUNDS))
                list.InvalidateRect(&rect, FALSE);
    }
    list.UpdateWindow();
}
