/*
 * Checks the stored text format and the refusal of incomplete texts, using a temporary profile
 * folder so that no real settings are touched. One test writes a placement and reads it back, the
 * other feeds unusable texts to the reader.
 */
#include "controls/window_placement.h"

#include "platform/profile.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace {

class WindowPlacementTest : public ::testing::Test {
protected:
    void SetUp() override { SetProfileFolder(testsupport::MakeTempDir("placement")); }
    void TearDown() override { SetProfileFolder(""); }
};

} // namespace

TEST_F(WindowPlacementTest, WritesTenNumbers)
{
    CWindowPlacement p;
    p.flags = kPlacementRestoreToMaximized;
    p.showCmd = kShowMaximized;
    p.minX = -32000;
    p.minY = -32000;
    p.maxX = -4;
    p.maxY = -4;
    p.left = 10;
    p.top = 20;
    p.right = 1034;
    p.bottom = 788;
    ASSERT_TRUE(WriteWindowPlacement(p, "Settings", "WindowPos"));
    // The order is fixed: flags, show command, minimised and maximised positions, then the
    // rectangle. Comparing the whole text catches two swapped fields that a round trip would hide.
    EXPECT_EQ(GetProfileString("Settings", "WindowPos"), "2,3,-32000,-32000,-4,-4,10,20,1034,788");

    CWindowPlacement read;
    ASSERT_TRUE(ReadWindowPlacement(read, "Settings", "WindowPos"));
    EXPECT_EQ(read.flags, 2u);
    EXPECT_EQ(read.showCmd, 3u);
    EXPECT_EQ(read.minX, -32000);
    EXPECT_EQ(read.maxY, -4);
    EXPECT_EQ(read.left, 10);
    EXPECT_EQ(read.bottom, 788);
    EXPECT_EQ(read.length, sizeof(CWindowPlacement));
}

TEST_F(WindowPlacementTest, IncompleteTextIsIgnored)
{
    struct Case { const char* name; const char* text; };
    // In the gap case parsing stops at the empty fifth field, so only four numbers are converted
    // although more follow.
    const Case cases[] = {{"absent", nullptr},
                          {"empty", ""},
                          {"nine numbers", "0,1,-1,-1,-1,-1,10,20,30"},
                          {"not numbers", "a,b,c,d,e,f,g,h,i,j"},
                          {"a gap", "0,1,-1,-1,,-1,10,20,30,40"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.text)
            WriteProfileString("Settings", "WindowPos", c.text);
        else
            DeleteProfileEntry("Settings", "WindowPos");
        CWindowPlacement p;
        // 77 differs from the default of 0, so a reader that reset or partly filled the placement
        // would be noticed.
        p.left = 77;
        EXPECT_FALSE(ReadWindowPlacement(p, "Settings", "WindowPos"));
        EXPECT_EQ(p.left, 77);
    }
}
