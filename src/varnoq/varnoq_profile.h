// Varnoq's settings in its own profile ("Varnoq.ini" under the XDG configuration folder):
// the typed helpers and the folders the file commands start in.
#pragma once
#include <string>
#include <string_view>

/// Makes the profile calls use Varnoq's profile.
void UseVarnoqProfile();

/// The default when the entry is absent or empty; otherwise the text's decimal value.
[[nodiscard]] double ReadProfileDouble(std::string_view section, std::string_view entry, double defaultValue);
/// "%.*lf" of the value; false when the profile could not be written.
bool WriteProfileDouble(std::string_view section, std::string_view entry, double value, int decimals);
/// 1 for true, 0 for false.
bool WriteProfileBool(std::string_view section, std::string_view entry, bool value);

/// "File Locations" folders as local paths ending in '/': the system folder (the notes
/// file; by default Varnoq's XDG data folder), the database folder and the ASCII folder.
[[nodiscard]] std::string SystemFolder();
[[nodiscard]] std::string DatabaseFolder();
[[nodiscard]] std::string AsciiFolder();
