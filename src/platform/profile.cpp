/*
 * Keeps settings files in memory, reads them again when they change on disk and writes changes
 * back whole. Reads go through Load, which compares a stamp of the file with the cached one;
 * changes go through Modify, which loads, alters the document and either flushes it or, in a write
 * batch, marks it dirty for Commit. One ProfileState holds the cache, the folder settings, the
 * batch and read-scope depths and the notices, guarded by its mutex. The helpers that take the
 * state expect that mutex to be held already.
 */
#include "platform/profile.h"

#include "platform/exceptions.h"
#include "platform/file_io.h"
#include "platform/global_resets.h"
#include "platform/ini_document.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <utility>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What identifies the version of a file we read: a writer that replaces it changes
// at least one of these.
struct Stamp {
    bool exists = false;
    dev_t device = 0;
    // A file replaced by a rename normally has another inode, which shows the change even when
    // size and time are equal.
    ino_t inode = 0;
    off_t size = 0;
    long long mtimeNs = 0;
    bool operator==(const Stamp&) const = default;
};

struct CachedFile {
    // False makes the next Load read the file whatever its stamp says.
    bool loaded = false;
    bool unreadable = false;  // exists but cannot be read: never overwrite it
    bool dirty = false;       // changed inside a write batch
    unsigned scopeChecked = 0;  // the read scope in which the stamp was last compared
    Stamp stamp;
    CIniDocument doc;
};

// The mutex is not recursive: code that holds it must not call a public function that locks it
// again, or the thread blocks on itself.
struct ProfileState {
    std::mutex mutex;
    std::string program = "Kalvex";
    std::string folderOverride;
    std::map<std::string, CachedFile> files;
    int batchDepth = 0;
    bool batchFailed = false;  // a write inside the batch was refused
    int readScopeDepth = 0;
    unsigned scopeGeneration = 1;
    std::string scopedProfilePath;  // the profile's path while a read scope lives
    std::uint64_t generation = 1;   // moves on whenever a cached document may have changed
    std::vector<std::string> notices;  // files that could not be read, for the operator
};

// Built on first use, so it is ready even for calls made during static initialisation.
ProfileState& State()
{
    static ProfileState state;
    return state;
}

// A path that cannot be examined gives the default stamp. Two such stamps are equal, so a missing
// file stays cached as an empty document until it appears.
Stamp StampOf(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {};
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
    return {true, st.st_dev, st.st_ino, st.st_size,
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

// An override is used as it is, without the program name. Otherwise XDG_CONFIG_HOME counts only
// when absolute, then HOME with .config, then /tmp with .config: HOME=/home/u and program Kalvex
// give /home/u/.config/Kalvex.
std::string FolderLocked(const ProfileState& state)
{
    if (!state.folderOverride.empty())
        return state.folderOverride;
    std::filesystem::path base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home && *home ? home : "/tmp") / ".config";
    }
    return (base / state.program).string();
}

// A private profile file is named without a folder; anything else could reach outside
// the configuration folder.
bool IsPlainFileName(std::string_view name)
{
    // The backslash is refused along with the slash, and a NUL because it would cut the name short
    // in system calls.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// "<path>.<date>-<time>.bad", or with "-2", "-3" ... when that is taken: never over a file.
// Empty (errno set) when the file could not be moved.
std::string SetAside(const std::string& path)
{
    const std::time_t now = std::time(nullptr);
    char when[32];
    std::strftime(when, sizeof when, "%Y%m%d-%H%M%S", std::localtime(&now));
    // Tries at most 99 names within the one time stamp; the first has no number, the second ends
    // in "-2.bad".
    for (int n = 1; n < 100; ++n) {
        const std::string aside = path + "." + when + (n > 1 ? "-" + std::to_string(n) : std::string()) + ".bad";
        // The check for an existing target and the move are one step in the kernel, so no file can
        // appear between them and be overwritten.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return aside;
        if (errno == EEXIST)
            continue;
        // These two errors mean that the flag or the call is not supported; other errors are
        // final, and errno is left for the caller's message.
        if (errno != EINVAL && errno != ENOSYS)
            return {};
        // A file system without the no-replace rename: a second name, then the first goes.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            ::unlink(path.c_str());
            return aside;
        }
        if (errno != EEXIST)
            return {};
    }
    errno = EEXIST;
    return {};
}

