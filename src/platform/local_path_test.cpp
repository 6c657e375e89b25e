/*
 * Checks the mapping of folder texts and the trimming of HOME, which one test changes for the
 * whole process and then sets back.
 */
#include "platform/local_path.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(ToLocalPathTest, MapsSystemFolderTexts)
{
    // The expected paths are built from this, so the table holds on any machine.
    const std::string home = HomeFolder();
    struct Case { const char* name; const char* in; std::string out; };
    const Case cases[] = {
        {"drive folder", "c:\\My Documents\\Kalvex\\Part Inspections\\", home + "/My Documents/Kalvex/Part Inspections/"},
        {"upper-case drive, slashes", "D:/Data/x.PDX", home + "/Data/x.PDX"},
        {"drive only", "c:", home + "/"},
        {"local absolute path", "/srv/parts/a.PDX", "/srv/parts/a.PDX"},
        {"relative with backslashes", "Parts\\a.PDX", "Parts/a.PDX"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToLocalPath(c.in), c.out);
    }
}

TEST(ToLocalPathTest, HomeFolderHasNoTrailingSlash)
{
    // A copy is needed because setenv may invalidate the pointer from getenv. An unset HOME comes
    // back as empty, which HomeFolder treats alike.
    const std::string saved = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", "/tmp/some-home//", 1);
    EXPECT_EQ(HomeFolder(), "/tmp/some-home");
    EXPECT_EQ(ToLocalPath("c:\\A\\"), "/tmp/some-home/A/");
    setenv("HOME", saved.c_str(), 1);
}
