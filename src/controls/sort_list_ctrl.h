// An abstract list control drawn like CFullSelListCtrl whose item texts come on demand
// from its item data, which it owns and frees, and which sorts by a clicked column with
// a comparer the derived class supplies.
#pragma once
#include "platform/ui/list_ctrl.h"

#include <string>

class CSortListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CSortListCtrl)
    DECLARE_MESSAGE_MAP()

public:
    CSortListCtrl();
    ~CSortListCtrl() override;

    /// Drops the sort, no-header and no-sort-header styles (mask 0xC030).
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    /// An item whose texts come from `data`, which the control then owns; index -1 appends.
    int InsertDataItem(void* data, int index = -1);
    BOOL EnableFullRowSelection(BOOL on);
    [[nodiscard]] BOOL IsFullRowSelection() const { return m_fullRowSelection; }
    void SetOwnsItemData(BOOL owns) { m_ownsItemData = owns; }

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    /// Negative, zero or positive as the first data sorts before, with or after the second.
    virtual int CompareItemData(LPARAM first, LPARAM second, int column) = 0;
    /// The text of a data value in a column.
    virtual void GetItemDataText(LPARAM data, int column, std::string& text) = 0;
    /// Frees one data value; an owning derived class must override it.
    virtual void FreeItemData(LPARAM data);

    void OnKillFocus(CWnd* newWnd);
    void OnSetFocus(CWnd* oldWnd);
    void OnDestroy();
    LRESULT OnDeleteItem(WPARAM index, LPARAM);
    LRESULT OnDeleteAllItems(WPARAM, LPARAM);
    LRESULT OnSetImageList(WPARAM which, LPARAM list);
    LRESULT OnSetTextColor(WPARAM, LPARAM color);
    LRESULT OnSetTextBkColor(WPARAM, LPARAM color);
    LRESULT OnSetBkColor(WPARAM, LPARAM color);
    void OnColumnClick(NMHDR* header, LRESULT* result);
    void OnGetDispInfo(NMHDR* header, LRESULT* result);

protected:
    void RepaintSelection(CWnd* other);
    void FreeAllItemData();

    BOOL m_ownsItemData = TRUE;
    BOOL m_fullRowSelection = TRUE;
    COLORREF m_textColor;
    COLORREF m_textBkColor;
    COLORREF m_bkColor;
    int m_stateImageWidth = 0;
};
