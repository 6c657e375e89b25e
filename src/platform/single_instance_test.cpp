/*
 * Takes real locks on real files to check who is refused and what the refusal says. Two tests use
 * whatever lock folder the environment gives, one of them with a forked child as the rival. The
 * other two point TMPDIR at a fresh folder so that the private folder comes into use, and set the
 * variables again at their end.
 */
#include "platform/single_instance.h"

#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(CSingleInstanceLockTest, SecondHolderIsRefusedUntilTheFirstLetsGo)
{
    CSingleInstanceLock first;
    ASSERT_TRUE(first.Acquire("KalvexLockTest"));
    EXPECT_TRUE(first.IsHeld());
    EXPECT_TRUE(std::filesystem::exists(CSingleInstanceLock::LockFolder() + "/KalvexLockTest"));

    // flock ties a lock to the opened file, not to the process, so a second open of the same path
    // conflicts even within one program.
    CSingleInstanceLock second;
    EXPECT_FALSE(second.Acquire("KalvexLockTest"));
    EXPECT_EQ(second.GetError(), "") << "held by another copy: nothing to tell";
    EXPECT_FALSE(second.IsHeld());
    // A refused Acquire closes its descriptor and leaves the object usable; another name is
    // another file, so the two locks do not meet.
    EXPECT_TRUE(second.Acquire("KalvexOtherLock"));

    first.Release();
    CSingleInstanceLock third;
    EXPECT_TRUE(third.Acquire("KalvexLockTest"));
}

TEST(CSingleInstanceLockTest, AnotherProcessIsRefused)
{
    CSingleInstanceLock lock;
    ASSERT_TRUE(lock.Acquire("KalvexProcessLock"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child opens the file anew and so competes with the parent. It must leave by _exit:
        // the destructor of the inherited lock would run LOCK_UN on the opened file it shares with
        // the parent and free the parent's lock too.
        CSingleInstanceLock other;
        ::_exit(other.Acquire("KalvexProcessLock") ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code means something only after a normal exit; a child ended by a signal fails
    // here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(CSingleInstanceLockTest, PrivateFolderWithoutRuntimeFolder)
{
    // Copied into a string because setenv may invalidate the pointer getenv returned.
    const std::string saved = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    const std::string savedTmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    setenv("TMPDIR", testsupport::MakeTempDir("lock").c_str(), 1);
    // Unset, and set to a folder that does not exist (a stale session value).
    for (const char* runtime : {static_cast<const char*>(nullptr), "/nonexistent/runtime"}) {
        SCOPED_TRACE(runtime ? runtime : "unset");
        if (runtime)
            setenv("XDG_RUNTIME_DIR", runtime, 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        const std::string folder = CSingleInstanceLock::LockFolder();
        EXPECT_NE(folder.find("kalvex-"), std::string::npos);
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        // mkdir's 0700 must arrive unwidened, since Acquire refuses a folder with any group or
        // other bit. On the second pass the folder already exists and is used again.
        EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all);
        CSingleInstanceLock lock;
        EXPECT_TRUE(lock.Acquire("KalvexTestInstance"));
    }
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    if (savedTmp.empty())
        unsetenv("TMPDIR");
    else
        setenv("TMPDIR", savedTmp.c_str(), 1);
}

TEST(CSingleInstanceLockTest, RefusesAPrivateFolderThatIsNotTheUsersOwn)
{
    const std::string saved = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    const std::string savedTmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    unsetenv("XDG_RUNTIME_DIR");
    // One bad folder: plant makes it before Acquire runs, and said is a piece of the message that
    // must come back.
    struct Case {
        const char* name;
        std::function<void(const std::string& folder)> plant;
        const char* said;
    };
    // chmod follows mkdir because the umask may take bits away from mkdir's mode. An ASSERT inside
    // these lambdas leaves only the lambda, not the test.
    const Case cases[] = {
        {"open to all", [](const std::string& f) { ASSERT_EQ(::mkdir(f.c_str(), 0777), 0); ::chmod(f.c_str(), 0777); },
         "open to other users"},
        {"group may write", [](const std::string& f) { ASSERT_EQ(::mkdir(f.c_str(), 0700), 0); ::chmod(f.c_str(), 0770); },
         "open to other users"},
        {"a link to another folder",
         [](const std::string& f) { ASSERT_EQ(::symlink(testsupport::MakeTempDir("lock-target").c_str(), f.c_str()), 0); },
         "not a folder of its own"},
        {"another user's",
         [](const std::string& f) {
             ASSERT_EQ(::mkdir(f.c_str(), 0700), 0);
             // Giving a folder to another user id needs root rights.
             ASSERT_EQ(::chown(f.c_str(), ::getuid() + 4242, ::getgid()), 0) << "the tests run as root";
         },
         "belongs to another user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string tmp = testsupport::MakeTempDir("lock-foreign");
        setenv("TMPDIR", tmp.c_str(), 1);
        // Must match the name LockFolder builds, or the planted folder is not the one tested: user
        // id 1000 gives kalvex-1000 under tmp.
        const std::string folder = tmp + "/kalvex-" + std::to_string(::getuid());
        c.plant(folder);
        CSingleInstanceLock lock;
        EXPECT_FALSE(lock.Acquire("KalvexForeignLock"));
        EXPECT_FALSE(lock.IsHeld());
        EXPECT_NE(lock.GetError().find(folder), std::string::npos) << lock.GetError();
        EXPECT_NE(lock.GetError().find(c.said), std::string::npos) << lock.GetError();
        // Acquire checks the folder before it opens the file with O_CREAT; for the link this looks
        // into the link's target.
        EXPECT_FALSE(std::filesystem::exists(folder + "/KalvexForeignLock")) << "nothing made in a foreign folder";
    }
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    if (savedTmp.empty())
        unsetenv("TMPDIR");
    else
        setenv("TMPDIR", savedTmp.c_str(), 1);
}
