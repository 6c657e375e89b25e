// The library file on disk: where it lives, reading it whole for the dialog, for one entry
// and for a link comparison, and saving it crash-safe with the previous file kept as a
// backup beside it. Operator texts come back as strings; the callers show them.
#pragma once
#include "library/library_file.h"

#include <string>
#include <vector>

/// The library folder: profile "SYSTEM SETTINGS" "Default Library Dir", else string 11,
/// as a path of this machine with a trailing slash.
[[nodiscard]] std::string LibraryFolder();
/// The library folder and "LIBRARY.PDL" (string 1500).
[[nodiscard]] std::string LibraryFilePath();
/// The previous library, kept by each save: the file path with ".bak" added.
[[nodiscard]] std::string LibraryBackupPath(const std::string& path);

struct LibraryLoad {
    enum class Status {
        kLoaded,     ///< read whole
        kMissing,    ///< no file yet: the normal state before the first save
        kUnreadable, ///< the file could not be opened or read
        kDamaged,    ///< the file is not a library or is cut short
    };
    Status status = Status::kMissing;
    std::vector<LibraryTab> tabs; ///< empty unless kLoaded
    std::string message;          ///< the cause for the operator; empty for kLoaded and kMissing

    /// A file exists that was not read: saving must not replace it.
    [[nodiscard]] bool ProtectsFile() const { return status == Status::kUnreadable || status == Status::kDamaged; }
};

/// Reads and groups the whole library. Never throws.
[[nodiscard]] LibraryLoad LoadLibrary(const std::string& path);

/// The records of the entries labelled name (see SelectLibraryEntry); empty when the file
/// is missing, unreadable or damaged (the cause in error, empty for a missing file).
[[nodiscard]] LibraryRecords ReadLibraryEntry(const std::string& path, const std::string& name, std::string& error);

/// 1, -1 or 0 as CompareLinkedRecords; 0 when the file is missing, unreadable or
/// damaged (the cause in error, empty for a missing file).
[[nodiscard]] int CompareLinkedEntry(const std::string& path, const ent_tp& link, std::string& error);

/// Writes the tabs to a temporary file in the folder (made when absent) and renames it
/// over the library; the old library is first copied to the backup path. With no tab
/// nothing is written. Empty on success, else the cause; the old file is then unchanged.
[[nodiscard]] std::string SaveLibrary(const std::string& path, std::span<const LibraryTab> tabs);

/// The operator's text for a file error cause of the framework (0 to 14).
[[nodiscard]] std::string LibraryFileErrorText(int cause);
