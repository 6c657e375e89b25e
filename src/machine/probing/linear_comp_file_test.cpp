#include "machine/probing/linear_comp_file.h"

#include "platform/profile.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class LinearCompFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testsupport::MakeTempDir("lerror");
        SetProfileFolder(m_dir);
    }
    void TearDown() override { SetProfileFolder(""); }

    std::string Path() const { return m_dir + "/Lerror.DAT"; }
    void WriteText(const std::string& text) const { std::ofstream(Path(), std::ios::binary) << text; }
    std::string ReadText() const
    {
        std::ifstream in(Path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string m_dir;
};

} // namespace

TEST_F(LinearCompFileTest, WritesCountAndValuesWithEightDecimals)
{
    const SCompPoint points[] = {{0.0, 0.0}, {10.0, 10.01}, {-2.5, -2.49999999}};
    ASSERT_TRUE(WriteCompAxis(1, points));
    EXPECT_EQ(ReadText(),
              "[Number of Entries]\nNumber of Entries 1=3\n\n"
              "[Nominal Data 1]\nvalue 0=0.00000000\nvalue 1=10.00000000\nvalue 2=-2.50000000\n\n"
              "[Actual Data 1]\nvalue 0=0.00000000\nvalue 1=10.01000000\nvalue 2=-2.49999999\n");
}

TEST_F(LinearCompFileTest, RewritesOnlyTheAxisItIsGiven)
{
    WriteText("[Number of Entries]\nNumber of Entries 0=1\nNumber of Entries 2=1\n"
              "[Nominal Data 0]\nvalue 0=4\n[Actual Data 0]\nvalue 0=4.004\n"
              "[Nominal Data 2]\nvalue 0=1\n[Actual Data 2]\nvalue 0=0.999\n");
    const SCompPoint points[] = {{3.0, 3.003}};
    ASSERT_TRUE(WriteCompAxis(2, points));
    EXPECT_EQ(ReadCompAxis(0), (std::vector<SCompPoint>{{4.0, 4.004}}));
    EXPECT_EQ(ReadCompAxis(2), (std::vector<SCompPoint>{{3.0, 3.003}}));
    EXPECT_TRUE(ReadCompAxis(1).empty());
}

TEST_F(LinearCompFileTest, ShorterTableLeavesOldKeysUnread)
{
    const SCompPoint three[] = {{1, 1.1}, {2, 2.2}, {3, 3.3}};
    const SCompPoint one[] = {{5, 5.5}};
    ASSERT_TRUE(WriteCompAxis(0, three));
    ASSERT_TRUE(WriteCompAxis(0, one));
    EXPECT_NE(ReadText().find("value 2=3.00000000"), std::string::npos);
    EXPECT_EQ(ReadCompAxis(0), (std::vector<SCompPoint>{{5, 5.5}}));
}

TEST_F(LinearCompFileTest, ReadsDamagedEntriesAsZero)
{
    struct Case {
        const char* name;
        const char* file;
        std::vector<SCompPoint> expected;
    };
    const Case cases[] = {
        {"missing file", nullptr, {}},
        {"missing axis", "[Number of Entries]\nNumber of Entries 1=2\n", {}},
        {"missing values", "[Number of Entries]\nNumber of Entries 0=2\n[Nominal Data 0]\nvalue 1=7\n",
         {{0, 0}, {7, 0}}},
        {"text that is no number", "[Number of Entries]\nNumber of Entries 0=1\n[Nominal Data 0]\nvalue 0=abc\n"
                                   "[Actual Data 0]\nvalue 0=1.5mm\n",
         {{0, 1.5}}},
        {"negative count", "[Number of Entries]\nNumber of Entries 0=-4\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Path());
        if (c.file)
            WriteText(c.file);
        EXPECT_EQ(ReadCompAxis(0), c.expected);
    }
}

TEST_F(LinearCompFileTest, CapsAHugeCount)
{
    WriteText("[Number of Entries]\nNumber of Entries 0=999999999\n");
    EXPECT_EQ(ReadCompAxis(0).size(), 10000u);
}

TEST_F(LinearCompFileTest, RefusesAnAxisOutsideTheTable)
{
    const SCompPoint points[] = {{1, 1}};
    EXPECT_FALSE(WriteCompAxis(3, points));
    EXPECT_FALSE(WriteCompAxis(-1, points));
    EXPECT_FALSE(std::filesystem::exists(Path()));
    EXPECT_TRUE(ReadCompAxis(3).empty());
}

TEST_F(LinearCompFileTest, FailedWriteReportsFalse)
{
    // A folder below a plain file cannot be created, whoever runs the test.
    WriteText("x");
    SetProfileFolder(Path() + "/sub");
    const SCompPoint points[] = {{1, 1}};
    EXPECT_FALSE(WriteCompAxis(0, points));
    SetProfileFolder(m_dir);
    EXPECT_EQ(ReadText(), "x");
}
