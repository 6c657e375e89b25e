/*
 * Keeps a list of file paths, newest first, in memory and in numbered profile entries from File1
 * up. Read and Write move the whole list, while Add changes only memory, so Write has to follow it
 * to keep the change.
 */
#include "varnoq/recent_files.h"

#include "platform/profile.h"
#include "platform/text.h"

#include <algorithm>

namespace {
constexpr char kSection[] = "Recent File List";
constexpr std::size_t kMenuLength = 30;
} // namespace

void CVarnoqRecentFiles::Read()
{
    m_paths.clear();
    for (int i = 1; i <= kSize; ++i) {
        std::string path = GetProfileString(kSection, Format("File%d", i));
        // The first gap ends the list; entries after it are not read.
        if (path.empty())
            break;
        m_paths.push_back(std::move(path));
    }
}

bool CVarnoqRecentFiles::Write() const
{
    CProfileWriteBatch batch;
    // Goes through all kSize entries so that those past the list are deleted, not left over from a
    // longer one.
    for (int i = 0; i < kSize; ++i) {
        const std::string key = Format("File%d", i + 1);
        if (i < GetCount())
            WriteProfileString(kSection, key, m_paths[static_cast<std::size_t>(i)]);
        else
            DeleteProfileEntry(kSection, key);
    }
    return batch.Commit();
}

void CVarnoqRecentFiles::Add(const std::string& path)
{
    if (path.empty())
        return;
    // A path already listed moves to the front instead of appearing twice.
    m_paths.erase(std::remove(m_paths.begin(), m_paths.end(), path), m_paths.end());
    m_paths.insert(m_paths.begin(), path);
    if (m_paths.size() > static_cast<std::size_t>(kSize))
        m_paths.resize(kSize);
}

std::string CVarnoqRecentFiles::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_paths[static_cast<std::size_t>(index)] : std::string();
}

std::string CVarnoqRecentFiles::GetMenuText(int index) const
{
    const std::string path = GetAt(index);
    if (path.size() <= kMenuLength)
        return path;
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash);
    if (name.size() + 3 >= kMenuLength)
        return name.substr(0, kMenuLength);
    // Three dots and the last 27 characters make 30; the name, at most 26 with its slash, stays
    // whole.
    return "..." + path.substr(path.size() - (kMenuLength - 3));
}
