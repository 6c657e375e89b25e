/*
 * Starts programs detached from this one and tells where the program and its libraries are
 * installed. A start checks the path, forks twice and hears through a pipe whether the exec
 * worked: the error number arrives on failure, plain end of file on success. The two folder
 * settings are process-wide strings; while the library folder is empty it follows the program
 * folder, which in turn falls back to the folder of the running executable.
 */
#include "platform/process.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string& LibraryFolderSetting()
{
    static std::string folder;
    return folder;
}

std::string& ProgramFolderSetting()
{
    static std::string folder;
    return folder;
}

std::string ErrorText(int error)
{
    return std::strerror(error);
}

} // namespace

bool StartDetachedProcess(const std::string& program, const std::vector<std::string>& arguments, std::string& error)
{
    // execv does not search PATH, and a relative name would depend on the current folder.
    if (program.empty() || program.front() != '/') {
        error = "the program is not named by an absolute path";
        return false;
    }
    struct stat info{};
    if (::stat(program.c_str(), &info) != 0) {
        error = ErrorText(errno);
        return false;
    }
    // Folders usually carry the execute bit too, so access alone would let them through.
    if (!S_ISREG(info.st_mode) || ::access(program.c_str(), X_OK) != 0) {
        error = "not an executable file";
        return false;
    }
    // Everything the children use is made before the fork: they only call async-signal-safe functions.
    std::vector<char*> argv;
    // execv wants pointers to non-const characters but does not change them; program and arguments
    // must stay alive until the fork.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int report[2];
    // Close-on-exec is what signals success: the exec closes the grandchild's write end, and the
    // read below then sees end of file.
    if (::pipe2(report, O_CLOEXEC) != 0) {
        error = ErrorText(errno);
        return false;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        // Taken before the closes, which may change errno.
        error = ErrorText(errno);
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        // The grandchild runs the program; the child ends at once so nobody has to wait for it.
        ::close(report[0]);
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::setsid();
            ::execv(argv[0], argv.data());
        }
        // Reached by the child after its fork and by the grandchild only if execv failed; errno
        // belongs to whichever call failed.
        const int failure = errno;
        // A positive number means this is the child and the grandchild is running. A failed fork
        // (-1) and a failed exec (0) go on to report.
        if (grandchild > 0)
            ::_exit(0);
        [[maybe_unused]] const ssize_t n = ::write(report[1], &failure, sizeof failure);
        ::_exit(127);
    }
    ::close(report[1]);
    int status = 0;
    // Collects the child so it does not stay a zombie; the wait is short because the child exits
    // right after its fork.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The pipe closes without a word when the program was started (close-on-exec).
    int failure = 0;
    ssize_t n = 0;
    do {
        n = ::read(report[0], &failure, sizeof failure);
    } while (n < 0 && errno == EINTR);
    ::close(report[0]);
    if (n == static_cast<ssize_t>(sizeof failure)) {
        error = ErrorText(failure);
        return false;
    }
    return true;
}

std::string GetProgramFolder()
{
    if (!ProgramFolderSetting().empty())
        return ProgramFolderSetting();
    char path[PATH_MAX];
    // readlink writes no terminating NUL, so the length n marks the end of the text.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    std::string folder(path, static_cast<size_t>(n));
    const size_t slash = folder.rfind('/');
    // "/opt/app/prog" gives "/opt/app"; for "/prog" the slash is at 0 and the root itself is
    // returned instead of an empty text.
    return slash == 0 ? "/" : folder.substr(0, slash);
}

std::string GetLibraryFolder()
{
    return LibraryFolderSetting().empty() ? GetProgramFolder() : LibraryFolderSetting();
}

void SetLibraryFolder(const std::string& folder)
{
    LibraryFolderSetting() = folder;
}

void SetProgramFolder(const std::string& folder)
{
    ProgramFolderSetting() = folder;
}
