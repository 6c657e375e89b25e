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

bool CSingleInstanceLock::Acquire(std::string_view name)
{
    Release();
    const std::string path = LockFolder() + "/" + std::string(name);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        DebugTrace(Format("cannot open the lock file %s: %s", path.c_str(), std::strerror(errno)));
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