std::string ProgramOfFile(const std::string& path)
{
    const std::string name = std::filesystem::path(path).stem().string();
    return name.empty() ? std::string("The program") : name;
}

// A file whose bytes cannot be a profile is moved aside and the program goes on from
// defaults; the operator is told. One that cannot be read at all (its permissions, a
// folder in its place), or cannot be moved, stays where it is, unread and never written,
// until the operator mends it.
void Refuse(ProfileState& state, CachedFile& file, const std::string& path, const std::string& why, bool setAside)
{
    std::fprintf(stderr, "profile: %s: %s\n", path.c_str(), why.c_str());
    std::string notice = "The settings file\n\n" + path + "\n\ncould not be read: " + why + "\n\n";
    const std::string aside = setAside ? SetAside(path) : std::string();
    // Empty both when no move was wanted and when it failed. In either case the file keeps its
    // place, and Modify refuses changes while unreadable is set.
    if (aside.empty()) {
        if (setAside)
            notice += "It could not be set aside either (" + std::string(std::strerror(errno)) + "). ";
        notice += "It is left as it is: the settings it holds are not used, and no setting is saved until it is "
                  "mended or removed.";
        file.unreadable = true;
    } else {
        notice += "It was kept unchanged as\n\n" + aside + "\n\nand " + ProgramOfFile(path) +
                  " goes on with default settings for everything it held.";
        // The path is normally free now. Without the new stamp the next Load would take the move
        // for another change, read again and advance the generation once more.
        file.stamp = StampOf(path);
    }
    state.notices.push_back(std::move(notice));
}

// The cached document of a file, read again when the file changed on disk.
CachedFile& Load(ProfileState& state, const std::string& path)
{
    // Creates the entry on first use. References into a std::map stay valid when other files are
    // added, so callers may hold on to this one while the mutex is held.
    CachedFile& file = state.files[path];
    if (file.dirty)
        return file;  // pending batch writes are newer than the disk
    // Inside a read scope the disk is looked at once per file.
    if (file.loaded && state.readScopeDepth > 0 && file.scopeChecked == state.scopeGeneration)
        return file;
    file.scopeChecked = state.scopeGeneration;
    // Taken before the read: if the file is replaced in between, the stored stamp is the older one
    // and the next Load sees the difference.
    const Stamp now = StampOf(path);
    if (file.loaded && now == file.stamp)
        return file;
    // Moves on for a first load as well as for a changed file.
    ++state.generation;
    file.loaded = true;
    file.unreadable = false;
    file.stamp = now;
    // Emptied before the read, so a missing or refused file answers with defaults and not with its
    // former contents.
    file.doc = CIniDocument();
    if (!now.exists)
        return file;
    try {
        const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (const std::string why = ProfileTextProblem(text); !why.empty())
            Refuse(state, file, path, why, true);
        else
            file.doc = CIniDocument::Parse(text);
    } catch (const CFileException& e) {
        // A read error says nothing about the contents, so the file is not moved aside.
        Refuse(state, file, path, e.what(), false);
    }
    return file;
}

// Writes one document and clears its dirty mark whether or not that works. After a failure the
// changed document is given up: a set dirty mark would make Load go on returning it, so both flags
// are cleared and the next Load reads the disk.
bool Flush(ProfileState& state, const std::string& path, CachedFile& file)
{
    try {
        // The configuration folder may not exist before the first save.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileAtomically(path, file.doc.Serialize());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "profile: %s\n", e.what());
        file.dirty = false;
        file.loaded = false;  // what is on disk is the truth again
        ++state.generation;
        return false;
    }
    file.dirty = false;
    // Remembers the stamp of our own write, so the next Load does not read it back as a foreign
    // change.
    file.stamp = StampOf(path);
    return true;
}

