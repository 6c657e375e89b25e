// The list control in report view: rows of column texts with an image, state bits and a
// 32-bit item data each. Texts may come on demand from the parent (LVN_GETDISPINFO);
// with LVS_OWNERDRAWFIXED the control's DrawItem draws each row. Colour, image-list and
// delete requests travel as messages (LVM_...), so a derived control can map them.
#pragma once
#include "platform/ui/wnd.h"

#include <cstdint>

class CImageList;

inline constexpr UINT LVCF_FMT = 0x1;
inline constexpr UINT LVCF_WIDTH = 0x2;
inline constexpr UINT LVCF_TEXT = 0x4;
inline constexpr UINT LVCF_SUBITEM = 0x8;
inline constexpr int LVCFMT_LEFT = 0x0;
inline constexpr int LVCFMT_RIGHT = 0x1;
inline constexpr int LVCFMT_CENTER = 0x2;
inline constexpr int LVCFMT_JUSTIFYMASK = 0x3;
inline constexpr UINT LVIF_TEXT = 0x1;
inline constexpr UINT LVIF_IMAGE = 0x2;
inline constexpr UINT LVIF_PARAM = 0x4;
inline constexpr UINT LVIF_STATE = 0x8;
inline constexpr UINT LVIS_FOCUSED = 0x1;
inline constexpr UINT LVIS_SELECTED = 0x2;
inline constexpr UINT LVIS_CUT = 0x4;
inline constexpr UINT LVIS_DROPHILITED = 0x8;
inline constexpr UINT LVIS_OVERLAYMASK = 0x0F00;
inline constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT INDEXTOSTATEIMAGEMASK(int i) { return static_cast<UINT>(i) << 12; }
inline constexpr int LVNI_ALL = 0x0;
inline constexpr int LVNI_FOCUSED = 0x1;
inline constexpr int LVNI_SELECTED = 0x2;
inline constexpr UINT LVIR_BOUNDS = 0;
inline constexpr UINT LVIR_ICON = 1;
inline constexpr UINT LVIR_LABEL = 2;
inline constexpr UINT LVHT_NOWHERE = 0x1;
inline constexpr UINT LVHT_ONITEMICON = 0x2;
inline constexpr UINT LVHT_ONITEMLABEL = 0x4;
inline constexpr UINT LVHT_ONITEMSTATEICON = 0x8;
inline constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;
inline constexpr int LVSIL_NORMAL = 0;
inline constexpr int LVSIL_SMALL = 1;
inline constexpr int LVSIL_STATE = 2;
inline constexpr UINT LVFI_PARAM = 0x1;
inline constexpr UINT LVFI_STRING = 0x2;
inline constexpr DWORD LVS_EX_GRIDLINES = 0x1;
inline constexpr DWORD LVS_EX_CHECKBOXES = 0x4;
inline constexpr DWORD LVS_EX_FULLROWSELECT = 0x20;

/// The text pointer that marks a text supplied on demand.
inline char* const LPSTR_TEXTCALLBACK = reinterpret_cast<char*>(static_cast<std::intptr_t>(-1));

struct LVCOLUMN {
    UINT mask = 0;
    int fmt = LVCFMT_LEFT;
    int cx = 0;
    char* pszText = nullptr; // in: the heading; out: a buffer of cchTextMax
    int cchTextMax = 0;
    int iSubItem = 0;
};

struct LVITEM {
    UINT mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    UINT state = 0;
    UINT stateMask = 0;
    char* pszText = nullptr; // in: the text or LPSTR_TEXTCALLBACK; out: a buffer of cchTextMax
    int cchTextMax = 0;
    int iImage = 0;
    LPARAM lParam = 0;
};

struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    CPoint ptAction;
    LPARAM lParam = 0;
};

/// LVN_GETDISPINFO: the control asks for item.pszText (a buffer of item.cchTextMax).
struct NMLVDISPINFO {
    NMHDR hdr;
    LVITEM item;
};

struct LVHITTESTINFO {
    CPoint pt;
    UINT flags = 0;
    int iItem = -1;
    int iSubItem = 0;
};

struct LVFINDINFO {
    UINT flags = 0;
    const char* psz = nullptr;
    LPARAM lParam = 0;
};

using PFNLVCOMPARE = int (*)(LPARAM item1, LPARAM item2, LPARAM sortData);

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)

public:
    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

    int InsertColumn(int column, const std::string& heading, int format = LVCFMT_LEFT, int width = -1,
                     int subItem = -1);
    BOOL DeleteColumn(int column);
    /// Fills the fields the mask asks for; FALSE when the column does not exist.
    BOOL GetColumn(int column, LVCOLUMN* info) const;
    [[nodiscard]] int GetColumnWidth(int column) const;
    BOOL SetColumnWidth(int column, int width);

    int InsertItem(int item, const std::string& text);
    int InsertItem(int item, const std::string& text, int image);
    int InsertItem(const LVITEM* info);
    BOOL SetItem(const LVITEM* info);
    /// Fills what the mask asks for (texts into the caller's buffer, cut to fit).
    BOOL GetItem(LVITEM* info) const;
    BOOL SetItemText(int item, int subItem, const std::string& text);
    [[nodiscard]] std::string GetItemText(int item, int subItem) const;
    BOOL SetItemData(int item, DWORD_PTR data);
    [[nodiscard]] DWORD_PTR GetItemData(int item) const;
    BOOL SetItemState(int item, UINT state, UINT mask);
    [[nodiscard]] UINT GetItemState(int item, UINT mask) const;
    [[nodiscard]] int GetItemCount() const;
    [[nodiscard]] int GetSelectedCount() const;
    /// The next item after `start` (-1: from the top) with the LVNI_ flags, or -1.
    [[nodiscard]] int GetNextItem(int start, int flags) const;
    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();

    /// Client coordinates of the row (LVIR_BOUNDS), its small icon or its first label.
    BOOL GetItemRect(int item, CRect* rect, UINT code) const;
    int HitTest(LVHITTESTINFO* info) const;
    int HitTest(CPoint point, UINT* flags = nullptr) const;
    /// Orders the rows by the comparer called with the items' data.
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR sortData);
    [[nodiscard]] int FindItem(LVFINDINFO* info, int start = -1) const;
    BOOL EnsureVisible(int item, BOOL partialOK);
    BOOL RedrawItems(int first, int last);
    BOOL Update(int item) { return RedrawItems(item, item); }
    [[nodiscard]] int GetStringWidth(const std::string& text) const;
    [[nodiscard]] int GetTopIndex() const;

    CImageList* SetImageList(CImageList* list, int which);
    [[nodiscard]] CImageList* GetImageList(int which) const;
    BOOL SetTextColor(COLORREF color);
    [[nodiscard]] COLORREF GetTextColor() const;
    BOOL SetTextBkColor(COLORREF color);
    [[nodiscard]] COLORREF GetTextBkColor() const;
    BOOL SetBkColor(COLORREF color);
    [[nodiscard]] COLORREF GetBkColor() const;
    DWORD SetExtendedStyle(DWORD style);
    [[nodiscard]] DWORD GetExtendedStyle() const;
};
