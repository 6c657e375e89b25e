// The recent-file list of the inspection files: five paths, most recent first, kept in
// the application profile under "Recent File List" as "File1" to "File5".
#pragma once
#include <string>
#include <vector>

class CRecentFileList {
public:
    static constexpr int kSize = 5;

    /// Reads the list from the profile; empty entries end it.
    void Read();
    /// Writes the list back; false when the profile could not be written.
    bool Write() const;
    /// Puts the path at the top; an equal path further down is dropped (paths compare as
    /// written), the oldest falls off beyond five. An empty path changes nothing.
    void Add(const std::string& path);

    /// The entry with the index 0 to 4; empty when there is none.
    [[nodiscard]] std::string GetAt(int index) const;
    [[nodiscard]] int GetCount() const { return static_cast<int>(m_paths.size()); }
    /// The menu text of an entry: the path shortened to at most 30 characters, keeping
    /// the file name and as much of the folder as fits ("...").
    [[nodiscard]] std::string GetMenuText(int index) const;

private:
    std::vector<std::string> m_paths;
};

/// A path shortened to at most maxLength characters for a menu: whole when it fits;
/// else "..." and the path's end, starting at a folder separator where one fits; a file
/// name alone that is too long is cut at the end.
[[nodiscard]] std::string AbbreviatePath(const std::string& path, std::size_t maxLength);
