// Program start: arguments reach the program byte for byte, without a shell; bad paths
// are refused with a reason. Libraries load from their folder by plain file name only.
#include "platform/process.h"

#include "platform/shared_library.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cmath>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(ProcessTest, ArgumentsReachTheProgramUnchanged)
{
    const std::string dir = testsupport::MakeTempDir("argv");
    const std::string record = dir + "/record";
    // Set before the start, so that the recorder knows where to write when it runs.
    testsupport::RecordArgvTo(record);
    // Each entry would be changed by a shell or by careless quoting: blanks, quotes, an empty
    // argument, a command substitution, separators, a wildcard. "caf\xE9" is not valid UTF-8 and
    // shows that the bytes are not converted.
    const std::vector<std::string> arguments = {
        "two words", "\"quoted\"", "it's", "", "$(touch " + dir + "/pwned)", "a;b|c&d", "*", "caf\xE9", "back\\slash",
    };
    std::string error;
    ASSERT_TRUE(StartDetachedProcess(testsupport::ArgvRecorderPath(), arguments, error)) << error;
    // The start returns without waiting for the program, so the record may not exist yet and has
    // to be waited for.
    EXPECT_EQ(testsupport::WaitForArgvRecord(record), arguments);
    EXPECT_FALSE(fs::exists(dir + "/pwned")) << "no shell ran the text";
}

TEST(ProcessTest, RefusesWhatIsNoExecutable)
{
    const std::string dir = testsupport::MakeTempDir("noexec");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // cases use it.
    std::ofstream(dir + "/plain.txt") << "text";
    struct Case { const char* name; std::string path; };
    // The cases stop at different checks: the first at the leading slash, the second at stat, the
    // last two at the test for a regular file that may be executed.
    const Case cases[] = {{"relative path", "argv_recorder"},
                          {"missing file", dir + "/missing"},
                          {"not executable", dir + "/plain.txt"},
                          {"a folder", dir}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // A discarded argument list is enough, since a refusal comes before the arguments are
        // used.
        EXPECT_FALSE(StartDetachedProcess(c.path, {}, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(ProcessTest, ProgramFolderIsAbsolute)
{
    const std::string folder = GetProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_TRUE(fs::is_directory(folder));
    // With no library folder set, the library folder is the program folder.
    EXPECT_EQ(GetLibraryFolder(), folder);
}

TEST(SharedLibraryTest, LoadsOnlyPlainNamesFromAnAbsoluteFolder)
{
    struct Case { const char* name; std::string folder; std::string file; };
    // The first three must be refused for their form: a folder without a leading slash, a file
    // name holding a slash, and "..". Only the last has a well-formed folder and name and fails
    // because the file is missing.
    const Case cases[] = {{"relative folder", "lib", "libm.so.6"},
                          {"name with a folder", "/", "lib/libm.so.6"},
                          {"parent name", "/usr/lib", ".."},
                          {"missing file", testsupport::MakeTempDir("lib"), "libnothing.so"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSharedLibrary library;
        std::string error;
        EXPECT_FALSE(library.Load(c.folder, c.file, error));
        EXPECT_FALSE(library.IsLoaded());
        EXPECT_FALSE(error.empty());
        // Asking a library that never loaded must give null and not a function found elsewhere in
        // the process, where cos may well exist.
        EXPECT_EQ(library.Resolve("cos"), nullptr);
    }
}

TEST(SharedLibraryTest, LoadsALibraryAndFindsItsNames)
{
    // The maths library this program uses, found where the loader took it from.
    Dl_info info{};
    // std::cos is overloaded; the pointer's type picks the double version, whose address dladdr
    // can look up.
    double (*cosine)(double) = std::cos;
    ASSERT_NE(::dladdr(reinterpret_cast<void*>(cosine), &info), 0);
    // The loader's path may be a symbolic link or relative; canonical gives the absolute path of
    // the real file, which splits into the folder and plain name that Load accepts.
    const fs::path path = fs::canonical(info.dli_fname);
    CSharedLibrary library;
    std::string error;
    ASSERT_TRUE(library.Load(path.parent_path().string(), path.filename().string(), error)) << error;
    EXPECT_NE(library.Resolve("cos"), nullptr);
    EXPECT_EQ(library.Resolve("no_such_name_here"), nullptr);
    library.Unload();
    EXPECT_FALSE(library.IsLoaded());
}

} // namespace
