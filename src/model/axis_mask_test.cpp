/*
 * Checks the mask-to-code table with literal masks, then copying and comparison, which depend on
 * the mask value alone.
 */
#include "model/axis_mask.h"

#include <gtest/gtest.h>

namespace {

TEST(CAxisMaskTest, GetPlaneCodeFromMask)
{
    struct Case { const char* name; std::uint32_t mask; char expected; };
    // The bare numbers are sums of the mask bits, so 72 is 8 + 64. Cases with line bits bypass the
    // exact pairs and exercise the direction sums.
    const Case cases[] = {
        {"XY and YZ circles", 24, '9'},
        {"XY and ZX circles", 40, '6'},
        {"YZ and ZX circles", 48, '8'},
        {"XY circle and 3-D", 72, 'A'},
        {"YZ circle and 3-D", 80, 'B'},
        {"ZX circle and 3-D", 96, 'C'},
        {"X and Y lines with an XY circle", 11, 'A'},
        {"three lines alone", 7, 0},
        {"X and Z lines with a ZX circle", 1 | 4 | 32, 'C'},
        {"Y and Z lines with a YZ circle", 2 | 4 | 16, 'B'},
        {"three lines and 3-D", 7 | 64, '5'},
        {"one line in its plane", 1 | 8, 0},
        {"X line with a YZ circle only", 1 | 16, 0},
        {"empty", 0, 0},
        {"every bit", 127, '5'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CAxisMask(c.mask).GetPlaneCode(), c.expected);
    }
}

TEST(CAxisMaskTest, CopyAssignmentAndEqualityFollowTheMask)
{
    CAxisMask a(40);
    CAxisMask b(a);
    EXPECT_TRUE(a == b);
    CAxisMask c;
    EXPECT_EQ(c.m_mask, 0u);
    EXPECT_FALSE(a == c);
    c = a;
    EXPECT_TRUE(a == c);
    EXPECT_EQ(c.m_mask, 40u);
}

} // namespace
