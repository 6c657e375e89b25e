// Varnoq's settings in its own profile ("Varnoq.ini" under the XDG configuration folder):
// the reader of decimal texts and the folders the file commands start in; the typed
// writers are the platform's.
#pragma once
#include "platform/typed_profile.h"

#include <string>
#include <string_view>

/// Makes the profile calls use Varnoq's profile.
void UseVarnoqProfile();

/// The default when the entry is absent or empty; otherwise the text's decimal value.
[[nodiscard]] double ReadProfileDouble(std::string_view section, std::string_view entry, double defaultValue);

/// "File Locations" folders as local paths ending in '/': the system folder (the notes
/// file; by default Varnoq's XDG data folder), the database folder and the ASCII folder.
[[nodiscard]] std::string SystemFolder();
/// The system folder when the profile names none: Varnoq's XDG data folder.
[[nodiscard]] std::string DefaultSystemFolder();
[[nodiscard]] std::string DatabaseFolder();
[[nodiscard]] std::string AsciiFolder();
