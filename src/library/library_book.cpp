/*
 * Keeps a library in memory as tabs of entries and edits it there, so the file is read in the
 * constructor and written only by Save. Rows are plain positions in a tab's vector, kept in name
 * order because loading, renaming and moving all place entries through AddEntry. Any such change
 * can shift the rows a caller still holds.
 */
#include "library/library_book.h"

#include "library/library_file.h"
#include "model/ent_tp.h"
#include "platform/string_table.h"

#include <algorithm>
#include <functional>

LibraryBook::LibraryBook(std::string path) : m_path(std::move(path))
{
    LibraryLoad load = LoadLibrary(m_path);
    m_message = load.message;
    m_readOnly = load.ProtectsFile();
    if (load.status == LibraryLoad::Status::kLoaded) {
        // Rows are sorted by name; the file keeps whatever order it was written in.
        for (LibraryTab& tab : load.tabs) {
            LibraryTab sorted{tab.caption, {}};
            m_tabs.push_back(std::move(sorted));
            // AddEntry works on the tab pushed just above, hence TabCount() - 1, and drops an
            // entry without records.
            for (LibraryRecords& entry : tab.entries)
                AddEntry(TabCount() - 1, std::move(entry));
        }
    } else {
        m_tabs.push_back(LibraryTab{LoadString(59153), {}});
    }
}

bool LibraryBook::AddTab(const std::string& caption)
{
    if (caption.empty())
        return false;
    m_tabs.push_back(LibraryTab{caption.substr(0, kMaxTabCaption), {}});
    return true;
}

bool LibraryBook::RenameTab(int index, const std::string& caption)
{
    if (caption.empty() || index < 0 || index >= TabCount())
        return false;
    m_tabs[static_cast<std::size_t>(index)].caption = caption.substr(0, kMaxTabCaption);
    return true;
}

bool LibraryBook::DeleteTab(int index)
{
    // The last tab stays, so deleting can't leave the book without a place for entries.
    if (TabCount() <= 1 || index < 0 || index >= TabCount())
        return false;
    m_tabs.erase(m_tabs.begin() + index);
    return true;
}

int LibraryBook::AddEntry(int tab, LibraryRecords entry)
{
    if (entry.empty() || tab < 0 || tab >= TabCount())
        return -1;
    auto& entries = m_tabs[static_cast<std::size_t>(tab)].entries;
    const std::string name = GetStepText(*entry.front());
    // upper_bound puts a new entry behind those of equal name: "B" added to A, B, B, C gets row 3.
    // The comparison is by character code, so "Z" sorts before "a".
    auto at = std::upper_bound(entries.begin(), entries.end(), name,
                               [](const std::string& n, const LibraryRecords& e) { return n < GetStepText(*e.front()); });
    // The row is taken before the insert, which invalidates the iterator.
    const int row = static_cast<int>(at - entries.begin());
    entries.insert(at, std::move(entry));
    return row;
}

std::string LibraryBook::EntryName(int tab, int entry) const
{
    return GetStepText(*Tab(tab).entries.at(static_cast<std::size_t>(entry)).front());
}

double LibraryBook::EntryTime(int tab, int entry) const
{
    return GetCreationTime(*Tab(tab).entries.at(static_cast<std::size_t>(entry)).front());
}

void LibraryBook::RenameEntry(int tab, int entry, const std::string& name)
{
    if (name.empty())
        return;
    auto& entries = m_tabs.at(static_cast<std::size_t>(tab)).entries;
    // The entry leaves the vector before its text changes, since AddEntry's binary search needs
    // the remaining names in order. at() throws on a bad row before erase can use it.
    LibraryRecords records = std::move(entries.at(static_cast<std::size_t>(entry)));
    entries.erase(entries.begin() + entry);
    SetStepText(*records.front(), name, kMaxEntryText);
    AddEntry(tab, std::move(records));
}

void LibraryBook::DeleteEntries(int tab, std::vector<int> rows)
{
    auto& entries = m_tabs.at(static_cast<std::size_t>(tab)).entries;
    // Erasing from the highest row down keeps the lower rows valid. Rows 1, 3, 3 become 3, 1;
    // without unique the second 3 would delete the entry that had slid into its place.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows)
        if (row >= 0 && row < static_cast<int>(entries.size()))
            entries.erase(entries.begin() + row);
}

bool LibraryBook::MoveEntries(int from, std::vector<int> rows, int to)
{
    if (from == to || to < 0 || to >= TabCount() || from < 0 || from >= TabCount())
        return false;
    auto& entries = m_tabs[static_cast<std::size_t>(from)].entries;
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<LibraryRecords> moved;
    for (int row : rows)
        if (row >= 0 && row < static_cast<int>(entries.size())) {
            moved.push_back(std::move(entries[static_cast<std::size_t>(row)]));
            entries.erase(entries.begin() + row);
        }
    for (LibraryRecords& entry : moved)
        AddEntry(to, std::move(entry));
    return !moved.empty();
}

std::string LibraryBook::Save() const
{
    // After a failed load the book holds just the fallback tab, and saving that would replace the
    // user's library.
    if (m_readOnly)
        return "The library could not be read when the dialog opened, so it was not saved over.\n"
               "Your changes were not saved; the file and its backup are unchanged.";
    return SaveLibrary(m_path, m_tabs);
}
