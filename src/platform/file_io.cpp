/*
 * Reads files through a reader that owns its descriptor, and replaces them through a temporary
 * file in the same folder. Whole-file reads start from the size at opening but go on until a read
 * gives nothing. A save writes the temporary file, then commits it: permissions, sync, close,
 * rename, sync of the folder, in that order, so a failure before the rename leaves the target as
 * it was. Appending works in place and cuts the file back when a write or sync fails. Failed
 * operations are mostly thrown as CFileException with the errno value.
 */
#include "platform/file_io.h"

#include "platform/exceptions.h"
#include "platform/text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Several errno values share a cause, and those not listed become genericException. The exception
// keeps the number itself, so a text can still tell EFBIG apart.
CFileException::Cause CFileException::CauseFromErrno(int error)
{
    switch (error) {
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return accessDenied;
    case ENOSPC:
    case EDQUOT: return diskFull;
    case EIO: return hardIO;
    case ESPIPE: return badSeek;
    case EBUSY:
    case ETXTBSY: return sharingViolation;
    default: return genericException;
    }
}

// The error number is a parameter because cleanup calls made before the throw may change errno.
[[noreturn]] static void ThrowFile(const std::string& path, int error, const char* action)
{
    throw CFileException(CFileException::CauseFromErrno(error), path, error,
                         Format("%s %s: %s", action, path.c_str(), std::strerror(error)));
}

CFileReader::CFileReader(std::string path) : m_path(std::move(path))
{
    m_fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        ThrowFile(m_path, errno, "cannot open");
    struct stat st {};
    // Opening a folder for reading succeeds, so the type is checked here. The descriptor is closed
    // by hand because the destructor does not run when a constructor throws.
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(m_fd);
        ThrowFile(m_path, error ? error : EINVAL, "cannot read");
    }
    m_size = static_cast<std::size_t>(st.st_size);
}

CFileReader::~CFileReader()
{
    ::close(m_fd);
}

std::size_t CFileReader::Read(void* buffer, std::size_t size)
{
    // A read that a signal interrupts is started again. The result may be less than asked for, and
    // 0 means the end of the file.
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, size);
        if (n >= 0)
            return static_cast<std::size_t>(n);
        if (errno != EINTR)
            ThrowFile(m_path, errno, "cannot read");
    }
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path)
{
    CFileReader file(path);
    // Straight into the result, sized from the file; what a file that grew since it was
    // opened has beyond that comes after, a chunk at a time.
    std::vector<std::uint8_t> bytes(file.GetSize());
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const std::size_t n = file.Read(bytes.data() + filled, bytes.size() - filled);
        if (n == 0)
            break;
        filled += n;
    }
    // A file that shrank since it was opened fills only part of the buffer; the unused rest is cut
    // off.
    bytes.resize(filled);
    std::uint8_t chunk[4096];
    while (const std::size_t n = file.Read(chunk, sizeof chunk))
        bytes.insert(bytes.end(), chunk, chunk + n);
    return bytes;
}

