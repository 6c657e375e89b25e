#include "platform/single_instance.h"

#include "platform/soft_assert.h"
#include "platform/text.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

CSingleInstanceLock::~CSingleInstanceLock()
{
    Release();
}

std::string CSingleInstanceLock::LockFolder()
{
    // The runtime folder when it really exists; a stale setting falls back to a private folder.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (runtime && *runtime && ::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode))
        return runtime;
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = Format("%s/kalvex-%u", tmp && *tmp ? tmp : "/tmp", static_cast<unsigned>(::getuid()));
    // A folder of our own that nobody else may write into: a lock file elsewhere could be
    // pre-made by another user.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        DebugTrace(Format("cannot make %s: %s", folder.c_str(), std::strerror(errno)));
    return folder;
}

namespace {

// The private folder under the temporary folder is made by whoever comes first: a folder
// another user made (or opened to others, or a link) would let that user hold the lock.
std::string CheckPrivateFolder(const std::string& folder)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && folder == runtime)
        return {};
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        return Format("The folder %s for the program's lock cannot be used: %s.", folder.c_str(), std::strerror(errno));
    if (!S_ISDIR(st.st_mode))
        return Format("The folder %s for the program's lock is not a folder of its own (a link or a file).",
                      folder.c_str());
    if (st.st_uid != ::getuid())
        return Format("The folder %s for the program's lock belongs to another user (user id %u). Remove it or set "
                      "XDG_RUNTIME_DIR to a folder of your own.",
                      folder.c_str(), static_cast<unsigned>(st.st_uid));
    if ((st.st_mode & 077) != 0)
        return Format("The folder %s for the program's lock is open to other users (mode %03o); it must be 700.",
                      folder.c_str(), static_cast<unsigned>(st.st_mode & 0777));
    return {};
}

} // namespace

bool CSingleInstanceLock::Acquire(std::string_view name)
{
    Release();
    m_error.clear();
    const std::string folder = LockFolder();
    m_error = CheckPrivateFolder(folder);
    if (!m_error.empty())
        return false;
    const std::string path = folder + "/" + std::string(name);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        m_error = Format("The program's lock file %s cannot be opened: %s.", path.c_str(), std::strerror(errno));
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void CSingleInstanceLock::Release()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}
