// The stylus database's file in the configuration folder: its name from the profile
// ("Stylus Db"/"current", bare file names only), reading with a damaged file moved aside
// and kept, and writing through a temporary file. Messages go to the operator.
#pragma once
#include <string>
#include <string_view>

class StylusDb;

/// True for a bare file name: not empty, no separators, no ':', not "." or "..", no
/// control characters. Names of the profile and typed names must pass this.
[[nodiscard]] bool IsBareFileName(std::string_view name);

/// "Stylus Db"/"current" as a file name: "Stylus.db" when empty, "< Empty >" or not a
/// bare file name; ".db" appended unless it ends in ".DB" in any case.
[[nodiscard]] std::string StylusDbFileName();
/// The database file: the configuration folder and the file name.
[[nodiscard]] std::string StylusDbPath();

enum class StylusLoad {
    Loaded,   ///< the file was read
    Missing,  ///< no file: the database is unchanged (the next save creates it)
    Damaged,  ///< unreadable contents: the file was moved aside, the database unchanged
    Failed,   ///< the file could not be read (access, I/O): unchanged, the file left alone
};

/// Reads the database file into `db`. Only a complete read changes `db`. A damaged file
/// is renamed to "<name>.damaged" (numbered when taken) and never deleted; the operator
/// is told what happened and where the file went, except for a missing file.
StylusLoad LoadStylusDb(StylusDb& db);
/// Writes the database (nothing for an empty list: false). A failure is reported to the
/// operator, returns false and leaves the old file as it was.
bool SaveStylusDb(const StylusDb& db);
