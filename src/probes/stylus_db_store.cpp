/*
 * Carries the stylus database between memory and its file in the configuration folder, and tells
 * the operator when that fails. StylusDbFileName turns the profile entry into a usable name,
 * StylusDbPath adds the folder, and LoadStylusDb and SaveStylusDb ask for the path anew at each
 * call. Changing the "current" entry therefore redirects the very next load or save, so a caller
 * must save the old database before it changes the entry.
 */
#include "probes/stylus_db_store.h"

#include "model/stylus_db.h"
#include "platform/exceptions.h"
#include "platform/file_error_text.h"
#include "platform/file_io.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"
#include "probes/stylus_db_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

constexpr char kDefaultName[] = "Stylus.db";
constexpr char kEmptyName[] = "< Empty >";
constexpr unsigned kDamaged = 524;

// What went wrong with which file and why, in the system's own words too.
std::string FileErrorMessage(const char* failed, const CFileException& e, const std::string& path)
{
    return Format("The stylus database could not be %s:\n%s\n%s", failed, path.c_str(),
                  FileErrorReasonText(e).c_str());
}

// "<path>.damaged", then "<path>.damaged.2", ... : the first name not taken.
std::string AsideName(const std::string& path)
{
    std::string aside = path + ".damaged";
    std::error_code ec;
    // If exists fails, it returns false and the loop ends with the name it has. With
    // "Stylus.db.damaged" taken, the next try is "Stylus.db.damaged.2".
    for (int n = 2; std::filesystem::exists(aside, ec); ++n)
        aside = Format("%s.damaged.%d", path.c_str(), n);
    return aside;
}

} // namespace

bool IsBareFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, a byte above 0x7F would be negative and count as a control
        // character; the cast lets accented letters through.
        const auto u = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7F;
    });
}

std::string StylusDbFileName()
{
    std::string name = GetProfileString("Stylus Db", "current", kDefaultName);
    if (name.empty() || name == kEmptyName || !IsBareFileName(name))
        name = kDefaultName;
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    // A name shorter than three characters is compared whole and so gets the ending: "A" becomes
    // "A.db".
    std::string ending = name.size() >= 3 ? name.substr(name.size() - 3) : name;
    std::transform(ending.begin(), ending.end(), ending.begin(), lower);
    if (ending != ".db")
        name += ".db";
    return name;
}

std::string StylusDbPath()
{
    return GetProfileFolder() + "/" + StylusDbFileName();
}

StylusLoad LoadStylusDb(StylusDb& db)
{
    const std::string path = StylusDbPath();
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadFileBytes(path);
    } catch (const CFileException& e) {
        // No file is an ordinary state, so no message is shown.
        if (e.m_cause == CFileException::fileNotFound)
            return StylusLoad::Missing;
        AfxMessageBox(FileErrorMessage("read", e, path), MB_OK | MB_ICONEXCLAMATION);
        return StylusLoad::Failed;
    }
    const StylusDbParseResult result = ParseStylusDb(bytes, db);
    if (result.Ok())
        return StylusLoad::Loaded;

    // The operator's data is never deleted: the damaged file is kept beside the new one.
    const std::string aside = AsideName(path);
    std::error_code ec;
    // With an error code, rename reports a failure instead of throwing, and the message can say
    // which of the two happened.
    std::filesystem::rename(path, aside, ec);
    std::string text = LoadString(kDamaged) + "\n\n" + result.error + "\n";
    text += ec ? Format("The file could not be moved aside and was left as it is:\n%s", path.c_str())
               : Format("The damaged file was kept as:\n%s", aside.c_str());
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return StylusLoad::Damaged;
}

bool SaveStylusDb(const StylusDb& db)
{
    // A list without even tip 0 must not replace a file that has tips.
    if (db.IsEmpty())
        return false;
    const std::string path = StylusDbPath();
    try {
        WriteFileAtomically(path, StylusDbBytes(db));
    } catch (const CFileException& e) {
        AfxMessageBox(FileErrorMessage("saved", e, path) + "\nThe file on disk is unchanged.",
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}
