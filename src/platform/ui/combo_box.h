// The combo box: a list of texts with 32-bit item data per entry, drop-down or editable.
#pragma once
#include "platform/ui/wnd.h"

#include <functional>
#include <string>

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)

public:
    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
    /// Appends (or, with CBS_SORT, inserts in order); returns the index or CB_ERR.
    int AddString(const std::string& text);
    int InsertString(int index, const std::string& text);
    /// Returns the number of entries left, or CB_ERR.
    int DeleteString(UINT index);
    /// Goes back to an empty list of the box's own (also after SetVirtualItems).
    void ResetContent();
    /// Lists `count` entries whose texts `text` gives when they are shown or asked for:
    /// the box keeps nothing per entry, so a list of a million entries costs no memory of
    /// its own. Until ResetContent, AddString, InsertString and DeleteString refuse
    /// (CB_ERR) and the entries' data stay 0. `text` is called with 0 <= index < count
    /// while the list lasts.
    void SetVirtualItems(int count, std::function<std::string(int)> text);
    [[nodiscard]] int GetCount() const;
    [[nodiscard]] int GetCurSel() const;
    /// -1 clears the selection; returns the index or CB_ERR when out of range.
    int SetCurSel(int index);
    [[nodiscard]] std::string GetLBText(int index) const;
    void GetLBText(int index, std::string& text) const { text = GetLBText(index); }
    [[nodiscard]] int GetLBTextLen(int index) const;
    [[nodiscard]] DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    /// The first entry after `startAfter` (-1: from the top) that begins with the text,
    /// ignoring case; CB_ERR when none.
    [[nodiscard]] int FindString(int startAfter, const std::string& text) const;
    [[nodiscard]] int FindStringExact(int startAfter, const std::string& text) const;
    int SelectString(int startAfter, const std::string& text);
    BOOL LimitText(int maxChars);
    void ShowDropDown(BOOL show = TRUE);
};
