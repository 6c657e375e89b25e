#include "support/test_paths.h"
#include "support/build_paths.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testsupport {

static fs::path ScratchRoot()
{
    static const fs::path root = [] {
        // The shared main() sets KALVEX_TEST_ROOT and removes it when the program ends.
        const char* env = std::getenv("KALVEX_TEST_ROOT");
        fs::path base = env && *env ? fs::path(env) / "scratch"
                                    : fs::temp_directory_path() / ("kalvex-test-" + std::to_string(::getpid()));
        fs::create_directories(base);
        return base;
    }();
    return root;
}

std::string MakeTempDir(const std::string& hint)
{
    static std::atomic<int> counter{0};
    fs::path dir = ScratchRoot() / (hint + "-" + std::to_string(counter++));
    fs::create_directories(dir);
    return dir.string();
}

std::string OutputDir()
{
    const char* env = std::getenv("KALVEX_TEST_OUTPUT");
    fs::path dir = env && *env ? fs::path(env) : fs::path("test-output");
    fs::create_directories(dir);
    return dir.string();
}

} // namespace testsupport

namespace testsupport {

std::string ArgvRecorderPath()
{
    return KALVEX_ARGV_RECORDER;
}

std::string SetupLibraryStubWithEntry()
{
    return KALVEX_STUB_ENTRY_LIBRARY;
}

std::string SetupLibraryStubWithoutEntry()
{
    return KALVEX_STUB_PLAIN_LIBRARY;
}

std::string BrevoltLibraryPath()
{
    return KALVEX_BREVOLT_LIBRARY;
}

std::string VarnoqHelpDir()
{
    return VARNOQ_HELP_DIR;
}

namespace {

// Only so that a recorder that never runs cannot hold the test run: it starts in well
// under a second.
constexpr int kRecordLimitMs = 10000;

// The read end of the pipe the recorders say "written" on; -1 until one was asked for.
int g_recordReady = -1;

} // namespace

void RecordArgvTo(const std::string& recordPath)
{
    if (g_recordReady < 0) {
        // The write end stays open without close-on-exec: every program started later
        // holds it; the read end is the test's alone.
        int ends[2];
        if (::pipe(ends) == 0) {
            ::fcntl(ends[0], F_SETFD, FD_CLOEXEC);
            g_recordReady = ends[0];
            ::setenv("KALVEX_ARGV_RECORD_READY_FD", std::to_string(ends[1]).c_str(), 1);
        }
    }
    ::setenv("KALVEX_ARGV_RECORD", recordPath.c_str(), 1);
}

std::vector<std::string> WaitForArgvRecord(const std::string& recordPath)
{
    // One byte a finished record; one left by a start whose record nobody read is passed
    // over, as its record is not this one.
    while (g_recordReady >= 0 && !fs::exists(recordPath)) {
        pollfd word{g_recordReady, POLLIN, 0};
        const int polled = ::poll(&word, 1, kRecordLimitMs);
        if (polled < 0 && errno == EINTR)
            continue;
        char said = 0;
        if (polled != 1 || ::read(g_recordReady, &said, 1) != 1)
            break;
    }
    std::vector<std::string> arguments;
    std::FILE* f = std::fopen(recordPath.c_str(), "rb");
    if (!f)
        return arguments;
    std::string current;
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) {
        if (c == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(c);
        }
    }
    std::fclose(f);
    return arguments;
}

} // namespace testsupport
