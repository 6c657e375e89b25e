// Folder texts as the system keeps them in the profile and the string table
// ("c:\\My Documents\\Kalvex\\Part Inspections\\") turned into paths of this machine.
#pragma once
#include <string>
#include <string_view>

/// A path that starts with a drive letter goes under the user's home folder, the drive
/// dropped ("c:\\My Documents\\X\\" becomes "$HOME/My Documents/X/"); backslashes become
/// slashes. Other texts keep their form apart from the separators; empty stays empty.
[[nodiscard]] std::string ToLocalPath(std::string_view systemPath);

/// The user's home folder ($HOME), without a trailing slash; "/" when unset.
[[nodiscard]] std::string HomeFolder();

/// The program's data folder for files it keeps for itself (the recovery copy when no
/// inspection folder is set): $XDG_DATA_HOME/Kalvex, else $HOME/.local/share/Kalvex, with a
/// trailing slash. Created on demand; never the working folder.
[[nodiscard]] std::string ProgramDataFolder();
