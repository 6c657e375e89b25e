// The IGES read in a child process: the translator follows pointers of the file it reads,
// and damaged data can make it read through a null pointer. The child parses and
// transfers the file and hands the shapes back in the engine's binary form through an
// anonymous memory file; its progress comes through a pipe. A child that dies is a file
// that could not be read, never a crash of the program.
#include "kernel/iges_io.h"

#include "kernel/iges_sections.h"
#include "kernel/kernel_internal.h"

#include <BinTools.hxx>
#include <Standard_Failure.hxx>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <iomanip>
#include <locale>
#include <poll.h>
#include <sstream>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr char kMagic[] = "KXIGES1";
constexpr int kPollMs = 50;  // how often the caller hears of progress while nothing arrives

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The result as the child hands it over: a header line, the unit name, then each B-rep's
// binary form with its length.
std::string Serialize(IwStatus status, const HwIgesImport& in)
{
    // The stream's own locale, whatever the process's: the numbers keep their points.
    std::ostringstream out(std::ios::binary);
    out.imbue(std::locale::classic());
    out << kMagic << ' ' << status << ' ' << in.faceCount << ' ' << in.curveCount << ' ' << in.unitFlag << ' '
        << (in.unitKnown ? 1 : 0) << ' ' << std::setprecision(17) << in.inchesPerUnit << ' ' << in.unitName.size()
        << ' ' << in.breps.size() << '\n'
        << in.unitName;
    for (const std::unique_ptr<IwBrep>& brep : in.breps) {
        std::ostringstream shape(std::ios::binary);
        BinTools::Write(brep->Data().shape, shape);
        const std::string bytes = std::move(shape).str();
        out << bytes.size() << '\n' << bytes;
    }
    return std::move(out).str();
}

IwStatus Deserialize(const std::string& bytes, HwIgesImport& out)
{
    std::istringstream in(bytes, std::ios::binary);
    in.imbue(std::locale::classic());
    std::string magic;
    long status = 0;
    int unitKnown = 0;
    size_t nameLength = 0, brepCount = 0;
    in >> magic >> status >> out.faceCount >> out.curveCount >> out.unitFlag >> unitKnown >> out.inchesPerUnit >>
        nameLength >> brepCount;
    if (!in || magic != kMagic || in.get() != '\n' || nameLength > bytes.size() || brepCount > 2)
        return HW_IGES_TRANSLATOR_FAILED;
    out.unitKnown = unitKnown != 0;
    out.unitName.resize(nameLength);
    in.read(out.unitName.data(), static_cast<std::streamsize>(nameLength));
    for (size_t i = 0; i < brepCount && in; ++i) {
        size_t length = 0;
        in >> length;
        if (!in || in.get() != '\n' || length > bytes.size())
            return HW_IGES_TRANSLATOR_FAILED;
        std::string shapeBytes(length, '\0');
        in.read(shapeBytes.data(), static_cast<std::streamsize>(length));
        std::istringstream shapeIn(shapeBytes, std::ios::binary);
        TopoDS_Shape shape;
        try {
            BinTools::Read(shape, shapeIn);
        } catch (const Standard_Failure&) {
            return HW_IGES_TRANSLATOR_FAILED;
        }
        if (shape.IsNull())
            return HW_IGES_TRANSLATOR_FAILED;
        out.breps.push_back(IwKernelAccess::MakeBrep(shape));
    }
    if (!in)
        return HW_IGES_TRANSLATOR_FAILED;
    return static_cast<IwStatus>(status);
}

[[noreturn]] void RunChild(const std::string& path, double inchesPerUnknownUnit, int resultFd, int progressFd)
{
    // A crash here ends this process only: no handler of the parent's (sanitizer,
    // fuzzer) reports it, and no core file is written.
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        std::signal(sig, SIG_DFL);
    const struct rlimit noCore {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    HwIgesImport import;
    IwStatus status = HW_IGES_TRANSLATOR_FAILED;
    try {
        status = HwIgesReadInProcess(path, import, inchesPerUnknownUnit, [progressFd](int percent) {
            const unsigned char byte = static_cast<unsigned char>(percent);
            (void)!::write(progressFd, &byte, 1);
        });
        const std::string bytes = Serialize(status, import);
        ::_exit(WriteAll(resultFd, bytes.data(), bytes.size()) ? 0 : 3);
    } catch (...) {
        ::_exit(4);
    }
}

std::string ReadWhole(int fd)
{
    std::string bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0)
        bytes.reserve(static_cast<size_t>(st.st_size));
    ::lseek(fd, 0, SEEK_SET);
    char chunk[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.append(chunk, static_cast<size_t>(n));
    }
    return bytes;
}

class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    void Close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    [[nodiscard]] int Get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

IwStatus hwiges_ReadIges(const std::string& path, HwIgesImport& out, const HwIgesReadOptions& options)
{
    out = HwIgesImport{};
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return HW_IGES_FILE_NOT_FOUND;
    // A file cut short would reach the translator as one that holds nothing readable.
    {
        std::ifstream in(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        out.detail = IgesCutShortReason(text);
        if (!out.detail.empty())
            return HW_IGES_CUT_SHORT;
    }
    Fd result(::memfd_create("kalvex-iges", MFD_CLOEXEC));
    int pipeFds[2];
    if (result.Get() < 0 || ::pipe2(pipeFds, O_CLOEXEC) != 0)
        return HW_IGES_TRANSLATOR_FAILED;
    Fd progressIn(pipeFds[0]);
    Fd progressOut(pipeFds[1]);
    const pid_t child = ::fork();
    if (child < 0)
        return HW_IGES_TRANSLATOR_FAILED;
    if (child == 0) {
        progressIn.Close();
        RunChild(path, options.inchesPerUnknownUnit, result.Get(), progressOut.Get());
    }
    progressOut.Close();
    bool cancelled = false;
    int percent = 0;
    for (bool open = true; open;) {
        pollfd p{progressIn.Get(), POLLIN, 0};
        const int ready = ::poll(&p, 1, kPollMs);
        if (ready > 0) {
            unsigned char bytes[256];
            const ssize_t n = ::read(progressIn.Get(), bytes, sizeof bytes);
            if (n > 0)
                percent = bytes[n - 1];
            else if (n == 0 || errno != EINTR)
                open = false;  // the child is done: its end of the pipe closed
        } else if (ready < 0 && errno != EINTR) {
            open = false;
        }
        if (options.progress && !options.progress(percent)) {
            ::kill(child, SIGKILL);
            cancelled = true;
            break;
        }
    }
    int waitStatus = 0;
    while (::waitpid(child, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    if (cancelled)
        return HW_IGES_CANCELLED;
    if (WIFSIGNALED(waitStatus)) {
        out.translatorSignal = WTERMSIG(waitStatus);
        return HW_IGES_TRANSLATOR_FAILED;
    }
    if (!WIFEXITED(waitStatus) || WEXITSTATUS(waitStatus) != 0)
        return HW_IGES_TRANSLATOR_FAILED;
    const IwStatus status = Deserialize(ReadWhole(result.Get()), out);
    if (status != IW_SUCCESS)
        out.breps.clear();
    return status;
}
