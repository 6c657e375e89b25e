// Default folders whose names changed: an installation made before keeps its files under
// the former name, so that name stays in use where only it exists on this machine.
#pragma once
#include <string>

/// The string-table text of a default folder (for example 11, the feature library's);
/// where the folder was renamed and the former folder exists here but the new one does
/// not, the former text instead.
[[nodiscard]] std::string DefaultFolderText(unsigned stringId);
