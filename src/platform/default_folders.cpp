/*
 * Looks up a default folder's text and puts the former name in its place only when the disk shows
 * that the former folder alone exists.
 */
#include "platform/default_folders.h"

#include "platform/local_path.h"
#include "platform/string_table.h"

#include <filesystem>
#include <system_error>

namespace {

struct RenamedFolder {
    unsigned id;
    const char* former;
};

constexpr RenamedFolder kRenamed[] = {
    {11, "c:\\My Documents\\Kalvex\\Pordan Libraries\\"},
    {350, "c:\\My Documents\\Pordan 101\\Varnoq Data\\"},
    {621, "c:\\My Documents\\Pordan 101\\Ambrit\\"},
};

bool FolderExists(const std::string& text)
{
    // With an error code is_directory returns false instead of throwing, so a path that cannot be
    // examined counts as absent.
    std::error_code ec;
    return std::filesystem::is_directory(ToLocalPath(text), ec);
}

} // namespace

std::string DefaultFolderText(unsigned stringId)
{
    const std::string current = LoadString(stringId);
    // The id is compared first, so other folders cost no disk access.
    for (const RenamedFolder& r : kRenamed)
        if (r.id == stringId && !FolderExists(current) && FolderExists(r.former))
            return r.former;
    return current;
}
