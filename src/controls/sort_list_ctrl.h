// An abstract list control drawn like CFullSelListCtrl whose item texts come on demand
// from its item data, which it owns and frees, and which sorts by a clicked column with
// a comparer the derived class supplies.
#pragma once
#include "controls/full_row_list_ctrl.h"

#include <string>

class CSortListCtrl : public CFullRowListCtrl {
    DECLARE_DYNAMIC(CSortListCtrl)
    DECLARE_MESSAGE_MAP()

public:
    CSortListCtrl();
    ~CSortListCtrl() override;

    /// Drops the sort, no-header and no-sort-header styles (mask 0xC030).
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    /// An item whose texts come from `data`, which the control then owns; index -1 appends.
    int InsertDataItem(void* data, int index = -1);
    void SetOwnsItemData(BOOL owns) { m_ownsItemData = owns; }

    /// Negative, zero or positive as the first data sorts before, with or after the second.
    virtual int CompareItemData(LPARAM first, LPARAM second, int column) = 0;
    /// The text of a data value in a column.
    virtual void GetItemDataText(LPARAM data, int column, std::string& text) = 0;
    /// Frees one data value; an owning derived class must override it.
    virtual void FreeItemData(LPARAM data);

    void OnDestroy();
    LRESULT OnDeleteItem(WPARAM index, LPARAM);
    LRESULT OnDeleteAllItems(WPARAM, LPARAM);
    void OnColumnClick(NMHDR* header, LRESULT* result);
    void OnGetDispInfo(NMHDR* header, LRESULT* result);

protected:
    void FreeAllItemData();

    BOOL m_ownsItemData = TRUE;
};