// Loads first, so a change made by another program is kept and altered, not overwritten from an
// old copy. The change function returns false to refuse. Inside a batch, true means only that the
// change is in memory; whether it reached the disk is known after Commit.
template <typename Change>
bool Modify(ProfileState& state, const std::string& path, Change change)
{
    CachedFile& file = Load(state, path);
    if (file.unreadable || !change(file.doc)) {
        // Remembered so that Commit reports failure even if the caller ignored this result.
        if (state.batchDepth > 0)
            state.batchFailed = true;
        return false;
    }
    ++state.generation;
    if (state.batchDepth > 0) {
        file.dirty = true;
        return true;
    }
    return Flush(state, path, file);
}

// The path is the folder, a slash and the program name with .ini. During a read scope it is built
// once and kept, which saves the environment lookups on each read.
std::string ProfilePathLocked(ProfileState& state)
{
    if (state.readScopeDepth > 0) {
        if (state.scopedProfilePath.empty())
            state.scopedProfilePath = FolderLocked(state) + "/" + state.program + ".ini";
        return state.scopedProfilePath;
    }
    return FolderLocked(state) + "/" + state.program + ".ini";
}

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

} // namespace

// The name becomes both a folder and a file name, so one that is not plain is ignored and the
// former name stays.
void SetProfileProgram(std::string_view programName)
{
    ProfileState& state = State();
    std::lock_guard lock(state.mutex);
    if (IsPlainFileName(programName))
        state.program = std::string(programName);
    // An open read scope would otherwise go on using the path of the former program.
    state.scopedProfilePath.clear();
    ++state.generation;
}

// An empty folder removes the override and goes back to the environment variables.
void SetProfileFolder(std::string_view folder)
{
    ProfileState& state = State();
    std::lock_guard lock(state.mutex);
    state.folderOverride = std::string(folder);
    state.scopedProfilePath.clear();
    ++state.generation;
}

std::string GetProfileFolder()
{
    ProfileState& state = State();
    std::lock_guard lock(state.mutex);
    return FolderLocked(state);
}

std::string GetProfilePath()
{
    ProfileState& state = State();
    std::lock_guard lock(state.mutex);
    return ProfilePathLocked(state);
}

std::string GetProfileString(std::string_view section, std::string_view entry, std::string_view defaultValue)
{
    ProfileState& state = State();
    std::lock_guard lock(state.mutex);
    const std::optional<std::string> value = Load(state, ProfilePathLocked(state)).doc.Get(section, entry);
    // An entry that is present but empty gives an empty text, not the default.
    return value ? *value : std::string(defaultValue);
}

int GetProfileInt(std::string_view section, std::string_view entry, int defaultValue)
{
    ProfileState& state = State();
    std::lock_guard lock(state.mutex);
    const std::optional<std::string> value = Load(state, ProfilePathLocked(state)).doc.Get(section, entry);
    if (!value)
        return defaultValue;
    // strtoll skips blanks in front but stops at those behind, and the end check below would then
    // refuse "12 ".
    const std::string text(TrimBlanks(*value));
    // Without this an empty text would pass the checks below and read as 0.
    if (text.empty())
        return defaultValue;
    // strtoll sets errno on overflow but does not clear it on success.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // Refuses trailing text such as "12abc" and takes values from -2147483648 to 4294967295, so
    // numbers stored as unsigned 32-bit are readable too.
    if (errno != 0 || *end != '\0' || v < INT32_MIN || v > static_cast<long long>(UINT32_MAX))
        return defaultValue;
    // Keeps the 32 bits: 4294967295 comes back as -1.
    return static_cast<int>(static_cast<std::uint32_t>(v));
}

// Two hex digits make a byte, in either case. False, with out empty, for a missing or empty entry,
// an odd number of digits or a character that is no hex digit.
bool GetProfileBinary(std::string_view section, std::string_view entry, std::vector<std::uint8_t>& out)
{
    out.clear();
    const std::string text = GetProfileString(section, entry);
    if (text.empty() || text.size() % 2 != 0)
        return false;
    auto digit = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    // Collected apart, so a bad digit late in the text leaves no partial result in out.
    std::vector<std::uint8_t> bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = digit(text[i]);
        const int lo = digit(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        // "1F" gives 1 * 16 + 15 = 31.
        bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    out = std::move(bytes);
    return true;
}

bool WriteProfileString(std::string_view section, std::string_view entry, std::string_view value)
{
    ProfileState& state = State();
    std::lock_guard lock(state.mutex);
    return Modify(state, ProfilePathLocked(state),
                  [&](CIniDocument& doc) { return doc.Set(section, entry, value); });
}

bool WriteProfileInt(std::string_view section, std::string_view entry, int value)
{
    return WriteProfileString(section, entry, std::to_string(value));
}

bool WriteProfileBinary(std::string_view section, std::string_view entry, const std::vector<std::uint8_t>& bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        // High half first, as GetProfileBinary reads it: 31 becomes "1F".
        text += hex[b >> 4];
        text += hex[b & 15];
    }
    return WriteProfileString(section, entry, text);
}

