// The check of the default folders that the File Locations settings of both programs
// show: missing folders are offered for creation in one question that names each whole
// path, and the folders that cannot be made or written are reported in one message.
#pragma once
#include <string>
#include <vector>

/// The outcome of checking a folder text.
struct FolderCheck {
    std::string folder;  ///< local path ending in '/': the whole path, or its deepest existing part
    bool usable = false; ///< the whole path exists (or was created) and can be written
};

/// Checks folder texts as the profiles keep them (a drive path goes under the home folder,
/// a relative one is taken from the home folder). Every missing folder is listed in one
/// question ("Failed to find ..."); Yes creates them all, No leaves each at its deepest
/// existing part. Folders that cannot be created or written are reported together in one
/// message. One result per text, in order; an empty list asks nothing. Never changes the
/// working folder.
[[nodiscard]] std::vector<FolderCheck> CheckFolders(const std::vector<std::string>& texts);

/// CheckFolders for one text.
[[nodiscard]] FolderCheck CheckFolder(const std::string& text);
