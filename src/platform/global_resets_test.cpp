/*
 * Checks the order of the resets, the handling of repeated and null ones, and that the test main
 * runs them between tests. Small reset functions record their calls or clear a probe value. The
 * last check needs two tests in a known order, so it starts this same program again as a child
 * that runs just those two.
 */
#include "platform/global_resets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

std::vector<std::string> g_resetOrder;
void ResetHigh() { g_resetOrder.push_back("high"); }
void ResetLow() { g_resetOrder.push_back("low"); }

int g_probe = 0;
void ResetProbe() { g_probe = 0; }
// Registered during static initialisation, so the child process has this reset too before its
// first test starts.
[[maybe_unused]] const bool kProbeRegistered = RegisterGlobalReset(0, "test probe", &ResetProbe);

TEST(GlobalResetsTest, RunsEachResetOnceHighestLevelFirst)
{
    EXPECT_TRUE(RegisterGlobalReset(0, "test low", &ResetLow));
    EXPECT_TRUE(RegisterGlobalReset(5, "test high", &ResetHigh));
    // The same function under another name and level is dropped: its first entry, at level 5,
    // stays, and "high" is recorded once.
    EXPECT_TRUE(RegisterGlobalReset(2, "test high again", &ResetHigh));
    g_resetOrder.clear();
    ResetProgramGlobals();
    EXPECT_EQ(g_resetOrder, (std::vector<std::string>{"high", "low"}));

    const std::vector<std::string> names = RegisteredGlobalResets();
    const auto at = [&](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    EXPECT_LT(at("test high"), at("test probe"));
    EXPECT_LT(at("test high"), at("test low"));
    EXPECT_EQ(std::count(names.begin(), names.end(), "test high again"), 0);
}

TEST(GlobalResetsTest, NullResetIsIgnored)
{
    const size_t before = RegisteredGlobalResets().size();
    EXPECT_TRUE(RegisterGlobalReset(1, "nothing", nullptr));
    EXPECT_EQ(RegisteredGlobalResets().size(), before);
    // Had the null been stored, this run would call it and crash.
    ResetProgramGlobals();
}

// Run by the test below in a child process, in this order: the first leaves the probe set,
// the second finds it reset by the test main between the two.
TEST(GlobalResetsChildTest, DISABLED_LeavesTheProbeSet)
{
    g_probe = 42;
    SUCCEED();
}

TEST(GlobalResetsChildTest, DISABLED_FindsTheProbeReset)
{
    EXPECT_EQ(g_probe, 0);
}

TEST(GlobalResetsTest, TestMainResetsTheGlobalsAfterEveryTest)
{
    std::string self(4096, '\0');
    // readlink adds no terminating zero, so the string is cut to the returned length before it is
    // used as a path.
    const ssize_t length = readlink("/proc/self/exe", self.data(), self.size());
    ASSERT_GT(length, 0);
    self.resize(static_cast<size_t>(length));
    std::string filter = "--gtest_filter=GlobalResetsChildTest.*";
    std::string disabled = "--gtest_also_run_disabled_tests";
    // The order must hold: shuffled, the probe could be checked before it is set, and the test
    // would prove nothing.
    std::string noShuffle = "--gtest_shuffle=0";
    char* argv[] = {self.data(), filter.data(), disabled.data(), noShuffle.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(started, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // WEXITSTATUS has a meaning only after a normal exit, so a child ended by a signal stops the
    // test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the second child test saw the probe the first one left";
}

} // namespace
