// Archives stored straight into a file: the bytes go out a chunk at a time into a
// temporary file beside the target, which takes the target's place only once complete.
#pragma once
#include <functional>
#include <string>

class CArchive;

/// Runs `store` on a storing archive whose bytes go to a temporary file beside `path`,
/// then puts that file in the path's place as WriteFileAtomically does. On any exception
/// (from `store` or the writes) the old file is untouched and the temporary file gone.
/// Throws CFileException and whatever `store` throws.
void StoreArchiveFile(const std::string& path, const std::function<void(CArchive&)>& store);
