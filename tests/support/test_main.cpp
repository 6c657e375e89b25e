// Shared main of every test program: the user's configuration, data and home folders are
// moved to a private scratch folder first, so no test reads or writes the real profile, and
// every program-wide global goes back to its start after each test.
#include "platform/global_resets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

// Runs after the test's fixture is destroyed, so a frame the test owned is gone first.
class ResetGlobalsAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { ResetProgramGlobals(); }
};

} // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("kalvex-home-" + std::to_string(::getpid()));
    for (const char* sub : {"config", "data", "runtime", "home"})
        fs::create_directories(root / sub);
    fs::permissions(root / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    setenv("KALVEX_TEST_ROOT", root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
    setenv("HOME", (root / "home").c_str(), 1);
    // The simulated machine's noise starts alike in every test run.
    setenv("KALVEX_SIMULATOR_SEED", "1", 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetGlobalsAfterEachTest);
    const int rc = RUN_ALL_TESTS();
    std::error_code ec;
    fs::remove_all(root, ec);
    return rc;
}
