// Renamed default folders: a new installation uses the new name, one made before keeps the
// folder that holds its files.
#include "platform/default_folders.h"

#include "platform/local_path.h"
#include "platform/string_table.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Gives each test a fresh temporary folder as HOME, so that the folders a test makes and removes
// do not depend on what the user's own home holds.
class DefaultFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* home = std::getenv("HOME");
        // Copied before HOME changes, since setenv may invalidate the pointer that getenv
        // returned.
        m_oldHome = home ? home : "";
        m_home = testsupport::MakeTempDir("default-folders");
        setenv("HOME", m_home.c_str(), 1);
    }
    void TearDown() override { setenv("HOME", m_oldHome.c_str(), 1); }

    std::string m_home, m_oldHome;
};

} // namespace

TEST_F(DefaultFoldersTest, FormerLibraryFolderIsKeptWhereOnlyItExists)
{
    const std::string current = LoadString(11);
    const std::string former = "c:\\My Documents\\Kalvex\\Pordan Libraries\\";
    ASSERT_EQ(current.find("Pordan"), std::string::npos) << "the new default names the program";
    struct Case { const char* name; bool currentExists; bool formerExists; std::string expected; };
    const Case cases[] = {
        {"new installation", false, false, current},
        {"installation from before the rename", false, true, former},
        {"both folders: the new one", true, true, current},
        {"only the new folder", true, false, current},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one home, so each starts by clearing what the one before made. Without
        // this the last case would still find the former folder of the third and only repeat it.
        std::filesystem::remove_all(m_home + "/My Documents");
        if (c.currentExists)
            std::filesystem::create_directories(ToLocalPath(current));
        if (c.formerExists)
            std::filesystem::create_directories(ToLocalPath(former));
        EXPECT_EQ(DefaultFolderText(11), c.expected);
    }
    // Id 6 has no entry in the rename table, so its text must come back unchanged whatever the
    // disk holds.
    EXPECT_EQ(DefaultFolderText(6), LoadString(6)) << "a folder never renamed";
}
