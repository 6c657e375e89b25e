// The application profile in place of the registry: one INI file per program in its
// configuration folder ($XDG_CONFIG_HOME/<Program>/<Program>.ini, by default under
// ~/.config), and the private profile files (such as "Lerror.DAT") in the same folder,
// never in the working directory. Section and entry names ignore case; values keep their
// bytes. Every write replaces the file atomically.
#pragma once
#include "platform/ini_document.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// Chooses whose profile the calls use: "Kalvex" (the default), "Varnoq" or "Brevolt".
void SetProfileProgram(std::string_view programName);

/// Points the profile and the private profile files at a folder (tests); an empty text
/// goes back to the program's configuration folder.
void SetProfileFolder(std::string_view folder);

/// The folder holding the profile and the private profile files.
[[nodiscard]] std::string GetProfileFolder();

/// Full path of the program's profile file.
[[nodiscard]] std::string GetProfilePath();

/// The entry as an integer; the default when the entry is absent or does not hold a
/// whole decimal number in the 32-bit range (values up to 4294967295 wrap as the
/// registry's unsigned words do).
[[nodiscard]] int GetProfileInt(std::string_view section, std::string_view entry, int defaultValue);

/// The entry's text; the default when the entry is absent.
[[nodiscard]] std::string GetProfileString(std::string_view section, std::string_view entry,
                                           std::string_view defaultValue = {});

/// Bytes written by WriteProfileBinary; false (out emptied) when absent or not hex.
bool GetProfileBinary(std::string_view section, std::string_view entry, std::vector<std::uint8_t>& out);

/// Writes return false when the value could not be stored (bad name, unreadable or
/// unwritable file); the file on disk is then left as it was.
bool WriteProfileInt(std::string_view section, std::string_view entry, int value);
bool WriteProfileString(std::string_view section, std::string_view entry, std::string_view value);
bool WriteProfileBinary(std::string_view section, std::string_view entry, const std::vector<std::uint8_t>& bytes);

/// Removes an entry; true when the profile no longer holds it.
bool DeleteProfileEntry(std::string_view section, std::string_view entry);

/// Holds back the profile writes made while it lives and stores them in one file write
/// (the savers write a hundred entries at a time). Nested batches join the outer one.
class CProfileWriteBatch {
public:
    CProfileWriteBatch();
    ~CProfileWriteBatch();
    CProfileWriteBatch(const CProfileWriteBatch&) = delete;
    CProfileWriteBatch& operator=(const CProfileWriteBatch&) = delete;

    /// Writes what is pending now (outermost batch only); false when a file could not be
    /// written or a write inside the batch was refused.
    bool Commit();

private:
    bool m_outermost;
};

/// While it lives, the files the profile has read are taken as they were read: no call
/// looks at the disk again (a rebuild that asks the same entries for every feature).
/// Writes made through the profile meanwhile are seen at once. Nested scopes join.
class CProfileReadScope {
public:
    CProfileReadScope();
    ~CProfileReadScope();
    CProfileReadScope(const CProfileReadScope&) = delete;
    CProfileReadScope& operator=(const CProfileReadScope&) = delete;
};

/// A private profile entry as the Windows call returns it into a buffer of bufferSize
/// characters: at most bufferSize - 1 characters of the value, or of the default when
/// the file, the section or the key is absent. The file is a plain name in the profile
/// folder; a name with a folder part reads as absent.
[[nodiscard]] std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                                  std::string_view defaultValue, std::size_t bufferSize,
                                                  std::string_view fileName);

/// Writes a private profile entry; false when the name or the file is unusable.
bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               std::string_view fileName);

/// The whole private profile file as a document, read once: for tables of thousands of
/// entries, where one call per entry would scan the file each time. Empty for an absent,
/// unreadable or unusable file name.
[[nodiscard]] CIniDocument GetPrivateProfileDocument(std::string_view fileName);

/// Applies `change` to the file's document and writes the file once (or at the end of
/// the enclosing batch). False, and the file left as it was, when the change returns
/// false or the file cannot be read or written.
bool ModifyPrivateProfile(std::string_view fileName, const std::function<bool(CIniDocument&)>& change);

/// Removes a private profile entry; true when the file no longer holds it.
bool DeletePrivateProfileEntry(std::string_view section, std::string_view key, std::string_view fileName);

/// A number that changes whenever what the profile holds may have changed: a write through
/// the profile, its file replaced on disk (looked at as a read would look), another folder
/// or program. Settings read once and kept are read again when it differs from the number
/// they were read under.
[[nodiscard]] std::uint64_t GetProfileGeneration();

/// Forgets what was read (tests that change files behind the profile's back).
void ResetProfileCache();

/// Why bytes cannot be a profile, which is 8-bit text: UTF-16 or other text with NUL
/// bytes ("it is saved as UTF-16 (Unicode) text ..."). Empty when they can.
[[nodiscard]] std::string ProfileTextProblem(std::string_view bytes);

/// What the operator must be told of profile files that could not be read, one text each,
/// naming the file, why, and where it was kept ("<file>.<date>-<time>.bad" beside it: such
/// a file is never read nor written again, and the program goes on from defaults). Taken
/// once: the list is empty afterwards.
[[nodiscard]] std::vector<std::string> TakeProfileNotices();

/// Reads the program's profile now (a start does, before anything is asked or written) and
/// takes the notices: TakeProfileNotices after a read.
[[nodiscard]] std::vector<std::string> CheckProfile();
