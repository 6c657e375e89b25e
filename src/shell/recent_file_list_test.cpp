/*
 * Checks the order and trimming of the recent-file list, its way through the profile and the
 * shortened menu text. The list tests write to a temporary profile folder, so the user's own
 * entries are not touched, and read back through the profile to see what was really stored.
 */
#include "shell/recent_file_list.h"

#include "platform/profile.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace {

class CRecentFileListTest : public ::testing::Test {
protected:
    void SetUp() override { SetProfileFolder(testsupport::MakeTempDir("recent")); }
    void TearDown() override { SetProfileFolder(""); }
};

} // namespace

TEST_F(CRecentFileListTest, KeepsFiveNewestWithoutDuplicates)
{
    CRecentFileList list;
    // After six paths the list is f, e, d, c, b, and a has fallen off. Adding c again moves it to
    // the front without pushing b out.
    for (const char* p : {"/a.PDX", "/b.PDX", "/c.PDX", "/d.PDX", "/e.PDX", "/f.PDX", "/c.PDX"})
        list.Add(p);
    list.Add("");
    ASSERT_TRUE(list.Write());

    CRecentFileList read;
    read.Read();
    ASSERT_EQ(read.GetCount(), 5);
    const char* expected[] = {"/c.PDX", "/f.PDX", "/e.PDX", "/d.PDX", "/b.PDX"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(read.GetAt(i), expected[i]) << i;
    EXPECT_EQ(read.GetAt(5), "");
    EXPECT_EQ(read.GetAt(-1), "");
    EXPECT_EQ(GetProfileString("Recent File List", "File1"), "/c.PDX");
    EXPECT_EQ(GetProfileString("Recent File List", "File5"), "/b.PDX");
}

TEST_F(CRecentFileListTest, ShorterListRemovesStaleEntries)
{
    WriteProfileString("Recent File List", "File1", "/x.PDX");
    WriteProfileString("Recent File List", "File2", "/y.PDX");
    CRecentFileList list;
    list.Add("/only.PDX");
    ASSERT_TRUE(list.Write());
    EXPECT_EQ(GetProfileString("Recent File List", "File1"), "/only.PDX");
    // The default "absent" tells a deleted entry from one stored as empty.
    EXPECT_EQ(GetProfileString("Recent File List", "File2", "absent"), "absent");
}

TEST(AbbreviatePathTest, ShortensForTheMenu)
{
    struct Case { const char* name; const char* path; const char* text; };
    // The limit is 30. The 43-character path keeps "/2024/bracket.PDX" behind the dots, since
    // "/inspections" would not fit whole. The last name has 40 characters, so its first 30 remain,
    // without dots.
    const Case cases[] = {
        {"fits", "/home/op/part.PDX", "/home/op/part.PDX"},
        {"exactly thirty", "/home/operator/parts/ab.PDX/xy", "/home/operator/parts/ab.PDX/xy"},
        {"keeps whole folders", "/home/operator/inspections/2024/bracket.PDX", ".../2024/bracket.PDX"},
        {"name only", "/home/operator/inspections/a-rather-long-name.PDX", ".../a-rather-long-name.PDX"},
        {"name too long", "/x/abcdefghijklmnopqrstuvwxyz0123456789.PDX", "abcdefghijklmnopqrstuvwxyz0123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = AbbreviatePath(c.path, 30);
        EXPECT_EQ(text, c.text);
        EXPECT_LE(text.size(), 30u);
    }
}
