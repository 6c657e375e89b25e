/*
 * Runs a list whose rows hold just a data value: the texts are fetched from it on demand through
 * GetItemDataText, and a click on a column header sorts by comparing the values with
 * CompareItemData. When m_ownsItemData is set, deleting one row, deleting all rows and destroying
 * the window each pass the values to FreeItemData, which an owning derived class supplies.
 */
#include "controls/sort_list_ctrl.h"

#include "platform/soft_assert.h"
#include "platform/ui/message_map.h"

#include <cstring>
#include <vector>

namespace {

struct SortRequest {
    CSortListCtrl* list;
    int column;
};

int SortThunk(LPARAM first, LPARAM second, LPARAM request)
{
    auto* r = reinterpret_cast<SortRequest*>(request);
    return r->list->CompareItemData(first, second, r->column);
}

} // namespace

IMPLEMENT_DYNAMIC(CSortListCtrl, CFullRowListCtrl)

BEGIN_MESSAGE_MAP(CSortListCtrl, CFullRowListCtrl)
    ON_WM_DESTROY()
    ON_MESSAGE(LVM_DELETEITEM, OnDeleteItem)
    ON_MESSAGE(LVM_DELETEALLITEMS, OnDeleteAllItems)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
    ON_NOTIFY_REFLECT(LVN_GETDISPINFO, OnGetDispInfo)
END_MESSAGE_MAP()

CSortListCtrl::CSortListCtrl() = default;

CSortListCtrl::~CSortListCtrl() = default;

BOOL CSortListCtrl::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CFullRowListCtrl::PreCreateWindow(cs))
        return FALSE;
    // With a sort style the control would choose the place of a new row itself, and the index
    // given to InsertDataItem would not hold. The header must stay because its clicks do the
    // sorting.
    cs.style &= ~DWORD{0xC030}; // sort ascending, descending, no header, no sort header
    return TRUE;
}

int CSortListCtrl::InsertDataItem(void* data, int index)
{
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_PARAM;
    // A negative index appends: with three rows, -1 becomes 3.
    item.iItem = index < 0 ? GetItemCount() : index;
    // No text is stored; the control asks for it with LVN_GETDISPINFO, which OnGetDispInfo
    // answers.
    item.pszText = LPSTR_TEXTCALLBACK;
    item.lParam = reinterpret_cast<LPARAM>(data);
    return InsertItem(&item);
}

void CSortListCtrl::FreeItemData(LPARAM)
{
    KX_ASSERT(!m_ownsItemData, return); // an owning derived class frees its own data
}

void CSortListCtrl::FreeAllItemData()
{
    if (!m_ownsItemData)
        return;
    // Each value once, and the items forget it, so nothing is freed twice.
    const int count = GetItemCount();
    std::vector<LPARAM> data;
    for (int i = 0; i < count; ++i) {
        data.push_back(static_cast<LPARAM>(GetItemData(i)));
        SetItemData(i, 0);
    }
    for (LPARAM d : data)
        if (d)
            FreeItemData(d);
}

void CSortListCtrl::OnDestroy()
{
    // Must come before the base class call, while the rows can still be read.
    FreeAllItemData();
    CFullRowListCtrl::OnDestroy();
}

LRESULT CSortListCtrl::OnDeleteItem(WPARAM index, LPARAM)
{
    // Read before Default() removes the row, since afterwards the same index names the next one.
    // The value is freed only if the removal succeeded.
    const auto data = static_cast<LPARAM>(GetItemData(static_cast<int>(index)));
    const bool exists = static_cast<int>(index) < GetItemCount();
    const LRESULT result = Default();
    if (result && exists && m_ownsItemData && data)
        FreeItemData(data);
    return result;
}

LRESULT CSortListCtrl::OnDeleteAllItems(WPARAM, LPARAM)
{
    FreeAllItemData();
    return Default();
}

void CSortListCtrl::OnColumnClick(NMHDR* header, LRESULT* result)
{
    const auto* list = reinterpret_cast<NMLISTVIEW*>(header);
    // May live on the stack, because SortItems returns when the sorting is done.
    SortRequest request{this, list->iSubItem};
    SortItems(&SortThunk, reinterpret_cast<DWORD_PTR>(&request));
    if (result)
        *result = 0;
}

void CSortListCtrl::OnGetDispInfo(NMHDR* header, LRESULT* result)
{
    auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
    if ((info->item.mask & LVIF_TEXT) && info->item.pszText && info->item.pszText != LPSTR_TEXTCALLBACK
        && info->item.cchTextMax > 0) {
        std::string text;
        GetItemDataText(info->item.lParam, info->item.iSubItem, text);
        // Leaves room for the final zero: a buffer of 4 turns "12.50" into "12.".
        const size_t n = std::min(text.size(), static_cast<size_t>(info->item.cchTextMax - 1));
        std::memcpy(info->item.pszText, text.data(), n);
        info->item.pszText[n] = '\0';
    }
    if (result)
        *result = 0;
}
