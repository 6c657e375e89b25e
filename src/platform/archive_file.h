// Archives stored straight into a file and loaded straight from one: the bytes go out a
// chunk at a time into a temporary file beside the target, which takes the target's place
// only once complete, and come in a window at a time as the archive reads them.
#pragma once
#include <functional>
#include <string>

class CArchive;

/// Runs `store` on a storing archive whose bytes go to a temporary file beside `path`,
/// then puts that file in the path's place as WriteFileAtomically does. On any exception
/// (from `store` or the writes) the old file is untouched and the temporary file gone.
/// Throws CFileException and whatever `store` throws.
void StoreArchiveFile(const std::string& path, const std::function<void(CArchive&)>& store);

/// Runs `load` on a loading archive over the file at `path`, whose bytes are read a window
/// at a time as the archive asks for them: a large file is neither copied whole into fresh
/// memory first nor gone through twice. The archive sees the size the file had when opened,
/// so its errors name the same bytes as for the file's whole image; a file cut short while
/// being read fails with endOfFile. Throws CFileException and whatever `load` throws.
void LoadArchiveFile(const std::string& path, const std::function<void(CArchive&)>& load);