bool DeleteProfileEntry(std::string_view section, std::string_view entry)
{
    ProfileState& state = State();
    std::lock_guard lock(state.mutex);
    const std::string path = ProfilePathLocked(state);
    CachedFile& file = Load(state, path);
    // Deleting what is not there succeeds without a write. An unreadable file goes on to Modify,
    // which refuses it and marks a running batch as failed.
    if (!file.unreadable && !file.doc.Get(section, entry))
        return true;
    return Modify(state, path, [&](CIniDocument& doc) { return doc.Remove(section, entry); });
}

// Batches may nest, and only the outermost writes. The depth belongs to the shared state, so
// changes made by other threads meanwhile are held back as well.
CProfileWriteBatch::CProfileWriteBatch()
{
    ProfileState& state = State();
    std::lock_guard lock(state.mutex);
    m_outermost = state.batchDepth++ == 0;
    if (m_outermost)
        state.batchFailed = false;
}

// Commit runs before the mutex is taken here because it locks the mutex itself. Its result is
// lost, so code that needs to know whether the save worked calls Commit before the batch ends.
CProfileWriteBatch::~CProfileWriteBatch()
{
    Commit();
    ProfileState& state = State();
    std::lock_guard lock(state.mutex);
    --state.batchDepth;
}

bool CProfileWriteBatch::Commit()
{
    // True from an inner batch only means that the decision is left to the outermost one.
    if (!m_outermost)
        return true;
    ProfileState& state = State();
    std::lock_guard lock(state.mutex);
    bool ok = !state.batchFailed;
    // Cleared so that a later Commit reports only on the changes made after this one.
    state.batchFailed = false;
    for (auto& [path, file] : state.files) {
        // Flush stands before the && so that one failed file does not keep the others from being
        // written.
        if (file.dirty)
            ok = Flush(state, path, file) && ok;
    }
    return ok;
}

CProfileReadScope::CProfileReadScope()
{
    ProfileState& state = State();
    std::lock_guard lock(state.mutex);
    // A new number for each outermost scope makes every cached file's last check out of date, so
    // its first use in the scope looks at the disk. Inner scopes share the number of the outer
    // one.
    if (state.readScopeDepth++ == 0)
        ++state.scopeGeneration;
}

CProfileReadScope::~CProfileReadScope()
{
    ProfileState& state = State();
    std::lock_guard lock(state.mutex);
    // Dropped with the last scope, so the next one sees a changed environment.
    if (--state.readScopeDepth == 0)
        state.scopedProfilePath.clear();
}

// The size counts a terminating NUL, as the Windows function of this name does: 5 gives at most 4
// characters, and the default is cut as well. A file name that is not plain gives the default.
std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                    std::size_t bufferSize, std::string_view fileName)
{
    // Must come first: bufferSize - 1 below would wrap round to a huge number.
    if (bufferSize == 0)
        return {};
    std::string value(defaultValue);
    if (IsPlainFileName(fileName)) {
        ProfileState& state = State();
        std::lock_guard lock(state.mutex);
        const std::string path = FolderLocked(state) + "/" + std::string(fileName);
        if (std::optional<std::string> found = Load(state, path).doc.Get(section, key))
            value = std::move(*found);
    }
    if (value.size() > bufferSize - 1)
        value.resize(bufferSize - 1);
    return value;
}

bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               std::string_view fileName)
{
    if (!IsPlainFileName(fileName))
        return false;
    ProfileState& state = State();
    std::lock_guard lock(state.mutex);
    return Modify(state, FolderLocked(state) + "/" + std::string(fileName),
                  [&](CIniDocument& doc) { return doc.Set(section, key, value); });
}

