// The library as the Library dialog holds it between opening and Close: the tabs with their
// entries (sorted by name as the page lists show them), what was loaded, and whether the
// file on disk may be replaced. No window: the dialog is a view over it.
#pragma once
#include "library/library_store.h"

#include <string>
#include <vector>

class LibraryBook {
public:
    /// Loads the library at path. A missing file gives one empty tab "General"; a damaged
    /// or unreadable one gives "General" too, but read-only (message() says why).
    explicit LibraryBook(std::string path);

    [[nodiscard]] const std::string& Path() const { return m_path; }
    [[nodiscard]] bool IsReadOnly() const { return m_readOnly; }
    /// The cause to show after a failed load; empty otherwise.
    [[nodiscard]] const std::string& LoadMessage() const { return m_message; }

    [[nodiscard]] int TabCount() const { return static_cast<int>(m_tabs.size()); }
    [[nodiscard]] const LibraryTab& Tab(int index) const { return m_tabs.at(static_cast<std::size_t>(index)); }
    [[nodiscard]] const std::vector<LibraryTab>& Tabs() const { return m_tabs; }

    /// Appends a tab; false (nothing added) for an empty name. The caption keeps 78 characters.
    bool AddTab(const std::string& caption);
    bool RenameTab(int index, const std::string& caption);
    /// False for the last remaining tab.
    bool DeleteTab(int index);

    /// Inserts the entry by the name its header text gives, in ascending order; its row.
    int AddEntry(int tab, LibraryRecords entry);
    /// The displayed name of an entry: its header's text.
    [[nodiscard]] std::string EntryName(int tab, int entry) const;
    /// When the entry was extracted, as its header records it: seconds since 1970 UTC; 0 when
    /// the header holds no time.
    [[nodiscard]] double EntryTime(int tab, int entry) const;
    /// Changes the header text only: links and lookups keep using the label.
    void RenameEntry(int tab, int entry, const std::string& name);
    /// Removes the entries at the rows (any order).
    void DeleteEntries(int tab, std::vector<int> rows);
    /// Moves the entries at the rows to another tab, sorted in there; false for the same tab.
    bool MoveEntries(int from, std::vector<int> rows, int to);

    /// Saves over the file; refused (with the reason) while read-only. Empty on success.
    [[nodiscard]] std::string Save() const;

private:
    std::string m_path;
    std::vector<LibraryTab> m_tabs;
    bool m_readOnly = false;
    std::string m_message;
};
