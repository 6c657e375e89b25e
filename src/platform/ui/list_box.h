// The list box: texts with 32-bit item data, single or multiple selection.
#pragma once
#include "platform/ui/wnd.h"

#include <vector>

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)

public:
    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
    int AddString(const std::string& text);
    int InsertString(int index, const std::string& text);
    int DeleteString(UINT index);
    void ResetContent();
    /// Replaces every entry by texts with their item data (data may be shorter: 0 for
    /// the rest), laid out once: for lists of many thousand lines.
    void SetContent(std::vector<std::string> texts, std::vector<DWORD_PTR> data);
    [[nodiscard]] int GetCount() const;
    /// Single-selection lists: the selected index or LB_ERR.
    [[nodiscard]] int GetCurSel() const;
    int SetCurSel(int index);
    [[nodiscard]] std::string GetText(int index) const;
    void GetText(int index, std::string& text) const { text = GetText(index); }
    [[nodiscard]] int GetTextLen(int index) const;
    [[nodiscard]] DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    // Multiple-selection lists.
    [[nodiscard]] int GetSel(int index) const;
    /// index -1: every entry.
    int SetSel(int index, BOOL select = TRUE);
    [[nodiscard]] int GetSelCount() const;
    [[nodiscard]] std::vector<int> GetSelItems() const;
    [[nodiscard]] int FindString(int startAfter, const std::string& text) const;
    [[nodiscard]] int FindStringExact(int startAfter, const std::string& text) const;
    int SelectString(int startAfter, const std::string& text);
    [[nodiscard]] int GetTopIndex() const;
    int SetTopIndex(int index);
    [[nodiscard]] int GetCaretIndex() const;
    int SetCaretIndex(int index, BOOL scroll = TRUE);
};
