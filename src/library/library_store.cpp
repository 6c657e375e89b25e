/*
 * Finds, reads and saves the feature library on disk and turns failures into status values and
 * operator texts. The readers go through ReadRecords, which takes in the file's bytes and then
 * parses them; LoadLibrary groups the result into tabs, while the other two hand it to a selection
 * or a comparison. SaveLibrary goes the other way, from tabs to bytes, then to a backup and the
 * file itself. Nothing is remembered between calls, so each read opens the file afresh.
 */
#include "library/library_store.h"

#include "model/ent_tp.h"
#include "platform/default_folders.h"
#include "platform/exceptions.h"
#include "platform/file_io.h"
#include "platform/local_path.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/text.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// Reads the records; the status and message tell what went wrong.
LibraryRecords ReadRecords(const std::string& path, LibraryLoad::Status& status, std::string& message)
{
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadFileBytes(path);
    } catch (const CFileException& e) {
        // A missing file leaves message as it was passed in, so callers hand over an empty string.
        status = e.m_cause == CFileException::fileNotFound ? LibraryLoad::Status::kMissing
                                                           : LibraryLoad::Status::kUnreadable;
        if (status == LibraryLoad::Status::kUnreadable)
            message = LibraryFileErrorText(e.m_cause);
        return {};
    }
    // Parsing has its own try block so that a file that was read but does not parse counts as
    // damaged, not unreadable.
    try {
        LibraryRecords records = ReadLibraryRecords(bytes);
        status = LibraryLoad::Status::kLoaded;
        return records;
    } catch (const CArchiveException& e) {
        status = LibraryLoad::Status::kDamaged;
        message = Format("The library %s is damaged and was not changed:\n%s", path.c_str(), e.what());
        return {};
    }
}

} // namespace

std::string LibraryFolder()
{
    std::string folder =
        ToLocalPath(GetProfileString("SYSTEM SETTINGS", "Default Library Dir", DefaultFolderText(11)));
    // The default given to GetProfileString covers an absent entry; this covers a value that comes
    // out empty.
    if (folder.empty())
        folder = ToLocalPath(DefaultFolderText(11));
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

std::string LibraryFilePath()
{
    return LibraryFolder() + LoadString(1500);
}

std::string LibraryBackupPath(const std::string& path)
{
    return path + ".bak";
}

LibraryLoad LoadLibrary(const std::string& path)
{
    LibraryLoad load;
    LibraryRecords records = ReadRecords(path, load.status, load.message);
    if (load.status == LibraryLoad::Status::kLoaded)
        load.tabs = GroupLibrary(std::move(records));
    return load;
}

LibraryRecords ReadLibraryEntry(const std::string& path, const std::string& name, std::string& error)
{
    LibraryLoad::Status status;
    // ReadRecords writes error only for an unreadable or damaged file, so an old text must go
    // first.
    error.clear();
    LibraryRecords records = ReadRecords(path, status, error);
    return SelectLibraryEntry(std::move(records), name);
}

int CompareLinkedEntry(const std::string& path, const ent_tp& link, std::string& error)
{
    LibraryLoad::Status status;
    error.clear();
    const LibraryRecords records = ReadRecords(path, status, error);
    return CompareLinkedRecords(records, link);
}

std::string SaveLibrary(const std::string& path, std::span<const LibraryTab> tabs)
{
    if (tabs.empty())
        return {};
    const std::vector<std::uint8_t> bytes = WriteLibraryBytes(tabs);
    try {
        const std::filesystem::path file(path);
        std::error_code ec;
        // A failure to make the folder is not examined here; it shows when a write below fails.
        if (file.has_parent_path())
            std::filesystem::create_directories(file.parent_path(), ec);
        std::vector<std::uint8_t> previous;
        try {
            previous = ReadFileBytes(path);
        } catch (const CFileException& e) {
            // Only a missing old file may pass. If it exists but cannot be read, the rethrow
            // reaches the outer handler and nothing is overwritten.
            if (e.m_cause != CFileException::fileNotFound)
                throw;
        }
        // With no old file, or an empty one, an existing backup stays as it is.
        if (!previous.empty())
            WriteFileAtomically(LibraryBackupPath(path), previous);
        WriteFileAtomically(path, bytes);
    } catch (const CFileException& e) {
        // The system's own words after the table's, so that "could not be accessed" says why.
        std::string cause = e.m_osError == EFBIG ? "The file would exceed the largest file size this system allows."
                                                 : LibraryFileErrorText(e.m_cause);
        if (e.m_osError != 0 && e.m_osError != EFBIG)
            cause += Format(" (%s)", std::strerror(e.m_osError));
        // The exception names the file that failed; a name other than the library's is taken for
        // the backup.
        if (!e.m_fileName.empty() && e.m_fileName != path)
            return Format("The feature library %s was not saved: its backup copy %s could not be written.\n%s\n"
                          "The library on disk is unchanged.",
                          path.c_str(), e.m_fileName.c_str(), cause.c_str());
        return Format("The feature library %s could not be saved.\n%s\nThe library on disk is unchanged.",
                      path.c_str(), cause.c_str());
    }
    return {};
}

std::string LibraryFileErrorText(int cause)
{
    // Causes 1 to 14 map onto 59181 and 59168 to 59180; 0 has a text of its own.
    static constexpr unsigned kIds[] = {59182, 59181, 59168, 59169, 59170, 59171, 59172, 59173,
                                        59174, 59175, 59176, 59177, 59178, 59179, 59180};
    // The check keeps the index inside the 15 entries: cause 2 gives 59168, cause 14 gives 59180,
    // and -1 or 15 gives 59181.
    const bool known = cause >= 0 && cause < static_cast<int>(std::size(kIds));
    return LoadString(known ? kIds[cause] : 59181);
}
