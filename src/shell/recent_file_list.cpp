/*
 * Keeps a short list of file paths without duplicates, newest first, and carries it to and from
 * the profile. Read and Write move the whole list; Add changes memory only, so a caller must call
 * Write to keep the change.
 */
#include "shell/recent_file_list.h"

#include "platform/profile.h"
#include "platform/text.h"

#include <algorithm>

namespace {
constexpr const char* kSection = "Recent File List";
}

void CRecentFileList::Read()
{
    m_paths.clear();
    for (int i = 0; i < kSize; ++i) {
        std::string path = GetProfileString(kSection, Format("File%d", i + 1));
        if (path.empty())
            break;
        // A repeated path keeps its first, more recent place.
        if (std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end())
            m_paths.push_back(std::move(path));
    }
}

bool CRecentFileList::Write() const
{
    CProfileWriteBatch batch;
    bool ok = true;
    for (int i = 0; i < kSize; ++i) {
        const std::string entry = Format("File%d", i + 1);
        // Slots past the end are deleted, or a longer list stored earlier would come back. The
        // call stands before "&& ok" so that one failure does not skip the rest.
        if (i < GetCount())
            ok = WriteProfileString(kSection, entry, m_paths[i]) && ok;
        else
            ok = DeleteProfileEntry(kSection, entry) && ok;
    }
    return batch.Commit() && ok;
}

void CRecentFileList::Add(const std::string& path)
{
    if (path.empty())
        return;
    std::erase(m_paths, path);
    m_paths.insert(m_paths.begin(), path);
    if (m_paths.size() > static_cast<std::size_t>(kSize))
        m_paths.resize(kSize);
}

std::string CRecentFileList::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_paths[index] : std::string();
}

std::string CRecentFileList::GetMenuText(int index) const
{
    return AbbreviatePath(GetAt(index), 30);
}

std::string AbbreviatePath(const std::string& path, std::size_t maxLength)
{
    if (path.size() <= maxLength)
        return path;
    const std::size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Passing this test leaves room for the dots, one separator and the name, and keeps maxLength
    // - 3 from wrapping below zero.
    if (name.size() + 3 >= maxLength)
        return name.substr(0, maxLength);
    // The longest tail that starts at a separator and fits behind the dots.
    const std::size_t room = maxLength - 3;
    std::size_t start = path.size() - room;
    // For 43 characters and a limit of 30, the search starts at 16 and moves on to the next
    // separator.
    const std::size_t sep = path.find_first_of("/\\", start);
    if (sep != std::string::npos && sep <= slash)
        start = sep;
    else
        start = slash;
    return "..." + path.substr(start);
}