std::optional<std::vector<std::uint8_t>> ReadFileBytesUpTo(const std::string& path, std::size_t maxBytes)
{
    CFileReader file(path);
    // Refuses by the size at opening, before any memory is taken for the content.
    if (file.GetSize() > maxBytes)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(file.GetSize());
    std::uint8_t chunk[65536];
    // A file that grows while it is read is held to the limit too.
    while (const std::size_t n = file.Read(chunk, sizeof chunk)) {
        // With a limit of 100000, a file that had 90000 bytes at opening and grew to 105536 passes
        // the first check; its first 65536 bytes fit, the next 40000 do not, and no partial
        // content is returned.
        if (bytes.size() + n > maxBytes)
            return std::nullopt;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

std::string FileTooLargeText(std::size_t maxBytes)
{
    constexpr std::size_t kMegabyte = 1u << 20;
    // Megabytes are used only when they divide evenly: 2097152 reads as 2 MB, while 1500000 is
    // given in bytes so that the stated limit is exact.
    if (maxBytes % kMegabyte == 0)
        return Format("The file is larger than %zu MB.", maxBytes / kMegabyte);
    return Format("The file is larger than %zu bytes.", maxBytes);
}

std::string ImportTooLargeText(const std::string& path, std::size_t maxBytes)
{
    constexpr std::size_t kMegabyte = 1u << 20;
    const std::string limit =
        maxBytes % kMegabyte == 0 ? Format("%zu MB", maxBytes / kMegabyte) : Format("%zu bytes", maxBytes);
    std::string text = "The file is too large to import:\n\n" + path + "\n\n";
    struct stat st {};
    // The size is an extra detail, so the text gives the limit alone when the file can no longer
    // be examined.
    if (::stat(path.c_str(), &st) != 0)
        return text + "A file to import may hold up to " + limit + ".";
    return text + Format("It holds %lld bytes; a file to import may hold up to %s.", static_cast<long long>(st.st_size),
                         limit.c_str());
}

namespace {

// The mark of the program's own temporary files, before mkostemp's six unique characters:
// only names that end so are ever removed as leftovers of a crash.
constexpr std::string_view kTempMark = ".kxtmp-";
// mkostemp needs the name to end in six X characters and replaces just those.
constexpr std::size_t kUniqueLength = 6;

// For "/p/a.PDX" this gives "/p/a.PDX.kxtmp-XXXXXX". Staying in the target's folder matters
// because rename cannot move a file to another file system.
std::string TempPattern(const std::string& base)
{
    return base + std::string(kTempMark) + std::string(kUniqueLength, 'X');
}

} // namespace

// The mark and the unique part take 13 characters, and something must stand before them:
// "a.PDX.kxtmp-Ab12Cd" is accepted, ".kxtmp-Ab12Cd" alone is not.
bool IsTempFileName(std::string_view name)
{
    const std::size_t suffix = kTempMark.size() + kUniqueLength;
    if (name.size() <= suffix || name.find('/') != std::string_view::npos)
        return false;
    const std::string_view unique = name.substr(name.size() - kUniqueLength);
    return name.substr(name.size() - suffix, kTempMark.size()) == kTempMark &&
           std::all_of(unique.begin(), unique.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

CTempFileBeside::CTempFileBeside(std::string target) : m_target(std::move(target)), m_temp(TempPattern(m_target))
{
    // Writes the chosen name back into m_temp, which the rename and the cleanup then use.
    m_fd = ::mkostemp(m_temp.data(), O_CLOEXEC);
    if (m_fd < 0)
        ThrowFile(m_target, errno, "cannot create a temporary file for");
}

// Leaves an empty file behind and returns its name; removing it is up to the caller.
std::string CreateScratchFile(const std::string& folder, const std::string& stem)
{
    std::string path = TempPattern(folder + "/" + stem);
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0)
        ThrowFile(folder, errno, "cannot create a file in");
    ::close(fd);
    return path;
}

// After a successful Commit both members are already cleared and nothing happens here. If Commit
// was never reached, this removes the unfinished file.
CTempFileBeside::~CTempFileBeside()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_temp.empty())
        ::unlink(m_temp.c_str());
}

// Clears both members before throwing, so that the destructor neither closes the descriptor nor
// removes the name a second time.
void CTempFileBeside::Fail(int error)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    ::unlink(m_temp.c_str());
    m_temp.clear();
    ThrowFile(m_target, error, "cannot write");
}

void CTempFileBeside::Write(std::span<const std::uint8_t> bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
        }
        // write may take only part: after 4096 of 10000 bytes the next call starts at byte 4096
        // with 5904 left.
        done += static_cast<size_t>(n);
    }
}

void CTempFileBeside::Commit()
{
    // Keep the permissions of the file being replaced; a new file gets the usual 0666 & ~umask.
    struct stat old {};
    // mkostemp creates the file for its owner only, so without this step a save would take away
    // other users' access.
    if (::stat(m_target.c_str(), &old) == 0) {
        ::fchmod(m_fd, old.st_mode & 07777);
    } else {
        // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives
        // 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(m_fd, 0666 & ~mask);
    }
    // The content must be on disk before the rename; otherwise a power cut could leave the
    // target's name on an incomplete file.
    if (::fsync(m_fd) != 0)
        Fail(errno);
    const int closed = ::close(m_fd);
    // Cleared before the result is checked, so that Fail does not close the descriptor again.
    m_fd = -1;
    if (closed != 0)
        Fail(errno);
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        const int error = errno;
        ::unlink(m_temp.c_str());
        m_temp.clear();
        ThrowFile(m_target, error, "cannot replace");
    }
    // The temporary name is gone from here on. If the folder sync below throws, the target already
    // holds the new content.
    m_temp.clear();
    // The rename lives in the folder: until the folder is on disk too, a power cut may
    // bring back the old file (or none) after a save that reported success.
    SyncFolderOf(m_target);
}

