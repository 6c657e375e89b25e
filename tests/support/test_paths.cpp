#include "support/test_paths.h"
#include "support/build_paths.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

std::vector<std::string> WaitForArgvRecord(const std::string& recordPath)
{
    // The started program runs on its own; give it time, but never hang the test run.
    for (int i = 0; i < 1000 && !fs::exists(recordPath); ++i)
        ::usleep(10000);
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
