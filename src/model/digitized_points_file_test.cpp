/*
 * Checks the text of a two-hit cloud, first in PCS 0 and then through a file in a moved and turned
 * PCS, and checks that failed writes are reported. The fixture builds the hits anew for each test.
 */
#include "model/digitized_points_file.h"

#include "model/globals.h"
#include "model/hit_tp.h"
#include "model/record_list.h"
#include "platform/ob_list.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DigitizedPointsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The current PCS is global state that a test here changes, so it is reset both before and
        // after each one.
        ResetProgramGlobals();
        m_hits = new CObList;
        const double points[2][3] = {{1.0, 2.5, -3.25}, {0.1234567, 0.0, 10.0}};
        for (const auto& p : points) {
            auto* hit = new hit_tp;
            for (int i = 0; i < 3; ++i)
                hit->m_position[i] = p[i];
            m_hits->AddTail(hit);
        }
    }
    void TearDown() override
    {
        FreeRecordList(&m_hits, 'H');
        ResetProgramGlobals();
    }
    CObList* m_hits = nullptr;
};

} // namespace

TEST_F(DigitizedPointsFileTest, OneLinePerHitInTheCurrentPcs)
{
    // PCS 0 leaves the positions as they are; 0.1234567 is rounded to six decimals.
    EXPECT_EQ(DigitizedPointsText(m_hits, 0), "1.000000, 2.500000, -3.250000\n0.123457, 0.000000, 10.000000\n");

    // PCS 3: origin (1, 2, 3), X and Y axes swapped.
    view_tp& pcs = Pcs().Build(3);
    pcs.m_origin[0] = 1.0;
    pcs.m_origin[1] = 2.0;
    pcs.m_origin[2] = 3.0;
    const double axes[3][3] = {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            pcs.m_axes[r][c] = axes[r][c];
    Pcs().Select(3);
    const std::string path = testsupport::MakeTempDir("digitized") + "/cloud.txt";
    std::string error;
    ASSERT_TRUE(WriteDigitizedPointsFile(path, m_hits, error)) << error;
    // The first hit less the origin is (0, 0.5, -6.25). Projected on the axes, this gives 0.5, 0
    // and 6.25: X and Y change places and Z changes sign.
    EXPECT_EQ(ReadText(path), "0.500000, 0.000000, 6.250000\n-2.000000, -0.876543, -7.000000\n");
}

TEST_F(DigitizedPointsFileTest, FailureIsReportedAndKeepsTheOldFile)
{
    const std::string dir = testsupport::MakeTempDir("digitized");
    std::string error;
    // The parent folder does not exist, so the file cannot be created.
    EXPECT_FALSE(WriteDigitizedPointsFile(dir + "/missing/cloud.txt", m_hits, error));
    EXPECT_NE(error, "");

    // A folder in place of the file: nothing is replaced.
    std::filesystem::create_directories(dir + "/taken");
    EXPECT_FALSE(WriteDigitizedPointsFile(dir + "/taken", m_hits, error));
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/taken"));
}