void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes)
{
    CTempFileBeside temp(path);
    temp.Write(bytes);
    temp.Commit();
}

// Returns how many files were removed. A time of 0 accepts files of any age; otherwise only those
// last modified before it go, which spares a save still under way elsewhere if the caller picks
// the time accordingly.
int RemoveStaleTempFiles(const std::string& folder, std::int64_t untouchedSince)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    // Names are collected first and removed after the folder is closed, so that the walk does not
    // run over a changing folder.
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTempFileName(entry->d_name))
            continue;
        const std::string full = folder + "/" + entry->d_name;
        struct stat st {};
        // Only our own regular files: a link is neither followed nor removed.
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            (untouchedSince == 0 || static_cast<std::int64_t>(st.st_mtime) < untouchedSince))
            stale.push_back(full);
    }
    ::closedir(dir);
    int removed = 0;
    for (const std::string& path : stale)
        removed += ::unlink(path.c_str()) == 0 ? 1 : 0;
    return removed;
}

void SyncFolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    // "/p/a.PDX" gives "/p", "/a.PDX" gives "/" and "a.PDX" gives ".".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        ThrowFile(path, errno, "cannot open the folder of");
    // Some file systems cannot sync a folder (EINVAL): there is nothing more to do there.
    if (::fsync(fd) != 0 && errno != EINVAL) {
        const int error = errno;
        ::close(fd);
        ThrowFile(path, error, "cannot sync the folder of");
    }
    ::close(fd);
}

std::string ReadFirstLine(const std::string& path)
{
    CFileReader file(path);
    std::string line;
    char chunk[4096];
    while (const std::size_t n = file.Read(chunk, sizeof chunk)) {
        const std::string_view piece(chunk, n);
        const std::size_t end = piece.find('\n');
        // Without a line feed in the piece, end is npos and the whole piece is taken. The line
        // feed is left out; a carriage return before it stays.
        line.append(piece.substr(0, end));
        if (end != std::string_view::npos)
            break;
    }
    return line;
}

AppendedAfter AppendFileDurably(const std::string& path, std::string_view text)
{
    bool created = false;
    // Tried without O_CREAT first, so that created tells whether this call made the file; O_EXCL
    // makes the second attempt fail if another process got there in between.
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        created = fd >= 0;
    }
    if (fd < 0)
        ThrowFile(path, errno, "cannot open");
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : errno ? errno : EINVAL;
        ::close(fd);
        ThrowFile(path, error, "cannot append to");
    }
    const off_t oldSize = st.st_size;
    AppendedAfter after = oldSize == 0 ? AppendedAfter::kNothing : AppendedAfter::kWholeLine;
    // An empty file keeps this start value and so needs no line feed before the text.
    char last = '\n';
    if (oldSize > 0 && ::pread(fd, &last, 1, oldSize - 1) != 1) {
        const int error = errno ? errno : EIO;
        ::close(fd);
        ThrowFile(path, error, "cannot read");
    }
    std::string bytes;
    // A file ending in "ab" without a line feed, given "cd", ends in "ab", a line feed and "cd",
    // so the new text never joins a broken line.
    if (last != '\n') {
        after = AppendedAfter::kPartialLine;
        bytes = "\n";
    }
    bytes.append(text);
    // Anything that fails from here cuts the file back to what it held.
    const auto fail = [&](int error) {
        // A file made by this call is removed, so that a failed append does not leave an empty
        // one.
        if (created) {
            ::close(fd);
            ::unlink(path.c_str());
        } else {
            (void)::ftruncate(fd, oldSize);
            (void)::fsync(fd);
            ::close(fd);
        }
        ThrowFile(path, error, "cannot write");
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, oldSize + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0)
        fail(errno);
    if (::close(fd) != 0)
        ThrowFile(path, errno, "cannot write");
    // Only a new file adds a name to the folder, so only then does the folder need a sync.
    if (created)
        SyncFolderOf(path);
    return after;
}

void WriteFileAtomically(const std::string& path, const std::string& text)
{
    WriteFileAtomically(path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                                            text.size()));
}
