// Varnoq's recent-file list: five database paths, newest first, kept in its profile under
// "Recent File List" as "File1" to "File5".
#pragma once
#include <string>
#include <vector>

class CVarnoqRecentFiles {
public:
    static constexpr int kSize = 5;

    void Read();
    /// False when the profile could not be written.
    bool Write() const;
    /// Puts the path first, dropping an equal entry further down; empty changes nothing.
    void Add(const std::string& path);
    [[nodiscard]] std::string GetAt(int index) const;
    [[nodiscard]] int GetCount() const { return static_cast<int>(m_paths.size()); }
    /// The entry shortened to 30 characters for the menu, keeping the file name.
    [[nodiscard]] std::string GetMenuText(int index) const;

private:
    std::vector<std::string> m_paths;
};
