// "Library" (dialog 246): the feature library's tabs (a tab control) and the entries of the
// current tab; entries move to another tab by dragging them onto it, or with Move and the
// tab chosen from its menu; View, Extract, Delete and Insert on entries; New, Delete and
// Modify on tabs; Close saves. Escape closes without saving. A library that failed to load
// opens read-only: its load error stays in view and nothing that changes it is offered. The
// library lives in a LibraryBook; extraction and insertion go to the area object.
#pragma once
#include "controls/dialog_default.h"
#include "platform/ui/list_ctrl.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class LibraryBook;
class LibraryCommands;
class CLibraryTabDropTarget;

/// The drag data of library entries (format "Library"): a 4-byte count, then per entry its
/// name, zero-terminated, and its 4-byte row on the tab the drag started from.
[[nodiscard]] std::vector<std::uint8_t> PackLibraryDrag(const std::vector<std::pair<std::string, int>>& entries);
/// The rows of the entries in the data; false for data that does not follow the format.
[[nodiscard]] bool UnpackLibraryDrag(const std::vector<std::uint8_t>& data, std::vector<int>& rows);

class CLibraryDialog : public CDialogDefault {
    DECLARE_DYNAMIC(CLibraryDialog)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT IDD = 246;
    static constexpr UINT kTabs = 5125;
    static constexpr UINT kEntries = 5230;
    static constexpr UINT kView = 5242;
    static constexpr UINT kMove = 5231;
    static constexpr UINT kExtract = 1011;
    static constexpr UINT kDeleteEntry = 2002;
    static constexpr UINT kInsert = 1010;
    static constexpr UINT kNewTab = 5235;
    static constexpr UINT kDeleteTab = 5236;
    static constexpr UINT kModifyTab = 5245;
    static constexpr UINT kClose = 5243;
    static constexpr UINT kTabName = 5022;
    static constexpr UINT kTabPrompt = 5096;

    static constexpr char kDragFormat[] = "Library";

    CLibraryDialog(LibraryBook& book, LibraryCommands& commands, CWnd* parent = nullptr);
    ~CLibraryDialog() override;

    BOOL OnInitDialog() override;
    /// Enter: ends the typing of a tab name.
    void OnOK() override;
    /// Escape: ends the typing of a tab name, else closes without saving.
    void OnCancel() override;

    void OnTabChanging(NMHDR* header, LRESULT* result);
    void OnTabChange(NMHDR* header, LRESULT* result);
    void OnClickEntries(NMHDR* header, LRESULT* result);
    /// Drags the selected entries; dropped on another tab, they move there.
    void OnBeginDrag(NMHDR* header, LRESULT* result);
    /// A drop of dragged rows of the tab the drag started from onto tab `to`; false
    /// (nothing moved) when no drag of this dialog is running or `to` is that tab.
    bool DropRowsOnTab(const std::vector<int>& rows, int to);
    void OnView();
    void OnMove();
    void OnExtract();
    void OnDeleteEntry();
    void OnInsert();
    void OnNewTab();
    void OnDeleteTab();
    void OnModifyTab();
    void OnKillFocusTabName();
    void OnClose();

    [[nodiscard]] int CurrentTab() const { return m_tab; }
    /// Selects the rows of the current tab (the operator's clicks).
    void SelectRows(const std::vector<int>& rows);
    [[nodiscard]] std::vector<int> SelectedRows() const;

private:
    friend class CLibraryTabDropTarget;
    void FillTabs();
    void FillEntries();
    void UpdateButtons();
    void EndTabNameEntry();

    LibraryBook& m_book;
    LibraryCommands& m_commands;
    CListCtrl m_entries;
    int m_tab = 0;
    bool m_newTab = false;
    bool m_renameTab = false;
    int m_dragFrom = -1; ///< the tab a running drag started from, -1 for none
    std::unique_ptr<CLibraryTabDropTarget> m_dropTarget;
};
