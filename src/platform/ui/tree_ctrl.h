// The tree control: items with a text, images and 32-bit item data, addressed by handle.
#pragma once
#include "platform/ui/wnd.h"

#include <cstdint>
#include <string>

class CImageList;

inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x10000));
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFF));
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFE));
inline HTREEITEM const TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFD));

inline constexpr UINT TVIF_TEXT = 0x1;
inline constexpr UINT TVIF_IMAGE = 0x2;
inline constexpr UINT TVIF_PARAM = 0x4;
inline constexpr UINT TVIF_STATE = 0x8;
inline constexpr UINT TVIF_SELECTEDIMAGE = 0x20;
inline constexpr UINT TVIS_BOLD = 0x10;
inline constexpr UINT TVIS_EXPANDED = 0x20;
inline constexpr UINT TVE_COLLAPSE = 0x1;
inline constexpr UINT TVE_EXPAND = 0x2;
inline constexpr UINT TVE_TOGGLE = 0x3;
inline constexpr UINT TVGN_ROOT = 0x0;
inline constexpr UINT TVGN_NEXT = 0x1;
inline constexpr UINT TVGN_PREVIOUS = 0x2;
inline constexpr UINT TVGN_PARENT = 0x3;
inline constexpr UINT TVGN_CHILD = 0x4;
inline constexpr UINT TVGN_CARET = 0x9;
inline constexpr int TVSIL_NORMAL = 0;
inline constexpr int TVSIL_STATE = 2;
/// Style: a check box before every item.
inline constexpr DWORD TVS_CHECKBOXES = 0x100;
/// A tree item's check box changed (by the operator or the program); itemNew.state holds 1
/// when it is checked.
inline constexpr int TVN_ITEMCHANGED = -495;

struct TVITEM {
    UINT mask = 0;
    HTREEITEM hItem = nullptr;
    UINT state = 0;
    UINT stateMask = 0;
    const char* pszText = nullptr;
    int iImage = 0;
    int iSelectedImage = 0;
    LPARAM lParam = 0;
};

struct TVINSERTSTRUCT {
    HTREEITEM hParent = nullptr;
    HTREEITEM hInsertAfter = nullptr;
    TVITEM item;
};

struct NMTREEVIEW {
    NMHDR hdr;
    UINT action = 0;
    TVITEM itemOld;
    TVITEM itemNew;
    CPoint ptDrag;
};

class CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)

public:
    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

    HTREEITEM InsertItem(const TVINSERTSTRUCT* insert);
    HTREEITEM InsertItem(const std::string& text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(const std::string& text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(UINT mask, const std::string& text, int image, int selectedImage, UINT state,
                         UINT stateMask, LPARAM data, HTREEITEM parent, HTREEITEM after);
    /// Deletes the item and everything under it.
    BOOL DeleteItem(HTREEITEM item);
    BOOL DeleteAllItems();

    [[nodiscard]] std::string GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, const std::string& text);
    [[nodiscard]] DWORD_PTR GetItemData(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
    /// The item's states among `mask`: TVIS_BOLD (the text drawn bold) and TVIS_EXPANDED.
    [[nodiscard]] UINT GetItemState(HTREEITEM item, UINT mask) const;
    /// Sets the states of `mask` to those in `state`; FALSE for no item.
    BOOL SetItemState(HTREEITEM item, UINT state, UINT mask);

    [[nodiscard]] HTREEITEM GetRootItem() const;
    [[nodiscard]] HTREEITEM GetChildItem(HTREEITEM item) const;
    [[nodiscard]] HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    [[nodiscard]] HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
    [[nodiscard]] HTREEITEM GetParentItem(HTREEITEM item) const;
    [[nodiscard]] HTREEITEM GetSelectedItem() const;
    [[nodiscard]] HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
    [[nodiscard]] BOOL ItemHasChildren(HTREEITEM item) const;
    /// Check boxes (style TVS_CHECKBOXES): the item's box; a change sends TVN_ITEMCHANGED.
    BOOL SetCheck(HTREEITEM item, BOOL checked = TRUE);
    [[nodiscard]] BOOL GetCheck(HTREEITEM item) const;
    [[nodiscard]] UINT GetCount() const;
    BOOL SelectItem(HTREEITEM item);
    BOOL Expand(HTREEITEM item, UINT code);
    /// Shows the item's expand button before it has children (they are added when it is
    /// expanded, TVN_ITEMEXPANDED), or only while it has some.
    BOOL SetItemHasChildren(HTREEITEM item, BOOL hasChildren);
    BOOL EnsureVisible(HTREEITEM item);
    CImageList* SetImageList(CImageList* list, int which);
};
