// Whole-file reads and crash-safe writes: a file is written to a temporary file in the
// same folder, flushed to disk and renamed over the old one, so the last good copy
// survives any failure. Errors are CFileException with the framework's cause codes.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

/// The whole file; throws CFileException (fileNotFound, accessDenied, hardIO ...).
[[nodiscard]] std::vector<std::uint8_t> ReadFileBytes(const std::string& path);

/// Replaces the file's contents atomically and durably: temporary file flushed, renamed
/// over the old one, then the folder flushed. On failure before the rename the old file
/// is untouched and the temporary file removed. Throws CFileException.
void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);
void WriteFileAtomically(const std::string& path, const std::string& text);

/// Flushes the folder holding `path` to disk, so a rename in it survives a power cut.
/// Throws CFileException when the folder cannot be opened or flushed.
void SyncFolderOf(const std::string& path);
