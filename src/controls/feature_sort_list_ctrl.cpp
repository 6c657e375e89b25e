/*
 * Sorts the list when a column header is clicked. The handler sets the shared column and direction
 * first, then starts the sort with the list as sort data, and the comparer reads that state on
 * every comparison. The state is static, so a click in one list also affects how the next click in
 * another sorts.
 */
#include "controls/feature_sort_list_ctrl.h"

#include "platform/ui/message_map.h"

#include <cstdlib>
#include <cstring>

int CFeatureSortListCtrl::s_lastSortedColumn = 0;
bool CFeatureSortListCtrl::s_descending = false;

IMPLEMENT_DYNAMIC(CFeatureSortListCtrl, CFullSelListCtrl)

BEGIN_MESSAGE_MAP(CFeatureSortListCtrl, CFullSelListCtrl)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
END_MESSAGE_MAP()

void CFeatureSortListCtrl::OnColumnClick(NMHDR* header, LRESULT* result)
{
    const int column = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
    // The shared column starts at 0, so a first click on column 0 sorts descending, while a first
    // click on column 2 sorts ascending.
    s_descending = column == s_lastSortedColumn ? !s_descending : false;
    s_lastSortedColumn = column;
    SortItems(&CompareByColumn, reinterpret_cast<DWORD_PTR>(this));
    if (result)
        *result = 0;
}

int CFeatureSortListCtrl::CompareByColumn(LPARAM first, LPARAM second, LPARAM sortData)
{
    auto* list = reinterpret_cast<CFeatureSortListCtrl*>(sortData);
    LVFINDINFO find;
    // Rows are looked up by item data, so two rows with the same value cannot be told apart.
    find.flags = LVFI_PARAM;
    find.lParam = first;
    int a = list->FindItem(&find);
    find.lParam = second;
    int b = list->FindItem(&find);
    // Swapping the rows reverses every case below at once, and equal cells still give 0.
    if (s_descending)
        std::swap(a, b);
    switch (s_lastSortedColumn) {
    case 0: {
        LVITEM ia, ib;
        ia.mask = ib.mask = LVIF_IMAGE;
        ia.iItem = a;
        ib.iItem = b;
        list->GetItem(&ia);
        list->GetItem(&ib);
        return ia.iImage < ib.iImage ? -1 : ia.iImage > ib.iImage ? 1 : 0;
    }
    case 1: {
        // Compared as numbers, 9 comes before 12; text that does not start with a number counts as
        // 0.
        const int na = std::atoi(list->GetItemText(a, 1).c_str());
        const int nb = std::atoi(list->GetItemText(b, 1).c_str());
        return na < nb ? -1 : na > nb ? 1 : 0;
    }
    case 2: {
        const int c = std::strcmp(list->GetItemText(a, 2).c_str(), list->GetItemText(b, 2).c_str());
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    default:
        return 0;
    }
}
