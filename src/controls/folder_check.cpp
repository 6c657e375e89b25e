/*
 * Turns folder texts into absolute paths, offers once to create the missing ones, and gives back
 * for each text a folder and whether it can be used. The results keep the order and number of the
 * texts, repeats included, but a repeated folder is asked about and reported once. Existence is
 * tested again after the creation step, so the results rest on the disk and not on the answer.
 */
#include "controls/folder_check.h"

#include "platform/exceptions.h"
#include "platform/file_io.h"
#include "platform/local_path.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string AsFolderText(const fs::path& folder)
{
    std::string text = folder.string();
    if (text.empty() || text.back() != '/')
        text += '/';
    return text;
}

// The folder a profile text names, as an absolute local path without a trailing slash.
fs::path LocalFolder(const std::string& text)
{
    std::string local = ToLocalPath(text);
    // A relative text is placed under the home folder, and an empty one names the home folder
    // itself.
    if (local.empty() || local.front() != '/')
        local = HomeFolder() + "/" + local;
    fs::path folder = fs::path(local).lexically_normal();
    // Normalising keeps a trailing slash as an empty last part. Removing it gives "/a/b/" and
    // "/a/b" one form, which the duplicate search in CheckFolders relies on; the root has no
    // relative part and stays.
    while (folder.has_relative_path() && folder.filename().empty())
        folder = folder.parent_path();
    return folder;
}

// The deepest part of the path that is a folder now.
fs::path DeepestExisting(const fs::path& folder)
{
    fs::path built = folder.root_path();
    for (const fs::path& part : folder.relative_path()) {
        std::error_code ec;
        // An error counts as not a folder. With only /a present, /a/b/c gives /a; a plain file in
        // the way stops the walk too.
        if (!fs::is_directory(built / part, ec))
            break;
        built /= part;
    }
    return built;
}

// A file can be made in the folder (the access bits alone do not say so for every user).
// The probe is a temporary file of the program's own naming, so a crash leaves nothing the
// next start keeps.
bool CanWriteIn(const fs::path& folder)
{
    try {
        std::error_code ec;
        // A failure to remove the probe is ignored; only a failure to create it means the folder
        // cannot be written.
        fs::remove(CreateScratchFile(folder.string(), ".kalvex-write-check"), ec);
    } catch (const CFileException&) {
        return false;
    }
    return true;
}

std::string CreationQuestion(const std::vector<fs::path>& missing)
{
    if (missing.size() == 1)
        return Format("Failed to find the folder %s\nDo you want to create it?", AsFolderText(missing[0]).c_str());
    std::string list;
    for (const fs::path& folder : missing)
        list += "\n    " + AsFolderText(folder);
    return Format("Failed to find these folders:%s\nDo you want to create them?", list.c_str());
}

} // namespace

std::vector<FolderCheck> CheckFolders(const std::vector<std::string>& texts)
{
    std::vector<fs::path> folders;
    std::vector<fs::path> missing;
    for (const std::string& text : texts) {
        folders.push_back(LocalFolder(text));
        if (DeepestExisting(folders.back()) != folders.back() &&
            std::find(missing.begin(), missing.end(), folders.back()) == missing.end())
            missing.push_back(folders.back());
    }
    // With nothing missing the question is not shown.
    const bool create = !missing.empty() && AfxMessageBox(CreationQuestion(missing), MB_YESNO | MB_ICONQUESTION) == IDYES;

    std::vector<std::string> problems;
    if (create)
        for (const fs::path& folder : missing) {
            std::error_code ec;
            fs::create_directories(folder, ec);
            // The disk decides whether creation worked; the error code just supplies the reason.
            if (!fs::is_directory(folder))
                problems.push_back(Format("Failed to created directory %s (%s)", AsFolderText(folder).c_str(),
                                          ec ? ec.message().c_str() : "not made"));
        }

    std::vector<FolderCheck> results;
    std::vector<fs::path> unwritable;
    for (const fs::path& folder : folders) {
        const fs::path existing = DeepestExisting(folder);
        if (existing != folder) {
            // The folder was declined or could not be made. The deepest part that exists is
            // returned as unusable, with no new problem line, since a failed creation has already
            // added one.
            results.push_back({AsFolderText(existing), false});
            continue;
        }
        const bool writable = CanWriteIn(folder);
        if (!writable && std::find(unwritable.begin(), unwritable.end(), folder) == unwritable.end()) {
            unwritable.push_back(folder);
            problems.push_back(Format("The folder %s cannot be written.", AsFolderText(folder).c_str()));
        }
        results.push_back({AsFolderText(folder), writable});
    }
    if (!problems.empty()) {
        std::string text;
        for (const std::string& line : problems)
            text += line + "\n";
        AfxMessageBox(text + "A folder that cannot be used keeps the setting it had.", MB_OK | MB_ICONEXCLAMATION);
    }
    return results;
}

FolderCheck CheckFolder(const std::string& text)
{
    // One text gives exactly one result, so front() has an element.
    return CheckFolders({text}).front();
}
