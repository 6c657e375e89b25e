#include "support/test_paths.h"

#include <atomic>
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