// The copy is made under the mutex, so the caller can read it at leisure while the cache changes.
CIniDocument GetPrivateProfileDocument(std::string_view fileName)
{
    if (!IsPlainFileName(fileName))
        return {};
    ProfileState& state = State();
    std::lock_guard lock(state.mutex);
    return Load(state, FolderLocked(state) + "/" + std::string(fileName)).doc;
}

// The change function runs with the mutex held, so it must not call profile functions that lock
// it.
bool ModifyPrivateProfile(std::string_view fileName, const std::function<bool(CIniDocument&)>& change)
{
    if (!IsPlainFileName(fileName))
        return false;
    ProfileState& state = State();
    std::lock_guard lock(state.mutex);
    const std::string path = FolderLocked(state) + "/" + std::string(fileName);
    // The change works on a copy, so a refused change leaves the cached document whole.
    CachedFile& file = Load(state, path);
    CIniDocument changed = file.doc;
    return Modify(state, path, [&](CIniDocument& doc) {
        if (!change(changed))
            return false;
        doc = std::move(changed);
        return true;
    });
}

bool DeletePrivateProfileEntry(std::string_view section, std::string_view key, std::string_view fileName)
{
    if (!IsPlainFileName(fileName))
        return false;
    ProfileState& state = State();
    std::lock_guard lock(state.mutex);
    const std::string path = FolderLocked(state) + "/" + std::string(fileName);
    CachedFile& file = Load(state, path);
    // As in DeleteProfileEntry, an absent key counts as deleted and causes no write.
    if (!file.unreadable && !file.doc.Get(section, key))
        return true;
    return Modify(state, path, [&](CIniDocument& doc) { return doc.Remove(section, key); });
}

// Loads the main profile first, so an edit on disk moves the number before it is returned. Callers
// compare it with an earlier value; the size of the step means nothing.
std::uint64_t GetProfileGeneration()
{
    ProfileState& state = State();
    std::lock_guard lock(state.mutex);
    (void)Load(state, ProfilePathLocked(state));
    return state.generation;
}

void ResetProfileCache()
{
    ProfileState& state = State();
    std::lock_guard lock(state.mutex);
    ++state.generation;
    for (auto it = state.files.begin(); it != state.files.end();) {
        // Dirty documents hold batch changes that exist nowhere else, so they stay; the rest is
        // read again at its next use.
        if (it->second.dirty)
            ++it;
        else
            it = state.files.erase(it);
    }
}

std::string ProfileTextProblem(std::string_view bytes)
{
    const std::size_t nul = bytes.find('\0');
    if (nul == std::string_view::npos)
        return {};
    // Without a byte order mark, exactly one zero among the first two bytes gives UTF-16 away: "A"
    // is 41 00 in little-endian order and 00 41 in big-endian.
    const bool utf16 = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") ||
                       (bytes.size() >= 2 && (bytes[0] == '\0') != (bytes[1] == '\0'));
    if (utf16)
        return "it is saved as UTF-16 (Unicode) text, and settings files must be saved as plain 8-bit text "
               "(ANSI or UTF-8).";
    return "it holds a NUL byte at offset " + std::to_string(nul) +
           ", so it is not a plain text file (settings files are plain 8-bit text).";
}

namespace {
void ForgetProfileNotices()
{
    (void)TakeProfileNotices();
}
// The constant exists for the call that initialises it, which registers the reset.
[[maybe_unused]] const bool kResetRegistered = RegisterGlobalReset(0, "profile notices", &ForgetProfileNotices);
} // namespace

std::vector<std::string> TakeProfileNotices()
{
    ProfileState& state = State();
    std::lock_guard lock(state.mutex);
    // Hands the list over and leaves an empty one, so a notice is delivered once.
    return std::exchange(state.notices, {});
}

// The inner block ends the lock before TakeProfileNotices takes the same mutex. The result can
// include notices left from earlier loads of other files.
std::vector<std::string> CheckProfile()
{
    {
        ProfileState& state = State();
        std::lock_guard lock(state.mutex);
        (void)Load(state, ProfilePathLocked(state));
    }
    return TakeProfileNotices();
}
