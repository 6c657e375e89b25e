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

/// Replaces the file's contents atomically; on failure the old file is untouched and
/// the temporary file removed. Throws CFileException.
void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);
void WriteFileAtomically(const std::string& path, const std::string& text);
